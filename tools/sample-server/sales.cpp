/*
 * Prices, books, lists and saves the companies' sales. build() turns a request body into a priced
 * sale or a refusal; quote() stops there, while post() goes on to the shift, the stock, the answer
 * kept for the idempotency key and the save. Whether a shift is open is not stored but worked out
 * by current() whenever a sale is shown. saved() and restore() carry posted sales, answers and
 * amendments from one run to the next, and restore() fills the sets of taken numbers, so it has to
 * run before new ones are handed out.
 */
#include "sales.h"

#include "amounts.h"
#include "pricing.h"
#include "server.h"
#include "store.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <stdexcept>

using namespace pricing;

namespace {

// In seconds, as Qt takes offsets from UTC: -14400.
constexpr int businessOffset = -4 * 3600;

// What a row of a sales list carries: the head of the sale.
const char* const listedKeys[] = {"id",       "code",   "issued_at",    "subtotal",
                                  "discount", "total",  "payment_term", "payment_method",
                                  "due_date", "status", "branch",       "customer"};

// The term says when and by whom the sale is settled, the method how. CASH occurs in both: a sale
// paid by card on the spot has the term CASH and the method CARD.
const std::set<std::string> terms = {"CASH", "CREDIT", "PAYROLL"};
const std::set<std::string> methods = {"CASH",          "QR",    "QR_OFFLINE", "CARD",
                                       "BANK_TRANSFER", "OTHER", "MIXED"};

// The body is const, so body[key] needs the key to exist; callers test present() first. Zero is
// accepted, but a string is refused even when its text is a number.
std::int64_t money(const Json& body, const char* key, const std::string& message) {
    const auto value = amounts::fromJson(body[key], amounts::moneyScale);
    if (!value || *value < 0 || body[key].is_string())
        refuse(key, message);
    return *value;
}

} // namespace

// Shared by quote() and post(), so that both turn away the same callers before anything is priced.
std::optional<Reply> SalesBook::refusalFor(const Json& body, const Caller& caller) const {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    // Staff pass whatever role they hold.
    if (!caller.staff && caller.role() == "VIEWER")
        return failure(403, "Tu rol solo permite consultar.");
    if (!body.is_object())
        return failure(400, "Falta el cuerpo de la venta.");
    return std::nullopt;
}

// Not being booked, the quote gets id 0 and an empty code and uses up no number. The stock check
// stays on, so a quote fails for lack of stock just as the sale would.
std::variant<Json, Reply> SalesBook::quote(const Json& body, const Caller& caller) {
    if (std::optional<Reply> refusal = refusalFor(body, caller))
        return *refusal;
    return build(body, caller, QDateTime::currentDateTimeUtc(), false);
}

Reply SalesBook::post(const Json& body, const Caller& caller, const Json& qrPayment) {
    if (std::optional<Reply> refusal = refusalFor(body, caller))
        return *refusal;
    const Json key = row::value(body, "idempotency_key");
    // The length is counted in bytes, so accented letters take more than one of the 100.
    if (!key.is_string() || key.get<std::string>().empty() || key.get<std::string>().size() > 100)
        return fieldFailure(422, "idempotency_key", "Falta la clave de idempotencia de la venta.");
    // The company is part of the slot, so two companies may use the same key without meeting each
    // other's answers.
    const std::pair slot{caller.organizationId(), key.get<std::string>()};
    // The stored answer is returned as it was, without looking at the rest of the body or at later
    // changes to the sale.
    if (const auto first = _answers.find(slot); first != _answers.end())
        return first->second;

    // One moment serves both the issue time and the shift's day, so the two cannot fall on
    // different sides of midnight.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto built = build(body, caller, now);
    if (auto* refusal = std::get_if<Reply>(&built))
        return *refusal; // nothing was booked, so the same key may try again
    Json& sale = std::get<Json>(built);
    sale["qr_charge"] = qrPayment;
    // Without an open shift the sale is still booked: it may have been taken offline earlier.
    if (const long long reg = row::id(row::value(sale, "cash_register")); reg > 0) {
        // The hook may find no open shift, which leaves cash_session null. Without the hook,
        // shiftOf() gives the register's shift of that day, making one if needed.
        const std::optional<long long> shift =
            _openShift ? _openShift(reg) : shiftOf(reg, businessDay(now));
        if (shift)
            sale["cash_session"] = {{"id", *shift}};
    }
    // This and the quantities taken are read before the sale is moved into _sales, after which
    // `sale` must not be used.
    const long long warehouseId = row::id(row::value(sale, "warehouse"));
    // build() already checked the stock, so this cannot refuse.
    const auto taken = stockTaken(sale["items"], caller.organizationId(), warehouseId);
    _sales.push_back({caller.organizationId(), now, true, std::move(sale)});
    Reply answer = Reply::json(201, current(_sales.back()));
    // Stored before _onChange runs, so the saved state holds the sale together with its answer,
    // and a retry after a restart does not book it again.
    _answers.emplace(slot, answer);
    moveStock(taken, warehouseId, -1);
    // One save for the sale, its key's answer and its stock together.
    if (_onChange)
        _onChange();
    return answer;
}

