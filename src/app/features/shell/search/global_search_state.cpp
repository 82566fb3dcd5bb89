/*
 * Turns the field's text, the server's answers and the session's inputs into the values the search
 * results area shows. A request runs through begin, which numbers it, and finish, which accepts
 * just the answer carrying the latest number. shownFor then joins the resulting state with a
 * message and the matching menu pages, which are computed locally and so need no answer. Hits stay
 * raw JSON in the state; groupHits and hitRow shape them for display, and openTarget decides where
 * a chosen one leads.
 */
#include "features/shell/search/global_search_state.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"
#include "core/money.h"
#include "navigation/nav_items.h"
#include "navigation/paths.h"
#include "style/icons.h"

#include <QRegularExpression>
#include <QUrl>

#include <array>

namespace global_search {

namespace {

struct GroupKind {
    const char* type;
    const char* title;
    char32_t icon;
};

// The icons are those of each kind's page in the catalogue.
constexpr std::array<GroupKind, 5> groupKinds{{
    {"product", "Productos", icons::package},
    {"customer", "Clientes", icons::usersRound},
    {"sale", "Ventas", icons::receipt},
    {"member", "Usuarios", icons::users},
    {"branch", "Sucursales", icons::store},
}};

// Folds an empty text into none, so a row has one way of saying that a part is absent.
std::optional<QString> nonEmpty(std::optional<QString> text) {
    return text && !text->isEmpty() ? text : std::nullopt;
}

// Tests the last path segment for digits alone: "/sales/42" matches, "/sales/42/edit" and
// "/sales/v42" do not.
bool endsInRecordId(const QString& path) {
    static const QRegularExpression record(QStringLiteral("/[0-9]+$"));
    return record.match(path).hasMatch();
}

} // namespace

QList<ScreenMatch> screens(const std::optional<TenantContext>& context, const QString& query) {
    if (!context)
        return {};
    QList<ScreenMatch> entries;
    // Exactly one branch applies to an item: its tabs, else its children, else the item itself. An
    // item with tabs or children therefore gets no entry of its own.
    for (const NavGroup& group : nav_items::visibleGroups(*context)) {
        for (const NavItem& item : group.items) {
            const char32_t icon = item.icon.value_or(defaultScreenIcon);
            if (!item.subItems.isEmpty()) {
                for (const NavItem& sub : item.subItems)
                    entries << ScreenMatch{item.label + QStringLiteral(" · ") + sub.label, sub.path,
                                           icon};
            } else if (!item.children.isEmpty()) {
                for (const NavItem& child : item.children)
                    entries << ScreenMatch{child.label, child.path, icon};
            } else {
                entries << ScreenMatch{item.label, item.path, icon};
            }
        }
    }
    // An empty needle is contained in every label, so an empty query keeps the first six entries
    // in menu order.
    const QString needle = query.toLower();
    const qsizetype most = query.isEmpty() ? 6 : 5;
    QList<ScreenMatch> kept;
    for (const ScreenMatch& entry : std::as_const(entries)) {
        if (kept.size() == most)
            break;
        if (entry.label.toLower().contains(needle))
            kept << entry;
    }
    return kept;
}

// Keeps the path and query alone, so a scheme, host or fragment in the target is dropped. Text
// that strict parsing rejects, or a path without the home prefix, leads home without a push.
OpenTarget openTarget(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid() || !url.path().startsWith(paths::home()))
        return {paths::home(), false};
    QString location = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        location += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    // The record test reads the path without the query: "/dashboard/sales/42?tab=1" is pushed with
    // its query kept.
    return {location, endsInRecordId(url.path())};
}

HitRow hitRow(const json::Value& hit, const QString& currency) {
    HitRow row;
    row.title = fields::text(hit, "title", QStringLiteral("—"));
    row.subtitle = nonEmpty(fields::text(hit, "subtitle"));
    row.badge = nonEmpty(fields::text(hit, "badge"));
    const json::Value& amount = json::at(hit, "amount");
    // A null amount leaves the row without one, rather than showing a formatted zero.
    if (!amount.is_null())
        row.amount = money::formatMoney(money::toDecimal(amount), currency);
    row.url = fields::text(hit, "url", paths::home());
    return row;
}

QList<HitGroup> groupHits(const std::vector<json::Value>& hits) {
    QList<HitGroup> groups;
    // The outer loop fixes the order of the groups, the inner one keeps the order of hits within
    // each.
    for (const GroupKind& kind : groupKinds) {
        HitGroup group{
            QString::fromLatin1(kind.type), QString::fromUtf8(kind.title), kind.icon, {}};
        for (const json::Value& hit : hits) {
            if (fields::text(hit, "type") == group.type)
                group.hits.push_back(hit);
        }
        if (!group.hits.empty())
            groups << std::move(group);
    }
    return groups;
}

std::optional<int> GlobalSearchState::begin(const QString& text) {
    const QString query = text.trimmed();
    // Counted before the length check, so a short query also outdates a running request: "ab" is
    // sent as 1, "a" raises the counter to 2, and answer 1 is then refused.
    const int request = ++_requestCounter;
    _query = query;
    if (query.size() < minServerQuery) {
        _hits.clear();
        // Must be reset here, because the refused answer will not do it.
        _loading = false;
        _failed = false;
        return std::nullopt;
    }
    // The earlier hits stay until the answer arrives, so they can remain visible meanwhile.
    _loading = true;
    return request;
}

bool GlobalSearchState::finish(int request, const Result<json::Value>& answer) {
    if (request != _requestCounter)
        return false;
    _loading = false;
    // A failed answer also empties the hits. A successful one without data counts as no hits, not
    // as a failure.
    _failed = !answer.ok;
    _hits = answer.ok && answer.data ? json::asJsonList(json::at(*answer.data, "hits"))
                                     : std::vector<json::Value>{};
    return true;
}

std::optional<Message> messageFor(const GlobalSearchState& state, bool online) {
    if (state.query().size() < minServerQuery)
        return Message{icons::search, QStringLiteral("Busca en toda la empresa"),
                       QStringLiteral("Productos por nombre o código de barras, clientes por NIT o "
                                      "celular, ventas por comprobante, usuarios y sucursales.")};
    // Tested before the empty case, since a failure leaves no hits and would otherwise read as
    // nothing found. An earlier failure stays set during a new request, hence the loading test.
    if (state.failed() && !state.loading()) {
        if (online)
            return Message{icons::circleAlert, QStringLiteral("No se pudo buscar"),
                           QStringLiteral("Intenta de nuevo en un momento.")};
        return Message{icons::wifiOff, QStringLiteral("Sin internet no se puede buscar"),
                       QStringLiteral("Las pantallas del menú sí se abren.")};
    }
    if (state.hits().empty() && !state.loading())
        return Message{icons::searchX,
                       QStringLiteral("Nada coincide con «") + state.query() + QStringLiteral("»"),
                       QStringLiteral("Prueba con otra palabra, el NIT o el código.")};
    return std::nullopt;
}

Shown shownFor(const GlobalSearchState& state, const Inputs& inputs) {
    return Shown{state.loading(), messageFor(state, inputs.online),
                 state.hits(),    state.query(),
                 inputs.currency, screens(inputs.context, state.query())};
}

} // namespace global_search
