/*
 * Works out credit balances and books or cancels the payments that lower them. paymentsBySale()
 * merges the payments of the sales history with those booked here, and figuresOf() sets them
 * against a sale's total; debtors(), account() and pay() all use this pair, so they agree on every
 * balance. pay() and cancel() alter the lists first and then call changed(), unless the cash book
 * reports that it took the change. What saved() writes is what the constructor reads back.
 */
#include "receivables.h"

#include "amounts.h"
#include "cash_book.h"
#include "pricing.h"
#include "sales.h"
#include "server.h"
#include "store.h"

#include <QDateTime>

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>

namespace {

// In bytes, as std::string counts them.
constexpr std::size_t longestKey = 100;
// debtors() uses this pair of limits for its summary, and the smaller pair below when the query
// has a "page".
constexpr long long summaryLimit = 500;
constexpr long long largestSummary = 1000;
constexpr long long pageLimit = 20;
constexpr long long largestPage = 100;

// Matched exactly, so "cash" in lower case is refused.
const std::set<std::string> methods = {"CASH", "QR", "CARD", "BANK_TRANSFER", "OTHER"};

// Amounts are added as whole numbers at moneyScale, which avoids floating-point rounding. A value
// that cannot be read counts as 0.
std::int64_t moneyOf(const Json& value) {
    return amounts::fromJson(value, amounts::moneyScale).value_or(0);
}

// A payment as the answers give it.
Json publicPayment(const Json& payment) {
    Json out = Json::object();
    // Only these fields go out; the organization, the register and the cancellation marks stay
    // inside.
    for (const char* key : {"id", "sale_id", "amount", "method", "paid_at", "notes", "created_by"})
        out[key] = row::value(payment, key);
    return out;
}

struct SaleFigures {
    std::int64_t total = 0;
    std::int64_t paid = 0;
    // Never below zero, so a sale paid beyond its total does not reduce what the customer owes on
    // others: 100 less 120 gives 0.
    std::int64_t balance() const { return std::max<std::int64_t>(total - paid, 0); }
};

// Adds the later payments to what was paid with the sale: a total of 100.00, a paid_amount of
// 30.00 and one payment of 20.00 leave 50.00. A null `payments` means the sale has none.
SaleFigures figuresOf(const Json& sale, const std::vector<Json>* payments) {
    SaleFigures figures{moneyOf(row::value(sale, "total")),
                        moneyOf(row::value(sale, "paid_amount"))};
    if (payments)
        for (const Json& payment : *payments)
            figures.paid += moneyOf(payment["amount"]);
    return figures;
}

// Looks at the term and the status, not at the balance, so a credit sale paid in full still
// passes.
bool owes(const Json& sale) {
    return row::text(sale, "payment_term") == "CREDIT" && row::text(sale, "status") != "CANCELLED";
}

} // namespace

Receivables::Receivables(const Store& store, const SalesBook& sales, CashBook& cash,
                         const Json& saved)
    : _store(store), _sales(sales), _cash(cash) {
    if (saved.is_null())
        return;
    // A missing list is an error and is not taken as an empty one, so damaged data stops the start
    // instead of silently losing payments.
    const auto list = [&saved](const char* key) -> const Json& {
        if (!saved.is_object() || !saved.contains(key) || !saved[key].is_array())
            throw std::runtime_error(std::string("receivables: no \"") + key + "\" list");
        return saved[key];
    };
    std::vector<Json> payments;
    // Ends as the highest of the default, last_payment and every payment id. If last_payment is
    // 1000003 but a payment has 1000005, the next one gets 1000006 and no id is used twice.
    long long lastId = std::max(_lastId, row::integer(saved, "last_payment"));
    for (const Json& payment : list("payments")) {
        if (row::id(payment) <= 0 || row::integer(payment, "organization_id") <= 0 ||
            row::integer(payment, "sale_id") <= 0 || !row::value(payment, "amount").is_string())
            throw std::runtime_error("receivables: a payment is not complete");
        lastId = std::max(lastId, row::id(payment));
        payments.push_back(payment);
    }
    std::map<long long, Json> cancelled;
    for (const Json& entry : list("cancelled")) {
        if (row::id(entry) <= 0 || row::integer(entry, "sale_id") <= 0)
            throw std::runtime_error("receivables: a cancelled payment is not complete");
        Json kept = entry;
        // The id becomes the map key; saved() puts it back into the entry.
        kept.erase("id");
        cancelled[row::id(entry)] = std::move(kept);
    }
    KeptAnswers answers = restoredAnswers(list("answers"), "receivables");
    _payments = std::move(payments);
    _cancelled = std::move(cancelled);
    _answers = std::move(answers);
    _lastId = lastId;
}

