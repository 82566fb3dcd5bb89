/*
 * Keeps the cash registers' shifts and the money in their drawers: opening, movements in and out,
 * advances to workers, debt payments and the counted close. Shift records are plain JSON held in
 * one vector, while sale figures are not stored in them but worked out from the sales book when a
 * shift is shown. A register the book holds no shift for may still show a made-up one, which is
 * rebuilt on demand and becomes a record when takeOpen() first has to write to it. Requests that
 * write check the caller, the body and the open shift first, then change the records, build the
 * answer and call changed() last. attach() must run before shifts are opened, because new shift
 * ids come from the sales book.
 */
#include "cash_book.h"

#include "amounts.h"
#include "dice.h"
#include "pricing.h"
#include "server.h"
#include "store.h"

#include <QString>

#include <algorithm>
#include <set>
#include <stdexcept>

using pricing::idIn;
using pricing::present;

namespace {

// Counted in bytes of the UTF-8 text, not in characters; a key of exactly 100 bytes still passes.
constexpr std::size_t longestKey = 100;
// Compared after trimming, so " ok " counts as 2 and is refused.
constexpr int shortestReason = 3;

// Sales paid at the counter, in the order the closing sheet lists them.
const char* const methodOrder[] = {"CASH",          "QR",    "QR_OFFLINE", "CARD",
                                   "BANK_TRANSFER", "OTHER", "MIXED"};

// Milliseconds are kept because cancelledAfterClose() reads these texts back and compares them as
// moments: a sale cancelled 200 ms after the close must still come out later.
std::string isoText(const QDateTime& moment) {
    return moment.toString(Qt::ISODateWithMs).toStdString();
}

std::string nowText() {
    return isoText(QDateTime::currentDateTimeUtc());
}

// The day comes from businessDay(), not from the UTC date, and made-up shifts are keyed by it, so
// code that compares days has to use this one.
QDate today() {
    return businessDay(QDateTime::currentDateTimeUtc());
}

// A value that does not parse as money counts as 0, so one bad amount leaves a sum short instead
// of stopping the report.
std::int64_t moneyOf(const Json& value) {
    return amounts::fromJson(value, amounts::moneyScale).value_or(0);
}

// Records name users by user name; answers give the name people know them by.
Json displayNameOf(const Store& store, const Json& username) {
    // A shift still open has no closer, so null passes through as null; a user name the store no
    // longer knows is shown as it is.
    if (!username.is_string())
        return nullptr;
    const Json* user = store.userNamed(username.get<std::string>());
    return user ? displayName(*user) : username.get<std::string>();
}

// A JSON number of whole cents, at least 0 (or above 0 when `positive`); none otherwise.
std::optional<std::int64_t> amountIn(const Json& body, const char* key, bool positive) {
    // Text is refused here even when it holds a number, unlike the amount in advance(), which has
    // to be text.
    const Json value = row::value(body, key);
    if (!value.is_number())
        return std::nullopt;
    // The amount must equal itself taken to the cent: 10.50 passes, 10.505 does not.
    const auto amount = amounts::fromJson(value, amounts::moneyScale);
    if (!amount || *amount < (positive ? 1 : 0) || amounts::toCent(*amount) != *amount)
        return std::nullopt;
    return amount;
}

// An optional text of the body, trimmed; none when it is there but no text.
std::optional<Json> noteIn(const Json& body, const char* key) {
    // There are three outcomes: no optional for a value that is not text, an optional holding JSON
    // null for a missing or blank note, and an optional holding the trimmed text. Callers' "if
    // (!notes)" therefore refuses the first and accepts the second.
    const Json value = row::value(body, key);
    if (value.is_null())
        return Json();
    if (!value.is_string())
        return std::nullopt;
    const std::string text =
        QString::fromStdString(value.get<std::string>()).trimmed().toStdString();
    return text.empty() ? Json() : Json(text);
}

struct CountTotal {
    // The count and the sum move together through add(), so an amount of 0 still counts as one.
    long long count = 0;
    std::int64_t total = 0;

