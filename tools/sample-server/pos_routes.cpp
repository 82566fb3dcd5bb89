/*
 * Answers the point of sale's read requests: select lists, the product catalog, look-up by code
 * and product pictures. addPosRoutes() ties each path to a handler; those that get a caller first
 * refuse one without a company, then read only through that company's id. Products are found
 * through the ProductIndex and shaped by productJson(), which resolves the ids in a row through
 * the Store. The route lambdas keep references to the server, store and index, so all three must
 * outlive the routes.
 */
#include "routes.h"

#include "pictures.h"
#include "product_index.h"
#include "server.h"
#include "store.h"

#include <QUrl>

#include <algorithm>
#include <optional>
#include <variant>

namespace {

constexpr long long mostPerPage = 100;

// The company's rows of a select list, shaped by `shape`, skipping what it gives null for.
template <typename Shape>
Reply listOf(const Store& store, const Caller& caller, const char* table, Shape shape) {
    // Comes before the rows are read, since organizationId() below decides whose rows are listed.
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    Json list = Json::array();
    for (const Json* r : store.rows(table, caller.organizationId()))
        if (Json shaped = shape(*r); !shaped.is_null())
            list.push_back(std::move(shaped));
    return Reply::json(200, list);
}

// The two flags have opposite defaults: is_default needs an explicit true, while allows_sales
// holds unless it is explicitly false, so a null there still means the warehouse sells.
Json warehouseJson(const Store& store, const Json& w) {
    Json shares = Json::array();
    // Entries that are not integers are skipped, as get<long long>() would throw on a text.
    for (const auto& branchId : row::value(w, "shared_branch_ids"))
        if (branchId.is_number_integer())
            shares.push_back(
                {{"branch", row::named(store.find("branches", branchId.get<long long>()))}});
    return {{"id", row::id(w)},
            {"name", row::text(w, "name")},
            {"is_default", row::value(w, "is_default") == true},
            {"allows_sales", row::value(w, "allows_sales") != false},
            {"branch", row::named(store.find("branches", row::integer(w, "branch_id")))},
            {"shares", shares}};
}

// A picture of the server's own is named by its path; the answer gives the whole address.
Json pictureUrl(const Json& p, const QString& base) {
    // Only a text that begins with "/" gets the base in front; a full address or a null goes out
    // as stored. The path brings its own slash, so a base ending in one would give two.
    const Json url = row::value(p, "image_url");
    if (url.is_string() && url.get<std::string>().rfind('/', 0) == 0)
        return base.toStdString() + url.get<std::string>();
    return url;
}

// A product as the catalog pages answer it, with its stock in the warehouse asked for (null
// for one that does not count stock).
Json productJson(const Store& store, const Json& p, long long warehouseId, const QString& base) {
    const long long orgId = row::integer(p, "organization_id");
    const Json* category = store.find("categories", row::integer(p, "category_id"), orgId);
    const Json* unit = store.find("units", row::integer(p, "unit_id"), orgId);
    // Stays null unless the product counts stock, which lets the client tell "not counted" from
    // "0". Stock is kept by warehouse id as text: warehouse 4 reads the key "4", with "0" as the
    // fallback.
    Json stock;
    if (row::value(p, "tracks_stock") == true)
        stock = row::text(row::value(p, "stock"), std::to_string(warehouseId), "0");
    Json groups = Json::array();
    // A link to a group that the company does not have is dropped. The limits and the extra price
    // come from the link and not from the group, so one group can have different limits on
    // different products.
    for (const auto& link : row::value(p, "modifier_groups")) {
        const Json* group = store.find("modifier_groups", row::integer(link, "group_id"), orgId);
        if (!group)
            continue;
        // A copy, because the company's id is taken out for the answer while the stored row must
        // keep it.
        Json shown = *group;
        shown.erase("organization_id");
        groups.push_back({{"group", shown},
                          {"min_select", row::value(link, "min_select")},
                          {"max_select", row::value(link, "max_select")},
                          {"included_count", row::value(link, "included_count")},
                          {"extra_price", row::value(link, "extra_price")}});
    }
    // Unlike the groups, a component whose product is not found still gets an entry, with its
    // quantity.
    Json components = Json::array();
    for (const auto& part : row::value(p, "components"))
        components.push_back(
            {{"product",
              row::named(store.find("products", row::integer(part, "product_id"), orgId))},
             {"quantity", row::value(part, "quantity")}});
    // enabled, published and tracks_margin hold unless explicitly false, while tracks_stock needs
    // an explicit true. A category or unit that was not found goes out as null, and variants is an
    // array even when the row has none.
    return {{"id", row::id(p)},
            {"code", row::value(p, "code")},
            {"barcode", row::value(p, "barcode")},
            {"name", row::text(p, "name")},
            {"description", row::value(p, "description")},
            {"kind", row::text(p, "kind", "PRODUCT")},
            {"brand", row::value(p, "brand")},
            {"image_url", pictureUrl(p, base)},
            {"cost", row::value(p, "cost")},
            {"price", row::value(p, "price")},
            {"price_bulk", row::value(p, "price_bulk")},
            {"tracks_stock", row::value(p, "tracks_stock") == true},
            {"min_stock", row::value(p, "min_stock")},
            {"enabled", row::value(p, "enabled") != false},
            {"published", row::value(p, "published") != false},
            {"tracks_margin", row::value(p, "tracks_margin") != false},
            {"pos_position", row::value(p, "pos_position")},
            {"category", category ? Json{{"id", row::id(*category)},
                                         {"name", row::text(*category, "name")},
                                         {"color", row::value(*category, "color")}}
                                  : Json()},
            {"unit", unit ? Json{{"id", row::id(*unit)},
                                 {"name", row::text(*unit, "name")},
                                 {"symbol", row::text(*unit, "symbol")},
                                 {"allows_decimals", row::value(*unit, "allows_decimals") == true}}
                          : Json()},
            {"stock", stock},
            {"option_name", row::value(p, "option_name")},
            {"variants",
             row::value(p, "variants").is_array() ? row::value(p, "variants") : Json::array()},
            {"modifier_groups", groups},
            {"combo_components", components}};
}

// The warehouse that a product request names, or the refusal: it must be the company's.
std::variant<long long, Reply> warehouseOf(const Store& store, const Caller& caller,
                                           const QUrlQuery& query) {
    // No warehouse_id gives 0, which stands for "none named" and is no error. A text that is no
    // number, or the id of another company's warehouse, gives the 400.
    const QString text = queryItem(query, "warehouse_id");
    if (text.isEmpty())
        return 0LL;
    bool ok = false;
    const long long id = text.toLongLong(&ok);
    if (!ok || !store.find("warehouses", id, caller.organizationId()))
        return fieldFailure(400, "warehouse_id", "El almacén no existe.");
    return id;
}

Reply productsPage(const Store& store, const ProductIndex& products, const Caller& caller,
                   const QUrlQuery& query, const QString& base) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    const auto warehouse = warehouseOf(store, caller, query);
    // Must come before the std::get<long long> calls further down, which would throw if the
    // variant held a Reply.
    if (const auto* refusal = std::get_if<Reply>(&warehouse))
        return *refusal;
    const QString sidx = queryItem(query, "sidx");
    const QString sord = queryItem(query, "sord");
    const QString enabled = queryItem(query, "enabled");
    // The values are compared exactly, so "asc" or "Name" is refused rather than ignored.
    if (!sidx.isEmpty() && sidx != QLatin1String("pos_position") && sidx != QLatin1String("name"))
        return fieldFailure(400, "sidx", "Los productos se ordenan por pos_position o name.");
    if (!sord.isEmpty() && sord != QLatin1String("ASC") && sord != QLatin1String("DESC"))
        return fieldFailure(400, "sord", "El orden debe ser ASC o DESC.");
    if (!enabled.isEmpty() && enabled != QLatin1String("true") && enabled != QLatin1String("false"))
        return fieldFailure(400, "enabled", "enabled es true o false.");
    const long long page = positiveOr(queryItem(query, "page"), 1, 1'000'000);
    const long long limit = positiveOr(queryItem(query, "limit"), 20, mostPerPage);

