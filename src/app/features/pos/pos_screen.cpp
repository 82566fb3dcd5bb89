/*
 * Fills the new-sale page with either the sale terminal or one sentence saying that there is
 * nowhere to sell from. An AsyncView watches the setup provider and passes the loaded setup to
 * _show, with the holder it built. _show keeps what the holder already shows when that still fits,
 * and otherwise empties it and builds anew.
 */
#include "features/pos/pos_screen.h"

#include "features/pos/terminal.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "services/session/session_data_providers.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/async_view.h"

#include <QVBoxLayout>

namespace {

const navigation::ScreenRegistration registration{paths::newSale(), [] { return new PosScreen(); }};

void clear(QWidget* holder) {
    for (QWidget* child : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Hidden at once, because deleteLater leaves the child in place until control returns to
        // the event loop.
        child->hide();
        child->deleteLater();
    }
}

} // namespace

PosScreen::PosScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container) {
    setObjectName(QStringLiteral("PosScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _setupView = new AsyncView<PosSetup>(
        [] {
            auto* holder = new QWidget;
            holder->setObjectName(QStringLiteral("posSetupHolder"));
            auto* inside = new QVBoxLayout(holder);
            inside->setContentsMargins(0, 0, 0, 0);
            return holder;
        },
        [this](QWidget* holder, const PosSetup& setup) { _show(holder, setup); });
    column->addWidget(_setupView);
    _setupView->watch(_container, pos_data::posSetupProvider);
}

void PosScreen::_show(QWidget* holder, const PosSetup& setup) {
    if (setup.branches.empty() || setup.warehouses.empty()) {
        _terminal = nullptr;
        _terminalCompany.reset();
        // The sentence already stands in this holder, so a repeated setup leaves it alone.
        if (_nowhere && _nowhere->parentWidget() == holder)
            return;
        clear(holder);
        _nowhere =
            new TextBlock(QStringLiteral("Para vender hace falta una sucursal con su almacén."));
        _nowhere->setObjectName(QStringLiteral("posNowhereToSell"));
        _nowhere->setTextStyle(typography::body);
        _nowhere->setColor(theme::ColorRole::mutedForeground);
        _nowhere->setAlignment(Qt::AlignHCenter);
        holder->layout()->addWidget(_nowhere);
        static_cast<QVBoxLayout*>(holder->layout())->setAlignment(_nowhere, Qt::AlignVCenter);
        return;
    }
    // The terminal goes with its company: another one starts afresh.
    const std::optional<TenantContext> tenant =
        _container.read(session::tenantContextProvider).value();
    // Without a tenant this is nullopt, and two nullopts compare equal, so a terminal built
    // without a company is kept too.
    const std::optional<qint64> company = tenant ? tenant->organizationId() : std::nullopt;
    // One of a holder gone since (the setup reloaded from nothing) is on its way out.
    if (_terminal && _terminal->parentWidget() == holder && company == _terminalCompany) {
        // Updated in place: a rebuilt widget would lose whatever the old one held.
        _terminal->setSetup(setup);
        return;
    }
    clear(holder);
    _nowhere = nullptr;
    _terminalCompany = company;
    _terminal = new pos_screen::detail::Terminal(setup, _container);
    holder->layout()->addWidget(_terminal);
}