    void add(std::int64_t amount) {
        ++count;
        total += amount;
    }
    Json json() const { return {{"count", count}, {"total", amounts::money(total)}}; }
};

// Refuses a saved entry whose id is not above 0, since later lookups match shifts, registers and
// payments by these ids.
void keyed(const Json& entry, const char* key, const char* what) {
    if (row::integer(entry, key) <= 0)
        throw std::runtime_error(std::string("cash: ") + what + " has no \"" + key + "\"");
}

// A shift's record as it opens; `openedBy` a user name.
Json openedShift(long long id, const Json& cashRegister, const QDateTime& at, const Json& openedBy,
                 const std::string& opening, const Json& notes) {
    // Each key is written from the start, null where nothing is known yet, because shiftJson()
    // reads several of them with operator[] on a const record, which needs the key to be there.
    return {{"id", id},
            {"organization_id", row::integer(cashRegister, "organization_id")},
            {"register_id", row::id(cashRegister)},
            {"status", "OPEN"},
            {"made_up_day", nullptr}, // for the made-up shift of a day, that day
            {"opened_at", isoText(at)},
            {"opened_by", openedBy},
            {"opening_amount", opening},
            {"opening_notes", notes},
            {"movements", Json::array()},
            {"closed_at", nullptr},
            {"closed_by", nullptr},
            {"counted_amount", nullptr},
            {"expected_amount", nullptr},
            {"difference", nullptr},
            {"notes", nullptr}};
}

} // namespace

bool inDrawer(const Json& debtPayment) {
    // Payments kept before their method was, were all in cash.
    return row::text(debtPayment, "method", "CASH") == "CASH";
}

std::int64_t cashOf(const Json& sale) {
    // Here "CASH" as payment term means paid at the counter by whatever method; credit and payroll
    // sales leave at once with 0. The method, checked next, tells whether it was notes and coins.
    if (row::text(sale, "payment_term") != "CASH")
        return 0;
    // A sale paid wholly in cash gives its total, and a split one gives its cash parts: a MIXED
    // sale of 100 with 60 in CASH and 40 in QR yields 60. The two are added, so a sale must carry
    // its cash in one place, not both.
    std::int64_t cash =
        row::text(sale, "payment_method") == "CASH" ? moneyOf(row::value(sale, "total")) : 0;
    for (const Json& part : row::value(sale, "payment_parts"))
        if (row::text(part, "method") == "CASH")
            cash += moneyOf(row::value(part, "amount"));
    return cash;
}

bool cancelledAfterClose(const Json& sale, const Json& shift) {
    const auto moment = [](const Json& value) {
        return value.is_string()
                   ? QDateTime::fromString(QString::fromStdString(value.get<std::string>()),
                                           Qt::ISODateWithMs)
                   : QDateTime();
    };
    // A shift that is still open has a null closing time, which becomes an invalid moment and
    // makes the answer false; the same goes for a sale that was not cancelled. A cancellation at
    // the very moment of closing does not count as after it.
    const QDateTime closed = moment(row::value(shift, "closed_at"));
    const QDateTime cancelled = moment(row::value(sale, "cancelled_at"));
    return closed.isValid() && cancelled.isValid() && cancelled > closed;
}

std::int64_t availableOf(const Json& worker) {
    // Missing or unreadable amounts count as 0, so a worker without a limit has nothing available.
    // With a limit of 500 and 450 owed the result is 50; with 620 owed it is 0, not -120.
    const auto limit = amounts::parse(row::text(worker, "debt_limit", "0"), amounts::moneyScale);
    const auto owed = amounts::parse(row::text(worker, "owed", "0"), amounts::moneyScale);
    return std::max<std::int64_t>(limit.value_or(0) - owed.value_or(0), 0);
}

CashBook::CashBook(Store& store, const Json& saved)
    : _store(store), _startedAt(QDateTime::currentDateTimeUtc()) {
    // No earlier run: the book starts empty and registers show their made-up state.
    if (saved.is_null())
        return;
    // The three lists must be present even when they are empty; a missing one stops the load
    // rather than passing for an empty book.
    const auto list = [&saved](const char* key) -> const Json& {
        if (!saved.is_object() || !saved.contains(key) || !saved[key].is_array())
            throw std::runtime_error(std::string("cash: no \"") + key + "\" list");
        return saved[key];
    };
    std::vector<Json> shifts;
    std::set<long long> ids;
    std::set<long long> openRegisters;
    // Starts from the saved counter and is raised below to the highest movement id met, so that
    // the next ++_lastMovement cannot give out an id a loaded movement already has.
    long long lastMovement = row::integer(saved, "last_movement");
    for (const Json& shift : list("shifts")) {
        for (const char* key : {"id", "organization_id", "register_id"})
            keyed(shift, key, "a shift");
        const std::string status = row::text(shift, "status");
        if ((status != "OPEN" && status != "CLOSED") || !row::value(shift, "movements").is_array())
            throw std::runtime_error("cash: a shift is not complete");
        // recordOf() returns the first record with an id, so a second one with the same id could
        // never be reached.
        if (!ids.insert(row::id(shift)).second)
            throw std::runtime_error("cash: two shifts have one id");
        // openRecordOf() stops at the first open shift of a register; with two of them, the other
        // could be neither used nor closed.
        if (status == "OPEN" && !openRegisters.insert(row::integer(shift, "register_id")).second)
            throw std::runtime_error("cash: a register has two open shifts");
        for (const Json& movement : shift["movements"])
            lastMovement = std::max(lastMovement, row::id(movement));
        shifts.push_back(shift);
    }
    std::vector<Json> payments;
    for (const Json& payment : list("debt_payments")) {
        for (const char* key : {"organization_id", "register_id", "shift_id"})
            keyed(payment, key, "a debt payment");
        payments.push_back(payment);
    }
    KeptAnswers answers = restoredAnswers(list("answers"), "cash");
    _shifts = std::move(shifts);
    _debtPayments = std::move(payments);
    _answers = std::move(answers);
    _lastMovement = lastMovement;
}

