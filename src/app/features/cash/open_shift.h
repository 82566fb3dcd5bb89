#pragma once

#include "models/cash.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class StatTile;

namespace cash_screen::detail {

class ShiftSections;

// An open shift: what the drawer should hold, the bookings on it and its figures. Every figure
// is the server's; a new shift value updates it in place.
class OpenShift : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& type)> movement;
        std::function<void()> advance;
        std::function<void()> close;
        std::function<void()> report;
    };

    explicit OpenShift(Actions actions, QWidget* parent = nullptr);

    void present(const CashSession& shift, const QString& currency, bool canAdvance);
    // While a booking's outcome is unknown nothing more is booked.
    void setBookingEnabled(bool enabled);

    const std::optional<CashSession>& shift() const { return _shift; }
    StatTile* expectedTile() const { return _tile; }
    AppButton* inButton() const { return _in; }
    AppButton* outButton() const { return _out; }
    AppButton* advanceButton() const { return _advance; }
    AppButton* closeButton() const { return _close; }
    AppButton* reportButton() const { return _report; }
    ShiftSections* sections() const { return _sections; }

private:
    std::optional<CashSession> _shift;
    StatTile* _tile;
    AppButton* _in;
    AppButton* _out;
    AppButton* _advance;
    AppButton* _close;
    AppButton* _report;
    ShiftSections* _sections;
};

} // namespace cash_screen::detail