// The ids must be of products in the store, as those from stockTaken() are, because the product
// found is used without a null check.
void SalesBook::moveStock(const std::map<long long, std::int64_t>& quantities,
                          long long warehouseId, int sign) {
    const std::string where = std::to_string(warehouseId);
    for (const auto& [productId, amount] : quantities) {
        const Json* product = _store.find("products", productId);
        Json stock = row::value(*product, "stock");
        // A product that has no stock entry yet starts from an empty object, and a warehouse
        // missing from it counts as 0.
        if (!stock.is_object())
            stock = Json::object();
        const auto have =
            amounts::fromJson(row::value(stock, where), amounts::quantityScale).value_or(0);
        // With 5000 thousandths held, an amount of 2000 and sign -1, 3000 is written back. Nothing
        // stops the result from going below zero.
        stock[where] = amounts::quantity(have + sign * amount);
        _store.change("products", productId, {{"stock", stock}}, false);
    }
}

// Adds up per product over all lines first and compares afterwards. Two lines of 3 against a stock
// of 5 are therefore refused, though each alone would fit.
std::map<long long, std::int64_t> SalesBook::stockTaken(const Json& lines, long long orgId,
                                                        long long warehouseId, bool checked) const {
    std::map<long long, std::int64_t> taken;
    std::map<long long, std::size_t> firstLine;
    const auto take = [&](const Json& product, std::int64_t amount, std::size_t index) {
        // A product without the key reads as not tracked, so it takes nothing and is never short.
        if (row::value(product, "tracks_stock") != true)
            return;
        taken[row::id(product)] += amount;
        // emplace() keeps the first index, so a shortage is reported on the first line that takes
        // the product.
        firstLine.emplace(row::id(product), index);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Json* product = _store.find("products", row::integer(lines[i], "product_id"), orgId);
        const auto quantity =
            amounts::fromJson(row::value(lines[i], "quantity"), amounts::quantityScale);
        // A line whose product the company no longer has is passed over, so an older sale can
        // still be cancelled.
        if (!product || !quantity)
            continue;
        // The combo's own stock is lowered too when it is tracked. A line of 2 combos that each
        // hold 3 of a product takes 6 of that product.
        take(*product, *quantity, i);
        // A combo sells what it holds.
        for (const auto& part : row::value(*product, "components")) {
            const Json* held = _store.find("products", row::integer(part, "product_id"), orgId);
            // A part with no readable quantity counts as 1000 thousandths, one unit.
            const auto each =
                amounts::fromJson(row::value(part, "quantity"), amounts::quantityScale)
                    .value_or(1000);
            if (held)
                take(*held, amounts::times(each, *quantity), i);
        }
    }
    const std::string where = std::to_string(warehouseId);
    for (const auto& [productId, amount] : taken) {
        // Unchecked callers want only the sums, so the loop ends on its first turn.
        if (!checked)
            break;
        const Json* product = _store.find("products", productId);
        const auto have = amounts::fromJson(row::value(row::value(*product, "stock"), where),
                                            amounts::quantityScale)
                              .value_or(0);
        // Stock may be negative, so the message shows at least 0 as what is left.
        if (have < amount)
            refuse("items." + std::to_string(firstLine[productId]) + ".quantity",
                   "No hay stock suficiente de " + row::text(*product, "name") + ": quedan " +
                       amounts::quantity(std::max<std::int64_t>(have, 0)) + ".");
    }
    return taken;
}

