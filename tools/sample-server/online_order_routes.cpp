/*
 * Serves a company's online orders: lists them by tray, moves them one step at a time and cancels
 * them. The three routes share one OnlineOrders object, which reads and changes rows of the store
 * and reaches the sales book for orders that were paid. A paid order gets its sale when a listed
 * page shows it, and cancelling uses that link to cancel the sale first. Changing a row may move
 * it, so the methods keep the id and look the row up again before answering.
 */
#include "routes.h"

#include "sales.h"
#include "server.h"
#include "store.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* table = "online_orders";
constexpr long long pageSize = 20;
// Counted after trimming, so "ab " has two characters and is refused.
constexpr qsizetype shortestReason = 3;

// Tray → the statuses it holds.
const std::map<std::string, std::set<std::string>>& trays() {
    // Each status stands in one tray only. page() adds one for every tray that holds the status,
    // so a status listed twice would be counted twice, and one listed nowhere would be neither
    // counted nor shown.
    static const std::map<std::string, std::set<std::string>> map{
        {"activos", {"NEW", "PREPARING", "DISPATCHED"}},
        {"entregados", {"DELIVERED"}},
        {"cancelados", {"CANCELLED"}},
        {"sin_pagar", {"PENDING_PAYMENT", "EXPIRED"}},
    };
    return map;
}

// The step the kitchen may take from a status, by way of delivery.
std::string nextStatus(const std::string& status, const std::string& method) {
    if (status == "NEW")
        return "PREPARING";
    // A delivery goes NEW, PREPARING, DISPATCHED, DELIVERED; any other method goes from PREPARING
    // straight to DELIVERED.
    if (status == "PREPARING")
        return method == "DELIVERY" ? "DISPATCHED" : "DELIVERED";
    if (status == "DISPATCHED")
        return "DELIVERED";
    // Empty means there is no step to take, as for PENDING_PAYMENT or DELIVERED; advance() answers
    // that with 409.
    return {};
}

// Decides what cancel() refuses. PENDING_PAYMENT is not among them, so an unpaid order can still
// be cancelled.
bool finished(const std::string& status) {
    return status == "DELIVERED" || status == "CANCELLED" || status == "EXPIRED";
}

std::string nowText() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

class OnlineOrders {
public:
    // Store and sales book are kept as references and must outlive the object.
    OnlineOrders(Store& store, SalesBook& sales)
        : _store(store), _sales(sales), _started(QDateTime::currentDateTimeUtc()) {}

    Reply page(const Request& request, const Caller& caller) {
        const std::string tray = request.query.queryItemValue("bandeja").toStdString();
        const auto found = trays().find(tray.empty() ? "activos" : tray);
        if (found == trays().end())
            return failure(400, "La bandeja no existe.");
        // Text that is not a number converts to 0, and max lifts 0 and negative numbers to page 1.
        const long long page = std::max(1LL, request.query.queryItemValue("page").toLongLong());

        // Every tray starts at 0 so that empty ones also appear in the answer. The counts cover
        // all trays, whichever one was asked for.
        Json counts = Json::object();
        for (const auto& [name, statuses] : trays())
            counts[name] = 0;
        std::vector<const Json*> shown;
        for (const Json* order : _store.rows(table, caller.organizationId())) {
            const std::string status = row::text(*order, "status");
            for (const auto& [name, statuses] : trays())
                if (statuses.count(status))
                    counts[name] = counts[name].get<long long>() + 1;
            if (found->second.count(status))
                shown.push_back(order);
        }
        // Newest first.
        std::stable_sort(shown.begin(), shown.end(), [](const Json* a, const Json* b) {
            // Fewer minutes ago means newer. The stable sort keeps orders of the same minute in
            // the store's order, so they do not change places between pages.
            return row::integer(*a, "minutes_ago") < row::integer(*b, "minutes_ago");
        });
        const long long total = static_cast<long long>(shown.size());
        // Rounds up: 41 orders give (41 + 19) / 20 = 3 pages, and no orders still give 1.
        const long long pageCount = std::max(1LL, (total + pageSize - 1) / pageSize);
        std::vector<long long> ids;
        // With 41 orders page 3 takes only index 40, and page 4 starts at 60 and takes none, which
        // gives an empty list and not an error.
        for (long long i = (page - 1) * pageSize; i < std::min(total, page * pageSize); ++i)
            ids.push_back(row::id(*shown[std::size_t(i)]));
        // Linking a sale may move the table's rows, so the page is read by id afterwards.
        for (const long long id : ids)
            linkSale(id, caller);
        Json data = Json::array();
        for (const long long id : ids)
            data.push_back(orderJson(*_store.find(table, id)));
        return Reply::json(200, {{"data", data},
                                 {"total", total},
                                 {"page", page},
                                 {"pageCount", pageCount},
                                 {"counts", counts}});
    }

