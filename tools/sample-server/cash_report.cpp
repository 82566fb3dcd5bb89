/*
 * Builds the detailed report of one cash shift, pages through past shifts and manages the
 * registers that shifts run on. A report starts from the stored shift record and its shiftJson
 * form, adds the debt payments taken in that shift, and then passes the shift's sales to figuresOf
 * for the figures the drawer doesn't hold. Money and quantities are summed as scaled integers and
 * become text only when the reply is built. The register methods share one name check, and they
 * mark a register as removed instead of deleting its row, so code that reads registers has to skip
 * the marked ones.
 */
#include "cash_book.h"

#include "amounts.h"
#include "server.h"
#include "store.h"

#include <QString>

#include <algorithm>
#include <map>

namespace {

// Counted in the UTF-16 units of QString::size(). The refusal text in refusedName spells out the
// same 60, so the two have to change together.
constexpr long long longestName = 60;

// Methods that take the money past the drawer, in the order the report lists them.
const char* const outsideOrder[] = {"QR", "QR_OFFLINE", "CARD", "BANK_TRANSFER", "OTHER"};

// A value that can't be read as an amount counts as zero, so one missing field doesn't stop the
// whole report.
std::int64_t amountOf(const Json& value) {
    return amounts::fromJson(value, amounts::moneyScale).value_or(0);
}

// Anything but a string, such as the null of a moment that hasn't come, gives an invalid
// QDateTime. Text is read as ISO 8601 with optional milliseconds.
QDateTime momentOf(const Json& value) {
    return value.is_string()
               ? QDateTime::fromString(QString::fromStdString(value.get<std::string>()),
                                       Qt::ISODateWithMs)
               : QDateTime();
}

// A count with its money total, kept as an integer until json() formats it.
struct Sum {
    long long count = 0;
    std::int64_t total = 0;
    Json json() const { return {{"count", count}, {"total", amounts::money(total)}}; }
};

// What was sold of a product or variant.
struct Sold {
    std::int64_t quantity = 0; // thousandths
    std::int64_t total = 0;
    Json name;
    Json variant;
};

// The options picked with one product.
struct Served {
    // Units sold on the lines that carried options; lines of the same product without options
    // aren't in it.
    std::int64_t quantity = 0;
    // Option names in the order they were first met, since the maps below sort by name.
    std::vector<std::string> order;
    // By option name: first how much was picked, then how much of that was charged for.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> quantityExtra;
    std::map<std::string, std::int64_t> totals;
};

// What the sales of a shift add up to beyond the drawer: the products, their options, the
// discount, the margin and the money taken outside the drawer.
struct SalesFigures {
    Json products = Json::array();
    Json modifiers = Json::array();
    Json receipts = Json::array();
    Json outside = Json::array();
    std::int64_t outsideTotal = 0;
    std::int64_t discount = 0;
    // Starts at zero and becomes empty for good once a line's cost is unknown, so a partial margin
    // is never given as the real one.
    std::optional<std::int64_t> margin = 0;
    Sum cancelled;
};

// Goes through the sales once, adding into maps for lookup while separate vectors remember the
// order of first appearance, then turns both into lists. The sale pointers are only read during
// the call; what the result needs is copied into it.
SalesFigures figuresOf(const Store& store, long long orgId, const std::vector<const Json*>& sales) {
    SalesFigures out;
    std::vector<std::pair<long long, long long>> soldOrder;
    std::map<std::pair<long long, long long>, Sold> sold;
    std::vector<long long> servedOrder;
    std::map<long long, std::pair<std::string, Served>> served;
    std::map<std::string, std::int64_t> outside;
    for (const Json* sale : sales) {
        const std::int64_t total = amountOf(row::value(*sale, "total"));
        // Added before the status is looked at, so a cancelled sale still appears in the list of
        // receipts.
        out.receipts.push_back({{"id", row::id(*sale)},
                                {"code", row::value(*sale, "code")},
                                {"customer", row::value(row::value(*sale, "customer"), "name")},
                                {"status", row::value(*sale, "status")},
                                {"issued_at", row::value(*sale, "issued_at")},
                                {"payment_term", row::value(*sale, "payment_term")},
                                {"payment_method", row::value(*sale, "payment_method")},
                                {"total", row::value(*sale, "total")}});
        // A cancelled sale counts only here: the jump keeps it out of the discount, the outside
        // money, the products, the options and the margin.
        if (row::text(*sale, "status") == "CANCELLED") {
            ++out.cancelled.count;
            out.cancelled.total += total;
            continue;
        }
        out.discount += amountOf(row::value(*sale, "discount"));
        // Other payment terms add nothing to the money outside the drawer, whatever their payment
        // method says.
        if (row::text(*sale, "payment_term") == "CASH") {
            const std::string method = row::text(*sale, "payment_method");
            if (method == "MIXED") {
                // A mixed sale is split by its parts. With 40.00 in CASH and 60.00 by QR, only the
                // 60.00 is added, under QR; the 40.00 is drawer money.
                for (const Json& part : row::value(*sale, "payment_parts"))
                    if (row::text(part, "method") != "CASH")
                        outside[row::text(part, "method")] += amountOf(row::value(part, "amount"));
            } else if (method != "CASH") {
                outside[method] += total;
            }
        }
        for (const Json& line : row::value(*sale, "items")) {
            const long long product = row::integer(line, "product_id");
            // Variants are kept apart: product 7 with variant 1 and product 7 with variant 2 make
            // two rows. The names shown are those of the first line met for the pair.
            const std::pair key{product, row::integer(line, "variant_id")};
            const std::int64_t quantity =
                amounts::fromJson(row::value(line, "quantity"), amounts::quantityScale).value_or(0);
            const std::int64_t lineTotal = amountOf(row::value(line, "total"));
            auto [at, fresh] = sold.try_emplace(key);
            if (fresh) {
                soldOrder.push_back(key);
                at->second.name = row::value(line, "product_name");
                at->second.variant = row::value(line, "variant_name");
            }
            at->second.quantity += quantity;
            at->second.total += lineTotal;
            // The cost is the one the product has now in the store, not one saved with the sale,
            // so changing a product's cost also changes the margin of earlier shifts.
            const Json* item = store.find("products", product, orgId);
            const Json cost = item ? row::value(*item, "cost") : Json();
            // A line sold for 30.00 with two units costing 8.00 each adds 14.00. A product that
            // isn't found or has a null cost empties the margin, and the first half of the test
            // then keeps later lines from starting it again.
            if (out.margin && !cost.is_null())
                *out.margin += lineTotal - amounts::times(amountOf(cost), quantity);
            else
                out.margin.reset();
            const Json modifiers = row::value(line, "modifiers");
            if (!modifiers.is_array() || modifiers.empty())
                continue;
            // Keyed by product alone, unlike the sold rows, so the options of all variants of a
            // product are gathered in one entry.
            auto [entry, first] = served.try_emplace(product);
            if (first) {
                servedOrder.push_back(product);
                entry->second.first = row::text(line, "product_name");
            }
            Served& s = entry->second.second;
            s.quantity += quantity;
            for (const Json& option : modifiers) {
                const std::string name = row::text(option, "option_name");
                // The name has to be looked up before the totals line at the end of this loop
                // creates its entry; after that it would never look new and would be missing from
                // the order.
                if (!s.totals.count(name))
                    s.order.push_back(name);
                // Both the picks and the charge of an option are per unit of the product, so they
                // are multiplied by the quantity of the line.
                const std::int64_t picked =
                    amounts::times(row::integer(option, "quantity") * 1000, quantity);
                const std::int64_t charged =
                    amounts::times(amountOf(row::value(option, "amount")), quantity);
                auto& [count, extra] = s.quantityExtra[name];
                count += picked;
                // Free picks stay in the count but not in the extra, which tells how many of the
                // picks were paid for.
                if (charged > 0)
                    extra += picked;
                s.totals[name] += charged;
            }
        }
    }
    // Each key was stored together with its map entry, so the lookup by brackets finds it and adds
    // no empty one.
    for (const auto& key : soldOrder) {
        const Sold& s = sold[key];
        Json product = {{"quantity", amounts::quantity(s.quantity)},
                        {"name", s.name},
                        {"total", amounts::money(s.total)}};
        // The variant key is left out for a plain product instead of being sent as null.
        if (!s.variant.is_null())
            product["variant"] = s.variant;
        out.products.push_back(std::move(product));
    }
    for (const long long product : servedOrder) {
        const auto& [name, s] = served[product];
        Json options = Json::array();
        for (const std::string& option : s.order) {
            // The map is const here, so brackets wouldn't compile. The entry is there for each
            // ordered name because the loop above fills both maps for every option.
            const auto& [count, extra] = s.quantityExtra.at(option);
            options.push_back({{"name", option},
                               {"quantity", amounts::quantity(count / 1000)},
                               {"extra", amounts::quantity(extra / 1000)},
                               {"total", amounts::money(s.totals.at(option))}});
        }
        out.modifiers.push_back(
            {{"name", name}, {"quantity", amounts::quantity(s.quantity)}, {"options", options}});
    }
    // Walking the fixed list gives the same order in each report and skips methods with no sales.
    // A method that isn't in outsideOrder reaches neither the list nor the total, so a new one has
    // to be added there too.
    for (const char* method : outsideOrder)
        if (const auto found = outside.find(method); found != outside.end()) {
            out.outside.push_back({{"method", method}, {"total", amounts::money(found->second)}});
            out.outsideTotal += found->second;
        }
    // Newest first.
    std::reverse(out.receipts.begin(), out.receipts.end());
    return out;
}

} // namespace

