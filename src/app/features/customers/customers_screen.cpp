/*
 * Lists the company's customers page by page, with a search, a filter for those who owe and a
 * strip with the total owed. Session data and the debt summary are gathered by viewProvider into
 * one View, which the screen watches and passes to present. A change of rows goes through restart,
 * which gives the list a new key made of the search, the filter, the organization and a reload
 * counter; a change that only affects how money is shown restyles the rows in place. Creating a
 * customer or coming back from an account raises the counter, so the same filters are read again.
 */
#include "features/customers/customers_screen.h"

#include "core/money.h"
#include "features/customers/customer_form.h"
#include "models/org_role.h"
#include "models/paginated.h"
#include "navigation/app_router.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "services/api/api_client.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/inputs/search_field.h"
#include "widgets/lists/paginated_list.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace customers_screen {

namespace {

constexpr int pageSize = 20;
constexpr int summaryLimit = 500;
constexpr int headerGap = 12;
constexpr int rowGap = 8;

// Both watches make the summary depend on the session: while the tenant has not loaded the result
// is none, and its arrival runs the fetch again. The API client is only read, so it is not one of
// the dependencies.
QCoro::Task<std::optional<Debtors>> fetchDebtors(state::Ref ref) {
    ref.watch(session::organizationProvider); // a company switch asks again
    const state::AsyncValue<TenantContext> tenant = ref.watch(session::tenantContextProvider);
    // Below a seller no money is shown, so none is asked for.
    if (!tenant.value() || !tenant.value()->reaches(OrgRole::seller))
        co_return std::nullopt;
    auto api = ref.read(session::apiClientProvider);
    json::Value query = json::Value::object();
    query["limit"] = summaryLimit;
    const json::Value body = co_await api->get(QStringLiteral("/receivables/debtors"), query);
    co_return Debtors::fromJson(body);
}

// The fetch outlives the screen that asked: everything it needs comes by value.
QCoro::Task<Paginated<CustomerRow>> fetchPage(std::shared_ptr<ApiClient> api, bool onlyDebtors,
                                              QString search, int page) {
    json::Value query = json::Value::object();
    query["page"] = page;
    query["limit"] = pageSize;
    query["search"] = search.toStdString();
    // Both addresses take the same page, limit and search, so the filter changes only where the
    // rows come from and how each one is read.
    json::Value answer = co_await api->get(
        onlyDebtors ? QStringLiteral("/receivables/debtors") : QStringLiteral("/customers"), query);
    if (onlyDebtors) {
        // Debtor rows must go through Debtor::fromJson to carry their own debt; the customer
        // branch below yields rows without one.
        auto reading = Paginated<CustomerRow>::read(std::move(answer), [](const json::Value& v) {
            return CustomerRow::of(Debtor::fromJson(v));
        });
        co_return co_await std::move(reading);
    }
    auto reading = Paginated<CustomerRow>::read(std::move(answer), [](const json::Value& v) {
        return CustomerRow::of(Customer::fromJson(v));
    });
    co_return co_await std::move(reading);
}

// Neither a missing debt nor a zero or negative one counts: "12.50" owes, "0.00" does not.
bool owes(const std::optional<QString>& debt) {
    return debt && money::toDecimal(*debt) > money::Decimal::zero();
}

} // namespace

// Filled by position, so the order must follow the fields of CustomerRow. The closing none for the
// debt is what sends debtShown to the summary.
CustomerRow CustomerRow::of(const Customer& customer) {
    return {customer.hint(), customer.id(), customer.name(), customer.isWalkIn(), std::nullopt};
}

// Joins what is known without a stray separator: document 123 and phone 456 give "123 · 456", the
// phone alone gives "456". With neither, the hint is an empty text and not none.
CustomerRow CustomerRow::of(const Debtor& debtor) {
    QStringList parts;
    for (const std::optional<QString>& part : {debtor.document(), debtor.phone()})
        if (part && !part->isEmpty())
            parts << *part;
    return {parts.join(QStringLiteral(" · ")), debtor.id(), debtor.name(), false, debtor.debt()};
}

// showEvent invalidates this provider when the user returns from an account, so the totals are
// fetched again.
const state::AsyncProvider<std::optional<Debtors>> debtorsProvider{
    QStringLiteral("customersDebtors"), fetchDebtors, state::Lifetime::AutoDispose};

// Folds several session sources into one value that can be compared, so present can tell what
// changed by looking at two Views.
const state::Provider<View> viewProvider{
    QStringLiteral("customersScreenView"),
    [](state::Ref& ref) {
        View view;
        const std::optional<Company> company =
            ref.watch(session::currentCompanyProvider).valueOr(std::nullopt);
        // With no company known the currency keeps the default of View.
        if (company)
            view.currency = company->currency();
        view.organizationId = ref.watch(session::organizationProvider);
        const state::AsyncValue<TenantContext> tenant = ref.watch(session::tenantContextProvider);
        view.canSell = tenant.value() && tenant.value()->reaches(OrgRole::seller);
        // The summary is watched only for users who sell; for the others this provider does not
        // depend on it, and their summary stays none.
        if (view.canSell)
            view.summary = ref.watch(debtorsProvider).valueOr(std::nullopt);
        return view;
    },
    state::Lifetime::AutoDispose};