// refuse() throws Refused from here and from the helpers called below; the handler of this
// function-level try turns it into the returned Reply. Callers therefore get a variant and need no
// handler of their own.
std::variant<Json, Reply> SalesBook::build(const Json& body, const Caller& caller,
                                           const QDateTime& at, bool booked, bool checksStock) try {
    const long long orgId = caller.organizationId();

    const Json* branch = _store.find("branches", idIn(body, "branch_id"), orgId);
    if (!branch)
        refuse("branch_id", "La sucursal no existe.");
    const Json* warehouse = _store.find("warehouses", idIn(body, "warehouse_id"), orgId);
    // Only an explicit false bars the warehouse; one without the key may sell.
    if (!warehouse || row::value(*warehouse, "allows_sales") == false ||
        !sellsFrom(*warehouse, row::id(*branch)))
        refuse("warehouse_id", "El almacén no vende en esta sucursal.");
    // Stays null when the sale names no register, and then post() looks for no shift.
    const Json* reg = nullptr;
    if (present(body, "cash_register_id")) {
        reg = _store.find("cash_registers", idIn(body, "cash_register_id"), orgId);
        if (!reg || row::integer(*reg, "branch_id") != row::id(*branch))
            refuse("cash_register_id", "La caja no es de esta sucursal.");
    }
    const Json* customer = nullptr;
    if (present(body, "customer_id")) {
        customer = _store.find("customers", idIn(body, "customer_id"), orgId);
        if (!customer)
            refuse("customer_id", "El cliente no existe.");
    }
    if (present(body, "discount_code"))
        refuse("discount_code", "El código de descuento no es válido.");

    const Json items = row::value(body, "items");
    if (!items.is_array() || items.empty())
        refuse("items", "La venta no tiene productos.");
    Json lines = Json::array();
    std::int64_t subtotal = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        PricedLine line = priceLine(_store, orgId, items[i], i);
        subtotal += line.total;
        lines.push_back(std::move(line.item));
    }
    // The lines are already priced here, and a shortage is reported before any problem with the
    // discount or payment.
    if (checksStock)
        stockTaken(lines, orgId, row::id(*warehouse));
    const std::int64_t discount =
        present(body, "discount") ? money(body, "discount", "El descuento no es válido.") : 0;
    // A discount equal to the subtotal passes and gives a total of 0, so the total is never
    // negative.
    if (discount > subtotal)
        refuse("discount", "El descuento es mayor que la venta.");
    const std::int64_t total = subtotal - discount;

    const std::string term = row::text(body, "payment_term");
    const std::string method = row::text(body, "payment_method");
    if (!terms.count(term))
        refuse("payment_term", "La forma de cobro no es válida.");
    if (!methods.count(method))
        refuse("payment_method", "El medio de pago no es válido.");
    // The walk-in customer counts as no customer, since a debt needs somebody who owes it.
    if (term == "CREDIT" && (!customer || row::value(*customer, "is_walk_in") == true))
        refuse("customer_id", "Una venta a crédito necesita un cliente.");
    // Stays null unless the term is CREDIT, even if the body gives a date. A credit sale of 10
    // March without one falls due on 9 April.
    Json dueDate;
    if (term == "CREDIT" && present(body, "due_date")) {
        const Json given = row::value(body, "due_date");
        // Anything but a string becomes an invalid date, so it meets the same refusal as a
        // malformed one.
        const QDate day = given.is_string()
                              ? QDate::fromString(QString::fromStdString(given.get<std::string>()),
                                                  QStringLiteral("yyyy-MM-dd"))
                              : QDate();
        if (!day.isValid())
            refuse("due_date", "La fecha de vencimiento no es válida.");
        dueDate = day.toString(Qt::ISODate).toStdString();
    } else if (term == "CREDIT") {
        // The usual term of the shop's credit.
        dueDate = businessDay(at).addDays(30).toString(Qt::ISODate).toStdString();
    }
    if (term == "PAYROLL" && idIn(body, "worker_id") <= 0)
        refuse("worker_id", "Falta el trabajador al que se carga la venta.");

    Json parts = Json::array();
    // The part that paid_amount has to cover. With a total of 100 split into 60 CASH and 40 CARD
    // it is 60, so 70 is accepted and 50 refused.
    std::int64_t cashDue = total;
    if (method == "MIXED") {
        const Json payments = row::value(body, "payments");
        if (!payments.is_array() || payments.empty())
            refuse("payments", "Faltan las partes del pago mixto.");
        std::int64_t sum = 0;
        cashDue = 0;
        for (const auto& part : payments) {
            const std::string partMethod = row::text(part, "method");
            const auto amount = amounts::fromJson(row::value(part, "amount"), amounts::moneyScale);
            // A part may be of amount 0 but not MIXED itself, so parts do not nest.
            if (!methods.count(partMethod) || partMethod == "MIXED" || !amount || *amount < 0)
                refuse("payments", "Una parte del pago mixto no es válida.");
            sum += *amount;
            if (partMethod == "CASH")
                cashDue += *amount;
            parts.push_back({{"method", partMethod}, {"amount", amounts::money(*amount)}});
        }
        // The amounts are whole numbers at the money scale, so comparing them for equality is
        // exact.
        if (sum != total)
            refuse("payments", "Las partes no suman el total.");
    }
    Json paid;
    if (present(body, "paid_amount")) {
        const std::int64_t amount = money(body, "paid_amount", "El monto pagado no es válido.");
        // Sales on credit or payroll may be paid short, as the rest is owed.
        if (term == "CASH" && amount < cashDue)
            refuse("paid_amount", "Lo pagado no alcanza.");
        paid = amounts::money(amount);
    }
    const std::string notes =
        QString::fromStdString(row::text(body, "notes")).trimmed().toStdString();

    // Numbers are drawn after the last check, so a refused sale leaves no gap in the ids or
    // receipt codes.
    const long long id = booked ? freshId() : 0;
    char codeText[32] = "";
    // Six digits is the least width: 42 gives V-000042, and a longer number is printed in full.
    if (booked)
        std::snprintf(codeText, sizeof codeText, "V-%06lld", freshCode(orgId));
    long long lineId = id * 100;
    for (auto& line : lines)
        line["id"] = ++lineId;
    // Every key is written even when it is null, because page() reads the listed ones through a
    // const sale[key], which needs them to exist. post() fills in qr_charge and cash_session,
    // cancel() the cancellation keys.
    return Json{
        {"id", id},
        {"code", codeText},
        {"issued_at", at.toString(Qt::ISODateWithMs).toStdString()},
        {"subtotal", amounts::money(subtotal)},
        {"discount", amounts::money(discount)},
        {"total", amounts::money(total)},
        {"payment_term", term},
        {"payment_method", method},
        {"due_date", dueDate},
        {"status", "ISSUED"},
        {"branch", row::named(branch)},
        {"customer", customer ? Json{{"id", row::id(*customer)},
                                     {"name", row::text(*customer, "name")},
                                     {"document", row::value(*customer, "document")}}
                              : Json()},
        {"paid_amount", paid},
        {"notes", notes.empty() ? Json() : Json(notes)},
        {"cancelled_at", nullptr},
        {"cancelled_by", nullptr},
        {"cancel_reason", nullptr},
        {"created_by", displayName(*caller.user)},
        {"warehouse", row::named(warehouse)},
        {"cash_register", row::named(reg)},
        {"worker_id", term == "PAYROLL" ? Json(idIn(body, "worker_id")) : Json()},
        {"discount_code", nullptr},
        {"items", lines},
        {"qr_charge", nullptr},
        {"payment_parts", parts},
        {"cash_session", nullptr},
        {"payment_corrections", Json::array()},
    };
} catch (const Refused& refused) {
    return refused.reply;
}

