/*
 * Shows the cash page, which switches between the current shift and the past shifts by two chips
 * over a stacked widget. Chip presses and direct calls both go through setViewCode, which brings
 * the chips, the stack and the refresh action into line. At most one of the two views is held at a
 * time; the other pointer is null, and the refresh action depends on that.
 */
#include "features/cash/cash_screen.h"

#include "features/cash/current_shift.h"
#include "features/cash/shift_history.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "style/layout.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/lists/refresh_indicator.h"

#include <QAction>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Registers the page during static initialisation, before main runs; the screen itself is built
// when the factory is called.
const navigation::ScreenRegistration registration{
    paths::cash(), [](const navigation::QueryArgs&) { return new CashScreen; }};

} // namespace

CashScreen::CashScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container) {
    setObjectName(QStringLiteral("CashScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    _chips =
        new ChoiceChips<QString>({{QStringLiteral("actual"), QStringLiteral("Turno actual")},
                                  {QStringLiteral("historico"), QStringLiteral("Histórico")}},
                                 _viewCode, [this](const QString& code) { setViewCode(code); });
    _chips->setObjectName(QStringLiteral("cashViews"));
    // As wide as the page's readable column under it.
    _chips->setMaximumWidth(int(layout::readableMaxWidth));
    auto* chipRow = new QHBoxLayout;
    chipRow->setContentsMargins(16, 0, 16, 0);
    chipRow->addWidget(_chips);
    column->addLayout(chipRow);
    _stack = new QStackedWidget;
    column->addWidget(_stack, 1);

    _refresh = new QAction(QStringLiteral("Actualizar"), this);
    _refresh->setObjectName(QStringLiteral("refreshAction"));
    _refresh->setShortcuts(RefreshIndicator::keys());
    // The keys work while the focus is on this page or a widget inside it, not across the whole
    // window.
    _refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(_refresh, &QAction::triggered, this, [this] {
        if (_current)
            async::detach(_current->refresh(), "reloading the shift"); // never throws
    });
    addAction(_refresh);
    // Comes last because setViewCode uses the chips, the stack and the action, whose pointers have
    // no initial value in the class.
    setViewCode(_viewCode);
}

cash_screen::detail::CurrentShift* CashScreen::currentShift() const {
    return _current;
}

void CashScreen::setViewCode(const QString& code) {
    // Any code other than "historico" falls back to "actual".
    _viewCode = code == QLatin1String("historico") ? code : QStringLiteral("actual");
    _chips->setValue(_viewCode);
    // Each view is made anew on each return, as the page is; the picked register stays the
    // screen's.
    const auto drop = [this](auto*& view) {
        // Taking a view out of the stack doesn't delete it, hence deleteLater. The pointer is
        // cleared at once, so currentShift and history don't hand out a view that is about to go.
        if (!view)
            return;
        _stack->removeWidget(view);
        view->deleteLater();
        view = nullptr;
    };
    if (_viewCode == QLatin1String("actual")) {
        if (!_current) {
            drop(_history);
            // The new view starts from the last picked register and reports later picks back, so
            // the choice outlives the view.
            _current = new cash_screen::detail::CurrentShift(
                _picked, [this](qint64 id) { _picked = id; }, _container);
            _stack->addWidget(_current);
        }
        _stack->setCurrentWidget(_current);
    } else if (!_history) {
        // Reached only when the history isn't shown yet; choosing it again keeps the existing
        // list.
        drop(_current);
        _history = new cash_screen::detail::ShiftHistory(_container);
        _stack->addWidget(_history);
        _stack->setCurrentWidget(_history);
    }
    // The history's list has its own refresh on the same keys; two would cancel each other.
    if (_refresh)
        _refresh->setEnabled(_current != nullptr);
}