KeptShifts CashBook::kept() const {
    KeptShifts kept;
    for (const Json& shift : _shifts) {
        // The text of a normal shift gives an invalid date, and that is what tells the two kinds
        // apart. Made-up shifts are handed over under register and day so that their ids stay tied
        // to that slot; the rest go over as bare ids.
        const QDate day =
            QDate::fromString(QString::fromStdString(row::text(shift, "made_up_day")), Qt::ISODate);
        if (day.isValid())
            kept.madeUp[{row::integer(shift, "register_id"), day}] = row::id(shift);
        else
            kept.ids.insert(row::id(shift));
    }
    return kept;
}

void CashBook::attach(SalesBook& sales) {
    _sales = &sales;
    // Both hooks hold this book's address, so it must not move and must live as long as the sales
    // book may call them. The second compares an optional with an id: a register without an open
    // shift matches no id.
    sales.setShiftHooks([this](long long registerId) { return openShiftOf(registerId); },
                        [this](long long registerId, long long shiftId) {
                            return openShiftOf(registerId) == shiftId;
                        });
}

// Closed shifts count too. This keeps a register that was closed here from showing its made-up
// open shift again.
bool CashBook::holds(long long registerId) const {
    return std::any_of(_shifts.begin(), _shifts.end(), [&](const Json& shift) {
        return row::integer(shift, "register_id") == registerId;
    });
}

Json* CashBook::openRecordOf(long long registerId) {
    // The pointer leads into _shifts and is good until a shift is next added to that vector.
    for (Json& shift : _shifts)
        if (row::integer(shift, "register_id") == registerId &&
            row::text(shift, "status") == "OPEN")
            return &shift;
    return nullptr;
}

Json CashBook::seeded(const Json& cashRegister) {
    const long long id = row::id(cashRegister);
    // Null, meaning no made-up shift, when the sales book is not attached, when the register's row
    // is not marked open, or when the book has a shift of the register, open or closed.
    if (!_sales || row::value(cashRegister, "open") != true || holds(id))
        return nullptr;
    const QDate day = today();
    // Before its hours, the made-up sales of today fit before the start, and so does the shift.
    QDateTime opened = businessMoment(day, QTime(8, 0));
    // On the day the server started, the shift opens at 08:00 or one minute before the start,
    // whichever is earlier: a start at 07:30 gives 07:29, a start at 10:00 leaves 08:00.
    if (businessDay(_startedAt) == day)
        opened = std::min(opened, _startedAt.addSecs(-60));
    // The id is the one the sales book gives this register and day, so the made-up sales booked
    // under it are found by inShift(), and repeated calls on the same day describe the same shift.
    Json shift = openedShift(_sales->shiftOf(id, day), cashRegister, opened,
                             row::value(cashRegister, "opened_by"),
                             row::text(cashRegister, "opening_amount", "0.00"), nullptr);
    shift["made_up_day"] = day.toString(Qt::ISODate).toStdString();
    return shift;
}

