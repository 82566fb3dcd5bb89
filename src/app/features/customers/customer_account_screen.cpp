/*
 * Shows one customer's page and runs the actions started from it. Two server queries, one for the
 * customer and one for the account, feed nested AsyncViews: the screen's view builds a
 * CustomerSections, which holds a second view that builds an Account. Customer, tenant and company
 * changes meet in presentRights(), which works out the rights and hands them down with the
 * currency. Clicks travel the other way, through stored callbacks into detached coroutines on the
 * screen. After a successful edit, collection or payment cancellation, reload() invalidates both
 * queries and the watches bring the new data back to the widgets.
 */
#include "features/customers/customer_account_screen.h"

#include "core/dates.h"
#include "core/labels.h"
#include "core/money.h"
#include "features/customers/customer_form.h"
#include "features/customers/debt_payment_dialog.h"
#include "features/sales/sale_detail_screen.h"
#include "models/org_role.h"
#include "navigation/app_router.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "services/api/api_client.h"
#include "services/session/guarded_post.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/layout_swap.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/feedback/async_view.h"
#include "widgets/feedback/empty_state.h"
#include "widgets/glass/glass_button_group.h"
#include "widgets/glass/glass_group_button.h"
#include "widgets/glass/glass_icon_button.h"
#include "widgets/glass/glass_more_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/notify.h"
#include "widgets/lists/info_row.h"
#include "widgets/lists/readable_list_view.h"
#include "widgets/lists/refresh_indicator.h"
#include "widgets/lists/section_card.h"
#include "widgets/lists/stat_tile.h"
#include "widgets/sheets/confirm_dialog.h"
#include "widgets/sheets/more_menu_layer.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace customer_account_screen {

namespace {

// Spacing in pixels: gap separates the page's blocks, rowGap the rows inside a card, and
// indicatorTop is the refresh indicator's distance from the top edge.
constexpr int gap = 12;
constexpr int rowGap = 10;
constexpr int indicatorTop = 4;

QCoro::Task<Customer> fetchCustomer(state::Ref ref, qint64 id) {
    // The watched value itself is not used; the call only makes this query depend on the
    // organization. The API client is merely read, so it adds no dependency of its own.
    ref.watch(session::organizationProvider); // a company switch asks again
    auto api = ref.read(session::apiClientProvider);
    const json::Value body = co_await api->get(QStringLiteral("/customers/%1").arg(id));
    co_return Customer::fromJson(body);
}

QCoro::Task<CustomerAccount> fetchAccount(state::Ref ref, qint64 id) {
    // Same dependency as fetchCustomer, so that a company switch renews the customer and the debts
    // together rather than leaving one of them from the previous company.
    ref.watch(session::organizationProvider);
    auto api = ref.read(session::apiClientProvider);
    const json::Value body = co_await api->get(QStringLiteral("/receivables/customers/%1").arg(id));
    co_return CustomerAccount::fromJson(body);
}

// Compares as a decimal, since amounts arrive as text. Zero and negative amounts both count as not
// owing: "0.00" gives false, "0.50" gives true.
bool positive(const QString& amount) {
    return money::toDecimal(amount) > money::Decimal::zero();
}

// Falls back to "BOB" whenever no company is known, so amounts can be formatted before the company
// has arrived. The screen calls this again on each company change, which replaces the fallback.
QString currencyOf(const state::AsyncValue<std::optional<Company>>& company) {
    const std::optional<Company> known = company.valueOr(std::nullopt);
    return known ? known->currency() : QStringLiteral("BOB");
}

} // namespace

// A family keeps one provider per customer id. AutoDispose drops the answer once nobody watches
// it, which is why opening the page again goes back to the server.
const state::Family<qint64, state::AsyncProvider<Customer>> customerProvider{
    QStringLiteral("customer"), fetchCustomer, state::Lifetime::AutoDispose};

const state::Family<qint64, state::AsyncProvider<CustomerAccount>> customerAccountProvider{
    QStringLiteral("customerAccount"), fetchAccount, state::Lifetime::AutoDispose};

