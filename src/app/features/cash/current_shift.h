#pragma once

#include "features/cash/booking_dialog.h"
#include "features/cash/cash_providers.h"
#include "models/cash.h"
#include "platform/state/state.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class AlertStrip;
class AppButton;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class RefreshIndicator;
class TextBlock;
template <typename T> class AsyncView;

namespace cash_screen::detail {

class ClosedCard;
class OpenShift;

// The shift of one register: the registers to choose from, and the chosen one closed or open.
// The register picked by hand is the screen's, so it outlives switching views.
class CurrentShift : public QWidget {
    Q_OBJECT
public:
    CurrentShift(std::optional<qint64> picked, std::function<void(qint64)> onPick,
                 state::Container& container, QWidget* parent = nullptr);

    AsyncView<std::vector<CashRegisterState>>* asyncView() const { return _async; }
    TextBlock* header() const;
    // "Cajas", behind the header for those who administer the registers.
    AppButton* registersButton() const;
    // The chips' row, shown for two registers or more.
    QScrollArea* chipRow() const;
    ClosedCard* closedCard() const;
    OpenShift* openShift() const;
    QWidget* emptyState() const;
    AlertStrip* unansweredStrip() const;
    const std::optional<CashRegisterState>& shown() const { return _shown; }

    // Reads the registers and the shown shift again; the indicator turns until the answer.
    QCoro::Task<void> refresh();
    bool isRefreshing() const;
    // Asking the server whether it answers again, after a booking that got no answer.
    bool isConfirming() const { return _confirming; }

private:
    QWidget* makePage();
    void setRegisters(const std::vector<CashRegisterState>& registers);
    void render();
    void renderChips();
    void renderBody();
    // Follows the shown shift's own answer, fresher than the one inside the register list.
    void followShift(std::optional<qint64> id);
    void book(QCoro::Task<std::optional<Booking>> dialog);
    QCoro::Task<void> awaitBooking(QCoro::Task<std::optional<Booking>> dialog);
    // After a booking that got no answer: once the server answers again the shift is read anew
    // and booking is allowed again. Quiet, a failure says nothing more.
    QCoro::Task<void> confirm(bool quiet);

    void openShift(const CashRegisterState& cashRegister);
    void movement(const QString& type);
    void advance();
    QCoro::Task<void> advanceAndReload(qint64 registerId);
    void close();
    // The registers sheet; the list is read again once it closes.
    QCoro::Task<void> administer();

    state::Container& _container;
    std::optional<qint64> _picked;
    std::function<void(qint64)> _onPick;
    ShiftView _view;
    std::optional<std::vector<CashRegisterState>> _registers;
    std::optional<CashRegisterState> _shown;
    std::optional<CashSession> _loaded;
    std::optional<qint64> _followed;
    QPointer<QObject> _shiftWatch;
    bool _unsure = false;
    bool _confirming = false;

    AsyncView<std::vector<CashRegisterState>>* _async;
    RefreshIndicator* _indicator;
    int _refreshes = 0;
    // Inside the page the async view made; gone with it.
    QPointer<AlertStrip> _unanswered;
    QPointer<TextBlock> _header;
    QPointer<AppButton> _administer;
    QPointer<QScrollArea> _chips;
    QPointer<QWidget> _chipBox;
    QPointer<QVBoxLayout> _body;
    QPointer<QWidget> _bodyWidget;
};

} // namespace cash_screen::detail