// Joins three sources: the shift record with its shiftJson form, the debt payments and the sales.
// Fields that only make sense after closing are added just for a closed shift.
Reply CashBook::report(const Caller& caller, long long id) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    const long long orgId = caller.organizationId();
    // Looked up with the caller's organization, so the shift id alone is enough to pick payments
    // and movements further down.
    const Json record = recordOf(orgId, id);
    if (record.is_null())
        return failure(404, "El turno no existe.");
    const Json shift = shiftJson(record);
    const bool open = row::text(record, "status") == "OPEN";
    const QDateTime opened = momentOf(record["opened_at"]);
    // An open shift is measured up to now, a closed one up to its closing.
    const QDateTime until = open ? QDateTime::currentDateTimeUtc() : momentOf(record["closed_at"]);

    Json session = {{"id", id},
                    {"status", record["status"]},
                    {"minutes", std::max<qint64>(0, opened.secsTo(until) / 60)},
                    {"register", shift["register"]},
                    {"branch", shift["branch"]},
                    {"opened_by", shift["opened_by"]},
                    {"opened_at", shift["opened_at"]},
                    {"closed_by", shift["closed_by"]},
                    {"notes", shift["notes"]}};
    if (!open)
        session["closed_at"] = shift["closed_at"];

    Sum debtCash;
    Sum annulled;
    std::int64_t debtTotal = 0;
    Json debtList = Json::array();
    for (const Json& payment : _debtPayments) {
        if (row::integer(payment, "shift_id") != id)
            continue;
        const std::int64_t amount = amountOf(row::value(payment, "amount"));
        // An annulled payment keeps its row and carries the moment it was annulled.
        const bool gone = !row::value(payment, "annulled_at").is_null();
        // Only payments that inDrawer accepts touch the drawer sums, and the annulled ones go to a
        // sum of their own so that the report can show them apart.
        if (inDrawer(payment)) {
            Sum& into = gone ? annulled : debtCash;
            ++into.count;
            into.total += amount;
        }
        if (gone)
            continue;
        // Without a sales book or a matching sale, the payment is still listed, with a null
        // customer and code.
        const Json* sale = _sales ? _sales->sale(orgId, row::integer(payment, "sale_id")) : nullptr;
        // Covers every method, unlike the drawer sum. If inDrawer accepts a payment of 50.00 and
        // not another of 30.00, the drawer shows 50.00 and the debt total 80.00.
        debtTotal += amount;
        debtList.push_back(
            {{"customer", sale ? row::value(row::value(*sale, "customer"), "name") : Json()},
             {"sale_code", sale ? row::value(*sale, "code") : Json()},
             {"method", row::text(payment, "method", "CASH")},
             {"amount", amounts::money(amount)}});
    }
    Json drawer = {{"opening", shift["opening_amount"]},
                   {"cash_sales", shift["cash_collected"]},
                   {"cash_sales_cancelled_after", shift["cash_sales_cancelled_after"]},
                   {"debt_cash", amounts::money(debtCash.total)},
                   {"debt_cash_count", debtCash.count},
                   {"debt_cash_annulled_after", amounts::money(annulled.total)},
                   {"movement_in", shift["movement_in"]},
                   {"movement_out", shift["movement_out"]},
                   {"unexplained", "0.00"},
                   {"expected", shift["expected"]}};
    // Nothing has been counted while the shift is open, so these keys are absent until it closes.
    if (!open) {
        drawer["counted"] = record["counted_amount"];
        drawer["difference"] = record["difference"];
    }

    const SalesFigures figures =
        figuresOf(_store, orgId, _sales ? _sales->inShift(orgId, id) : std::vector<const Json*>{});
    // The count and total come from shiftJson, while the discount, products, options and receipts
    // come from figuresOf.
    const long long count = shift["sales_count"].get<long long>();
    const std::int64_t total = amountOf(shift["sales_total"]);
    Json sales = {{"count", count},
                  {"total", shift["sales_total"]},
                  {"average_ticket", amounts::money(count > 0 ? total / count : 0)},
                  {"paid_by_method", shift["sales_by_method"]},
                  {"credit", shift["sales_credit"]},
                  {"payroll", shift["sales_payroll"]},
                  {"discount", amounts::money(figures.discount)},
                  {"cancelled", figures.cancelled.json()},
                  {"products", figures.products},
                  {"modifiers", figures.modifiers},
                  {"list", figures.receipts}};
    // The margin starts at zero, so without the count test a shift with no sales would show a
    // margin of 0.00 as if it had been worked out.
    if (figures.margin && count > 0)
        sales["margin"] = amounts::money(*figures.margin);

    Json movements = Json::array();
    // The record is const, so brackets can't add a missing key: the record must hold its
    // movements, and each movement these four fields.
    for (const Json& m : record["movements"])
        movements.push_back({{"reason", m["reason"]},
                             {"created_by", m["created_by"]},
                             {"type", m["type"]},
                             {"amount", m["amount"]}});
    return Reply::json(
        200, {{"session", session},
              {"drawer", drawer},
              {"sales", sales},
              {"outside_drawer",
               {{"total", amounts::money(figures.outsideTotal)}, {"by_method", figures.outside}}},
              {"movements", {{"list", movements}}},
              {"debt", {{"total", amounts::money(debtTotal)}, {"list", debtList}}}});
}

