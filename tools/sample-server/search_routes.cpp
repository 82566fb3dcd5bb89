/*
 * Answers the dashboard's search box with one flat list of hits drawn from products, customers,
 * sales, members and branches, in that order. Each source goes through collect, which asks a small
 * function per row for a hit or nothing and stops at a fixed number per type. The needle is folded
 * once in the route, and the row functions compare against it through matches. Products come
 * already matched from the index. Members and branches are added only for callers who may open
 * those pages.
 */
#include "routes.h"

#include "product_index.h"
#include "sales.h"
#include "server.h"
#include "store.h"

#include <QUrl>

#include <map>
#include <optional>

namespace {

// With five types, an answer holds 25 hits at most.
constexpr std::size_t hitsPerType = 5;
// Counted after trimming and folding; a shorter query still gets a 200, with an empty list.
constexpr int shortestQuery = 2;

// Each role's rank and the label shown as a member's badge. seesStaffPages compares the rank, so a
// new role needs a number on the right side of 30.
const std::map<std::string, std::pair<int, const char*>> roles = {
    {"OWNER", {50, "Propietario"}},
    {"ADMIN", {40, "Administrador"}},
    {"SUPERVISOR", {30, "Supervisor"}},
    {"SELLER", {20, "Vendedor"}},
    {"VIEWER", {10, "Consulta"}}};

// Skips empty parts, so the separator stands only between two real ones: {"A1", "", "Sur"} gives
// "A1 · Sur".
std::string joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty())
            continue;
        out += (out.empty() ? "" : " · ") + part;
    }
    return out;
}

// The six keys are present in each hit; an empty subtitle or badge becomes null rather than an
// empty string.
Json hit(const char* type, const std::string& title, const std::string& subtitle,
         const std::string& badge, const Json& amount, const std::string& url) {
    return {{"type", type},
            {"title", title},
            {"subtitle", subtitle.empty() ? Json() : Json(subtitle)},
            {"badge", badge.empty() ? Json() : Json(badge)},
            {"amount", amount},
            {"url", url}};
}

// Users and branches are pages for supervisors and up, as in the client's menu.
bool seesStaffPages(const Caller& caller) {
    // A caller without a membership has an empty role, which is not in the map, so only the staff
    // flag lets them in. SUPERVISOR at 30 passes, SELLER at 20 does not.
    const auto found = roles.find(caller.role());
    return caller.staff || (found != roles.end() && found->second.first >= 30);
}

// Up to hitsPerType hits from the rows, in their order; `hitOf` gives none for a row that does
// not match.
template <typename Rows, typename HitOf> void collect(Json& hits, const Rows& rows, HitOf hitOf) {
    // Counts hits, not rows visited: rows that do not match cost nothing of the quota.
    std::size_t found = 0;
    for (const auto& r : rows) {
        if (found == hitsPerType)
            return;
        if (std::optional<Json> one = hitOf(r)) {
            hits.push_back(std::move(*one));
            ++found;
        }
    }
}

// One of the products the index found.
std::optional<Json> product(const Json& p) {
    const std::string name = row::text(p, "name");
    // Encoded because a name may hold "&", "#" or spaces, which would otherwise cut or change the
    // q parameter of the link.
    const QByteArray query = QUrl::toPercentEncoding(QString::fromStdString(name));
    return hit("product", name, joined({row::text(p, "code"), row::text(p, "brand")}),
               row::text(p, "kind") == "SERVICE" ? "Servicio" : "", row::value(p, "price"),
               "/dashboard/catalogo?q=" + query.toStdString());
}

std::optional<Json> customer(const Json& c, const QString& needle) {
    // The walk-in customer is left out even when its name matches. A row without the flag reads as
    // null, which is not true, so it stays in.
    if (row::value(c, "is_walk_in") == true ||
        !matches(needle, {row::text(c, "name"), row::text(c, "document"), row::text(c, "phone"),
                          row::text(c, "email")}))
        return std::nullopt;
    const std::string document = joined({row::text(c, "document_type"), row::text(c, "document")});
    return hit("customer", row::text(c, "name"), joined({document, row::text(c, "phone")}), "",
               Json(), "/dashboard/clientes/" + std::to_string(row::id(c)));
}

std::optional<Json> sale(const Json& s, const QString& needle) {
    // The customer may be null on a sale, so it is tested as an object before its fields are read.
    const Json buyer = row::value(s, "customer");
    const std::string buyerName = buyer.is_object() ? row::text(buyer, "name") : std::string();
    if (!matches(needle, {row::text(s, "code"), buyerName,
                          buyer.is_object() ? row::text(buyer, "document") : ""}))
        return std::nullopt;
    const Json branch = row::value(s, "branch");
    // "Sin cliente" is filled in after the match, so typing those words does not find the sales
    // without a buyer.
    return hit("sale", row::text(s, "code"),
               joined({buyerName.empty() ? "Sin cliente" : buyerName,
                       branch.is_object() ? row::text(branch, "name") : ""}),
               row::text(s, "status") == "CANCELLED" ? "Anulada" : "", row::value(s, "total"),
               "/dashboard/ventas/" + std::to_string(row::id(s)));
}

std::optional<Json> member(const Json& u, const Json* membership, const QString& needle) {
    // No membership means the user is outside the company being searched, whatever their name
    // matches.
    if (!membership || !matches(needle, {row::text(u, "username"), row::text(u, "name"),
                                         row::text(u, "last_name"), row::text(u, "email")}))
        return std::nullopt;
    const auto role = roles.find(row::text(*membership, "role"));
    return hit("member", displayName(u), "@" + row::text(u, "username"),
               role != roles.end() ? role->second.second : "", Json(), "/dashboard/usuarios");
}

std::optional<Json> branch(const Json& b, const QString& needle) {
    if (!matches(needle, {row::text(b, "name"), row::text(b, "address")}))
        return std::nullopt;
    return hit("branch", row::text(b, "name"), row::text(b, "address"),
               row::value(b, "is_default") == true ? "Principal" : "", Json(),
               "/dashboard/sucursales");
}

} // namespace

void addSearchRoutes(SampleServer& server, const Store& store, const ProductIndex& products,
                     const SalesBook& book) {
    server.add(
        "GET", "/search", [&store, &products, &book](const Request& request, const Caller& caller) {
            if (!caller.organization)
                return failure(403, "No perteneces a ninguna empresa.");
            const QString needle =
                folded(request.query.queryItemValue("q", QUrl::FullyDecoded).trimmed());
            Json hits = Json::array();
            if (needle.size() >= shortestQuery) {
                const long long org = caller.organizationId();
                collect(hits, products.find(org, needle),
                        [](const Json* p) { return product(*p); });
                collect(hits, store.rows("customers", org),
                        [&](const Json* c) { return customer(*c, needle); });
                collect(hits, book.booked(caller), [&](const Json* s) { return sale(*s, needle); });
                if (seesStaffPages(caller)) {
                    // The users table is read whole, since a user's companies are in their
                    // memberships; the lookup for this company narrows it.
                    collect(hits, store.rows("users"), [&](const Json* u) {
                        return member(*u, store.membership(*u, org), needle);
                    });
                    collect(hits, store.rows("branches", org),
                            [&](const Json* b) { return branch(*b, needle); });
                }
            }
            return Reply::json(200, {{"hits", hits}});
        });
}