// The id alone is not enough: the sale and the amount must match too. Amounts are compared as
// text, so "50" and "50.00" would count as different payments.
bool Receivables::cancelledMadeUp(const Json& payment) const {
    const auto found = _cancelled.find(row::id(payment));
    return found != _cancelled.end() &&
           row::integer(found->second, "sale_id") == row::integer(payment, "sale_id") &&
           row::text(found->second, "amount") == row::text(payment, "amount");
}

// A sale without payments has no entry in the result, so callers look it up with find() and pass
// null to figuresOf() when it is absent.
std::map<long long, std::vector<Json>> Receivables::paymentsBySale(long long organizationId) const {
    std::map<long long, std::vector<Json>> out;
    for (const Json& payment : _sales.madeUpPayments())
        if (row::integer(payment, "organization_id") == organizationId && !cancelledMadeUp(payment))
            out[row::integer(payment, "sale_id")].push_back(publicPayment(payment));
    // Cancelled payments stay in _payments with their "cancelled_at", so they have to be skipped
    // here.
    for (const Json& payment : _payments)
        if (row::integer(payment, "organization_id") == organizationId &&
            row::value(payment, "cancelled_at").is_null())
            out[row::integer(payment, "sale_id")].push_back(publicPayment(payment));
    // Each list may hold payments from both sources, so neither source's own order is enough.
    for (auto& [sale, payments] : out)
        std::stable_sort(payments.begin(), payments.end(), [](const Json& a, const Json& b) {
            return std::pair(row::text(a, "paid_at"), row::id(a)) <
                   std::pair(row::text(b, "paid_at"), row::id(b));
        });
    return out;
}

// Adds up the balances by customer, sorts the debtors and only then applies the search, so
// totalDebt covers every debtor even when the list is narrowed.
Reply Receivables::debtors(const Caller& caller, const QUrlQuery& query) const {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    const long long orgId = caller.organizationId();
    const auto payments = paymentsBySale(orgId);
    std::map<long long, std::int64_t> debts;
    for (const Json* sale : _sales.onCredit(orgId)) {
        if (!owes(*sale))
            continue;
        const auto found = payments.find(row::id(*sale));
        // Balances gather under the customer's id: two sales that owe 50 and 30 make one debt of
        // 80.
        debts[row::id(row::value(*sale, "customer"))] +=
            figuresOf(*sale, found != payments.end() ? &found->second : nullptr).balance();
    }
    struct Debtor {
        const Json* customer;
        QString name;
        std::int64_t debt;
    };
    std::vector<Debtor> all;
    std::int64_t totalDebt = 0;
    for (const auto& [customerId, debt] : debts) {
        const Json* customer = _store.find("customers", customerId, orgId);
        // A customer who owes nothing, or is not found in this company, is left out of the list
        // and of the total.
        if (debt <= 0 || !customer)
            continue;
        all.push_back(
            {customer, folded(QString::fromStdString(row::text(*customer, "name"))), debt});
        totalDebt += debt;
    }
    std::sort(all.begin(), all.end(), [](const Debtor& a, const Debtor& b) {
        if (a.debt != b.debt)
            return a.debt > b.debt;
        // Equal debts go by name and then id, which fixes the order so that pages neither repeat
        // nor skip a customer while the data stays the same.
        return std::pair(a.name, row::id(*a.customer)) < std::pair(b.name, row::id(*b.customer));
    });
    const bool paged = !queryItem(query, "page").isEmpty();
    const QString needle = folded(queryItem(query, "search"));
    // These point into `all`, which must not grow or be sorted again from here on.
    std::vector<const Debtor*> shown;
    for (const Debtor& d : all)
        if (needle.isEmpty() ||
            matches(needle, {row::text(*d.customer, "name"), row::text(*d.customer, "document"),
                             row::text(*d.customer, "phone")}))
            shown.push_back(&d);
    const long long limit =
        paged ? positiveOr(queryItem(query, "limit"), pageLimit, largestPage)
              : positiveOr(queryItem(query, "limit"), summaryLimit, largestSummary);
    const long long page = paged ? positiveOr(queryItem(query, "page"), 1, 1'000'000) : 1;
    const long long total = static_cast<long long>(shown.size());
    Json data = Json::array();
    // With 45 debtors and a limit of 20, page 3 runs from index 40 to 44; a page past the end
    // gives an empty list.
    for (long long i = (page - 1) * limit; i < std::min(total, page * limit); ++i) {
        const Json& c = *shown[std::size_t(i)]->customer;
        data.push_back({{"customer",
                         {{"id", row::id(c)},
                          {"name", row::text(c, "name")},
                          {"document", row::value(c, "document")},
                          {"phone", row::value(c, "phone")}}},
                        {"debt", amounts::money(shown[std::size_t(i)]->debt)}});
    }
    // The search and the limit apply to the summary too, but it carries no count of what was cut
    // off.
    if (!paged)
        return Reply::json(200, {{"data", data}, {"totalDebt", amounts::money(totalDebt)}});
    return Reply::json(200, {{"data", data},
                             {"total", total},
                             {"page", page},
                             {"pageCount", std::max(1LL, (total + limit - 1) / limit)},
                             {"totalDebt", amounts::money(totalDebt)}});
}