// Sorts all the shifts of the company and then builds the full form of only those on the requested
// page.
Reply CashBook::history(const Caller& caller, const QUrlQuery& query) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    const long long page = positiveOr(queryItem(query, "page"), 1, 1'000'000);
    const long long limit = positiveOr(queryItem(query, "limit"), 20, 100);
    // Anything but ASC, in upper or lower case, including no order at all, lists the newest first.
    const bool ascending = queryItem(query, "sord").compare(u"ASC", Qt::CaseInsensitive) == 0;
    std::vector<Json> records = recordsOf(caller.organizationId());
    std::sort(records.begin(), records.end(), [&](const Json& a, const Json& b) {
        // The id settles shifts opened at the same moment, so a row can't move between pages from
        // one request to the next.
        const auto keyA = std::pair(momentOf(a["opened_at"]), row::id(a));
        const auto keyB = std::pair(momentOf(b["opened_at"]), row::id(b));
        // The keys are swapped instead of negating the result, because std::sort needs equal
        // elements to compare false both ways.
        return ascending ? keyA < keyB : keyB < keyA;
    });
    const auto total = static_cast<long long>(records.size());
    Json data = Json::array();
    // With 45 shifts and a limit of 20, page 2 covers indexes 20 to 39 and pageCount is 3; page 4
    // starts at 60, past the end, and comes back empty.
    for (long long i = (page - 1) * limit; i < std::min(total, page * limit); ++i)
        data.push_back(shiftJson(records[std::size_t(i)]));
    return Reply::json(200, {{"data", data},
                             {"total", total},
                             {"page", page},
                             {"pageCount", std::max(1LL, (total + limit - 1) / limit)}});
}

