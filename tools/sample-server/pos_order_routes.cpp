/*
 * Answers the request that rearranges a company's counter. The whole list is checked before the
 * first row changes, so a refused request leaves the positions as they were. Positions are then
 * numbered from 1 in the store, and the product index is told last, once the new values are in
 * place.
 */
#include "product_index.h"
#include "routes.h"
#include "server.h"
#include "store.h"

#include <set>
#include <string>
#include <vector>

namespace {

// The counter's order from the list given: its products first, in its order, then the
// company's others as they stood. Every change but the last is kept silent, so the state file
// is written once.
Reply savePosOrder(Store& store, ProductIndex& products, const Request& request,
                   const Caller& caller) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    if (!caller.reachesSupervisor())
        return failure(403, "Solo un supervisor acomoda el mostrador.");
    const Json ids = request.body.is_object() ? request.body.value("ids", Json()) : Json();
    if (!ids.is_array())
        return fieldFailure(400, "ids", "ids es una lista de productos.");
    std::vector<long long> order;
    // Serves twice: it refuses repeated ids, then tells which products the list left out.
    std::set<long long> seen;
    for (const Json& id : ids) {
        if (!id.is_number_integer() ||
            !store.find("products", id.get<long long>(), caller.organizationId()))
            return fieldFailure(400, "ids", "Hay un producto que no es de tu empresa.");
        if (!seen.insert(id.get<long long>()).second)
            return fieldFailure(400, "ids", "Un producto está dos veces.");
        order.push_back(id.get<long long>());
    }
    // With products standing 3, 5, 7, 9 and ids [7, 3], the order becomes 7, 3, 5, 9. Ids are
    // collected before any change, so the writing loop needs no row pointers.
    for (const Json* p : products.find(caller.organizationId(), QString()))
        if (!seen.count(row::id(*p)))
            order.push_back(row::id(*p));
    for (size_t i = 0; i < order.size(); ++i)
        store.change("products", order[i], {{"pos_position", (long long)(i + 1)}},
                     i + 1 == order.size());
    products.counterChanged(caller.organizationId());
    // Counts the ids sent, not the products renumbered: 2 in that example.
    return Reply::json(200, {{"updated", (long long)ids.size()}});
}

} // namespace

void addPosOrderRoutes(SampleServer& server, Store& store, ProductIndex& products) {
    server.add("PATCH", "/products/pos-order",
               [&store, &products](const Request& request, const Caller& caller) {
                   return savePosOrder(store, products, request, caller);
               });
}