    // The third argument has three states: -1 for no filter, 1 for enabled products and 0 for
    // disabled ones.
    std::vector<const Json*> found =
        products.find(caller.organizationId(), folded(queryItem(query, "search")),
                      enabled.isEmpty() ? -1 : enabled == QLatin1String("true"));
    if (sidx == QLatin1String("name"))
        products.sortByName(found);
    // Turns the whole result round before the page is cut, so page 1 of DESC starts with the last
    // product and not with page 1 of ASC reversed.
    if (sord == QLatin1String("DESC"))
        std::reverse(found.begin(), found.end());

    const long long total = static_cast<long long>(found.size());
    Json data = Json::array();
    // With 45 products and a limit of 20, page 3 covers indexes 40 to 44. Page 4 would start at
    // 60, so the loop does not run and the answer is a 200 with empty data.
    for (long long i = (page - 1) * limit; i < std::min(total, page * limit); ++i)
        data.push_back(productJson(store, *found[size_t(i)], std::get<long long>(warehouse), base));
    // pageCount rounds up: (45 + 19) / 20 is 3. An empty result would give 0, so the max keeps it
    // at one page.
    return Reply::json(200, {{"data", data},
                             {"total", total},
                             {"page", page},
                             {"pageCount", std::max(1LL, (total + limit - 1) / limit)}});
}