// Gives nothing when the name can be used. A rename passes its own id as `except` so that a
// register doesn't clash with itself; a new register passes 0.
std::optional<Reply> CashBook::refusedName(const Json& name, long long branchId,
                                           long long except) const {
    const QString text =
        name.is_string() ? QString::fromStdString(name.get<std::string>()).trimmed() : QString();
    if (text.isEmpty())
        return fieldFailure(422, "name", "Escribe el nombre de la caja.");
    if (text.size() > longestName)
        return fieldFailure(422, "name", "El nombre no puede pasar de 60 caracteres.");
    // The rows are not narrowed by company, so the branch id does that. Removed registers are
    // passed over, which frees their names, and folded() is applied to both sides of the
    // comparison.
    for (const Json* r : _store.rows("cash_registers"))
        if (row::integer(*r, "branch_id") == branchId && row::id(*r) != except &&
            row::value(*r, "removed") != true &&
            folded(QString::fromStdString(row::text(*r, "name"))) == folded(text))
            return fieldFailure(422, "name", "Ya hay una caja con ese nombre en la sucursal.");
    return std::nullopt;
}

Reply CashBook::registerList(const Caller& caller) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    Json list = Json::array();
    for (const Json* r : _store.rows("cash_registers", caller.organizationId())) {
        if (row::value(*r, "removed") == true)
            continue;
        const long long id = row::id(*r);
        Json open;
        // A stored open record comes first; seeded() is asked only when there is none. If both
        // have nothing, open_session stays null.
        if (const Json* record = openRecordOf(id))
            open = {{"opened_by", shiftJson(*record)["opened_by"]}};
        else if (const Json made = seeded(*r); !made.is_null())
            open = {{"opened_by", shiftJson(made)["opened_by"]}};
        list.push_back(
            {{"id", id},
             {"name", row::text(*r, "name")},
             {"branch", row::named(_store.find("branches", row::integer(*r, "branch_id")))},
             {"open_session", open}});
    }
    return Reply::json(200, list);
}

