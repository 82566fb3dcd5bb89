// What is done to a sale once it is booked: a supervisor cancels it, or its payment method is
// corrected while its shift is open.
#include "sales.h"

#include "server.h"
#include "store.h"

#include <QDateTime>
#include <QString>

#include <set>

namespace {

// Counted after trimming, so "  ab " has length 2 and is refused while "abc" passes.
constexpr int shortestReason = 3;

// The methods a correction may end in. MIXED and QR_OFFLINE can be booked but are left out here,
// and uncorrectable() also refuses to move a sale away from them.
const std::set<std::string> correctable = {"CASH", "QR", "CARD", "BANK_TRANSFER", "OTHER"};

std::string nowText() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// Why the payment of the sale, as it reads now, may not become `method`; empty when it may.
std::string uncorrectable(const Json& sale, const std::string& method) {
    // Expects the sale as current() returns it: the stored sale carries no shift status, so
    // passing it directly would read as a closed shift.
    const std::string was = row::text(sale, "payment_method");
    if (row::text(sale, "status") == "CANCELLED")
        return "La venta está anulada.";
    // A sale booked in no shift has a null cash_session, so it is refused here as well.
    if (row::text(row::value(sale, "cash_session"), "status") != "OPEN")
        return "El turno de esa venta ya se cerró.";
    if (row::text(sale, "payment_term") != "CASH")
        return "Solo se corrige el medio de pago de una venta al contado.";
    // The bank or the parts say how it was paid: another method would contradict them.
    if (row::value(sale, "qr_charge").is_object())
        return "Un cobro QR del banco no se puede corregir.";
    // build() leaves payment_parts empty unless the method is MIXED, so parts alone are enough to
    // tell a mixed payment.
    if (!row::value(sale, "payment_parts").empty() || was == "MIXED")
        return "Un pago mixto no se puede corregir.";
    if (was == "QR_OFFLINE")
        return "Un cobro por QR sin conexión no se puede corregir.";
    if (was == method)
        return "La venta ya tiene ese medio de pago.";
    return {};
}

} // namespace

// The pointer leads into _sales, so it is good only until another sale is appended. A sale of
// another company is not found, which callers answer as 404.
SalesBook::Booked* SalesBook::find(const Caller& caller, long long id) {
    for (Booked& booked : _sales)
        if (booked.organizationId == caller.organizationId() && row::id(booked.sale) == id)
            return &booked;
    return nullptr;
}

// Every check comes before the first change, so a refused cancellation leaves both the sale and
// the stock as they were.
Reply SalesBook::cancel(const Caller& caller, long long id, const Json& body) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    if (!caller.reachesSupervisor())
        return failure(403, "Solo un supervisor puede anular ventas.");
    Booked* booked = find(caller, id);
    if (!booked)
        return failure(404, "La venta no existe.");
    const QString reason = QString::fromStdString(row::text(body, "reason")).trimmed();
    if (reason.size() < shortestReason)
        return fieldFailure(400, "reason", "Escribe el motivo de la anulación.");
    Json& sale = booked->sale;
    // Without this a second cancellation would put the same stock back twice.
    if (row::text(sale, "status") == "CANCELLED")
        return failure(409, "La venta ya está anulada.");

    // Giving stock back needs none in the warehouse, so the check is off. A line of 2 units adds
    // 2000 thousandths to what the warehouse holds.
    const long long warehouseId = row::id(row::value(sale, "warehouse"));
    moveStock(stockTaken(sale["items"], booked->organizationId, warehouseId, false), warehouseId,
              +1);
    sale["status"] = "CANCELLED";
    sale["cancelled_at"] = nowText();
    sale["cancelled_by"] = displayName(*caller.user);
    sale["cancel_reason"] = reason.toStdString();
    // Comes after the four assignments because changed() copies the values out of the sale, and
    // after moveStock() because it also triggers the save.
    changed(*booked, {"status", "cancelled_at", "cancelled_by", "cancel_reason"});
    return Reply::json(200, current(*booked));
}

Reply SalesBook::correctMethod(const Caller& caller, long long id, const Json& body) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    Booked* booked = find(caller, id);
    if (!booked)
        return failure(404, "La venta no existe.");
    const std::string method = row::text(body, "payment_method");
    if (!correctable.count(method))
        return fieldFailure(400, "payment_method", "El medio de pago no es válido.");
    // current() adds whether the shift is open at this moment, which uncorrectable() relies on.
    if (const std::string why = uncorrectable(current(*booked), method); !why.empty())
        return failure(409, why);

    Json& sale = booked->sale;
    // Makes sure there is an array to append to when the sale has no list yet.
    if (!sale["payment_corrections"].is_array())
        sale["payment_corrections"] = Json::array();
    // The old method is read here, so the entry has to be added before payment_method is
    // overwritten below.
    sale["payment_corrections"].push_back({{"created", nowText()},
                                           {"created_by", displayName(*caller.user)},
                                           {"from_method", row::text(sale, "payment_method")},
                                           {"to_method", method}});
    sale["payment_method"] = method;
    changed(*booked, {"payment_method", "payment_corrections"});
    return Reply::json(200, current(*booked));
}

// Posted sales are written whole by saved(), so only made-up ones need their changed keys set
// aside.
void SalesBook::changed(const Booked& booked, std::initializer_list<const char*> keys) {
    if (!booked.posted) {
        const Json& sale = booked.sale;
        Json& kept = _amendments[row::id(sale)];
        // The first change notes the company, code and total by which applyAmendments() recognises
        // the sale. Later changes only add to "values": correcting a sale and then cancelling it
        // leaves the keys of both there.
        if (kept.is_null())
            kept = {{"organization_id", booked.organizationId},
                    {"code", sale["code"]},
                    {"total", sale["total"]},
                    {"values", Json::object()}};
        for (const char* key : keys)
            kept["values"][key] = sale[key];
    }
    // One save for the sale and the stock it gave back together.
    if (_onChange)
        _onChange();
}

// Only made-up sales are candidates, since a posted sale is restored with its changes already in
// it.
void SalesBook::applyAmendments() {
    for (auto it = _amendments.begin(); it != _amendments.end();) {
        const Json& kept = it->second;
        Booked* booked = nullptr;
        for (Booked& candidate : _sales)
            if (!candidate.posted && row::id(candidate.sale) == it->first)
                booked = &candidate;
        // The code and total tell that the history made the same sale again.
        if (!booked || booked->organizationId != row::integer(kept, "organization_id") ||
            booked->sale["code"] != kept["code"] || booked->sale["total"] != kept["total"]) {
            // erase() returns the next entry, so the loop header has no increment and only a kept
            // entry steps forward itself.
            it = _amendments.erase(it);
            continue;
        }
        for (const auto& [key, value] : kept["values"].items())
            booked->sale[key] = value;
        ++it;
    }
}