Json CashBook::madeUpClosed(long long organizationId, long long registerId, QDate day,
                            long long id) const {
    // Looking the register up within the company is what keeps another company's made-up shifts
    // out. A register not found gives an empty list of sales, so the test below returns before the
    // null pointer is used.
    const Json* found = _store.find("cash_registers", registerId, organizationId);
    const std::vector<const Json*> sales =
        found ? _sales->inShift(organizationId, id) : std::vector<const Json*>{};
    // A register's day without a sale made nothing up; today's open one is seeded.
    if (sales.empty() || (day == today() && row::value(*found, "open") == true))
        return nullptr;
    const Json& cashRegister = *found;
    const auto issued = [](const Json* sale) {
        return QDateTime::fromString(QString::fromStdString(row::text(*sale, "issued_at")),
                                     Qt::ISODateWithMs);
    };
    QDateTime opened = businessMoment(day, QTime(8, 0));
    QDateTime closed = businessMoment(day, QTime(21, 10));
    if (!sales.empty()) {
        // The shift must enclose its sales, taking front() as the first and back() as the last,
        // which relies on inShift() giving them in time order. A first sale at 07:50 moves the
        // opening to 07:45, and a last one at 21:30 moves the close to 21:35. Today's close
        // follows the last sale by a minute instead of waiting for 21:10.
        opened = std::min(opened, issued(sales.front()).addSecs(-300));
        closed = day == today() ? issued(sales.back()).addSecs(60)
                                : std::max(closed, issued(sales.back()).addSecs(300));
    }
    Json by = row::value(cashRegister, "opened_by");
    if (by.is_null() && !sales.empty())
        by = row::value(*sales.front(), "created_by");
    const Json fund = row::value(cashRegister, "opening_amount");
    Json shift = openedShift(id, cashRegister, opened, by,
                             fund.is_string() ? fund.get<std::string>() : "200.00", nullptr);
    shift["made_up_day"] = day.toString(Qt::ISODate).toStdString();
    shift["status"] = "CLOSED";
    shift["closed_at"] = isoText(closed);
    shift["closed_by"] = by;
    // The closing time has to be set before this call, since shiftJson() compares it with the
    // cancellation times to count cash from sales cancelled later.
    const std::int64_t expected = moneyOf(shiftJson(shift)["expected"]);
    // Most days the drawer adds up; some are a few bolivianos short or over.
    Dice dice(std::uint64_t(id) * 7741 + 3);
    const long long roll = dice.below(100);
    std::int64_t difference = 0;
    Json notes;
    // Rolls of 70 to 84 leave the drawer short and 85 upwards leave it over; lower ones keep the
    // difference at 0. If below(5) gives 2, the difference is -(1 + 2) * 100'000 = -300'000 in the
    // internal money scale.
    if (roll >= 70 && roll < 85) {
        difference = -(1 + dice.below(5)) * 100'000;
        if (dice.chance(50))
            notes = "Faltaron monedas de cambio.";
    } else if (roll >= 85) {
        difference = (1 + dice.below(3)) * 100'000;
        if (dice.chance(50))
            notes = "Un cliente dejó el cambio.";
    }
    // Counted less expected equals the difference, the same relation that close() writes.
    shift["counted_amount"] = amounts::money(expected + difference);
    shift["expected_amount"] = amounts::money(expected);
    shift["difference"] = amounts::money(difference);
    shift["notes"] = notes;
    return shift;
}

Json CashBook::recordOf(long long organizationId, long long id) {
    // The book's own records come first: a made-up shift that was taken over keeps its id, and the
    // record with its changes must win over a rebuilt one.
    for (const Json& record : _shifts)
        if (row::id(record) == id && row::integer(record, "organization_id") == organizationId)
            return record;
    if (!_sales)
        return nullptr;
    // Today's made-up open shifts are tried before the history. The result is a copy, so changing
    // it does not change the book.
    for (const Json* r : _store.rows("cash_registers", organizationId))
        if (Json made = seeded(*r); !made.is_null() && row::id(made) == id)
            return made;
    for (const auto& [slot, shiftId] : _sales->madeUpShifts()) {
        if (shiftId != id)
            continue;
        return madeUpClosed(organizationId, slot.first, slot.second, id);
    }
    return nullptr;
}

std::vector<Json> CashBook::recordsOf(long long organizationId) {
    std::vector<Json> out;
    std::set<long long> ids;
    for (const Json& record : _shifts)
        if (row::integer(record, "organization_id") == organizationId) {
            out.push_back(record);
            ids.insert(row::id(record));
        }
    if (!_sales)
        return out;
    // The set of ids keeps a shift from being listed twice, since today's made-up shift can also
    // appear among madeUpShifts() below. The first source to supply an id wins: the book, then the
    // open made-up ones, then the closed days.
    for (const Json* r : _store.rows("cash_registers", organizationId))
        if (Json made = seeded(*r); !made.is_null() && ids.insert(row::id(made)).second)
            out.push_back(std::move(made));
    for (const auto& [slot, id] : _sales->madeUpShifts()) {
        // Skipped before madeUpClosed() is called, which would otherwise total the shift's sales
        // for nothing.
        if (ids.count(id))
            continue;
        if (Json made = madeUpClosed(organizationId, slot.first, slot.second, id);
            !made.is_null()) {
            ids.insert(id);
            out.push_back(std::move(made));
        }
    }
    return out;
}

Json* CashBook::takeOpen(long long registerId) {
    if (Json* open = openRecordOf(registerId))
        return open;
    // From here the made-up shift becomes a record under the same id, so its sales stay with it,
    // and holds() then keeps seeded() from making another. Call this once the request has passed
    // its checks, or a refused request would leave a record behind.
    const Json* cashRegister = _store.find("cash_registers", registerId);
    Json made = cashRegister ? seeded(*cashRegister) : Json();
    if (made.is_null())
        return nullptr;
    _shifts.push_back(std::move(made));
    // Good until the next shift is added to _shifts; use it at once and do not keep it.
    return &_shifts.back();
}

