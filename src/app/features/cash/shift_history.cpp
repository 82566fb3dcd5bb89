/*
 * Shows past and current shifts as a paginated list, newest first, and opens a shift's report when
 * its tile is activated. The list asks for pages by number; each shift read from the answer is
 * turned by plain functions into a title, a subtitle, a badge and a line of figures. The widget
 * watches two values: the organization, which is the key of the list, and the company's currency,
 * which only affects how amounts are written.
 */
#include "features/cash/shift_history.h"

#include "core/dates.h"
#include "core/money.h"
#include "navigation/app_router.h"
#include "navigation/paths.h"
#include "services/api/api_client.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "widgets/lists/paginated_list.h"

#include <QVBoxLayout>

#include <memory>

namespace cash_screen::detail {

namespace {

constexpr int pageSize = 20;
const QString separator = QStringLiteral(" · ");

// The fetch outlives the view that asked: everything it needs comes by value.
QCoro::Task<Paginated<CashSession>> fetchPage(std::shared_ptr<ApiClient> api, int page) {
    // Sorting is part of each request, so all pages are cut from the same order, latest opening
    // first.
    json::Value query = json::Value::object();
    query["page"] = page;
    query["limit"] = pageSize;
    query["sidx"] = "opened_at";
    query["sord"] = "DESC";
    json::Value answer = co_await api->get(QStringLiteral("/cash"), query);
    const auto reader = [](const json::Value& v) { return CashSession::fromJson(v); };
    auto reading = Paginated<CashSession>::read(std::move(answer), reader);
    co_return co_await std::move(reading);
}

QString where(const CashSession& shift) {
    // A missing and an empty register name are treated alike: the branch then stands alone, with
    // no leading separator. Otherwise the result reads like "Caja 2 · Centro".
    const QString name = shift.registerName().value_or(QString());
    return name.isEmpty() ? shift.branchName() : name + separator + shift.branchName();
}

} // namespace

// The order of the tests matters: an open shift is marked as open whatever its difference, and a
// closed one without a difference gets no badge, since nothing can be said about its count.
std::optional<ShiftBadge> shiftBadge(const CashSession& shift, const QString& currency) {
    if (shift.isOpen())
        return ShiftBadge{QStringLiteral("Abierta"), Badge::Variant::primary};
    if (!shift.difference())
        return std::nullopt;
    const money::Decimal difference = money::toDecimal(*shift.difference());
    const money::Decimal zero = money::toDecimal(0);
    if (difference == zero)
        return ShiftBadge{QStringLiteral("Cuadra"), Badge::Variant::secondary};
    // The word carries the sign, so the amount is shown without it: a difference of -5 reads
    // "Falta" with 5, and one of 5 reads "Sobra" with 5.
    if (difference < zero)
        return ShiftBadge{QStringLiteral("Falta ") + money::formatMoney(difference.abs(), currency),
                          Badge::Variant::destructive};
    return ShiftBadge{QStringLiteral("Sobra ") + money::formatMoney(difference, currency),
                      Badge::Variant::outline};
}

ItemLook shiftLook(const CashSession& shift, const QString& currency) {
    ItemLook look;
    look.title = dates::formatDateTime(shift.openedAt());
    if (shift.status() == QLatin1String("OPEN"))
        look.title += QStringLiteral(" · abierta");
    look.subtitle = where(shift) + separator + shift.openedBy();
    // The arrow and second name appear only once someone has closed the shift; before that the
    // subtitle ends with the opener.
    if (shift.closedBy())
        look.subtitle += QStringLiteral(" → ") + *shift.closedBy();
    if (const std::optional<ShiftBadge> badge = shiftBadge(shift, currency)) {
        look.badge = badge->text;
        look.badgeVariant = badge->variant;
    }
    // An open shift has no expected amount yet: the live one stands in.
    const QString expected = shift.expectedAmount().value_or(shift.expected());
    // Sales and expected amounts are always listed, while the count is a dash until there is one.
    // Notes follow as a last part if they aren't empty.
    QStringList figures{
        QStringLiteral("Ventas ") + money::formatMoney(shift.salesTotal(), currency),
        QStringLiteral("Esperado ") + money::formatMoney(expected, currency),
        QStringLiteral("Contado ") + (shift.countedAmount()
                                          ? money::formatMoney(*shift.countedAmount(), currency)
                                          : QStringLiteral("—"))};
    if (shift.notes() && !shift.notes()->isEmpty())
        figures << *shift.notes();
    look.caption = figures.join(separator);
    look.chevron = false;
    return look;
}

ShiftHistory::ShiftHistory(state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container) {
    setObjectName(QStringLiteral("shiftHistory"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Read before the list is made because its initial key is taken from this member.
    _organization = _container.read(session::organizationProvider);
    _list = new PaginatedList<CashSession>({
        .fetchPage =
            [this](int page) {
                // Runs for each page the list requests, so every request uses the API client that
                // is current at that moment. The client is passed on as a shared pointer, which
                // keeps it alive until the answer is there.
                return fetchPage(_container.read(session::apiClientProvider), page);
            },
        .itemPresenter = [this](const CashSession& shift) { return shiftLook(shift, _currency); },
        .onActivate =
            [this](const CashSession& shift) {
                navigation::push(paths::cashReport(shift.id()), _container);
            },
        .emptyText = QStringLiteral("Todavía no hay turnos."),
        .key = QVariant::fromValue(_organization.value_or(0)),
        .form = ItemForm::tiles,
    });
    _list->setObjectName(QStringLiteral("shiftHistoryList"));
    column->addWidget(_list);

    state::watch(_container, this, session::organizationProvider,
                 [this](const std::optional<qint64>& organization) {
                     _organization = organization;
                     // No organization is represented by key 0, the same as at construction, so
                     // both places must keep the same fallback.
                     _list->setKey(QVariant::fromValue(organization.value_or(0)));
                 });
    state::watch(_container, this, session::currentCompanyProvider,
                 [this](const state::AsyncValue<std::optional<Company>>& value) {
                     const std::optional<Company> company = value.valueOr(std::nullopt);
                     // While the company is loading, absent or failed, amounts are written in BOB;
                     // the watch corrects them when a company with another currency arrives.
                     const QString currency = company ? company->currency() : QStringLiteral("BOB");
                     // The company can change in ways that leave the currency alone, and then the
                     // tiles need no new look.
                     if (currency == _currency)
                         return;
                     // Must be stored before the restyle, because the item presenter reads this
                     // member whenever it makes a look. The shifts themselves stay valid, so no
                     // page is requested here.
                     _currency = currency;
                     _list->restyle();
                 });
}

} // namespace cash_screen::detail