// Lists the customer's credit sales that are not cancelled, including those already paid, which
// show a balance of zero. The debt is the sum of the balances listed.
Reply Receivables::account(const Caller& caller, long long customerId) const {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    const long long orgId = caller.organizationId();
    const Json* customer = _store.find("customers", customerId, orgId);
    if (!customer)
        return failure(404, "Ese cliente no existe.");
    const auto payments = paymentsBySale(orgId);
    Json sales = Json::array();
    std::int64_t debt = 0;
    for (const Json* sale : _sales.onCredit(orgId)) {
        if (!owes(*sale) || row::id(row::value(*sale, "customer")) != customerId)
            continue;
        const auto found = payments.find(row::id(*sale));
        const std::vector<Json>* paid = found != payments.end() ? &found->second : nullptr;
        const SaleFigures figures = figuresOf(*sale, paid);
        debt += figures.balance();
        sales.push_back({{"id", row::id(*sale)},
                         {"code", row::value(*sale, "code")},
                         {"issued_at", row::value(*sale, "issued_at")},
                         {"due_date", row::value(*sale, "due_date")},
                         {"total", amounts::money(figures.total)},
                         {"paid", amounts::money(figures.paid)},
                         {"balance", amounts::money(figures.balance())},
                         {"branch", row::value(*sale, "branch")},
                         {"payments", paid ? Json(*paid) : Json::array()}});
    }
    return Reply::json(200,
                       {{"customer", {{"id", customerId}, {"name", row::text(*customer, "name")}}},
                        {"debt", amounts::money(debt)},
                        {"sales", sales}});
}

// Checks the whole request before it changes anything. Only a booked payment has its answer kept,
// so a refused request can be corrected and sent again with the same key.
Reply Receivables::pay(const Caller& caller, const Json& body) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    if (!caller.staff && caller.role() == "VIEWER")
        return failure(403, "Tu rol solo permite consultar.");
    if (!body.is_object())
        return failure(400, "Faltan los datos del cobro.");
    const Json key = row::value(body, "idempotency_key");
    if (!key.is_string() || key.get<std::string>().empty() ||
        key.get<std::string>().size() > longestKey)
        return fieldFailure(422, "idempotency_key", "Falta la clave de idempotencia del cobro.");
    const long long orgId = caller.organizationId();
    // The organization is part of the slot, so two companies may use the same key without meeting.
    const std::pair slot{orgId, key.get<std::string>()};
    // Answers a repeat before the rest of the body is read: the same key never books twice, even
    // if it comes with another amount or sale.
    if (const auto first = _answers.find(slot); first != _answers.end())
        return first->second;

    // The id must be a JSON integer; "12" as text ends in the 404 below.
    const Json* sale = row::value(body, "sale_id").is_number_integer()
                           ? _sales.sale(orgId, pricing::idIn(body, "sale_id"))
                           : nullptr;
    if (!sale || row::text(*sale, "payment_term") != "CREDIT")
        return failure(404, "La venta a crédito no existe.");
    if (row::text(*sale, "status") == "CANCELLED")
        return failure(409, "La venta está anulada: no tiene deuda.");
    const Json amountText = row::value(body, "amount");
    // The amount must be text, such as "50.00"; a JSON number is refused, as is text that does not
    // parse.
    const auto amount = amountText.is_string()
                            ? amounts::parse(amountText.get<std::string>(), amounts::moneyScale)
                            : std::nullopt;
    // An amount that toCent() would change is refused, not rounded.
    if (!amount || amounts::toCent(*amount) != *amount)
        return fieldFailure(422, "amount", "El monto del cobro no es válido.");
    if (*amount <= 0)
        return fieldFailure(422, "amount", "El monto debe ser mayor que cero.");
    const auto payments = paymentsBySale(orgId);
    const auto found = payments.find(row::id(*sale));
    const std::int64_t balance =
        figuresOf(*sale, found != payments.end() ? &found->second : nullptr).balance();
    // Paying the exact balance is allowed and brings it to zero.
    if (*amount > balance)
        return fieldFailure(422, "amount",
                            "El monto supera el saldo de la venta: Bs " + amounts::money(balance) +
                                ".");
    const std::string method = row::text(body, "method");
    if (!methods.count(method))
        return fieldFailure(422, "method", "El medio de pago no es válido.");
    const Json notes = row::value(body, "notes");
    if (!notes.is_null() && !notes.is_string())
        return fieldFailure(422, "notes", "Las notas deben ser un texto.");
    // Notes made only of spaces become empty and are stored as null.
    const std::string noteText =
        notes.is_string() ? QString::fromStdString(notes.get<std::string>()).trimmed().toStdString()
                          : std::string();
    // 0 stands for no register and is stored as null. The register is optional, but one that is
    // given must belong to this company.
    long long registerId = 0;
    if (pricing::present(body, "cash_register_id")) {
        const Json* cashRegister =
            row::value(body, "cash_register_id").is_number_integer()
                ? _store.find("cash_registers", pricing::idIn(body, "cash_register_id"), orgId)
                : nullptr;
        if (!cashRegister)
            return fieldFailure(422, "cash_register_id", "La caja no es de esta empresa.");
        registerId = row::id(*cashRegister);
    }

    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::string by = displayName(*caller.user);
    _payments.push_back({{"id", ++_lastId},
                         {"organization_id", orgId},
                         {"sale_id", row::id(*sale)},
                         {"amount", amounts::money(*amount)},
                         {"method", method},
                         {"paid_at", now.toString(Qt::ISODateWithMs).toStdString()},
                         {"notes", noteText.empty() ? Json() : Json(noteText)},
                         {"created_by", by},
                         {"cash_register_id", registerId ? Json(registerId) : Json()},
                         {"cancelled_at", nullptr},
                         {"cancelled_by", nullptr}});
    Reply answer = Reply::json(201, publicPayment(_payments.back()));
    // Kept before the cash book or changed() is called, so that a save made from there already
    // holds the answer along with its payment. changed() is called when there is no register or
    // when recordDebtPayment() returns false.
    _answers.emplace(slot, answer);
    // Counted in the shift with the payment, so that one save holds both.
    if (!(registerId &&
          _cash.recordDebtPayment(registerId, _lastId, row::id(*sale), method, *amount, by, now)))
        changed();
    return answer;
}