std::optional<long long> CashBook::openShiftOf(long long registerId) {
    if (const Json* open = openRecordOf(registerId))
        return row::id(*open);
    // Works out the made-up shift without storing it, so that asking whether a register is open
    // changes nothing.
    const Json* cashRegister = _store.find("cash_registers", registerId);
    const Json made = cashRegister ? seeded(*cashRegister) : Json();
    if (made.is_null())
        return std::nullopt;
    return row::id(made);
}

Json CashBook::shiftJson(const Json& record) const {
    const long long orgId = row::integer(record, "organization_id");
    const long long id = row::id(record);
    // These totals cover sales on any payment term, while byMethod and cash take only those paid
    // at the counter.
    CountTotal all;
    CountTotal credit;
    CountTotal payroll;
    std::map<std::string, CountTotal> byMethod;
    std::int64_t cash = 0;
    // The drawer held it when it was counted.
    std::int64_t cancelledAfter = 0;
    for (const Json* sale : _sales ? _sales->inShift(orgId, id) : std::vector<const Json*>{}) {
        // A cancelled sale leaves every sales total. Its cash is kept apart when it was cancelled
        // after the close, so that the expected amount still matches what was counted: opening 200
        // and a cash sale of 50 give 250 at the close, and still 200 + 0 + 50 = 250 after the
        // cancellation.
        if (row::text(*sale, "status") == "CANCELLED") {
            if (cancelledAfterClose(*sale, record))
                cancelledAfter += cashOf(*sale);
            continue;
        }
        const std::int64_t total = moneyOf(row::value(*sale, "total"));
        const std::string term = row::text(*sale, "payment_term");
        const std::string method = row::text(*sale, "payment_method");
        all.add(total);
        if (term == "CREDIT")
            credit.add(total);
        if (term == "PAYROLL")
            payroll.add(total);
        if (term != "CASH")
            continue;
        byMethod[method].add(total);
        cash += cashOf(*sale);
    }
    Json methods = Json::array();
    // Follows methodOrder and leaves out methods without sales. A method missing from that array
    // would still count in the sales total but get no row here, so a new one has to be added there
    // too.
    for (const char* method : methodOrder)
        if (const auto found = byMethod.find(method); found != byMethod.end())
            methods.push_back({{"payment_method", method},
                               {"count", found->second.count},
                               {"total", amounts::money(found->second.total)}});
    CountTotal debt;
    // Debt paid by other methods is noted in the shift but stays out of the drawer. Payments
    // marked "annulled_at" are still added, because the closed shift counted them.
    for (const Json& payment : _debtPayments)
        if (row::integer(payment, "shift_id") == id && inDrawer(payment))
            debt.add(moneyOf(row::value(payment, "amount")));
    std::int64_t in = 0;
    std::int64_t out = 0;
    // Movements hold positive amounts and the type gives the direction; whatever is not "IN" is
    // taken as money out.
    for (const Json& movement : record["movements"])
        (row::text(movement, "type") == "IN" ? in : out) += moneyOf(row::value(movement, "amount"));
    const std::int64_t opening = moneyOf(row::value(record, "opening_amount"));

    const Json* cashRegister = _store.find("cash_registers", row::integer(record, "register_id"));
    const Json* branch =
        cashRegister ? _store.find("branches", row::integer(*cashRegister, "branch_id")) : nullptr;
    // "expected" is worked out afresh on each call, while "expected_amount" is the figure stored
    // at the close and stays null until then.
    return {{"id", id},
            {"status", record["status"]},
            {"branch", row::named(branch)},
            {"register", row::named(cashRegister)},
            {"opened_at", record["opened_at"]},
            {"opened_by", displayNameOf(_store, record["opened_by"])},
            {"opening_amount", record["opening_amount"]},
            {"opening_notes", record["opening_notes"]},
            {"sales_total", amounts::money(all.total)},
            {"sales_count", all.count},
            {"sales_by_method", methods},
            {"sales_credit", credit.json()},
            {"sales_payroll", payroll.json()},
            {"cash_collected", amounts::money(cash)},
            {"debt_collected", amounts::money(debt.total)},
            {"debt_payments_count", debt.count},
            {"movement_in", amounts::money(in)},
            {"movement_out", amounts::money(out)},
            {"cash_sales_cancelled_after", amounts::money(cancelledAfter)},
            {"expected", amounts::money(opening + cash + cancelledAfter + debt.total + in - out)},
            {"movements", record["movements"]},
            {"closed_at", record["closed_at"]},
            {"closed_by", displayNameOf(_store, record["closed_by"])},
            {"counted_amount", record["counted_amount"]},
            {"expected_amount", record["expected_amount"]},
            {"difference", record["difference"]},
            {"notes", record["notes"]}};
}