bool sellsFrom(const Json& warehouse, long long branchId) {
    if (row::integer(warehouse, "branch_id") == branchId)
        return true;
    // Iterating a null value yields nothing, so a warehouse without the list is shared with no
    // branch.
    for (const auto& shared : row::value(warehouse, "shared_branch_ids"))
        if (shared == branchId)
            return true;
    return false;
}

// 02:30 UTC on 10 March is 22:30 on 9 March here, so that sale belongs to the 9th.
QDate businessDay(const QDateTime& moment) {
    return moment.toOffsetFromUtc(businessOffset).date();
}

// The reverse of businessDay(): 08:00 on a business day becomes 12:00 UTC.
QDateTime businessMoment(QDate day, QTime time) {
    return QDateTime(day, time, Qt::OffsetFromUTC, businessOffset).toUTC();
}

// Works on a copy, so the status is never written into the stored sale, where it would go stale
// once the shift closes.
Json SalesBook::current(const Booked& booked) const {
    Json sale = booked.sale;
    Json& shift = sale["cash_session"];
    if (!shift.is_object())
        return sale;
    // Without the hook, a shift counts as open until the business day of the sale is over.
    const bool open =
        _isOpen ? _isOpen(row::id(row::value(sale, "cash_register")), row::id(shift))
                : businessDay(booked.issuedAt) == businessDay(QDateTime::currentDateTimeUtc());
    shift["status"] = open ? "OPEN" : "CLOSED";
    return sale;
}