// The total decides whether there is a line, the number of entries decides the wording: one entry
// reads "1 cliente con deuda", two read "2 clientes con deuda". A total of zero gives none.
std::optional<DebtorsLine> debtorsLine(const std::optional<Debtors>& summary,
                                       const QString& currency) {
    if (!summary || money::toDecimal(summary->totalDebt()) <= money::Decimal::zero())
        return std::nullopt;
    const qsizetype count = qsizetype(summary->data().size());
    return DebtorsLine{
        money::formatMoney(summary->totalDebt(), currency) + QStringLiteral(" en la calle"),
        QString::number(count) + (count == 1 ? QStringLiteral(" cliente con deuda")
                                             : QStringLiteral(" clientes con deuda"))};
}

// The row's own debt wins even when it is zero: a row with "0.00" shows nothing, although the map
// may hold "50.00" for the same id.
std::optional<QString> debtShown(const CustomerRow& row, const QMap<qint64, QString>& debts) {
    // QMap::value gives a default text for an unknown id, so `contains` is asked first to keep
    // "not in the summary" as none.
    const std::optional<QString> debt =
        row.debt ? row.debt
                 : (debts.contains(row.id) ? std::optional(debts.value(row.id)) : std::nullopt);
    return owes(debt) ? debt : std::nullopt;
}

// Expects a debt already filtered by debtShown, since it formats whatever it is given without
// testing for zero.
ItemLook lookOf(const CustomerRow& row, const std::optional<QString>& debt, bool canSell,
                const QString& currency) {
    ItemLook look;
    look.title = row.name;
    look.subtitle = row.hint.value_or(QString());
    if (row.walkIn) {
        look.badge = QStringLiteral("Mostrador");
        look.badgeVariant = Badge::Variant::secondary;
    }
    // Both conditions are needed: a row can carry a debt while the user may not see money. The
    // amount replaces the chevron.
    if (canSell && debt) {
        look.valueLabel = QStringLiteral("Debe");
        look.value = money::formatMoney(*debt, currency);
        look.alertValue = true;
        look.chevron = false;
    }
    return look;
}

} // namespace customers_screen

namespace {

// Built during static initialization, which ties the path to this screen before main runs. The
// lambda passes only the query, so a screen opened this way uses the root container.
const navigation::ScreenRegistration registration{
    paths::customers(),
    [](const navigation::QueryArgs& query) { return new CustomersScreen(query); }};

} // namespace

