#pragma once

#include "models/cash.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace cash_screen::detail {

// The shift's sales by method, its drawer figures and its movements. A new shift or currency
// builds them anew inside the same widget, so the page around keeps its scroll position.
class ShiftSections : public QWidget {
    Q_OBJECT
public:
    explicit ShiftSections(QWidget* parent = nullptr);

    void present(const CashSession& shift, const QString& currency);
    const std::optional<CashSession>& shift() const { return _shift; }

private:
    QWidget* salesCard() const;
    QWidget* drawerCard() const;
    QWidget* movementsCard() const;

    QVBoxLayout* _column;
    std::optional<CashSession> _shift;
    QString _currency = QStringLiteral("BOB");
};

} // namespace cash_screen::detail
