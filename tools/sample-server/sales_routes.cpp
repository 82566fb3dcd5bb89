#include "routes.h"

#include "sales.h"
#include "server.h"

namespace {

long long positiveOr(const QString& text, long long fallback, long long most) {
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    return ok && value > 0 ? std::min(value, most) : fallback;
}

} // namespace

void addSalesRoutes(SampleServer& server, SalesBook& sales) {
    server.add("POST", "/sales", [&sales](const Request& request, const Caller& caller) {
        return sales.post(request.body, caller);
    });

    server.add("GET", "/sales", [&sales](const Request& request, const Caller& caller) {
        if (!caller.organization)
            return failure(403, "No perteneces a ninguna empresa.");
        const long long page = positiveOr(request.query.queryItemValue("page"), 1, 1'000'000);
        const long long limit = positiveOr(request.query.queryItemValue("limit"), 20, 100);
        return Reply::json(200, sales.page(caller, page, limit));
    });
}