    Reply advance(const Request& request, const Caller& caller) {
        const Json* order = find(request, caller);
        if (!order)
            return failure(404, "Ese pedido no existe.");
        // value() throws on a body that is not an object, hence the test; such a body counts as a
        // missing status. The reference keeps the temporary alive to the end of the method.
        const Json& wanted =
            request.body.is_object() ? request.body.value("status", Json()) : Json();
        if (!wanted.is_string())
            return fieldFailure(400, "status", "Falta el estado nuevo del pedido.");
        const std::string next =
            nextStatus(row::text(*order, "status"), row::text(*order, "delivery_method"));
        // The client has to name exactly the next step. A repeated request is refused this way:
        // once the order is PREPARING, a second "PREPARING" no longer matches and gets 409.
        if (next.empty() || wanted.get<std::string>() != next)
            return failure(409, "El pedido no puede pasar a ese estado.");
        const long long id = row::id(*order);
        _store.change(table, id, {{"status", next}, {"updated", nowText()}});
        return Reply::json(200, orderJson(*_store.find(table, id)));
    }

    Reply cancel(const Request& request, const Caller& caller) {
        // Checked before the lookup, so a caller without the right gets 403 whether or not the
        // order exists.
        if (!caller.reachesSupervisor())
            return failure(403, "Solo un supervisor puede cancelar pedidos.");
        const Json* order = find(request, caller);
        if (!order)
            return failure(404, "Ese pedido no existe.");
        const QString reason =
            QString::fromStdString(request.body.is_object() ? row::text(request.body, "reason")
                                                            : std::string())
                .trimmed();
        if (reason.size() < shortestReason)
            return fieldFailure(400, "reason", "Escribe el motivo de la cancelación.");
        if (finished(row::text(*order, "status")))
            return failure(409, "Ese pedido ya no se puede cancelar.");
        const long long id = row::id(*order);
        // A paid order gives its sale back, and with it the stock.
        if (const long long saleId = row::integer(*order, "sale_id"); saleId > 0) {
            // The sale goes first: if the sales book refuses, its reply is passed on and the order
            // stays as it was. A sale that is already cancelled, or that detail() does not return
            // with 200, is passed over and only the order is cancelled.
            const Reply sale = _sales.detail(caller, saleId);
            if (sale.status == 200 && sale.body && row::text(*sale.body, "status") != "CANCELLED") {
                const Reply cancelled =
                    _sales.cancel(caller, saleId, {{"reason", reason.toStdString()}});
                if (cancelled.status != 200)
                    return cancelled;
            }
        }
        _store.change(table, id,
                      {{"status", "CANCELLED"},
                       {"cancel_reason", reason.toStdString()},
                       {"cancelled_by", displayName(*caller.user)},
                       {"cancelled_at", nowText()}});
        return Reply::json(200, orderJson(*_store.find(table, id)));
    }

private:
    // Null for an id that is not a number, for a caller without a company and for an order the
    // lookup does not find under the caller's company. The callers answer 404 to all of these, so
    // they look alike from outside.
    const Json* find(const Request& request, const Caller& caller) const {
        bool ok = false;
        const long long id = request.pathArgument.toLongLong(&ok);
        return ok && caller.organization ? _store.find(table, id, caller.organizationId())
                                         : nullptr;
    }

