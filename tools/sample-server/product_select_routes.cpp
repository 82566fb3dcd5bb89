/*
 * Answers the product picker's search by taking the company's matches from the index, sorting them
 * by name and turning the first ones into small option objects.
 */
#include "routes.h"

#include "product_index.h"
#include "server.h"
#include "store.h"

#include <QUrl>

namespace {

constexpr std::size_t mostListed = 50;

Json optionJson(const Store& store, const Json& p) {
    // The unit is looked up in the product's own company; without one the answer carries a null
    // unit.
    const Json* unit =
        store.find("units", row::integer(p, "unit_id"), row::integer(p, "organization_id"));
    return {{"id", row::id(p)},
            {"code", row::value(p, "code")},
            {"name", row::text(p, "name")},
            {"tracks_stock", row::value(p, "tracks_stock") == true},
            {"unit", unit ? Json{{"symbol", row::text(*unit, "symbol")},
                                 {"allows_decimals", row::value(*unit, "allows_decimals") == true}}
                          : Json()}};
}

} // namespace

// The product picker's short list: by name, the first fifty that match.
void addProductSelectRoutes(SampleServer& server, const Store& store,
                            const ProductIndex& products) {
    // The handler keeps references, so the store and the index must outlive the server's use of
    // it.
    server.add("GET", "/products/select-data",
               [&store, &products](const Request& request, const Caller& caller) {
                   if (!caller.organization)
                       return failure(403, "No perteneces a ninguna empresa.");
                   const bool tracked = queryItem(request.query, "only_tracked") == u"true";
                   // The needle is folded like the indexed text. No enabled filter is passed, so
                   // products switched off are found too.
                   std::vector<const Json*> found = products.find(
                       caller.organizationId(), folded(queryItem(request.query, "search")));
                   // Sorting has to come before the cut, or the list would hold the first fifty in
                   // counter order.
                   products.sortByName(found);
                   Json list = Json::array();
                   for (const Json* p : found) {
                       if (tracked && row::value(*p, "tracks_stock") != true)
                           continue;
                       list.push_back(optionJson(store, *p));
                       // Counts listed products, so those skipped as untracked do not use up the
                       // fifty.
                       if (list.size() == mostListed)
                           break;
                   }
                   return Reply::json(200, list);
               });
}
