/*
 * Registers the HTTP routes for sales and turns URL text into typed arguments for the SalesBook,
 * which makes the answers. List filters are parsed first, and a bad one ends the request with a
 * 400 before the book is asked. The handlers hold the book by reference, so it must live as long
 * as the server's routes do. The two GET routes refuse a caller without a company here, while the
 * POST routes pass the caller straight to the book.
 */
#include "routes.h"

#include "sales.h"
#include "server.h"

#include <QUrl>

#include <set>

namespace {

// The filters of a sales list, or the refusal of one that makes no sense.
std::variant<SalesQuery, Reply> salesQuery(const QUrlQuery& url) {
    const auto item = [&url](const char* name) {
        return url.queryItemValue(QLatin1String(name), QUrl::FullyDecoded).trimmed();
    };
    // Gives an empty string for a missing or blank parameter, the value itself when it is in the
    // set, and nullopt for the rest. The match is case-sensitive: "sord=asc" is refused, while
    // "sord=" passes as no choice.
    const auto oneOf = [&](const char* name, const std::set<QString>& allowed) {
        const QString value = item(name);
        return value.isEmpty() || allowed.count(value) ? std::optional(value.toStdString())
                                                       : std::nullopt;
    };
    SalesQuery query;
    query.page = positiveOr(item("page"), 1, 1'000'000);
    query.limit = positiveOr(item("limit"), 20, 100);
    query.search = folded(item("search"));
    const auto sidx = oneOf("sidx", {"issued_at"});
    const auto sord = oneOf("sord", {"ASC", "DESC"});
    const auto status = oneOf("status", {"ISSUED", "CANCELLED"});
    const auto term = oneOf("payment_term", {"CASH", "CREDIT"});
    if (!sidx)
        return fieldFailure(400, "sidx", "Las ventas solo se ordenan por fecha.");
    if (!sord)
        return fieldFailure(400, "sord", "El orden debe ser ASC o DESC.");
    if (!status)
        return fieldFailure(400, "status", "El estado de la venta no es válido.");
    if (!term)
        return fieldFailure(400, "payment_term", "La forma de cobro no es válida.");
    // An absent sord is an empty string here, so a list without it runs in descending order.
    query.ascending = *sord == "ASC";
    query.status = *status;
    query.paymentTerm = *term;
    // The pairs point at the query's own fields, so one loop fills both days, and a blank one
    // keeps its default.
    for (const auto& [name, day] : {std::pair("from", &query.from), std::pair("to", &query.to)}) {
        const QString text = item(name);
        if (text.isEmpty())
            continue;
        // A day that does not exist, such as 2023-02-30, fits the pattern but gives an invalid
        // date and is refused.
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            return fieldFailure(400, name, "La fecha debe escribirse como aaaa-mm-dd.");
        *day = date;
    }
    return query;
}

// The sale named in the path, 0 for none.
long long saleId(const Request& request) {
    bool ok = false;
    // Text such as "12a" or a number too large for long long clears ok, and the id becomes 0.
    const long long id = request.pathArgument.toLongLong(&ok);
    return ok ? id : 0;
}

} // namespace

void addSalesRoutes(SampleServer& server, SalesBook& sales) {
    server.add("POST", "/sales", [&sales](const Request& request, const Caller& caller) {
        return sales.post(request.body, caller);
    });

    server.add("GET", "/sales", [&sales](const Request& request, const Caller& caller) {
        if (!caller.organization)
            return failure(403, "No perteneces a ninguna empresa.");
        auto query = salesQuery(request.query);
        if (auto* refusal = std::get_if<Reply>(&query))
            return *refusal;
        return Reply::json(200, sales.page(caller, std::get<SalesQuery>(query)));
    });

    server.add("GET", "/sales/{id}", [&sales](const Request& request, const Caller& caller) {
        if (!caller.organization)
            return failure(403, "No perteneces a ninguna empresa.");
        return sales.detail(caller, saleId(request));
    });

    server.add("POST", "/sales/{id}/cancel",
               [&sales](const Request& request, const Caller& caller) {
                   return sales.cancel(caller, saleId(request), request.body);
               });

    server.add("POST", "/sales/{id}/payment-method",
               [&sales](const Request& request, const Caller& caller) {
                   return sales.correctMethod(caller, saleId(request), request.body);
               });
}