// With no tenant every right stays false, so the page starts without its restricted buttons and
// gains them when the tenant arrives. For an administrator on the counter customer, edit and
// retire are false but cancelPayments is still true, because that one depends on the role alone.
Rights rightsFor(const std::optional<TenantContext>& tenant, const Customer& customer) {
    Rights rights;
    if (!tenant)
        return rights;
    rights.edit = !customer.isWalkIn() && tenant->reaches(OrgRole::seller);
    rights.retire = !customer.isWalkIn() && tenant->reaches(OrgRole::admin);
    rights.cancelPayments = tenant->reaches(OrgRole::supervisor);
    return rights;
}

namespace detail {

// Leaves the column empty; the content comes with the first present().
Account::Account(Actions actions, QWidget* parent) : QWidget(parent), _actions(std::move(actions)) {
    setObjectName(QStringLiteral("customerAccount"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(gap);
}

void Account::present(const CustomerAccount& account, const QString& currency,
                      bool cancelPayments) {
    // An identical call keeps the existing widgets. cancelPayments is part of the comparison
    // because paymentRow() draws its button from it, so a change of role alone must also rebuild
    // the rows. On the first call _account is empty and never equal, so the content is built.
    if (_account == account && _currency == currency && _cancelPayments == cancelPayments)
        return;
    // Stored before any card is built: saleCard() and paymentRow() read _currency and
    // _cancelPayments from the members, not from arguments.
    _account = account;
    _currency = currency;
    _cancelPayments = cancelPayments;
    layout_swap::clear(_column);

    // Uses the account's own debt figure, not a sum over the cards below. A debt of 0 gives the
    // positive tone and the "Está al día." caption; a debt of 40 gives the warning tone and no
    // caption.
    const bool owes = positive(account.debt());
    auto* tile = new StatTile({.label = QStringLiteral("Debe en total"),
                               .value = money::formatMoney(account.debt(), currency),
                               .caption = owes ? QString() : QStringLiteral("Está al día."),
                               .icon = icons::handCoins,
                               .tone = owes ? StatTone::warning : StatTone::positive});
    tile->setObjectName(QStringLiteral("debtTile"));
    _column->addWidget(tile);
    // The debt tile is already in place here, so a customer without credit sales still sees the
    // total above this message.
    if (account.sales().empty()) {
        auto* empty = new EmptyState({.message = QStringLiteral("Nunca se le fió nada.")});
        empty->setObjectName(QStringLiteral("noCreditSales"));
        _column->addWidget(empty);
        return;
    }
    for (const DebtSale& sale : account.sales())
        _column->addWidget(saleCard(sale));
}

// Builds the card for one credit sale: the three amounts, its payments, and a collect button while
// something is owed. With total 100 and paid 60, a balance of 40 is drawn in the destructive
// colour with "Cobrar" below. With a balance of 0 the colour is left to InfoRow and there is no
// button, but the payments stay listed.
QWidget* Account::saleCard(const DebtSale& sale) const {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    column->addWidget(new InfoRow(
        {.label = QStringLiteral("Total"), .value = money::formatMoney(sale.total(), _currency)}));
    column->addWidget(new InfoRow(
        {.label = QStringLiteral("Pagado"), .value = money::formatMoney(sale.paid(), _currency)}));
    const bool owes = positive(sale.balance());
    auto* balance = new InfoRow(
        {.label = QStringLiteral("Saldo"),
         .value = money::formatMoney(sale.balance(), _currency),
         .emphasis = true,
         .valueColor = owes ? std::optional(theme::ThemeColor(theme::ColorRole::destructive))
                            : std::nullopt});
    balance->setObjectName(QStringLiteral("saleBalance"));
    column->addWidget(balance);
    for (const DebtPayment& payment : sale.payments())
        column->addWidget(paymentRow(payment));
    if (owes) {
        auto* collect = new AppButton(QStringLiteral("Cobrar"), AppButton::Variant::primary,
                                      AppButton::Size::regular, icons::handCoins);
        collect->setObjectName(QStringLiteral("collectButton"));
        // The lambda keeps copies of the callback and the sale, because the reference passed to
        // saleCard() need not outlive the building of the card. Using body as context ends the
        // connection when the card's content is destroyed.
        connect(collect, &QPushButton::clicked, body,
                [collect = _actions.collect, sale] { collect(sale); });
        column->addWidget(collect);
    }

    // Reads as issue date, branch and, only when the sale has one, the due date after "vence".
    QString subtitle =
        dates::formatDate(sale.issuedAt()) + QStringLiteral(" · ") + sale.branchName();
    if (sale.dueDate())
        subtitle += QStringLiteral(" · vence ") + dates::formatDate(sale.dueDate());
    auto* open = new AppButton(QStringLiteral("Ver venta"), AppButton::Variant::ghost,
                               AppButton::Size::small);
    open->setObjectName(QStringLiteral("openSaleButton"));
    connect(open, &QPushButton::clicked, body,
            [openSale = _actions.openSale, id = sale.id()] { openSale(id); });
    auto* card = new SectionCard(
        {.title = sale.code(), .subtitle = subtitle, .trailing = open, .child = body});
    card->setObjectName(QStringLiteral("creditSaleCard"));
    return card;
}

// Lays out one payment as icon, caption, amount and optional cancel button. The caption takes the
// spare width, which pushes the amount and the button to the right edge; top alignment keeps them
// level with the caption's first line when notes add more lines.
QWidget* Account::paymentRow(const DebtPayment& payment) const {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("paymentRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new IconGlyph(icons::receipt, 16, theme::ColorRole::mutedForeground), 0,
                    Qt::AlignTop);
    QString text = dates::formatDateTime(payment.paidAt()) + QStringLiteral(" · ") +
                   labels::labelOf(labels::paymentMethodLabels(), payment.method()) +
                   QStringLiteral(" · ") + payment.createdBy();
    // Notes may be absent or present but empty; both cases are skipped so that the caption does
    // not end in a blank line.
    if (payment.notes() && !payment.notes()->isEmpty())
        text += QStringLiteral("\n") + *payment.notes();
    auto* caption = TextBlock::styled(text, typography::note, theme::ColorRole::mutedForeground);
    caption->setObjectName(QStringLiteral("paymentCaption"));
    line->addWidget(caption, 1);
    auto* amount = TextBlock::styled(money::formatMoney(payment.amount(), _currency),
                                     typography::bodyStrong, theme::ColorRole::foreground);
    amount->setObjectName(QStringLiteral("paymentAmount"));
    line->addWidget(amount, 0, Qt::AlignTop);
    if (_cancelPayments) {
        auto* cancel = new GlassIconButton(
            icons::undo2, [cancel = _actions.cancelPayment, payment] { cancel(payment); },
            QStringLiteral("Anular el pago"), 30);
        cancel->setObjectName(QStringLiteral("cancelPaymentButton"));
        line->addWidget(cancel, 0, Qt::AlignTop);
    }
    return row;
}

// The customer's header and data, and below them the counter customer's note or the account.
class CustomerSections : public QWidget {
    Q_OBJECT
public:
    CustomerSections(qint64 id, state::Container& container, Account::Actions actions,
                     std::function<void(const Customer&)> onEdit,
                     std::function<void(const Customer&)> onRetire, std::function<void()> onRetry)
        : _id(id), _container(container), _actions(std::move(actions)), _onEdit(std::move(onEdit)),
          _onRetire(std::move(onRetire)), _onRetry(std::move(onRetry)) {
        setObjectName(QStringLiteral("customerSections"));
        _column = new QVBoxLayout(this);
        _column->setContentsMargins(0, 0, 0, 0);
        _column->setSpacing(gap);
        // _top holds the parts that are rebuilt when the customer or the rights change. The
        // account view is added to _column after it, so clearing _top leaves the account and its
        // widgets alone.
        _top = new QVBoxLayout;
        _top->setSpacing(gap);
        _column->addLayout(_top);
    }

    void present(const Customer& customer, const Rights& rights, const QString& currency) {
        // Set before anything else because the account view's fill callback reads both members,
        // and it may run as soon as watchAccount() subscribes.
        _currency = currency;
        _rights = rights;
        // The header and info card show no amounts, so a change of currency alone does not rebuild
        // them. The first call always builds, since an empty _customer differs from any customer.
        if (_customer != customer || _shownRights != rights) {
            _customer = customer;
            _shownRights = rights;
            layout_swap::clear(_top);
            _top->addWidget(header(customer, rights));
            if (QWidget* info = infoCard(customer))
                _top->addWidget(info);
            if (customer.isWalkIn())
                _top->addWidget(walkInAlert());
        }
        // Asked for the counter customer too, though never shown for it.
        if (!_account)
            watchAccount();
        // The view for the counter customer exists and keeps receiving values; it is only hidden.
        if (_account)
            _account->setVisible(!customer.isWalkIn());
        // A new currency or right brings no new account value, so the view would not refill
        // itself. The last value is presented again instead: an account first drawn with the
        // fallback currency is redrawn once the company is known. When nothing changed,
        // Account::present() returns early.
        if (Account* shown = account())
            if (_latest)
                shown->present(*_latest, _currency, _rights.cancelPayments);
    }

    AsyncView<CustomerAccount>* accountView() const { return _account; }

private:
    // Null unless the view is showing data, because while it loads or reports an error its current
    // widget need not be an Account.
    Account* account() const {
        if (!_account || _account->showing() != AsyncView<CustomerAccount>::Showing::data)
            return nullptr;
        return qobject_cast<Account*>(_account->current());
    }

    // Called once, from the first present(); later calls find _account set and keep the same view
    // and subscription.
    void watchAccount() {
        _account = new AsyncView<CustomerAccount>(
            [this] { return new Account(_actions); },
            [this](QWidget* data, const CustomerAccount& value) {
                // Keeps a copy for present() to reuse when only the currency or the rights change.
                // The static_cast below relies on the factory lambda above creating an Account, so
                // the two must change together.
                _latest = value;
                static_cast<Account*>(data)->present(value, _currency, _rights.cancelPayments);
            },
            _onRetry);
        _account->setObjectName(QStringLiteral("accountView"));
        _column->addWidget(_account);
        state::watch(_container, _account, customerAccountProvider(_id),
                     [view = _account](const state::AsyncValue<CustomerAccount>& value) {
                         view->setValue(value);
                     });
    }

    QWidget* header(const Customer& customer, const Rights& rights) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("customerHeader"));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(gap);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = TextBlock::styled(customer.name(), typography::recordTitle,
                                       theme::ColorRole::foreground);
        name->setObjectName(QStringLiteral("customerName"));
        texts->addWidget(name);
        if (const std::optional<QString> hint = customer.hint()) {
            auto* line =
                TextBlock::styled(*hint, typography::caption, theme::ColorRole::mutedForeground);
            line->setObjectName(QStringLiteral("customerHint"));
            texts->addWidget(line);
        }
        row->addLayout(texts, 1);
        // The menu with "Dar de baja" is nested in the edit group, so retire has no effect without
        // edit. Both callbacks capture the customer by value, as the header can be rebuilt with
        // another one while a dialog is open.
        if (rights.edit) {
            QList<QWidget*> buttons;
            auto* edit = new GlassGroupButton(
                icons::pencil, [onEdit = _onEdit, customer] { onEdit(customer); },
                QStringLiteral("Editar"));
            edit->setObjectName(QStringLiteral("editCustomerButton"));
            buttons << edit;
            if (rights.retire) {
                auto* more = new GlassMoreButton(
                    {MenuAction{QStringLiteral("Dar de baja"), icons::userX,
                                [onRetire = _onRetire, customer] { onRetire(customer); }, true}},
                    false);
                more->setObjectName(QStringLiteral("customerMoreButton"));
                buttons << more;
            }
            row->addWidget(new GlassButtonGroup(buttons, 40), 0, Qt::AlignTop);
        }
        return box;
    }

    static QWidget* infoCard(const Customer& customer) {
        QList<QWidget*> rows;
        // The label goes through fromUtf8 because "Dirección" contains a non-ASCII letter. The
        // test is on presence, not on content: a missing value adds no row.
        const auto add = [&rows](const char* label, const std::optional<QString>& value) {
            if (value)
                rows << new InfoRow({.label = QString::fromUtf8(label), .value = *value});
        };
        add("Correo", customer.email());
        add("Dirección", customer.address());
        add("Ciudad", customer.city());
        // Returning null lets present() leave the card out instead of showing an empty frame.
        if (rows.isEmpty())
            return nullptr;
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(rowGap);
        for (QWidget* row : rows)
            column->addWidget(row);
        auto* card = new SectionCard({.child = body});
        card->setObjectName(QStringLiteral("customerInfo"));
        return card;
    }

    static QWidget* walkInAlert() {
        auto* alert = new AlertStrip(
            {.icon = icons::store,
             .title = QStringLiteral("Cliente de mostrador"),
             .message = QStringLiteral("Es a quien se le vende cuando nadie pide comprobante a "
                                       "su nombre. No se le fía.")});
        alert->setObjectName(QStringLiteral("walkInAlert"));
        return alert;
    }

    qint64 _id;
    state::Container& _container;
    Account::Actions _actions;
    std::function<void(const Customer&)> _onEdit;
    std::function<void(const Customer&)> _onRetire;
    std::function<void()> _onRetry;
    QVBoxLayout* _column;
    QVBoxLayout* _top;
    AsyncView<CustomerAccount>* _account = nullptr;
    std::optional<CustomerAccount> _latest;
    std::optional<Customer> _customer;
    Rights _shownRights;
    Rights _rights;
    QString _currency = QStringLiteral("BOB");
};

} // namespace detail

} // namespace customer_account_screen