Reply CashBook::registers(const Caller& caller) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    Json list = Json::array();
    for (const Json* r : _store.rows("cash_registers", caller.organizationId())) {
        if (row::value(*r, "removed") == true)
            continue;
        const long long id = row::id(*r);
        Json session;
        // A stored shift goes first and the made-up one stands in for it; when there is neither,
        // the session stays null and the register reads as closed.
        if (const Json* open = openRecordOf(id))
            session = shiftJson(*open);
        else if (const Json made = seeded(*r); !made.is_null())
            session = shiftJson(made);
        const Json close = row::value(*r, "last_close");
        const Json* branch = _store.find("branches", row::integer(*r, "branch_id"));
        list.push_back(
            {{"id", id},
             {"name", row::text(*r, "name")},
             {"branch", row::named(branch)},
             {"session", session},
             {"last_close", close.is_object()
                                ? Json{{"amount", row::value(close, "amount")},
                                       {"closed_by", displayNameOf(_store, close["closed_by"])}}
                                : Json()}});
    }
    return Reply::json(200, list);
}

Reply CashBook::shift(const Caller& caller, long long id) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    const Json record = recordOf(caller.organizationId(), id);
    if (record.is_null())
        return failure(404, "El turno no existe.");
    return Reply::json(200, shiftJson(record));
}

std::variant<long long, Reply> CashBook::withOpenShift(const Caller& caller, const Json& body) {
    // Gives the register's id and not its shift, since a made-up shift is no record yet. Callers
    // finish checking the body and then call takeOpen(), which finds a shift because this check
    // passed.
    const auto found = registerIn(caller, body, true);
    if (const auto* refusal = std::get_if<Reply>(&found))
        return *refusal;
    const long long registerId = row::id(*std::get<const Json*>(found));
    if (!openShiftOf(registerId))
        return failure(409, "La caja no tiene un turno abierto.");
    return registerId;
}

std::variant<const Json*, Reply> CashBook::registerIn(const Caller& caller, const Json& body,
                                                      bool books) const {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    // A caller passes true for "books" when the request will write; a VIEWER who is not staff is
    // then refused, but may still name a register for reading.
    if (books && !caller.staff && caller.role() == "VIEWER")
        return failure(403, "Tu rol solo permite consultar.");
    if (!body.is_object())
        return failure(400, "Faltan los datos de la caja.");
    if (!row::value(body, "cash_register_id").is_number_integer())
        return fieldFailure(422, "cash_register_id", "Elige una caja.");
    // The search is limited to the caller's company, so another company's register gets the same
    // 404 as one that does not exist or was removed.
    const Json* cashRegister =
        _store.find("cash_registers", idIn(body, "cash_register_id"), caller.organizationId());
    if (!cashRegister || row::value(*cashRegister, "removed") == true)
        return failure(404, "La caja no existe.");
    return cashRegister;
}

Json CashBook::movement(const std::string& type, std::int64_t amount, const std::string& reason,
                        const std::string& by) {
    // Raises the counter as it builds the entry, so call it once for a movement that will really
    // be added. Ids run through the whole book, not per shift.
    return {{"id", ++_lastMovement}, {"type", type},         {"amount", amounts::money(amount)},
            {"reason", reason},      {"created", nowText()}, {"created_by", by}};
}

Reply CashBook::open(const Caller& caller, const Json& body) {
    const auto found = registerIn(caller, body, true);
    if (const auto* refusal = std::get_if<Reply>(&found))
        return *refusal;
    const Json& cashRegister = *std::get<const Json*>(found);
    // Asks openShiftOf() and not openRecordOf(), so a made-up open shift also blocks a second
    // opening.
    if (openShiftOf(row::id(cashRegister)))
        return failure(409, "La caja ya tiene un turno abierto.");
    const auto amount = amountIn(body, "opening_amount", false);
    if (!amount)
        return fieldFailure(422, "opening_amount", "El monto de apertura no es válido.");
    const auto notes = noteIn(body, "opening_notes");
    if (!notes)
        return fieldFailure(422, "opening_notes", "Las notas deben ser un texto.");
    // Takes a new id from the sales book, which must be attached by now. The shift is stored
    // before the answer is built, so the answer shows it as the book holds it.
    _shifts.push_back(
        openedShift(_sales->freshShift(), cashRegister, QDateTime::currentDateTimeUtc(),
                    row::text(*caller.user, "username"), amounts::money(*amount), *notes));
    Reply answer = Reply::json(201, shiftJson(_shifts.back()));
    changed();
    return answer;
}