Reply CashBook::addRegister(const Caller& caller, const Json& body) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    if (!caller.reachesAdmin())
        return failure(403, "Solo un administrador puede gestionar las cajas.");
    if (!body.is_object())
        return failure(400, "Faltan los datos de la caja.");
    // The id must be a JSON integer, so "3" as a string is refused like a missing one. The lookup
    // includes the company, so a branch of another company isn't found either.
    const Json* branch =
        row::value(body, "branch_id").is_number_integer()
            ? _store.find("branches", row::integer(body, "branch_id"), caller.organizationId())
            : nullptr;
    if (!branch)
        return fieldFailure(422, "branch_id", "Elige una sucursal.");
    if (const auto refusal = refusedName(row::value(body, "name"), row::id(*branch), 0))
        return *refusal;
    // refusedName has already made sure this is a string with something left after trimming. It is
    // trimmed the same way here, so the stored name is the one that was checked.
    const std::string name =
        QString::fromStdString(row::text(body, "name")).trimmed().toStdString();
    const Json& made =
        _store.insert("cash_registers", {{"organization_id", caller.organizationId()},
                                         {"name", name},
                                         {"branch_id", row::id(*branch)},
                                         {"open", false},
                                         {"opening_amount", nullptr},
                                         {"opened_by", nullptr},
                                         {"last_close", nullptr}});
    return Reply::json(201, {{"id", row::id(made)},
                             {"name", name},
                             {"branch", row::named(branch)},
                             {"open_session", nullptr}});
}

Reply CashBook::renameRegister(const Caller& caller, long long id, const Json& body) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    if (!caller.reachesAdmin())
        return failure(403, "Solo un administrador puede gestionar las cajas.");
    const Json* r = _store.find("cash_registers", id, caller.organizationId());
    if (!r || row::value(*r, "removed") == true)
        return failure(404, "La caja no existe.");
    const long long branchId = row::integer(*r, "branch_id");
    if (const auto refusal = refusedName(row::value(body, "name"), branchId, id))
        return *refusal;
    const std::string name =
        QString::fromStdString(row::text(body, "name")).trimmed().toStdString();
    _store.change("cash_registers", id, {{"name", name}});
    // Renaming doesn't depend on a shift being open, so the answer has to tell who opened the
    // current one, if there is one.
    const Json* open = openRecordOf(id);
    // The row is fetched again so that seeded() works from it as it stands after the change.
    const Json made = open ? Json() : seeded(*_store.find("cash_registers", id));
    return Reply::json(200, {{"id", id},
                             {"name", name},
                             {"branch", row::named(_store.find("branches", branchId))},
                             {"open_session",
                              open || !made.is_null()
                                  ? Json{{"opened_by", shiftJson(open ? *open : made)["opened_by"]}}
                                  : Json()}});
}

Reply CashBook::removeRegister(const Caller& caller, long long id) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    if (!caller.reachesAdmin())
        return failure(403, "Solo un administrador puede gestionar las cajas.");
    const Json* r = _store.find("cash_registers", id, caller.organizationId());
    if (!r || row::value(*r, "removed") == true)
        return failure(404, "La caja no existe.");
    // Checked before the mark is set, so a register can't disappear from the list while its shift
    // is still running.
    if (openShiftOf(id))
        return failure(409, "La caja tiene un turno abierto.");
    const long long branchId = row::integer(*r, "branch_id");
    const std::vector<const Json*> all = _store.rows("cash_registers");
    // Registers already removed don't count, so the last one in use in a branch can't be removed
    // even if older marked rows remain.
    const auto others = std::count_if(all.begin(), all.end(), [&](const Json* other) {
        return row::integer(*other, "branch_id") == branchId && row::id(*other) != id &&
               row::value(*other, "removed") != true;
    });
    if (others == 0)
        return failure(409, "Es la única caja de la sucursal.");
    // Only the mark changes; the row stays in the store and its id can still be looked up.
    _store.change("cash_registers", id, {{"removed", true}});
    return Reply::noContent();
}