// The pointers lead into _sales and stop being good when another sale is appended, so use them at
// once. The same holds for onCredit(), sale() and booked().
std::vector<const Json*> SalesBook::inShift(long long organizationId, long long shiftId) const {
    std::vector<const Json*> out;
    for (const Booked& booked : _sales)
        if (booked.organizationId == organizationId &&
            row::id(row::value(booked.sale, "cash_session")) == shiftId)
            out.push_back(&booked.sale);
    return out;
}

// Filters, sorts and then cuts out the page. query.page and query.limit must be at least 1: the
// limit divides below, and a lower page would give a negative index.
Json SalesBook::page(const Caller& caller, const SalesQuery& query) const {
    std::vector<const Booked*> mine;
    for (const Booked& booked : _sales) {
        if (booked.organizationId != caller.organizationId())
            continue;
        const Json& sale = booked.sale;
        const std::string term = row::text(sale, "payment_term");
        const QDate day = businessDay(booked.issuedAt);
        if ((!query.status.empty() && row::text(sale, "status") != query.status) ||
            (!query.paymentTerm.empty() && term != query.paymentTerm) ||
            (query.from && day < *query.from) || (query.to && day > *query.to))
            continue;
        const Json customer = row::value(sale, "customer");
        if (!query.search.isEmpty() &&
            !matches(query.search, {row::text(sale, "code"), row::text(customer, "name")}))
            continue;
        mine.push_back(&booked);
    }
    // Sales issued at the same moment are ordered by id, which keeps their order the same from one
    // page request to the next.
    std::sort(mine.begin(), mine.end(), [&](const Booked* a, const Booked* b) {
        const auto keyA = std::pair(a->issuedAt, row::id(a->sale));
        const auto keyB = std::pair(b->issuedAt, row::id(b->sale));
        return query.ascending ? keyA < keyB : keyB < keyA;
    });
    const long long total = static_cast<long long>(mine.size());
    Json data = Json::array();
    // With 45 sales and a limit of 20, page 3 covers indexes 40 to 44. A page past the end gives
    // empty data, not an error.
    for (long long i = (query.page - 1) * query.limit;
         i < std::min(total, query.page * query.limit); ++i) {
        const Json& sale = mine[std::size_t(i)]->sale;
        Json head = Json::object();
        for (const char* key : listedKeys)
            head[key] = sale[key];
        data.push_back(std::move(head));
    }
    // The count rounds up, (45 + 19) / 20 = 3, and is 1 when nothing matches.
    return {{"data", data},
            {"total", total},
            {"page", query.page},
            {"pageCount", std::max(1LL, (total + query.limit - 1) / query.limit)}};
}

// An id of another company gets the same 404 as one that does not exist.
Reply SalesBook::detail(const Caller& caller, long long id) const {
    for (const Booked& booked : _sales)
        if (booked.organizationId == caller.organizationId() && row::id(booked.sale) == id)
            return Reply::json(200, current(booked));
    return failure(404, "La venta no existe.");
}

std::vector<const Json*> SalesBook::onCredit(long long organizationId) const {
    std::vector<const Json*> out;
    // New sales are appended, so walking backwards puts the latest first.
    for (auto it = _sales.rbegin(); it != _sales.rend(); ++it)
        if (it->organizationId == organizationId && row::text(it->sale, "payment_term") == "CREDIT")
            out.push_back(&it->sale);
    return out;
}

// Returns the sale as stored, so its cash_session lacks the status that current() adds.
const Json* SalesBook::sale(long long organizationId, long long id) const {
    for (const Booked& booked : _sales)
        if (booked.organizationId == organizationId && row::id(booked.sale) == id)
            return &booked.sale;
    return nullptr;
}

std::vector<const Json*> SalesBook::booked(const Caller& caller) const {
    std::vector<const Json*> out;
    for (auto it = _sales.rbegin(); it != _sales.rend(); ++it)
        if (it->posted && it->organizationId == caller.organizationId())
            out.push_back(&it->sale);
    return out;
}

// With ids 1, 2 and 4 restored, this gives 3 and then 5.
long long SalesBook::freshId() {
    while (_takenIds.count(_nextId))
        ++_nextId;
    return _nextId++;
}