Reply CashBook::move(const Caller& caller, const Json& body) {
    const auto found = withOpenShift(caller, body);
    if (const auto* refusal = std::get_if<Reply>(&found))
        return *refusal;
    const long long registerId = std::get<long long>(found);
    const std::string type = row::text(body, "type");
    if (type != "IN" && type != "OUT")
        return fieldFailure(422, "type", "El movimiento es de entrada (IN) o de salida (OUT).");
    const auto amount = amountIn(body, "amount", true);
    if (!amount)
        return fieldFailure(422, "amount", "El monto debe ser mayor que cero.");
    const QString reason = QString::fromStdString(row::text(body, "reason")).trimmed();
    if (reason.size() < shortestReason)
        return fieldFailure(422, "reason", "Escribe el motivo del movimiento.");
    // The type, amount and reason have passed by now, so a refused movement does not turn a
    // made-up shift into a record.
    Json* shift = takeOpen(registerId);
    shift->at("movements")
        .push_back(movement(type, *amount, reason.toStdString(), displayName(*caller.user)));
    Reply answer = Reply::json(201, shift->at("movements").back());
    changed();
    return answer;
}

Reply CashBook::close(const Caller& caller, const Json& body) {
    const auto found = withOpenShift(caller, body);
    if (const auto* refusal = std::get_if<Reply>(&found))
        return *refusal;
    const long long registerId = std::get<long long>(found);
    const auto counted = amountIn(body, "counted_amount", false);
    if (!counted)
        return fieldFailure(422, "counted_amount", "El monto contado no es válido.");
    const auto notes = noteIn(body, "notes");
    if (!notes)
        return fieldFailure(422, "notes", "Las notas deben ser un texto.");
    Json& shift = *takeOpen(registerId);
    // The expected amount is taken from the shift's figures at this moment and stored below, so
    // the difference stays fixed. Expected 250.00 and counted 240.00 give -10.00: negative means
    // money is missing.
    const std::int64_t expected = moneyOf(shiftJson(shift)["expected"]);
    const std::string closer = row::text(*caller.user, "username");
    shift["status"] = "CLOSED";
    shift["closed_at"] = nowText();
    shift["closed_by"] = closer;
    shift["counted_amount"] = amounts::money(*counted);
    shift["expected_amount"] = amounts::money(expected);
    shift["difference"] = amounts::money(*counted - expected);
    shift["notes"] = *notes;
    // The register's row keeps its last close as well, which registers() shows without searching
    // the shifts.
    _store.change("cash_registers", registerId,
                  {{"last_close", {{"amount", amounts::money(*counted)}, {"closed_by", closer}}}},
                  false);
    Reply answer = Reply::json(200, shiftJson(shift));
    changed();
    return answer;
}