// Searches the payments booked here first and then the made-up ones; both must belong to the
// caller's company, or the answer is 404.
Reply Receivables::cancel(const Caller& caller, long long paymentId) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    if (!caller.reachesSupervisor())
        return failure(403, "Solo un supervisor puede anular un cobro.");
    const long long orgId = caller.organizationId();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::string at = now.toString(Qt::ISODateWithMs).toStdString();
    const std::string by = displayName(*caller.user);
    for (Json& payment : _payments) {
        if (row::id(payment) != paymentId || row::integer(payment, "organization_id") != orgId)
            continue;
        if (!row::value(payment, "cancelled_at").is_null())
            return failure(409, "El cobro ya está anulado.");
        // The payment is marked and not removed. paymentsBySale() skips it from now on, which
        // brings the debt back, and a second cancellation can be told apart with a 409.
        payment["cancelled_at"] = at;
        payment["cancelled_by"] = by;
        Json answer = publicPayment(payment);
        answer["cancelled_at"] = at;
        // As in pay(), changed() is called only when the cash book did not take the change.
        if (!_cash.dropDebtPayment(paymentId))
            changed();
        return Reply::json(200, answer);
    }
    for (const Json& payment : _sales.madeUpPayments()) {
        if (row::id(payment) != paymentId || row::integer(payment, "organization_id") != orgId)
            continue;
        if (cancelledMadeUp(payment))
            return failure(409, "El cobro ya está anulado.");
        // The sales history is read-only here, so the cancellation is noted beside it. An older
        // note under the same id that belonged to another payment is replaced.
        _cancelled[paymentId] = {{"sale_id", payment["sale_id"]},
                                 {"amount", payment["amount"]},
                                 {"cancelled_at", at},
                                 {"cancelled_by", by}};
        Json answer = publicPayment(payment);
        answer["cancelled_at"] = at;
        changed();
        return Reply::json(200, answer);
    }
    return failure(404, "El cobro no existe.");
}

// Calling an empty std::function throws, so nothing happens until a callback is set.
void Receivables::changed() {
    if (_onChange)
        _onChange();
}

// The constructor requires the three lists under these names, so a key renamed here must be
// renamed there too. Cancelled payments booked here are included, since they stay in _payments.
Json Receivables::saved() const {
    Json cancelled = Json::array();
    for (const auto& [id, kept] : _cancelled) {
        Json entry = {{"id", id}};
        entry.update(kept);
        cancelled.push_back(std::move(entry));
    }
    return {{"payments", _payments},
            {"cancelled", cancelled},
            {"answers", savedAnswers(_answers)},
            {"last_payment", _lastId}};
}