CustomersScreen::CustomersScreen(navigation::QueryArgs query, state::Container& container,
                                 QWidget* parent)
    : QWidget(parent), _container(container),
      _search(query.values.value(QStringLiteral("search"))) {
    setObjectName(QStringLiteral("CustomersScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Read before the list is made, because key() takes the organization from it and the item
    // presenter takes the currency and the permission.
    _view = _container.read(customers_screen::viewProvider);
    if (_view.summary)
        _debts = _view.summary->debtByCustomer();
    // The callbacks read the members when they are called, not when they are made. That is why a
    // changed filter needs nothing more than a new key. buildHeader runs while _list is still
    // null.
    _list = new PaginatedList<customers_screen::CustomerRow>({
        .fetchPage =
            [this](int page) {
                return customers_screen::fetchPage(_container.read(session::apiClientProvider),
                                                   _onlyDebtors, _search, page);
            },
        .itemPresenter =
            [this](const customers_screen::CustomerRow& row) {
                // The filtered list's rows carry their own debt; the others ask the summary.
                return customers_screen::lookOf(row, customers_screen::debtShown(row, _debts),
                                                _view.canSell, _view.currency);
            },
        .onActivate = [this](const customers_screen::CustomerRow& row) { open(row); },
        .header = buildHeader(),
        .emptyText = QStringLiteral("Ningún cliente coincide."),
        .key = key(),
    });
    _list->setObjectName(QStringLiteral("customersList"));
    column->addWidget(_list);
    // Comes last because present uses widgets that buildHeader creates: the alert box, the chips
    // and the "Nuevo" button.
    state::watch(_container, this, customers_screen::viewProvider,
                 [this](const customers_screen::View& view) { present(view); });
}

// The list's identity. The counter exists to make the key differ when nothing else did: after a
// customer is created, {"ana", false, 7, 0} becomes {"ana", false, 7, 1}. No organization counts
// as 0.
QVariant CustomersScreen::key() const {
    return QVariantList{_search, _onlyDebtors, _view.organizationId.value_or(0), _reloadCount};
}

QWidget* CustomersScreen::buildHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("customersHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, customers_screen::headerGap);
    column->setSpacing(customers_screen::rowGap);

    _alertBox = new QWidget;
    auto* alertColumn = new QVBoxLayout(_alertBox);
    alertColumn->setContentsMargins(0, 0, 0, 0);
    // Hidden until present has a line to show, so the empty box takes no room in the column.
    _alertBox->hide();
    column->addWidget(_alertBox);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(customers_screen::rowGap);
    auto* search = new SearchField({.onChanged =
                                        [this](const QString& text) {
                                            // Compared after trimming, so a space typed after
                                            // "ana" does not start the list over.
                                            if (text.trimmed() == _search)
                                                return;
                                            _search = text.trimmed();
                                            restart();
                                        },
                                    .placeholder = QStringLiteral("Nombre, documento o celular"),
                                    .initialText = _search});
    search->setObjectName(QStringLiteral("customersSearch"));
    searchRow->addWidget(search, 1);
    _new = new AppButton(QStringLiteral("Nuevo"), AppButton::Variant::primary,
                         AppButton::Size::regular, icons::plus);
    _new->setObjectName(QStringLiteral("customersNew"));
    connect(_new, &QPushButton::clicked, this,
            [this] { async::detach(create(), "creating a customer"); });
    searchRow->addWidget(_new);
    column->addLayout(searchRow);

    _chips = new ChoiceChips<bool>(
        {{false, QStringLiteral("Todos")}, {true, QStringLiteral("Los que deben")}}, _onlyDebtors,
        [this](const bool& only) { setOnlyDebtors(only); });
    _chips->setObjectName(QStringLiteral("customersFilter"));
    column->addWidget(_chips);
    return header;
}

// The early return also ends any echo: restart sets the chips to this value, and a callback from
// them would find nothing to change.
void CustomersScreen::setOnlyDebtors(bool only) {
    if (only == _onlyDebtors)
        return;
    _onlyDebtors = only;
    restart();
}

void CustomersScreen::present(const customers_screen::View& view) {
    // Both comparisons must be made before _view is overwritten, or old and new would be the same.
    const bool restartNeeded = view.organizationId != _view.organizationId;
    const bool restyleNeeded = view.summary != _view.summary || view.currency != _view.currency ||
                               view.canSell != _view.canSell;
    _view = view;
    // Rebuilt on each view, so a summary that went away leaves no debts behind on the tiles.
    _debts = view.summary ? view.summary->debtByCustomer() : QMap<qint64, QString>();
    _new->setVisible(view.canSell);
    _chips->setVisible(view.canSell && view.summary.has_value());

    // The alert has no setters: a new line, a new strip.
    const std::optional<customers_screen::DebtorsLine> line =
        view.canSell ? customers_screen::debtorsLine(view.summary, view.currency) : std::nullopt;
    // deleteLater acts only when control is back in the event loop. Hiding the old strip first
    // keeps it from showing next to its replacement.
    if (_alert) {
        _alert->hide();
        _alert->deleteLater();
        _alert = nullptr;
    }
    if (line) {
        _alert = new AlertStrip({.icon = icons::handCoins,
                                 .title = line->title,
                                 .message = line->message,
                                 .color = theme::ThemeColor(theme::ColorRole::destructive)});
        _alert->setObjectName(QStringLiteral("debtorsAlert"));
        _alertBox->layout()->addWidget(_alert);
    }
    _alertBox->setVisible(line.has_value());

    if (!_list)
        return;
    // Another organization means other rows, so the list starts over. Otherwise the rows hold and
    // only their look is redone; a restart makes that unnecessary.
    if (restartNeeded)
        restart();
    else if (restyleNeeded)
        _list->restyle();
}

// The key goes last, so the chips and the empty text already match the filter when the list takes
// its new key.
void CustomersScreen::restart() {
    if (!_list)
        return; // still being built: the list starts with the filters as they are
    _chips->setValue(_onlyDebtors);
    _list->setEmptyText(_onlyDebtors ? QStringLiteral("Nadie te debe nada. 🎉")
                                     : QStringLiteral("Ningún cliente coincide."));
    _list->setKey(key());
}

void CustomersScreen::open(const customers_screen::CustomerRow& row) {
    // The account may take a payment or retire the customer: back here, everything is read
    // again (showEvent).
    _awaitingAccount = true;
    // Pushed after the flag is raised, so a show event that follows finds it set.
    navigation::push(paths::customerAccount(row.id), _container);
}

// Qt sends this on every show, the first one included; the flag limits the reload to returns from
// an account, once per visit. The summary and the pages are separate reads, so the provider is
// invalidated and the counter raised.
void CustomersScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!_awaitingAccount)
        return;
    _awaitingAccount = false;
    _container.invalidate(customers_screen::debtorsProvider);
    ++_reloadCount;
    restart();
}

QCoro::Task<void> CustomersScreen::create() {
    // The screen can be destroyed while the sheet is open, so after the wait the members are
    // reached through this pointer only.
    QPointer<CustomersScreen> self(this);
    QCoro::Task<std::optional<Customer>> form = customer_form::showCustomerForm(this);
    const std::optional<Customer> saved = co_await std::move(form);
    // None means the sheet was closed without saving, and then the list is left alone. The new
    // customer is not inserted by hand: the pages are read again with the current filters.
    if (!self || !saved)
        co_return;
    ++self->_reloadCount;
    self->restart();
}