Reply CashBook::advance(const Caller& caller, long long workerId, const Json& body) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    if (!caller.reachesSupervisor())
        return failure(403, "Solo un supervisor puede dar adelantos.");
    if (!body.is_object())
        return failure(400, "Faltan los datos del adelanto.");
    const Json key = row::value(body, "idempotency_key");
    if (!key.is_string() || key.get<std::string>().empty() ||
        key.get<std::string>().size() > longestKey)
        return fieldFailure(422, "idempotency_key", "Falta la clave de idempotencia del adelanto.");
    // The key is tied to the company, so two companies may use the same one. A repeat gets the
    // first answer back before anything else is checked, so the worker is not charged twice.
    // Refusals are not kept: after one, the same key can be sent again with a corrected body.
    const std::pair slot{caller.organizationId(), key.get<std::string>()};
    if (const auto first = _answers.find(slot); first != _answers.end())
        return first->second;

    const Json* worker = _store.find("workers", workerId, caller.organizationId());
    // A worker whose row has no "active" value passes; only an explicit false is refused.
    if (!worker || row::value(*worker, "active") == false)
        return failure(404, "El trabajador no existe.");
    const Json amountText = row::value(body, "amount");
    const auto amount = amountText.is_string()
                            ? amounts::parse(amountText.get<std::string>(), amounts::moneyScale)
                            : std::nullopt;
    // The amount must be text, above 0 and in whole cents: "50.00" passes, while "50.005" and the
    // number 50 do not.
    if (!amount || *amount <= 0 || amounts::toCent(*amount) != *amount)
        return fieldFailure(422, "amount", "El monto del adelanto no es válido.");
    const std::string source = row::text(body, "source");
    if (source != "DRAWER" && source != "OUTSIDE")
        return fieldFailure(422, "source",
                            "El adelanto sale de la caja (DRAWER) o de fuera (OUTSIDE).");
    const auto reason = noteIn(body, "reason");
    if (!reason)
        return fieldFailure(422, "reason", "El motivo debe ser un texto.");
    // 0 stands for an advance from outside the drawer, and the test further down relies on it to
    // decide whether to write a movement.
    long long registerId = 0;
    if (source == "DRAWER") {
        const auto found = withOpenShift(caller, body);
        if (const auto* refusal = std::get_if<Reply>(&found))
            return *refusal;
        registerId = std::get<long long>(found);
    } else if (present(body, "cash_register_id")) {
        return fieldFailure(422, "cash_register_id", "Un adelanto de fuera no sale de una caja.");
    }
    // The limit holds whether the money leaves the drawer or not. With 50 available, an advance of
    // 50 passes and leaves 0, while 50.01 is refused. Nothing has been written up to here, so a
    // refusal leaves the shift and the worker as they were.
    const std::int64_t available = availableOf(*worker);
    if (*amount > available)
        return fieldFailure(422, "amount",
                            "Supera su tope: le quedan Bs " + amounts::money(available) + ".");

    const std::string name = row::text(*worker, "name");
    if (registerId) {
        std::string why = "Adelanto a " + name;
        if (reason->is_string())
            why += ": " + reason->get<std::string>();
        // The advance leaves the drawer as an ordinary "OUT" movement, which is how it lowers the
        // shift's expected amount.
        takeOpen(registerId)
            ->at("movements")
            .push_back(movement("OUT", *amount, why, displayName(*caller.user)));
    }
    // Added to the full amount owed and not derived from the available one, which stops at 0 and
    // would lose any debt above the limit.
    const std::int64_t owed =
        amounts::parse(row::text(*worker, "owed", "0"), amounts::moneyScale).value_or(0);
    _store.change("workers", workerId, {{"owed", amounts::money(owed + *amount)}}, false);
    Reply answer = Reply::json(201, {{"worker", {{"id", workerId}, {"name", name}}},
                                     {"amount", amounts::money(*amount)},
                                     {"available", amounts::money(available - *amount)}});
    // Kept before changed() runs, so that the answer is in place when the callback saves the book;
    // otherwise a repeat after a restart could charge the worker again.
    _answers.emplace(slot, answer);
    changed();
    return answer;
}

bool CashBook::recordDebtPayment(long long registerId, long long paymentId, long long saleId,
                                 const std::string& method, std::int64_t amount,
                                 const std::string& by, const QDateTime& at) {
    // Takes a made-up shift over as a record, whatever the payment method, because the payment is
    // stored under that shift's id and the record must exist to hold it.
    Json* shift = takeOpen(registerId);
    if (!shift)
        return false;
    _debtPayments.push_back({{"organization_id", (*shift)["organization_id"]},
                             {"register_id", registerId},
                             {"shift_id", (*shift)["id"]},
                             {"payment_id", paymentId},
                             {"sale_id", saleId},
                             {"method", method},
                             {"amount", amounts::money(amount)},
                             {"by", by},
                             {"at", isoText(at.toUTC())}});
    changed();
    return true;
}

bool CashBook::dropDebtPayment(long long paymentId) {
    // First looks for the payment in a shift that is still its register's open one; there it can
    // be erased outright, and the drawer's expected amount drops with it.
    const auto counted =
        std::find_if(_debtPayments.begin(), _debtPayments.end(), [&](const Json& p) {
            return row::integer(p, "payment_id") == paymentId &&
                   openShiftOf(row::integer(p, "register_id")) == row::integer(p, "shift_id");
        });
    if (counted == _debtPayments.end()) {
        // The closed shift counted it; its report shows it annulled afterwards.
        for (Json& p : _debtPayments)
            if (row::integer(p, "payment_id") == paymentId &&
                row::value(p, "annulled_at").is_null()) {
                // The entry stays and gets a time, so the closed shift's figures do not move. A
                // second cancellation finds the mark already set and gets false.
                p["annulled_at"] = nowText();
                changed();
                return true;
            }
        return false;
    }
    _debtPayments.erase(counted);
    changed();
    return true;
}

// Call it after the last change of a request, since the callback may read the whole book through
// saved().
void CashBook::changed() {
    // One save for the shift and the rows it changed together.
    if (_onChange)
        _onChange();
}

// The keys must match those the constructor reads. Made-up shifts that were never taken over are
// not among them; they are worked out again from the registers and the sales.
Json CashBook::saved() const {
    return {{"shifts", _shifts},
            {"debt_payments", _debtPayments},
            {"answers", savedAnswers(_answers)},
            {"last_movement", _lastMovement}};
}