using customer_account_screen::detail::CustomerSections;

namespace {

// Constructed during static initialization, so the route is registered without any explicit call;
// the customer id comes from the matched path.
const navigation::ScreenRegistration registration{
    paths::customerAccountPattern(),
    [](const navigation::RecordArgs& args) { return new CustomerAccountScreen(args.id); }};

} // namespace

CustomerAccountScreen::CustomerAccountScreen(qint64 id, state::Container& container,
                                             QWidget* parent)
    : QWidget(parent), _id(id), _container(container) {
    setObjectName(QStringLiteral("CustomerAccountScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Run by the AsyncView when it needs a widget for its data, not here. The click callbacks are
    // plain functions and cannot await, so each one detaches its coroutine with a short
    // description of the work.
    const auto make = [this]() -> QWidget* {
        auto* sections = new CustomerSections(
            _id, _container,
            {.collect =
                 [this](const DebtSale& sale) {
                     async::detach(collect(sale), "collecting a debt");
                 },
             .cancelPayment =
                 [this](const DebtPayment& payment) {
                     async::detach(cancelPayment(payment), "cancelling a debt payment");
                 },
             .openSale =
                 [this](qint64 saleId) {
                     async::detach(sale_detail_screen::showSaleSheet(this, saleId),
                                   "a credit sale's sheet");
                 }},
            [this](const Customer& customer) {
                async::detach(edit(customer), "editing a customer");
            },
            [this](const Customer& customer) {
                async::detach(retire(customer), "retiring a customer");
            },
            [this] { reload(); });
        return new ReadableListView({sections}, QMarginsF(16, 12, 16, 32));
    };
    const auto show = [this](QWidget*, const Customer& customer) { presentCustomer(customer); };
    // Created before the watches below, whose callbacks use _async directly or through
    // presentRights().
    _async = new AsyncView<Customer>(make, show, [this] { reload(); });
    _async->setObjectName(QStringLiteral("customerView"));
    layout->addWidget(_async);
    // Kept out of the layout so that it can float over the content; refresh() positions it by
    // hand.
    _indicator = new RefreshIndicator(this);
    _indicator->hide();

    // The company, the tenant and the customer may arrive in any order. Each callback stores its
    // part and calls presentRights(), which does nothing until a customer is shown, so the last
    // one to arrive completes the page.
    state::watch(container, this, session::currentCompanyProvider,
                 [this](const state::AsyncValue<std::optional<Company>>& company) {
                     _currency = customer_account_screen::currencyOf(company);
                     presentRights();
                 });
    state::watch(container, this, session::tenantContextProvider,
                 [this](const state::AsyncValue<TenantContext>& tenant) {
                     _tenant = tenant.value();
                     presentRights();
                 });
    state::watch(container, this, customer_account_screen::customerProvider(id),
                 [this](const state::AsyncValue<Customer>& value) { _async->setValue(value); });

    _refresh = new QAction(QStringLiteral("Actualizar"), this);
    _refresh->setObjectName(QStringLiteral("refreshAction"));
    _refresh->setShortcuts(RefreshIndicator::keys());
    // The shortcut works only while the focus is in this screen or one of its children, so it does
    // not compete with the same keys on other widgets.
    _refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(_refresh, &QAction::triggered, this,
            [this] { async::detach(refresh(), "reloading a customer's account"); });
    // A QAction's shortcut is active only once the action belongs to a widget; being its child is
    // not enough.
    addAction(_refresh);
}

AsyncView<CustomerAccount>* CustomerAccountScreen::accountView() const {
    if (_async->showing() != AsyncView<Customer>::Showing::data || !_async->current())
        return nullptr;
    // The sections sit inside the ReadableListView, so they are looked up in the object tree. The
    // typed lookup needs CustomerSections to have Q_OBJECT, and because that class is declared in
    // a .cpp, the moc file has to be included at the end.
    auto* sections = _async->current()->findChild<CustomerSections*>();
    return sections ? sections->accountView() : nullptr;
}

void CustomerAccountScreen::reload() {
    _container.invalidate(customer_account_screen::customerProvider(_id));
    _container.invalidate(customer_account_screen::customerAccountProvider(_id));
}

QCoro::Task<void> CustomerAccountScreen::refresh() {
    QPointer<CustomerAccountScreen> self(this);
    // Counts overlapping refreshes so that the indicator stays until the last one ends. Two quick
    // presses make it 2; the first to finish leaves 1 and keeps the indicator, the second reaches
    // 0 and hides it.
    ++_refreshes;
    // Centred by hand: with a screen 800 wide and an indicator 40 wide, x is 380. raise() puts it
    // above the customer view, which is its sibling.
    _indicator->move((width() - _indicator->width()) / 2, customer_account_screen::indicatorTop);
    _indicator->show();
    _indicator->raise();
    // Invalidates before asking for settled(), so that the wait is for the new request and not for
    // the answer already held. Only the account is awaited; the customer's own view follows its
    // query.
    reload();
    state::Container& container = _container;
    try {
        QCoro::Task<CustomerAccount> settling =
            container.settled(customer_account_screen::customerAccountProvider(_id));
        co_await std::move(settling);
    } catch (...) {
        // The views show their own error.
    }
    // The screen may have been destroyed during the wait, so self is tested before the counter is
    // touched. This also runs after a failed request, otherwise the count would never return to 0.
    if (self && --self->_refreshes == 0)
        self->_indicator->hide();
}

bool CustomerAccountScreen::isRefreshing() const {
    // Qt reports a widget as visible only when its ancestors are too, so this is also false while
    // the screen itself is hidden.
    return _indicator->isVisible();
}

void CustomerAccountScreen::presentCustomer(const Customer& customer) {
    // Kept because the company and tenant callbacks bring no customer, yet presentRights() needs
    // one to work out the rights.
    _customer = customer;
    presentRights();
}

void CustomerAccountScreen::presentRights() {
    // While the view is loading or showing an error there are no sections to fill. The stored
    // tenant and currency are picked up at the next call that finds data.
    if (!_customer || _async->showing() != AsyncView<Customer>::Showing::data || !_async->current())
        return;
    _rights = customer_account_screen::rightsFor(_tenant, *_customer);
    if (auto* sections = _async->current()->findChild<CustomerSections*>())
        sections->present(*_customer, _rights, _currency);
}

// Takes the customer by value so that the copy lives in the coroutine frame; a reference could
// dangle once the page is rebuilt behind the form. The same holds for the other actions below.
QCoro::Task<void> CustomerAccountScreen::edit(Customer customer) {
    QPointer<CustomerAccountScreen> self(this);
    QCoro::Task<std::optional<Customer>> form = customer_form::showCustomerForm(this, customer);
    const std::optional<Customer> saved = co_await std::move(form);
    // An empty result means that nothing was saved, so there is nothing to ask the server again.
    if (self && saved)
        self->reload();
}

QCoro::Task<void> CustomerAccountScreen::retire(Customer customer) {
    QPointer<CustomerAccountScreen> self(this);
    QCoro::Task<bool> asked = confirm_dialog::confirm(
        this, {.title = QStringLiteral("Dar de baja a ") + customer.name(),
               .text = QStringLiteral("Deja de aparecer para vender. Sus ventas y lo que debe "
                                      "siguen en el historial."),
               .confirmLabel = QStringLiteral("Dar de baja")});
    const bool confirmed = co_await std::move(asked);
    // The screen can disappear during each wait, so self is checked after every co_await and
    // before any member is used.
    if (!confirmed || !self)
        co_return;
    state::Container& container = _container;
    QCoro::Task<Result<json::Value>> deleting =
        session::guardedDelete(container, QStringLiteral("/customers/%1").arg(customer.id()));
    const Result<json::Value> answer = co_await std::move(deleting);
    if (!self)
        co_return;
    if (!answer.ok) {
        Notify::error(QStringLiteral("No se pudo dar de baja"), answer.error);
        co_return;
    }
    Notify::success(QStringLiteral("Cliente dado de baja"));
    // Leaves the page instead of reloading it, since the customer it shows has just been retired.
    // On failure the page stays open, with the error as a notice.
    navigation::back(container);
}

QCoro::Task<void> CustomerAccountScreen::collect(DebtSale sale) {
    QPointer<CustomerAccountScreen> self(this);
    QCoro::Task<std::optional<bool>> shown =
        customer_account_screen::detail::showPayDialog(this, _container, sale, _currency);
    const std::optional<bool> paid = co_await std::move(shown);
    // Only an explicit true reloads: comparing the optional with true is false both for an empty
    // result and for a false one.
    if (self && paid == true)
        self->reload();
}

QCoro::Task<void> CustomerAccountScreen::cancelPayment(DebtPayment payment) {
    QPointer<CustomerAccountScreen> self(this);
    QCoro::Task<bool> asked = confirm_dialog::confirm(
        this,
        {.title = QStringLiteral("Anular este pago"),
         .text = QStringLiteral("El pago de ") + money::formatMoney(payment.amount(), _currency) +
                 QStringLiteral(" queda anulado y la deuda vuelve. El recibo que se entregó "
                                "sigue existiendo en el historial."),
         .confirmLabel = QStringLiteral("Anular pago")});
    const bool confirmed = co_await std::move(asked);
    if (!confirmed || !self)
        co_return;
    // The payment is deleted by its own id, without naming the sale. The restored balance is not
    // computed here; it comes with the reload after success.
    QCoro::Task<Result<json::Value>> deleting = session::guardedDelete(
        _container, QStringLiteral("/receivables/payments/%1").arg(payment.id()));
    const Result<json::Value> answer = co_await std::move(deleting);
    if (!self)
        co_return;
    if (!answer.ok) {
        Notify::error(QStringLiteral("No se pudo anular el pago"), answer.error);
        co_return;
    }
    Notify::success(QStringLiteral("Pago anulado"),
                    QStringLiteral("La deuda volvió a la cuenta del cliente."));
    reload();
}

#include "customer_account_screen.moc"
