#include "routes.h"

#include "amounts.h"
#include "cash_book.h"
#include "server.h"
#include "store.h"

#include <algorithm>

namespace {

Json optionJson(const Json& worker, const Caller& caller) {
    const Json user = row::value(worker, "user_id");
    return {{"id", row::id(worker)},
            {"name", row::text(worker, "name")},
            {"position", row::value(worker, "position")},
            {"branch_id", row::value(worker, "branch_id")},
            {"available", amounts::money(availableOf(worker))},
            {"is_me", caller.user && user.is_number_integer() &&
                          user.get<long long>() == row::id(*caller.user)}};
}

} // namespace

void addWorkerRoutes(SampleServer& server, const Store& store) {
    // The company's active workers by name, as the pickers of a payroll sale or an advance
    // list them.
    server.add("GET", "/workers/select-data", [&store](const Request&, const Caller& caller) {
        if (!caller.organization)
            return failure(403, "No perteneces a ninguna empresa.");
        std::vector<const Json*> active;
        for (const Json* w : store.rows("workers", caller.organizationId()))
            if (row::value(*w, "active") != false)
                active.push_back(w);
        std::sort(active.begin(), active.end(), [](const Json* a, const Json* b) {
            return row::text(*a, "name") < row::text(*b, "name");
        });
        Json list = Json::array();
        for (const Json* w : active)
            list.push_back(optionJson(*w, caller));
        return Reply::json(200, list);
    });
}