long long SalesBook::freshCode(long long organizationId) {
    // A company seen for the first time starts from 0, so its first receipt is number 1 unless a
    // restored sale holds it.
    long long& last = _lastCode[organizationId];
    do
        ++last;
    while (_takenCodes.count({organizationId, last}));
    return last;
}

// The first request for a register and day makes the shift, and later ones get the same id.
// restore() enters known shifts here first, so they keep their ids.
long long SalesBook::shiftOf(long long registerId, QDate day) {
    const std::pair slot{registerId, day};
    auto found = _shifts.find(slot);
    if (found == _shifts.end())
        found = _shifts.emplace(slot, freshShift()).first;
    return found->second;
}

long long SalesBook::freshShift() {
    do
        ++_lastShift;
    while (_takenShifts.count(_lastShift));
    return _lastShift;
}

// Made-up sales are left out, as the next run makes them again; only their amendments are written.
Json SalesBook::saved() const {
    Json posted = Json::array();
    for (const Booked& booked : _sales)
        if (booked.posted)
            posted.push_back(
                {{"organization_id", booked.organizationId},
                 {"issued_at", booked.issuedAt.toString(Qt::ISODateWithMs).toStdString()},
                 {"sale", booked.sale}});
    Json amended = Json::array();
    for (const auto& [id, kept] : _amendments) {
        Json entry = kept;
        // The map's key would be lost in a plain list, so it goes into the entry; restore() takes
        // it out again.
        entry["id"] = id;
        amended.push_back(std::move(entry));
    }
    return {{"posted", posted}, {"answers", savedAnswers(_answers)}, {"amended", amended}};
}

// The "posted" and "answers" lists must be there, or it throws; "amended" may be missing.
void SalesBook::restore(const Json& saved, const KeptShifts& kept) {
    const auto list = [&saved](const char* key) -> const Json& {
        if (!saved.is_object() || !saved.contains(key) || !saved[key].is_array())
            throw std::runtime_error(std::string("sales: no \"") + key + "\" list");
        return saved[key];
    };
    // At most 15 digits, so the number always fits a long long.
    static const QRegularExpression codeShape(QStringLiteral("^V-(\\d{1,15})$"));
    std::vector<Booked> sales;
    for (const Json& entry : list("posted")) {
        const long long orgId = row::integer(entry, "organization_id");
        const QDateTime at = QDateTime::fromString(
            QString::fromStdString(row::text(entry, "issued_at")), Qt::ISODateWithMs);
        const Json sale = row::value(entry, "sale");
        const auto code = codeShape.match(QString::fromStdString(row::text(sale, "code")));
        if (orgId <= 0 || !at.isValid() || row::id(sale) <= 0 || !code.hasMatch())
            throw std::runtime_error("sales: a posted sale is not complete");
        // insert() reports false for an id already seen, which shows up a duplicate before it can
        // make lookups by id ambiguous.
        if (!_takenIds.insert(row::id(sale)).second)
            throw std::runtime_error("sales: two posted sales have one id");
        _takenCodes.insert({orgId, code.captured(1).toLongLong()});
        // Both are needed to tie a shift to its register and day. The first sale of a day decides
        // that day's shift, since emplace() leaves an existing entry alone.
        const long long shift = row::id(row::value(sale, "cash_session"));
        const long long reg = row::id(row::value(sale, "cash_register"));
        // A shift the cash book opened is no day's made-up shift.
        if (shift > 0 && reg > 0 && !kept.ids.count(shift))
            _shifts.emplace(std::pair{reg, businessDay(at.toUTC())}, shift);
        // Taken whether or not a register is known, so freshShift() steps over it either way.
        if (shift > 0)
            _takenShifts.insert(shift);
        sales.push_back({orgId, at.toUTC(), true, sale});
    }
    KeptAnswers answers = restoredAnswers(list("answers"), "sales");
    // A state saved before made-up sales could change has none.
    std::map<long long, Json> amendments;
    if (saved.contains("amended"))
        for (const Json& entry : list("amended")) {
            const long long id = row::id(entry);
            if (id <= 0 || row::integer(entry, "organization_id") <= 0 ||
                !row::value(entry, "values").is_object())
                throw std::runtime_error("sales: a kept change of a sale is not complete");
            Json kept = entry;
            kept.erase("id");
            amendments[id] = std::move(kept);
        }
    // Assigned only after everything has been read, so an incomplete state throws before these
    // three are touched.
    _sales = std::move(sales);
    _answers = std::move(answers);
    _amendments = std::move(amendments);
}
