// The charges list and what a supervisor does with a payment the bank confirmed but whose sale
// was not booked.
#include "qr_bank.h"

#include "sales.h"
#include "server.h"
#include "store.h"

#include <algorithm>
#include <vector>

namespace {

// Used when the query gives no usable limit. A larger request is cut down to largestLimit, so
// limit=500 gives 100 rows.
constexpr long long defaultLimit = 20;
constexpr long long largestLimit = 100;
constexpr int shortestNote = 3;

// The rows' "created" texts are compared as strings in page(), so a change to the time zone or the
// precision has to reach every row at once.
std::string isoUtc(const QDateTime& moment) {
    return moment.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

// PAID alone does not tell, because a charge that has its sale or was reviewed stays PAID too. It
// is needs_review that keeps a payment among the unresolved ones, and review() takes it out by
// clearing that flag.
bool withoutSale(const Json& row) {
    return row["status"] == "PAID" && row["needs_review"] == true;
}

// Staff pass whatever their role; anyone else needs one of the three roles named here.
bool mayResolve(const Caller& caller) {
    const std::string role = caller.role();
    return caller.staff || role == "OWNER" || role == "ADMIN" || role == "SUPERVISOR";
}

// A list row leaves the picture out: only the charge dialog shows it.
Json listed(const Json& row) {
    // Works on a copy, so the stored charge keeps its picture for later answers.
    Json shown = row;
    shown.erase("qr_image");
    return shown;
}

// A missing, non-numeric, zero, negative or overflowing value gives the fallback: with limit=0 or
// limit=abc the caller gets defaultLimit. The result is therefore at least 1 as long as the
// fallback is.
long long positive(const QUrlQuery& query, const char* key, long long fallback) {
    bool ok = false;
    const long long value = query.queryItemValue(QString::fromLatin1(key)).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

// Lists the organization's charges, filtered, sorted and cut to one page. Reading the list may
// also change it, since each of those charges goes through expireIfDue() on the way.
Reply QrBank::page(const Caller& caller, const QUrlQuery& query) {
    const std::string status = query.queryItemValue(QStringLiteral("status")).toStdString();
    const bool reviewOnly = query.queryItemValue(QStringLiteral("pending_review")) == u"true";
    const bool ascending =
        query.queryItemValue(QStringLiteral("sord")).compare(u"ASC", Qt::CaseInsensitive) == 0;
    // Ends up between 1 and 100, so the division for pageCount below never meets a zero.
    const long long limit = std::min(positive(query, "limit", defaultLimit), largestLimit);
    const long long pageNumber = positive(query, "page", 1);

    // Points at rows inside _charges instead of copying them. The map gains and loses nothing
    // until the answer is built.
    std::vector<const Json*> rows;
    long long pendingReview = 0;
    for (auto& [id, charge] : _charges) {
        if (charge.organizationId != caller.organizationId())
            continue;
        // Comes before the filters so that they judge the status the charge has now, not the one
        // it had before its time ran out.
        expireIfDue(charge);
        // Counted ahead of the filters, so pending_review covers the whole organization whatever
        // status or page was asked for.
        if (withoutSale(charge.row))
            ++pendingReview;
        if ((!status.empty() && charge.row["status"] != status) ||
            (reviewOnly && !withoutSale(charge.row)))
            continue;
        rows.push_back(&charge.row);
    }
    // Times share one format, so their texts sort as the moments do; the id breaks ties.
    std::sort(rows.begin(), rows.end(), [ascending](const Json* a, const Json* b) {
        const auto keyA = std::pair(row::text(*a, "created"), row::id(*a));
        const auto keyB = std::pair(row::text(*b, "created"), row::id(*b));
        // Swapping the operands gives newest first, the order for any "sord" other than ASC.
        return ascending ? keyA < keyB : keyB < keyA;
    });
    Json data = Json::array();
    // With 45 rows and a limit of 20, page 3 starts at index 40 and gives 5 rows; page 4 starts at
    // 60 and gives an empty list.
    const std::size_t first = std::size_t((pageNumber - 1) * limit);
    for (std::size_t i = first; i < rows.size() && i < first + std::size_t(limit); ++i)
        data.push_back(listed(*rows[i]));
    const long long total = static_cast<long long>(rows.size());
    // pageCount rounds up: 45 rows at 20 a page give (45 + 19) / 20 = 3. An empty list still
    // counts as one page.
    return Reply::json(200, {{"data", std::move(data)},
                             {"total", total},
                             {"page", pageNumber},
                             {"pageCount", std::max(1LL, (total + limit - 1) / limit)},
                             {"pending_review", pendingReview}});
}

// Goes over the organization's charges that are still PENDING. "checked" counts them all and
// "settled" those that expireIfDue() moved to another status.
Reply QrBank::sync(const Caller& caller) {
    long long checked = 0;
    long long settled = 0;
    for (auto& [id, charge] : _charges) {
        if (charge.organizationId != caller.organizationId() || charge.row["status"] != "PENDING")
            continue;
        ++checked;
        expireIfDue(charge);
        // The status is read again because expireIfDue() changes the row in place.
        if (charge.row["status"] != "PENDING")
            ++settled;
    }
    return Reply::json(200, {{"settled", settled}, {"checked", checked}});
}

// Books the missing sale of a confirmed payment. The role is checked first, then that the charge
// exists, then its state, so a caller without the role gets 403 for any id.
Reply QrBank::registerSale(const Caller& caller, const QString& id) {
    if (!mayResolve(caller))
        return failure(403, "Solo un supervisor puede registrar la venta de un cobro.");
    Charge* charge = chargeOf(caller, id);
    if (!charge)
        return failure(404, "Cobro QR no encontrado.");
    // A charge that already carries a sale object gets its own message, so repeating a
    // registration that worked reads differently from picking a charge that was never an unbooked
    // payment.
    if (!withoutSale(charge->row))
        return failure(409, charge->row["sale"].is_object() ? "El cobro ya tiene su venta."
                                                            : "El cobro no es un pago sin venta.");
    // When booking fails, the text of the 422 is the row's own review_reason.
    if (!book(*charge))
        return failure(422, row::text(charge->row, "review_reason"));
    return Reply::json(200, listed(charge->row));
}

// Closes a payment that was dealt with by hand. It books no sale: the charge stays PAID, but with
// needs_review cleared it leaves the pending count, and registerSale() answers 409 for it from
// then on.
Reply QrBank::review(const Caller& caller, const QString& id, const Json& body) {
    if (!mayResolve(caller))
        return failure(403, "Solo un supervisor puede anotar qué se hizo con un pago.");
    Charge* charge = chargeOf(caller, id);
    if (!charge)
        return failure(404, "Cobro QR no encontrado.");
    // Trimmed before it is measured, so spaces cannot make up the length: " ok " counts as 2 and
    // is refused.
    const QString note = QString::fromStdString(row::text(body, "note")).trimmed();
    if (note.size() < shortestNote)
        return fieldFailure(422, "note", "Escribe qué se hizo con este pago.");
    if (!withoutSale(charge->row))
        return failure(409, "El cobro no es un pago sin venta.");
    charge->row["needs_review"] = false;
    charge->row["review_note"] = note.toStdString();
    charge->row["reviewed_by"] = displayName(*caller.user);
    return Reply::json(200, listed(charge->row));
}

// Fills the list with sample charges in different states, dated back from the current time. Does
// nothing unless the user "vendedor" and organization 1 exist and that organization has
// qr_configured set to true.
void QrBank::seed() {
    const Json* seller = _store.userNamed("vendedor");
    const Json* shop = _store.find("organizations", 1);
    if (!seller || !shop || row::value(*shop, "qr_configured") != true)
        return;
    // The samples go through create() as this seller, the same way a posted charge does, and are
    // changed afterwards.
    Caller caller;
    caller.user = seller;
    caller.organization = shop;
    caller.membership = _store.membership(*seller, 1);
    const QDateTime now = QDateTime::currentDateTimeUtc();

    struct Made {
        int quantity;
        int minutesAgo;
    };
    // Opens a charge made that long ago; nullptr when the shop refuses the sale.
    const auto open = [&](Made made) -> Charge* {
        Json sale = {{"branch_id", 1},
                     {"warehouse_id", 1},
                     {"cash_register_id", 1},
                     {"customer_id", nullptr},
                     {"items", Json::array({{{"product_id", 1}, {"quantity", made.quantity}}})}};
        const Reply created = create(sale, caller);
        if (created.status != 201 || !created.body)
            return nullptr;
        Charge& charge = _charges.at(row::id(*created.body));
        // The first sample, {3, 26 * 60}, is three units of the product in a charge made 26 hours
        // ago.
        const QDateTime at = now.addSecs(-60LL * made.minutesAgo);
        // The expiry is held twice, as expiresAt and as text in the row, so both have to move
        // together.
        charge.expiresAt = at.addSecs(lifetimeSeconds);
        charge.row["created"] = isoUtc(at);
        charge.row["expires_at"] = isoUtc(charge.expiresAt);
        return &charge;
    };
    const auto paidBy = [&](Charge& charge, const char* payer, const char* account, const char* via,
                            int minutesAfter) {
        charge.row["status"] = "PAID";
        charge.row["payer_name"] = payer;
        charge.row["payer_account"] = account;
        charge.row["settled_via"] = via;
        // Counted from the expiry: with minutesAfter at 4, 4 - 15 = -11 puts the payment 11
        // minutes before it. That is 4 minutes after creation only while lifetimeSeconds equals 15
        // minutes, so the two must change together.
        charge.row["paid_at"] = isoUtc(charge.expiresAt.addSecs(60LL * (minutesAfter - 15)));
    };

    // A sample that could not be opened is skipped, and the ones after it are still tried.
    if (Charge* c = open({3, 26 * 60})) {
        c->row["status"] = "FAILED";
        c->row["last_error"] = "El banco no respondió a tiempo al generar el QR.";
    }
    // An already reviewed payment: it has a reason and a note, but needs_review is false, so it is
    // not counted as pending.
    if (Charge* c = open({2, 22 * 60})) {
        paidBy(*c, "María Quispe Mamani", "****7781", "CONCILIACION", 4);
        c->row["needs_review"] = false;
        c->row["review_reason"] = "La caja del turno ya estaba cerrada cuando llegó el aviso.";
        c->row["review_note"] = "Se registró a mano en la venta V-118.";
        c->row["reviewed_by"] = "Rosa Mendoza";
    }
    if (Charge* c = open({1, 5 * 60})) {
        c->row["status"] = "CANCELLED";
        c->row["settled_via"] = "ANULACION";
    }
    if (Charge* c = open({4, 3 * 60}))
        c->row["status"] = "EXPIRED";
    if (Charge* c = open({2, 2 * 60})) {
        paidBy(*c, "Juan Carlos Flores", "****1029", "CONSULTA", 2);
        // Tied to the newest sale of the history, so starting books nothing.
        SalesQuery newest;
        newest.limit = 1;
        const Json sales = _sales.page(caller, newest);
        const Json latest = row::value(sales, "data").is_array() && !sales["data"].empty()
                                ? sales["data"][0]
                                : Json();
        // With no sale in the history the charge simply stays PAID without this link.
        if (latest.is_object())
            c->row["sale"] = {{"id", row::id(latest)}, {"code", row::text(latest, "code")}};
    }
    if (Charge* c = open({5, 40})) {
        paidBy(*c, "Carla Rojas Vargas", "****5540", "AVISO", 6);
        // The one sample left unresolved: PAID with needs_review true is the state that both
        // registerSale() and review() require.
        c->row["needs_review"] = true;
        c->row["review_reason"] = "La caja del turno ya estaba cerrada cuando llegó el aviso.";
    }
}
