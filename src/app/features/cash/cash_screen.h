#pragma once

#include "platform/state/state.h"

#include <QString>
#include <QWidget>

#include <optional>

class QAction;
class QStackedWidget;
template <typename T> class ChoiceChips;

namespace cash_screen::detail {
class CurrentShift;
} // namespace cash_screen::detail

// "/dashboard/caja": the shift of a register ("Turno actual") or the past shifts
// ("Histórico"). The view and the register picked by hand last while the page is open.
class CashScreen : public QWidget {
    Q_OBJECT
public:
    explicit CashScreen(state::Container& container = state::root(), QWidget* parent = nullptr);

    // "actual" or "historico".
    const QString& viewCode() const { return _viewCode; }
    void setViewCode(const QString& code);
    ChoiceChips<QString>* viewChips() const { return _chips; }
    cash_screen::detail::CurrentShift* currentShift() const;
    QWidget* history() const { return _history; }
    // F5 or Ctrl+R: the pull to refresh of the desktop.
    QAction* refreshAction() const { return _refresh; }

private:
    state::Container& _container;
    QString _viewCode = QStringLiteral("actual");
    std::optional<qint64> _picked;
    ChoiceChips<QString>* _chips;
    QStackedWidget* _stack;
    cash_screen::detail::CurrentShift* _current = nullptr;
    QWidget* _history = nullptr;
    QAction* _refresh;
};
