/*
 * Lists sales page by page with filters for text, status, payment term and dates, and opens the
 * chosen one in a sheet. The filters start from the route's query and then live in the screen. A
 * control in the header changes one of them and calls _restart, which brings the controls into
 * line and gives the list a new key built from the filters, the company and the currency. A change
 * of company or currency takes the same path through the watched view. When the sheet closes, the
 * list is reloaded.
 */
#include "features/sales/sales_screen.h"

#include "core/dates.h"
#include "core/labels.h"
#include "core/money.h"
#include "features/reports/date_range_button.h"
#include "features/sales/sale_detail_screen.h"
#include "navigation/app_router.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "style/icons.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/inputs/search_field.h"
#include "widgets/lists/paginated_list.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace sales_screen {

namespace {

constexpr int pageSize = 20;
constexpr int headerGap = 12;
constexpr int rowGap = 8;

// A key that is absent and one with an empty value both mean no filter, so "status=" in a link
// behaves as if it were not there.
std::optional<QString> present(const QMap<QString, QString>& query, const char* key) {
    const auto found = query.constFind(QString::fromLatin1(key));
    if (found == query.cend() || found->isEmpty())
        return std::nullopt;
    return *found;
}

// The fetch outlives the screen that asked: everything it needs comes by value.
QCoro::Task<Paginated<Sale>> fetchPage(std::shared_ptr<ApiClient> api, Filters filters, int page) {
    json::Value answer = co_await api->get(QStringLiteral("/sales"), pageQuery(filters, page));
    const auto reader = [](const json::Value& v) { return Sale::fromJson(v); };
    auto reading = Paginated<Sale>::read(std::move(answer), reader);
    co_return co_await std::move(reading);
}

} // namespace

// The chips use an empty code for their first choice, the one that does not filter. It becomes no
// value here, and value_or turns it back when the chips are set.
std::optional<QString> chosen(const QString& value) {
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}
// The end of the range counts only when there is a start. A start without an end gives a single
// day: from the 5th alone becomes the 5th to the 5th.
Filters filtersFrom(const QMap<QString, QString>& query) {
    Filters filters;
    filters.search = query.value(QStringLiteral("search"));
    filters.status = present(query, "status");
    filters.term = present(query, "payment_term");
    if (const auto from = present(query, "from"))
        filters.range = DayRange(*from, present(query, "to").value_or(*from));
    return filters;
}

// The search text is sent even when empty, while status, term and dates are added only when
// chosen. The order is newest first by issue time.
json::Value pageQuery(const Filters& filters, int page) {
    json::Value query = json::Value::object();
    query["page"] = page;
    query["limit"] = pageSize;
    query["sidx"] = "issued_at";
    query["sord"] = "DESC";
    query["search"] = filters.search.toStdString();
    if (filters.status)
        query["status"] = filters.status->toStdString();
    if (filters.term)
        query["payment_term"] = filters.term->toStdString();
    if (filters.range) {
        // The range supplies its own keys, which are copied next to the others; one with the same
        // name would replace what is already there.
        const json::Value range = filters.range->query();
        for (const auto& [key, value] : range.items())
            query[key] = value;
    }
    return query;
}

// Tells a search without matches apart from a company that has no sales yet.
QString emptyText(const Filters& filters) {
    return filters.any() ? QStringLiteral("Ninguna venta coincide con los filtros.")
                         : QStringLiteral("Todavía no registraste ninguna venta.");
}

// Joins the company's currency and the organization into one value that the screen can compare as
// a whole. Without a company, as while it is loading, the view keeps the currency it was created
// with.
const state::Provider<View> viewProvider{
    QStringLiteral("salesScreenView"), [](state::Ref& ref) {
        View view;
        const std::optional<Company> company =
            ref.watch(session::currentCompanyProvider).valueOr(std::nullopt);
        if (company)
            view.currency = company->currency();
        view.organizationId = ref.watch(session::organizationProvider);
        return view;
    }};

} // namespace sales_screen