    // A paid order without a review pending has its sale: one of the company's latest that no
    // other order took. Kept in the row, so a restart links the same one.
    void linkSale(long long id, const Caller& caller) {
        const Json* order = _store.find(table, id);
        if (!order || row::value(*order, "paid") != true ||
            row::value(*order, "needs_review") == true || row::integer(*order, "sale_id") > 0)
            return;
        // Built anew on each call, so orders linked one after another in page() do not get the
        // same sale. Cancelled orders keep their sale_id and still count as holders.
        std::set<long long> taken;
        for (const Json* other : _store.rows(table, caller.organizationId()))
            taken.insert(row::integer(*other, "sale_id"));
        // Looks only among up to 100 issued sales. If none is free the row stays as it is, and the
        // next listing that shows the order tries again.
        SalesQuery query;
        query.limit = 100;
        query.status = "ISSUED";
        const Json recent = _sales.page(caller, query);
        for (const Json& sale : recent.value("data", Json::array())) {
            if (taken.count(row::id(sale)))
                continue;
            _store.change(table, id,
                          {{"sale_id", row::id(sale)}, {"sale_code", row::text(sale, "code")}});
            return;
        }
    }

    Json orderJson(const Json& order) const {
        // Counted back from the server's start and not from now, so the time stays the same
        // between requests: started at 12:00 with 90 minutes ago gives 10:30.
        const QDateTime created = _started.addSecs(-60 * row::integer(order, "minutes_ago"));
        Json out = {{"id", row::id(order)},
                    {"number", row::value(order, "number")},
                    {"customer_name", row::text(order, "customer_name")},
                    {"customer_phone", row::value(order, "customer_phone")},
                    {"status", row::text(order, "status")},
                    {"delivery_method", row::text(order, "delivery_method", "PICKUP")},
                    {"created", created.toString(Qt::ISODateWithMs).toStdString()},
                    {"total", row::text(order, "total")},
                    {"lines", row::value(order, "lines")},
                    {"address", row::value(order, "address")},
                    {"address_reference", row::value(order, "address_reference")},
                    {"notes", row::value(order, "notes")},
                    {"needs_review", row::value(order, "needs_review") == true},
                    {"review_reason", row::value(order, "review_reason")},
                    {"cancel_reason", row::value(order, "cancel_reason")}};
        // Null until a sale is linked, which tells the client that there is nothing to open.
        const long long saleId = row::integer(order, "sale_id");
        out["sale"] =
            saleId > 0 ? Json{{"id", saleId}, {"code", row::text(order, "sale_code")}} : Json();
        return out;
    }

    Store& _store;
    SalesBook& _sales;
    // Orders are kept as minutes before the server started, so the demo always looks recent.
    QDateTime _started;
};

} // namespace

void addOnlineOrderRoutes(SampleServer& server, Store& store, SalesBook& sales) {
    // Each handler holds its own copy of the pointer, so the object lives as long as any of the
    // routes.
    const auto orders = std::make_shared<OnlineOrders>(store, sales);
    // The company is tested here because page() does not go through find(), which covers that case
    // for the other two routes.
    server.add("GET", "/online-orders", [orders](const Request& request, const Caller& caller) {
        if (!caller.organization)
            return failure(403, "No perteneces a ninguna empresa.");
        return orders->page(request, caller);
    });
    server.add("PATCH", "/online-orders/{id}/status",
               [orders](const Request& request, const Caller& caller) {
                   return orders->advance(request, caller);
               });
    server.add("POST", "/online-orders/{id}/cancel",
               [orders](const Request& request, const Caller& caller) {
                   return orders->cancel(request, caller);
               });
}
