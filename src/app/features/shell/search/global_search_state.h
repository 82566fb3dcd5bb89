#pragma once

#include "core/json/json_value.h"
#include "models/tenant_context.h"
#include "services/api/result.h"
#include "style/icons.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// What the global search shows and where a chosen result leads, kept apart from its widgets.
namespace global_search {

// Shorter queries only filter the pages; the server is not asked.
inline constexpr int minServerQuery = 2;
// For a catalogue entry without an icon of its own.
inline constexpr char32_t defaultScreenIcon = icons::file;

// A page of the navigation catalogue offered as a result.
struct ScreenMatch {
    QString label;
    QString path;
    char32_t icon = defaultScreenIcon;

    bool operator==(const ScreenMatch& other) const = default;
};

// The pages the user may open whose label holds the query: tabs as "Item · Tab", children by
// their own label, both with the item's icon. At most six for an empty query, else five.
QList<ScreenMatch> screens(const std::optional<TenantContext>& context, const QString& query);

// Where a result goes: only pages under "/dashboard"; a record's detail page is pushed so that
// going back returns to the page the search was opened over.
struct OpenTarget {
    QString location;
    bool push = false;

    bool operator==(const OpenTarget& other) const = default;
};

OpenTarget openTarget(const QString& target);

// One server hit as its row shows it.
struct HitRow {
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> badge;
    std::optional<QString> amount; // formatted in the company's currency
    QString url;

    bool operator==(const HitRow&) const = default;
};

HitRow hitRow(const json::Value& hit, const QString& currency);

// The hits of one type, in the server's order.
struct HitGroup {
    QString type;
    QString title;
    char32_t icon = 0;
    std::vector<json::Value> hits;

    bool operator==(const HitGroup&) const = default;
};

// Products, customers, sales, users and branches, each only when it has hits; hits of any other
// type are left out.
QList<HitGroup> groupHits(const std::vector<json::Value>& hits);

// What the field's text and the server's answers have made of the search.
class GlobalSearchState {
public:
    const QString& query() const { return _query; }
    const std::vector<json::Value>& hits() const { return _hits; }
    bool loading() const { return _loading; }
    bool failed() const { return _failed; }
    int requestCounter() const { return _requestCounter; }

    // A call from the field: the number to send the request under, none when the query is too
    // short to ask the server (the earlier hits are cleared then).
    std::optional<int> begin(const QString& text);
    // The answer of request `request`; false, and nothing changed, when a later call came since.
    bool finish(int request, const Result<json::Value>& answer);

    bool operator==(const GlobalSearchState&) const = default;

private:
    QString _query;
    std::vector<json::Value> _hits;
    bool _loading = false;
    bool _failed = false;
    int _requestCounter = 0;
};

// The one message block above the results, if any.
struct Message {
    char32_t icon = 0;
    QString title;
    QString description;

    bool operator==(const Message& other) const = default;
};

std::optional<Message> messageFor(const GlobalSearchState& state, bool online);

// What the search reads of the session: whether the device is online, the company's currency
// and the tenant context the matching pages depend on.
struct Inputs {
    bool online = true;
    QString currency = QStringLiteral("BOB");
    std::optional<TenantContext> context;

    bool operator==(const Inputs&) const = default;
};

// Everything the results area shows, so an unchanged one is not built again.
struct Shown {
    bool loading = false;
    std::optional<Message> message;
    std::vector<json::Value> hits;
    QString query;
    QString currency;
    QList<ScreenMatch> screens;

    bool operator==(const Shown&) const = default;
};

Shown shownFor(const GlobalSearchState& state, const Inputs& inputs);

} // namespace global_search