ItemLook SaleTile::look(const Sale& sale, const QString& currency) {
    // The cancellation is tested before the credit term because a tile has room for one badge: a
    // cancelled credit sale reads "Anulada". Its amount is also struck through.
    const bool cancelled = sale.status() == QLatin1String("CANCELLED");
    ItemLook look;
    look.title = sale.code();
    if (cancelled) {
        look.badge = QStringLiteral("Anulada");
        look.badgeVariant = Badge::Variant::destructive;
    } else if (sale.paymentTerm() == QLatin1String("CREDIT")) {
        look.badge = QStringLiteral("Crédito");
        look.badgeVariant = Badge::Variant::outline;
    }
    look.subtitle = sale.customerName();
    look.caption = dates::formatDateTime(sale.issuedAt()) + QStringLiteral(" · ") +
                   labels::collectionLabel(sale.paymentMethod(), sale.paymentTerm());
    look.value = money::formatMoney(sale.total(), currency);
    look.struckValue = cancelled;
    look.chevron = false;
    return look;
}

namespace {

// Hands the route's query to the screen, so a link can open the list already filtered.
const navigation::ScreenRegistration registration{
    paths::sales(), [](const navigation::QueryArgs& query) { return new SalesScreen(query); }};

} // namespace

SalesScreen::SalesScreen(navigation::QueryArgs query, state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container), _filters(sales_screen::filtersFrom(query.values)) {
    setObjectName(QStringLiteral("SalesScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Read before the list is built, because the key below takes the organization and the currency
    // from it.
    _view = _container.read(sales_screen::viewProvider);
    // The callbacks read the filters, the client and the currency when they are called, so a later
    // change needs no new callbacks. The header is built while _list is still null, which is the
    // case _restart guards against.
    _list = new PaginatedList<Sale>({
        .fetchPage =
            [this](int page) {
                return sales_screen::fetchPage(_container.read(session::apiClientProvider),
                                               _filters, page);
            },
        .itemPresenter = [this](const Sale& sale) { return SaleTile::look(sale, _view.currency); },
        .onActivate = [this](const Sale& sale) { _open(sale); },
        .header = _buildHeader(),
        .emptyText = sales_screen::emptyText(_filters),
        .key = _key(),
        .form = ItemForm::tiles,
    });
    _list->setObjectName(QStringLiteral("salesList"));
    column->addWidget(_list);
    state::watch(_container, this, sales_screen::viewProvider,
                 [this](const sales_screen::View& view) { _show(view); });
}

// Everything that decides what the list shows goes in here, so that a change in one part gives a
// different key. The currency belongs to it because the tiles print amounts with it. A missing
// filter counts as empty text and a missing organization as 0.
QVariant SalesScreen::_key() const {
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    return QVariantList{_filters.search,
                        text(_filters.status),
                        text(_filters.term),
                        _filters.range ? _filters.range->from() : QString(),
                        _filters.range ? _filters.range->to() : QString(),
                        _view.organizationId.value_or(0),
                        _view.currency};
}

// Also sets the pointers to the chips and the range controls that _restart updates later. The
// header is built once, with the filters as they stand.
QWidget* SalesScreen::_buildHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("salesHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, sales_screen::headerGap);
    column->setSpacing(sales_screen::rowGap);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(sales_screen::rowGap);
    auto* search = new SearchField({.onChanged =
                                        [this](const QString& text) {
                                            // Trimmed, so typing a blank at the end leaves the key
                                            // as it was.
                                            _filters.search = text.trimmed();
                                            _restart();
                                        },
                                    .placeholder = QStringLiteral("Comprobante o cliente"),
                                    .initialText = _filters.search});
    search->setObjectName(QStringLiteral("salesSearch"));
    searchRow->addWidget(search, 1);
    auto* sell = new AppButton(QStringLiteral("Vender"), AppButton::Variant::primary,
                               AppButton::Size::regular, icons::plus);
    sell->setObjectName(QStringLiteral("salesSell"));
    connect(sell, &QPushButton::clicked, this,
            [this] { navigation::goTo(paths::newSale(), _container); });
    searchRow->addWidget(sell);
    column->addLayout(searchRow);

    _status =
        new ChoiceChips<QString>({{QString(), QStringLiteral("Todas")},
                                  {QStringLiteral("ISSUED"), QStringLiteral("Emitidas")},
                                  {QStringLiteral("CANCELLED"), QStringLiteral("Anuladas")}},
                                 _filters.status.value_or(QString()), [this](const QString& value) {
                                     _filters.status = sales_screen::chosen(value);
                                     _restart();
                                 });
    _status->setObjectName(QStringLiteral("salesStatus"));
    column->addWidget(_status);
    _term =
        new ChoiceChips<QString>({{QString(), QStringLiteral("Contado y crédito")},
                                  {QStringLiteral("CASH"), QStringLiteral("Contado")},
                                  {QStringLiteral("CREDIT"), QStringLiteral("Crédito")}},
                                 _filters.term.value_or(QString()), [this](const QString& value) {
                                     _filters.term = sales_screen::chosen(value);
                                     _restart();
                                 });
    _term->setObjectName(QStringLiteral("salesTerm"));
    column->addWidget(_term);

    auto* rangeRow = new QHBoxLayout;
    rangeRow->setSpacing(sales_screen::rowGap);
    // The button's callback stores the chosen range before _restart, which then shows the button
    // that removes the dates.
    _rangeButton = new DateRangeButton(
        _filters.range,
        [this](DayRange range) {
            _filters.range = std::move(range);
            _restart();
        },
        QStringLiteral("Cualquier fecha"), _container);
    rangeRow->addWidget(_rangeButton);
    _clearRange = new AppButton(QStringLiteral("Quitar fechas"), AppButton::Variant::ghost,
                                AppButton::Size::small);
    _clearRange->setObjectName(QStringLiteral("salesClearRange"));
    // Resetting the range is enough: _restart empties the range button and hides this one.
    connect(_clearRange, &QPushButton::clicked, this, [this] {
        _filters.range.reset();
        _restart();
    });
    rangeRow->addWidget(_clearRange);
    rangeRow->addStretch(1);
    column->addLayout(rangeRow);
    _clearRange->setVisible(_filters.range.has_value());
    return header;
}

// A view equal to the one held is dropped, so a notice without a real change does not send the
// list back to its start.
void SalesScreen::_show(const sales_screen::View& view) {
    if (view == _view)
        return;
    _view = view;
    _restart();
}

void SalesScreen::_restart() {
    if (!_list)
        return; // still being built: the list starts with the filters as they are
    // The controls are set from the filters whichever of them made the change, so what they show
    // and what is asked for stay the same.
    _status->setValue(_filters.status.value_or(QString()));
    _term->setValue(_filters.term.value_or(QString()));
    _rangeButton->setValue(_filters.range);
    _clearRange->setVisible(_filters.range.has_value());
    _list->setEmptyText(sales_screen::emptyText(_filters));
    // The key goes last. It is what makes the list start over, and by then the filters and the
    // text for an empty result must already be the new ones.
    _list->setKey(_key());
}

// A click cannot wait for a coroutine, so the task is let go here with a name that describes it.
void SalesScreen::_open(const Sale& sale) {
    async::detach(_openAndReload(sale.id()), "the sale's sheet");
}

QCoro::Task<void> SalesScreen::_openAndReload(qint64 id) {
    // The screen may be destroyed while the sheet is open. The guarded pointer then turns null, so
    // after the wait the members are reached through it and not through this.
    QPointer<SalesScreen> self(this);
    QCoro::Task<void> shown = sale_detail_screen::showSaleSheet(this, id);
    co_await std::move(shown);
    // A sale cancelled or corrected there reads so in the list too.
    if (self && self->_list) {
        // Runs after each closing, whether or not the sale was changed, since the sheet reports
        // nothing back.
        QCoro::Task<void> reloading = self->_list->reload();
        co_await std::move(reloading);
    }
}