// A scanned barcode, or a product code typed in any letter case.
Reply productByCode(const Store& store, const ProductIndex& products, const Caller& caller,
                    const Request& request, const QString& base) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    const auto warehouse = warehouseOf(store, caller, request.query);
    if (const auto* refusal = std::get_if<Reply>(&warehouse))
        return *refusal;
    // Codes may hold characters that a path cannot carry as they are: "A%2F12" is looked up as
    // "A/12".
    const QString code = QUrl::fromPercentEncoding(request.pathArgument.toUtf8());
    if (const Json* p = products.byCode(caller.organizationId(), code))
        return Reply::json(200, productJson(store, *p, std::get<long long>(warehouse), base));
    return failure(404, "No hay un producto con ese código.");
}

// "<id>.png" of a product that has a picture of this server's; open to all, as picture
// hosts are, since the client fetches pictures without its token.
Reply productPicture(const Store& store, const QString& name) {
    bool ok = false;
    // ok turns true only for a name ending in ".png" with a whole number before it: "7.png" gives
    // 7, while "7.jpg" leaves it false and ends in the 404 without a look-up.
    const long long id = name.endsWith(QLatin1String(".png")) ? name.chopped(4).toLongLong(&ok) : 0;
    const Json* p = ok ? store.find("products", id) : nullptr;
    // Compares the path as stored, before pictureUrl() adds the base. A product whose image_url is
    // anything else gets the same 404 as one that does not exist.
    if (!p || row::text(*p, "image_url") != pictures::pathOf(id))
        return failure(404, "No encontrado");
    // May be null; pictures::productPicture() accepts that. The picture is drawn anew on each
    // request.
    const Json* category = store.find("categories", row::integer(*p, "category_id"));
    return Reply::ofFile(pictures::productPicture(*p, category), "image/png");
}

} // namespace

void addPosRoutes(SampleServer& server, const Store& store, const ProductIndex& products) {
    server.add("GET", "/branches/select-data", [&store](const Request&, const Caller& caller) {
        // The return type is spelled out because a lambda cannot deduce one from a braced list.
        return listOf(store, caller, "branches", [](const Json& b) -> Json {
            return {{"id", row::id(b)},
                    {"name", row::text(b, "name")},
                    {"address", row::value(b, "address")},
                    {"is_default", row::value(b, "is_default") == true}};
        });
    });

    server.add("GET", "/warehouses/select-data",
               [&store](const Request& request, const Caller& caller) {
                   // Only the exact text "true" filters; any other value lists all the company's
                   // warehouses.
                   const bool selling = queryItem(request.query, "only_selling") == u"true";
                   return listOf(store, caller, "warehouses", [&](const Json& w) -> Json {
                       // Tests for an explicit false, in step with warehouseJson(): a warehouse
                       // with a null here is kept and shown as selling.
                       if (selling && row::value(w, "allows_sales") == false)
                           return nullptr;
                       return warehouseJson(store, w);
                   });
               });

    server.add("GET", "/customers/select-data",
               [&store](const Request& request, const Caller& caller) {
                   // Folded once, ahead of the loop. The inner lambda may capture it by reference
                   // because listOf() has finished with it before this handler returns.
                   const QString needle = folded(queryItem(request.query, "search"));
                   return listOf(store, caller, "customers", [&](const Json& c) -> Json {
                       // Stands before the search, so a retired customer stays out even when the
                       // text matches.
                       if (row::value(c, "retired") == true)
                           return nullptr;
                       // An empty search lists every customer that is not retired; otherwise the
                       // name, document and phone are handed to the match.
                       if (!needle.isEmpty() &&
                           !matches(needle, {row::text(c, "name"), row::text(c, "document"),
                                             row::text(c, "phone")}))
                           return nullptr;
                       return {{"id", row::id(c)},
                               {"name", row::text(c, "name")},
                               {"document_type", row::value(c, "document_type")},
                               {"document", row::value(c, "document")},
                               {"phone", row::value(c, "phone")},
                               {"is_walk_in", row::value(c, "is_walk_in") == true}};
                   });
               });

    // The base address is asked of the server on each request instead of being captured when the
    // route is added.
    server.add("GET", "/products",
               [&store, &products, &server](const Request& request, const Caller& caller) {
                   return productsPage(store, products, caller, request.query, server.baseUrl());
               });

    // Here {id} carries a barcode or product code, not a row id.
    server.add("GET", "/products/by-barcode/{id}",
               [&store, &products, &server](const Request& request, const Caller& caller) {
                   return productByCode(store, products, caller, request, server.baseUrl());
               });

    // A public handler gets no Caller, so productPicture() looks rows up without a company.
    server.addPublic("GET", "/pictures/products/{id}", [&store](const Request& request) {
        return productPicture(store, request.pathArgument);
    });
}
