/*
 * Fills the sales book with a made-up history of about three months for each organization when the
 * book is constructed. Company collects who can sell what to whom, plan() and creditBody() draw
 * sale bodies, and build() turns each into a sale that makeHistory() completes with its shift,
 * corrections or cancellation before appending it to _sales. Payments of credit sales go to
 * _madeUpPayments instead. The dice are seeded from company and sale ids, so adding, removing or
 * reordering a draw changes what comes after it from the same dice. Store rows are held by pointer
 * and must stay in place while a history is being made.
 */
#include "sales.h"

#include "amounts.h"
#include "dice.h"
#include "pricing.h"
#include "server.h"
#include "store.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

const std::vector<std::string> cancelReasons = {
    "Error en el cobro.", "El cliente devolvió el producto.", "Venta registrada dos veces.",
    "Se marcó un producto equivocado.", "El cliente desistió de la compra."};
const std::vector<std::string> saleNotes = {"Cliente pide factura a nombre de la empresa.",
                                            "Entregar por la tarde.", "Para llevar.",
                                            "Pedido por WhatsApp.", "Pagó con billete de 200."};
const std::vector<std::string> payers = {"Juan Mamani Quispe",   "Patricia Choque",
                                         "Luis Fernández Rojas", "Gabriela Apaza",
                                         "Marco Antonio Ticona", "Daniela Villca"};
const std::vector<std::string> banks = {"BNB", "BMSC", "BUN", "BCP", "BISA", "BEC"};

struct DiscountCode {
    const char* code;
    long long percent;      // of the subtotal, else
    std::int64_t fixedCent; // a fixed amount in cents
};
const std::vector<DiscountCode> discountCodes = {
    {"BIENVENIDA10", 10, 0}, {"CLIENTE5", 0, 500}, {"ILLIMANI15", 15, 0}};

// How often each method pays a cash sale, where the company takes it.
const std::vector<std::pair<std::string, int>> methodWeights = {
    {"CASH", 45}, {"QR", 20}, {"CARD", 14}, {"BANK_TRANSFER", 7}, {"OTHER", 4}, {"MIXED", 10}};

// Money is counted in thousandths of a cent, so Bs 1 is 100,000 units. Constants given in cents
// must be multiplied by this before they meet an amount.
constexpr std::int64_t cent = 1000; // in amounts::moneyScale units
constexpr std::int64_t boliviano = 100 * cent;

// An exact amount as a JSON number that reads back to the same amount.
Json number(std::int64_t amount, bool isQuantity = false) {
    // Going through the decimal text keeps this function free of floating-point arithmetic on the
    // amount.
    return Json::parse(isQuantity ? amounts::quantity(amount) : amounts::exactMoney(amount));
}

// Gives the smallest multiple of step that is not below amount, for amounts from zero up and a
// positive step. Bs 37 with a step of Bs 10 becomes Bs 40, while Bs 40 stays Bs 40 and zero stays
// zero.
std::int64_t roundedUp(std::int64_t amount, std::int64_t step) {
    return (amount + step - 1) / step * step;
}

// Anything that is not an array counts as an empty list, so an organization without a list of
// features or payment methods simply has none.
bool has(const Json& list, const std::string& value) {
    return list.is_array() && std::find(list.begin(), list.end(), value) != list.end();
}

std::string isoText(const QDateTime& moment) {
    return moment.toString(Qt::ISODateWithMs).toStdString();
}

// Both pointers borrow rows of the store, and a seller's membership is the one in the company at
// hand.
struct Person {
    const Json* user = nullptr;
    const Json* membership = nullptr;
};

// What a company's history is made from, in file order.
struct Company {
    const Json* organization = nullptr;
    long long id = 0;
    std::vector<Person> sellers;
    std::vector<std::string> supervisors; // who may cancel and correct
    std::vector<const Json*> branches;
    std::vector<const Json*> products;
    const Json* walkIn = nullptr;
    std::vector<const Json*> customers; // named ones
    std::vector<const Json*> regulars;  // made up, who buy on credit apart from the rest
    std::vector<std::string> methods;   // for a cash sale, MIXED included where it is on

    Company(const Store& store, const Json& org) : organization(&org), id(row::id(org)) {
        for (const Json* user : store.rows("users")) {
            const Json* m = store.membership(*user, id);
            const std::string role = m ? row::text(*m, "role") : "";
            // Leaves out users who are not members here, who may only look, who are platform
            // staff, or who still have to change their password.
            if (!m || role == "VIEWER" || isPlatformStaff(*user) ||
                row::value(*user, "must_change_password") == true)
                continue;
            sellers.push_back({user, m});
            // Any other role that got past the filter counts as a supervisor. Names are kept
            // rather than ids because corrections and cancellations record who did them by display
            // name.
            if (role != "SELLER")
                supervisors.push_back(displayName(*user));
        }
        branches = store.rows("branches", id);
        // Only an explicit false takes a product out; any other value leaves it in. The variants
        // and the allows_sales flag of warehouses are tested the same way further down.
        for (const Json* p : store.rows("products", id))
            if (row::value(*p, "enabled") != false)
                products.push_back(p);
        // Customers that clients added buy nothing in the history, so that adding one does not
        // make the next run's history other sales.
        const Json& changed = store.changes();
        const Json added = changed.contains("customers") ? changed["customers"] : Json::object();
        for (const Json* c : store.rows("customers", id)) {
            const std::string key = std::to_string(row::id(*c));
            // An entry with an id marks a customer that was added. An entry without one does not
            // exclude the customer from the history.
            if (added.contains(key) && added[key].contains("id"))
                continue;
            // The walk-in test comes first, so a walk-in customer never lands among the regulars
            // or the named ones. If several rows are walk-in, the last one is used.
            if (row::value(*c, "is_walk_in") == true)
                walkIn = c;
            else if (row::value(*c, "made_up") == true)
                regulars.push_back(c);
            else
                customers.push_back(c);
        }
        const Json accepted = row::value(org, "payment_methods");
        // The list follows the order of methodWeights, not that of the organization. MIXED also
        // gets in through the MIXED_PAYMENTS feature, without being among the accepted methods.
        for (const auto& [method, weight] : methodWeights)
            if (has(accepted, method) ||
                (method == "MIXED" && has(row::value(org, "features"), "MIXED_PAYMENTS")))
                methods.push_back(method);
    }

    bool offers(const char* feature) const {
        return has(row::value(*organization, "features"), feature);
    }
};

// One credit sale of a made-up customer: when, to whom, and what of it is still owed.
struct Owed {
    int second = 0; // of the business day
    const Json* customer = nullptr;
    std::int64_t debt = 0;
};

// A debt of a made-up customer, from Bs 5 to Bs 2.500, most of them small.
std::int64_t madeUpDebt(Dice& dice) {
    struct Band {
        int percent;
        std::int64_t least, most; // in cents
    };
    static const Band bands[] = {
        {35, 500, 5000}, {35, 5000, 30000}, {20, 30000, 100000}, {10, 100000, 250000}};
    // Each band takes its percentage off the roll, and the one that brings it below zero is
    // chosen. A roll of 72 goes to 37, then 2, then -18, so it lands in the third band, Bs 300 to
    // Bs 1.000. The percentages add up to 100, so a roll from 0 to 99 finds its band before the
    // loop ends.
    long long roll = dice.below(100);
    for (const Band& band : bands)
        if ((roll -= band.percent) < 0)
            return (band.least + dice.below(band.most - band.least + 1)) * cent;
    return 500 * cent;
}

// A sale as the till would post it, and what happened to it afterwards.
struct Plan {
    // The body goes through build(). The other fields are worked out beforehand and set on the
    // finished sale by makeHistory().
    Person seller;
    Json body;
    std::string discountCode;
    Json qrCharge;                    // filled in once the sale has its id
    Json corrections = Json::array(); // of the payment method
    Json cancellation;                // {"at", "by", "reason"}, or null
    std::string dueDate;
};

// Draws the variant, the quantity and the modifiers for a product but does not price them, so the
// line may still be refused. Both callers run it through pricing::priceLine before they keep it.
Json madeUpLine(Dice& dice, const Store& store, const Company& company, const Json& product) {
    Json line = {{"product_id", row::id(product)}};
    std::vector<const Json*> variants;
    if (const auto listed = product.find("variants"); listed != product.end() && listed->is_array())
        for (const auto& v : *listed)
            if (row::value(v, "enabled") != false)
                variants.push_back(&v);
    if (!variants.empty())
        line["variant_id"] = row::id(*dice.pick(variants));
    const Json* unit = store.find("units", row::integer(product, "unit_id"), company.id);
    // Weighed goods in steps of 5 g, from a quarter kilo to three kilos.
    const std::int64_t quantity = unit && row::value(*unit, "allows_decimals") == true
                                      ? (50 + dice.below(551)) * 5
                                      : (1 + dice.below(dice.chance(30) ? 6 : 2)) * 1000;
    line["quantity"] = number(quantity, true);
    Json modifiers = Json::array();
    for (const auto& link : row::value(product, "modifier_groups")) {
        const Json* group =
            store.find("modifier_groups", row::integer(link, "group_id"), company.id);
        std::vector<const Json*> options =
            group ? pricing::optionsOf(*group) : std::vector<const Json*>();
        const long long least = row::integer(link, "min_select");
        // The upper limit is capped by the options there are. With a minimum of 1, a maximum of 3
        // and two options, one or two get picked.
        const long long most = std::min<long long>(row::integer(link, "max_select", least),
                                                   static_cast<long long>(options.size()));
        // When the minimum exceeds the number of options, max() keeps the range given to the dice
        // at 1 or more, and the loop ends once the options run out.
        for (long long count = least + dice.below(std::max(0LL, most - least) + 1);
             count > 0 && !options.empty(); --count) {
            const auto chosen =
                options.begin() + dice.below(static_cast<long long>(options.size()));
            modifiers.push_back({{"option_id", row::id(**chosen)}, {"quantity", 1}});
            // Taking the option out keeps it from being chosen twice in the same line.
            options.erase(chosen);
        }
    }
    if (!modifiers.empty())
        line["modifiers"] = modifiers;
    return line;
}

// The parts of a mixed payment: whole bolivianos but for the last, which takes what is left.
Json mixedParts(Dice& dice, const Company& company, std::int64_t total) {
    std::vector<std::string> methods;
    for (const std::string& m : company.methods)
        if (m != "MIXED")
            methods.push_back(m);
    Json parts = Json::array();
    std::int64_t left = total;
    // A third part is drawn only where a third method exists to pay it.
    const long long count = methods.size() > 2 && dice.chance(25) ? 3 : 2;
    // Each part by another method.
    const auto method = [&] {
        const auto chosen = methods.begin() + dice.below(static_cast<long long>(methods.size()));
        std::string taken = *chosen;
        methods.erase(chosen);
        return taken;
    };
    // Two bolivianos must be left to split, since each part drawn here takes at least one and
    // leaves at least one. A remainder below that ends the loop early, so a payment meant to have
    // three parts may have two.
    for (long long i = 0; i + 1 < count && left >= 2 * boliviano; ++i) {
        // For Bs 25.50 this draws Bs 1 to Bs 24, which leaves the last part at least Bs 1.50. The
        // parts always add up to the total exactly.
        const std::int64_t amount = (1 + dice.below(left / boliviano - 1)) * boliviano;
        parts.push_back({{"method", method()}, {"amount", number(amount)}});
        left -= amount;
    }
    parts.push_back({{"method", method()}, {"amount", number(left)}});
    return parts;
}

// Only the weights of the methods passed in count, so their shares grow where others are missing.
// With CASH, QR and CARD the sum is 79; a roll of 50 loses 45 to CASH, then 20 to QR, goes below
// zero and gives QR.
std::string weightedMethod(Dice& dice, const std::vector<std::string>& methods) {
    int sum = 0;
    for (const auto& [method, weight] : methodWeights)
        if (std::find(methods.begin(), methods.end(), method) != methods.end())
            sum += weight;
    long long roll = dice.below(sum);
    // The membership test must stay in front of the subtraction: a method that is not accepted
    // must not use up any of the roll.
    for (const auto& [method, weight] : methodWeights)
        if (std::find(methods.begin(), methods.end(), method) != methods.end() &&
            (roll -= weight) < 0)
            return method;
    return "CASH";
}

// With `withChange`, a cash sale paid in notes above its total, left as it was rung up.
std::optional<Plan> plan(Dice& dice, const Store& store, const Company& company,
                         const QDateTime& at, const QDateTime& now, bool withChange) {
    // Returns nothing when no branch is found, the branch has no warehouse that sells, or no line
    // could be priced. The caller then skips the sale. Events after the sale are kept only if
    // their time has already passed.
    Plan out;
    out.seller = dice.pick(company.sellers);
    // A seller tied to a branch sells only there; one without a branch gets any of the company's.
    const long long ownBranch = row::integer(*out.seller.membership, "branch_id");
    const Json* branch =
        ownBranch ? store.find("branches", ownBranch, company.id) : dice.pick(company.branches);
    if (!branch)
        return std::nullopt;
    Json& body = out.body;
    body["branch_id"] = row::id(*branch);
    // The first matching warehouse wins, and so does the first register below. A warehouse is
    // required, but a sale without a register goes ahead and gets no shift.
    for (const Json* w : store.rows("warehouses", company.id))
        if (row::value(*w, "allows_sales") != false &&
            row::integer(*w, "branch_id") == row::id(*branch) && !body.contains("warehouse_id"))
            body["warehouse_id"] = row::id(*w);
    for (const Json* r : store.rows("cash_registers", company.id))
        if (row::integer(*r, "branch_id") == row::id(*branch) && !body.contains("cash_register_id"))
            body["cash_register_id"] = row::id(*r);
    if (!body.contains("warehouse_id"))
        return std::nullopt;

    std::vector<const Json*> products = company.products;
    body["items"] = Json::array();
    std::int64_t subtotal = 0;
    // One or two lines as a rule, up to four in 15 percent of sales. Each product drawn leaves the
    // local list, so none appears twice, and a refused one still uses up its turn.
    for (long long n = 1 + dice.below(dice.chance(15) ? 4 : 2); n > 0 && !products.empty(); --n) {
        const auto product = products.begin() + dice.below(static_cast<long long>(products.size()));
        Json line = madeUpLine(dice, store, company, **product);
        products.erase(product);
        try {
            // Pricing comes before the append because it may throw. A refused line then reaches
            // neither the subtotal nor the items, and the two stay in step.
            subtotal += pricing::priceLine(store, company.id, line, body["items"].size()).total;
            body["items"].push_back(std::move(line));
        } catch (const pricing::Refused&) {
            // a catalog entry the till could not sell either
        }
    }
    if (body["items"].empty())
        return std::nullopt;

    const long long termRoll = dice.below(100);
    std::string term = "CASH";
    // Rolls 0 to 11 make a credit sale and 12 to 15 a payroll one. Without named customers the low
    // rolls fall through to the payroll test, so a company with STAFF then has 16 percent of
    // payroll sales.
    if (!withChange && termRoll < 12 && !company.customers.empty())
        term = "CREDIT";
    else if (!withChange && termRoll < 16 && company.offers("STAFF"))
        term = "PAYROLL";
    body["payment_term"] = term;
    if (term == "CREDIT") {
        body["customer_id"] = row::id(*dice.pick(company.customers));
        out.dueDate = businessDay(at).addDays(30).toString(Qt::ISODate).toStdString();
    } else if (term == "PAYROLL") {
        body["worker_id"] = row::id(*dice.pick(company.sellers).user);
    } else if (!company.customers.empty() && dice.chance(40)) {
        body["customer_id"] = row::id(*dice.pick(company.customers));
    } else if (company.walkIn) {
        // Other cash sales go to the walk-in customer, and without one the body carries no
        // customer at all.
        body["customer_id"] = row::id(*company.walkIn);
    }

    std::int64_t discount = 0;
    if (term == "CASH" && company.offers("DISCOUNT_CODES") && dice.chance(10)) {
        const DiscountCode& code = dice.pick(discountCodes);
        out.discountCode = code.code;
        // The rate is passed in thousandths, so 15 percent becomes 150. The minimum keeps a fixed
        // discount from exceeding the subtotal, which would make the total negative.
        discount = std::min(
            subtotal, code.percent ? amounts::toCent(amounts::times(subtotal, code.percent * 10))
                                   : code.fixedCent * cent);
    } else if (dice.chance(5)) {
        // A subtotal of Bs 37.40 loses Bs 0.40 and comes to Bs 37. When there are no cents the
        // discount is zero and is left out of the body.
        discount = subtotal % boliviano; // the cents let go
    }
    if (discount > 0)
        body["discount"] = number(discount);
    const std::int64_t total = subtotal - discount;

    std::string method = term == "CASH" ? weightedMethod(dice, company.methods) : "CASH";
    // mixedParts() needs at least Bs 2 to make two parts of, so smaller totals are paid in cash.
    if (withChange || (method == "MIXED" && total < 2 * boliviano))
        method = "CASH";
    body["payment_method"] = method;
    if (method == "MIXED") {
        body["payments"] = mixedParts(dice, company, total);
        std::int64_t cash = 0;
        for (const auto& part : body["payments"])
            if (part["method"] == "CASH")
                cash += *amounts::fromJson(part["amount"], amounts::moneyScale);
        // Only the cash share is rounded up to tens, since the other methods give no change. Of Bs
        // 87.50 with Bs 33 in cash, Bs 40 is handed over and the paid amount is Bs 94.50. Without
        // a cash part it equals the total.
        body["paid_amount"] = number(total - cash + roundedUp(cash, 10 * boliviano));
    } else if (method == "CASH" && term == "CASH") {
        // The cent stands twice so that two cash sales in five are paid without rounding up to a
        // note.
        const std::vector<std::int64_t> steps = {cent, cent, 10 * boliviano, 50 * boliviano,
                                                 100 * boliviano};
        const std::int64_t step = dice.pick(steps);
        // Adding a cent first guarantees change even on a round total: Bs 40 becomes Bs 40.01 and
        // then Bs 50, where rounding alone would stay at Bs 40. The step is raised to Bs 10 at
        // least, so that the cent steps cannot undo this.
        body["paid_amount"] =
            number(withChange ? roundedUp(total + cent, std::max(step, 10 * boliviano))
                              : roundedUp(total, step));
    } else if (term == "CASH") {
        body["paid_amount"] = number(total);
    }
    if (dice.chance(8))
        body["notes"] = dice.pick(saleNotes);

    const auto later = [&](long long leastMinutes, long long mostMinutes) {
        return at.addSecs(60 * (leastMinutes + dice.below(mostMinutes - leastMinutes + 1)));
    };
    // The sale already carries the method it ends up with. The correction records a different one
    // as the method first entered, so it needs a second accepted method and a supervisor to make
    // it.
    if (term == "CASH" && method != "MIXED" && dice.chance(5) && !company.supervisors.empty() &&
        !withChange) {
        std::vector<std::string> others;
        for (const std::string& m : company.methods)
            if (m != "MIXED" && m != method)
                others.push_back(m);
        const QDateTime when = later(10, 180);
        if (!others.empty() && when < now)
            out.corrections.push_back({{"created", isoText(when)},
                                       {"created_by", dice.pick(company.supervisors)},
                                       {"from_method", dice.pick(others)},
                                       {"to_method", method}});
    }
    // A sale corrected to QR was rung up under another method, so it gets no charge of its own.
    if (method == "QR" && out.corrections.empty()) {
        const QDateTime paid = at.addSecs(20 + dice.below(100));
        out.qrCharge = {{"environment", "TEST"},
                        {"amount", amounts::money(total)},
                        {"paid_at", isoText(paid)},
                        {"payer_name", dice.pick(payers)},
                        {"payer_bank_code", dice.pick(banks)},
                        {"payer_account", "****" + std::to_string(1000 + dice.below(9000))},
                        {"bank_transaction_id", std::to_string(80000000 + dice.below(10000000))}};
    }
    // Any payment term can be cancelled, but not the sale that must show change.
    if (dice.chance(6) && !company.supervisors.empty() && !withChange) {
        const QDateTime when = later(5, 240);
        if (when < now)
            out.cancellation = {{"at", isoText(when)},
                                {"by", dice.pick(company.supervisors)},
                                {"reason", dice.pick(cancelReasons)}};
    }
    return out;
}

// A credit sale to a made-up customer worth at least `owed` when the catalog allows, at the
// branch's first register.
std::optional<Json> creditBody(Dice& dice, const Store& store, const Company& company,
                               const Owed& owed) {
    // The branches and products are picked without a check; makeHistory() returns early when
    // either list is empty.
    const Json* branch = dice.pick(company.branches);
    Json body = {{"branch_id", row::id(*branch)},
                 {"payment_term", "CREDIT"},
                 {"payment_method", "CASH"},
                 {"customer_id", row::id(*owed.customer)},
                 {"items", Json::array()}};
    for (const Json* w : store.rows("warehouses", company.id))
        if (row::value(*w, "allows_sales") != false && sellsFrom(*w, row::id(*branch)) &&
            !body.contains("warehouse_id"))
            body["warehouse_id"] = row::id(*w);
    for (const Json* r : store.rows("cash_registers", company.id))
        if (row::integer(*r, "branch_id") == row::id(*branch) && !body.contains("cash_register_id"))
            body["cash_register_id"] = row::id(*r);
    if (!body.contains("warehouse_id"))
        return std::nullopt;
    // Few lines, each bought by the dozen when the debt asks for it: pricing a line looks the
    // product up among thousands.
    std::int64_t subtotal = 0;
    // At least one line is tried and at most four, and the loop stops once the subtotal covers the
    // debt. A refused line counts as a try.
    for (int lines = 0; lines < 4 && (lines < 1 || subtotal < owed.debt); ++lines) {
        Json line = madeUpLine(dice, store, company, *dice.pick(company.products));
        try {
            const std::size_t index = body["items"].size();
            std::int64_t total = pricing::priceLine(store, company.id, line, index).total;
            const auto quantity = amounts::fromJson(line["quantity"], amounts::quantityScale);
            // Only whole quantities are raised, and only while the line as drawn falls short of
            // the debt.
            if (quantity && *quantity % 1000 == 0 && total > 0 && subtotal + total < owed.debt) {
                const std::int64_t each = total * 1000 / *quantity;
                // Each line aims at its share of what is missing, plus one unit to make up for the
                // division. With Bs 300 missing, four lines to go and Bs 20 a unit, the share is
                // Bs 75, which gives 3 + 1 = 4 units. The last line aims at all that remains.
                const std::int64_t wanted = (owed.debt - subtotal) / (4 - lines) / each + 1;
                // This is a plain count of units, not thousandths. The cap of 24 means a large
                // debt may not be reached with cheap goods.
                line["quantity"] = std::clamp<std::int64_t>(wanted, 1, 24);
                // The new quantity needs a new price before the line is counted, and a refusal
                // here drops the line too.
                total = pricing::priceLine(store, company.id, line, index).total;
            }
            subtotal += total;
            body["items"].push_back(std::move(line));
        } catch (const pricing::Refused&) {
        }
    }
    if (body["items"].empty())
        return std::nullopt;
    return body;
}

// A moment from an hour to `mostDays` after a sale for a later payment of it, none when that is
// still to come. Counted from the sale, not from now, so that a restart makes the same payments.
std::optional<QDateTime> paidLater(Dice& dice, const QDateTime& sold, const QDateTime& now,
                                   int mostDays) {
    // The draw is made before the check against now, so the dice advance equally whether or not
    // the payment has happened yet.
    const QDateTime at = sold.addSecs(3600 + dice.below(qint64(mostDays) * 86400));
    if (at >= now)
        return std::nullopt;
    return at;
}

} // namespace

// Adds one payment to _madeUpPayments and leaves the sale itself alone. The id is the sale id with
// k as its last digit, 12342 for sale 1234 and k 2, so k must be a single digit and differ between
// payments of one sale. The callers use only 1 and 2.
void SalesBook::madeUpPayment(const Json& sale, long long organizationId, std::int64_t amount,
                              int k, const QDateTime& at, const std::string& by, Dice& dice) {
    // CASH is listed three times to be picked three times in five.
    static const std::vector<std::string> methods = {"CASH", "CASH", "CASH", "QR", "BANK_TRANSFER"};
    static const std::vector<std::string> notes = {"Abono a cuenta.", "Pagó en la tienda.",
                                                   "Transferencia del cliente."};
    const std::string method = dice.pick(methods);
    _madeUpPayments.push_back({{"id", row::id(sale) * 10 + k},
                               {"organization_id", organizationId},
                               {"sale_id", row::id(sale)},
                               {"amount", amounts::money(amount)},
                               {"method", method},
                               {"paid_at", isoText(at)},
                               {"notes", dice.chance(30) ? Json(dice.pick(notes)) : Json()},
                               {"created_by", by}});
}

// Leaves each named customer of a company with a few open credit sales and pays off the older ones
// where the dates allow. It looks only at sales from index first on, which are the ones
// makeHistory() has just added for this company. Cancelled sales and made-up customers are left
// out.
void SalesBook::settleNamedDebts(long long organizationId, std::size_t first,
                                 const QDateTime& now) {
    std::map<long long, std::vector<const Booked*>> byCustomer; // newest first
    // Counting down from the end gives newest first, because the sales were appended in order of
    // time. The stored pointers go into _sales, and nothing below adds to it.
    for (std::size_t i = _sales.size(); i > first; --i) {
        const Booked& booked = _sales[i - 1];
        const Json& sale = booked.sale;
        const Json* customer =
            _store.find("customers", row::id(row::value(sale, "customer")), organizationId);
        if (row::text(sale, "payment_term") == "CREDIT" &&
            row::text(sale, "status") != "CANCELLED" && customer &&
            row::value(*customer, "made_up") != true)
            byCustomer[row::id(*customer)].push_back(&booked);
    }
    for (const auto& [customerId, sales] : byCustomer) {
        // Two or three sales still owing, the newest untouched and the others paid in part.
        const std::size_t owing = 2 + std::size_t(customerId % 2);
        // Starting at 1 leaves the newest sale unpaid. With an even customer id the second is paid
        // in part and the rest are settled; with an odd id the second and third are paid in part.
        for (std::size_t i = 1; i < sales.size(); ++i) {
            const Booked& booked = *sales[i];
            // Dice of their own for each sale keep its payments independent of how many other
            // sales the customer has.
            Dice dice(std::uint64_t(row::id(booked.sale)) * 31 + 7);
            const std::int64_t total =
                amounts::fromJson(booked.sale["total"], amounts::moneyScale).value_or(0);
            const std::string by = row::text(booked.sale, "created_by");
            if (i < owing) {
                // 20 to 69 percent of the total, cut to whole bolivianos: 35 percent of Bs 50.30
                // is Bs 17.605 and becomes Bs 17. A small total can come to zero, and then no
                // payment is made.
                const std::int64_t part =
                    total * (20 + dice.below(50)) / 100 / boliviano * boliviano;
                if (const auto at = paidLater(dice, booked.issuedAt, now, 20); at && part > 0)
                    madeUpPayment(booked.sale, organizationId, part, 1, *at, by, dice);
                continue;
            }
            // If the payment would still be to come, the whole sale stays owing, so a customer may
            // owe on more sales than the number above.
            const auto at = paidLater(dice, booked.issuedAt, now, 25);
            if (!at)
                continue;
            // Some sales are paid in two parts, the first in whole bolivianos: Bs 85.50 becomes Bs
            // 42 and Bs 43.50. Zero means a single payment.
            const std::int64_t half =
                total >= 2 * boliviano && dice.chance(40) ? total / 2 / boliviano * boliviano : 0;
            if (half > 0)
                madeUpPayment(booked.sale, organizationId, half, 1, *at, by, dice);
            // The closing payment follows a week later, or a minute later when that week is not
            // over yet. A single payment takes this later date and k 2 as well.
            const QDateTime rest = at->addDays(7) < now ? at->addDays(7) : at->addSecs(60);
            madeUpPayment(booked.sale, organizationId, total - half, 2, rest, by, dice);
        }
    }
}

// Known shift ids go in first because makeHistory() asks shiftOf() for the shift of each sale at a
// register. Saved data is restored next, and the amendments come last, when the made-up sales they
// may concern are in the book too.
SalesBook::SalesBook(Store& store, const Json& saved, const KeptShifts& kept) : _store(store) {
    _takenShifts = kept.ids;
    for (const auto& [slot, id] : kept.madeUp) {
        _shifts.emplace(slot, id);
        _takenShifts.insert(id);
    }
    if (!saved.is_null())
        restore(saved, kept);
    // All organizations share one moment as now, so they agree on what has already happened.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Json* organization : store.rows("organizations"))
        makeHistory(*organization, now);
    applyAmendments();
}

// Makes the history of one organization, day by day up to today, and then settles the debts of its
// named customers. A company without sellers, branches or products gets none, since the draws
// below pick from these lists unchecked.
void SalesBook::makeHistory(const Json& organization, const QDateTime& now) {
    const Company company(_store, organization);
    if (company.sellers.empty() || company.branches.empty() || company.products.empty())
        return;
    // Seeding by company id keeps one company's draws independent of the others.
    Dice dice(std::uint64_t(company.id) * 7919);
    // Sales are drawn from 8:00 up to, but not including, 21:00.
    constexpr int opens = 8 * 3600;
    constexpr int hours = 13 * 3600;
    const QDate today = businessDay(now);
    // Marks where this company's sales begin, for settleNamedDebts().
    const std::size_t first = _sales.size();
    // Books one credit sale of a made-up customer with its payments. It rolls the dice passed in,
    // which hide the outer ones; using those here would shift all the usual sales that follow.
    const auto addOwed = [&](Dice& dice, const Owed& owed, const QDateTime& at) {
        const std::optional<Json> body = creditBody(dice, _store, company, owed);
        if (!body)
            return;
        const Person& seller = dice.pick(company.sellers);
        Caller caller;
        caller.user = seller.user;
        caller.membership = seller.membership;
        caller.organization = company.organization;
        auto built = build(*body, caller, at, true, false);
        if (!std::holds_alternative<Json>(built))
            return;
        Json& sale = std::get<Json>(built);
        if (const long long reg = row::id(row::value(sale, "cash_register")); reg > 0)
            sale["cash_session"] = {{"id", shiftOf(reg, businessDay(at))}};
        const std::int64_t total =
            amounts::fromJson(sale["total"], amounts::moneyScale).value_or(0);
        // What was paid of it besides the debt: some at the counter, the rest later.
        const std::int64_t settled = total - std::min(total, owed.debt);
        const std::int64_t down = dice.chance(40) ? amounts::toCent(settled / 2) : 0;
        if (down > 0)
            sale["paid_amount"] = amounts::money(down);
        _sales.push_back({company.id, at, false, std::move(sale)});
        // The sale has been moved into the book, so the payments must read it from there.
        const Json& kept = _sales.back().sale;
        const std::string by = displayName(*seller.user);
        std::int64_t left = settled - down;
        for (int k = 1; left > 0; ++k) {
            // A payment that would still be to come ends the loop, and its amount stays owed on
            // top of the intended debt.
            const auto when = paidLater(dice, at, now, 30 * k);
            if (!when)
                break;
            // Only the first payment may be a part, in whole bolivianos; the second takes all that
            // is left, so k never passes 2. Bs 35 can split into Bs 17 and Bs 18.
            const std::int64_t amount = k < 2 && left >= 2 * boliviano && dice.chance(50)
                                            ? left / 2 / boliviano * boliviano
                                            : left;
            madeUpPayment(kept, company.id, amount, k, *when, by, dice);
            left -= amount;
        }
    };

    // The made-up customers' credit sales roll dice of their own, so that the rest of the
    // history stays the same sales with them or without them; none today, whose shifts they
    // would change.
    Dice owing(std::uint64_t(company.id) * 104729);
    std::map<QDate, std::vector<Owed>> owedOn;
    for (std::size_t i = 0; i < company.regulars.size(); ++i) {
        if (i % 15 == 14)
            continue; // never bought on credit
        const std::int64_t debt = madeUpDebt(owing);
        const long long count = owing.chance(30) ? 2 + owing.below(2) : 1;
        for (long long k = 0; k < count; ++k) {
            // The last sale takes what rounding leaves, so the shares add up to the debt: Bs 100
            // over three sales is 33.33, 33.33 and 33.34.
            const std::int64_t share = amounts::toCent(debt / count);
            // One to 89 days back. Three calendar months are never shorter than 89 days, so the
            // loop below reaches each of these dates.
            owedOn[today.addDays(-1 - owing.below(89))].push_back(
                {opens + int(owing.below(hours)), company.regulars[i],
                 k + 1 < count ? share : debt - share * (count - 1)});
        }
    }
    // The open shift of today shows at least one sale that gave change.
    bool owesChange = true;
    for (QDate day = today.addMonths(-3); day <= today; day = day.addDays(1)) {
        // Two to five sales a day, and one more from Friday to Sunday.
        std::vector<int> seconds(std::size_t(2 + dice.below(4) + (day.dayOfWeek() >= 5 ? 1 : 0)));
        for (int& s : seconds)
            s = opens + int(dice.below(hours));
        std::sort(seconds.begin(), seconds.end());
        const QDateTime midnight = businessMoment(day, QTime(0, 0));
        // The day's sales in the order they were taken: the usual ones (no debt) and credit.
        std::vector<std::pair<int, const Owed*>> taken;
        for (const int s : seconds)
            taken.emplace_back(s, nullptr);
        if (const auto found = owedOn.find(day); found != owedOn.end())
            for (const Owed& owed : found->second)
                taken.emplace_back(owed.second, &owed);
        // Only the times are compared, never the pointers, whose order could differ between runs.
        // Sales in the same second keep the order they were added in, the usual ones first.
        std::stable_sort(taken.begin(), taken.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [s, owed] : taken) {
            if (owed) {
                addOwed(owing, *owed, midnight.addSecs(s));
                continue;
            }
            QDateTime at = midnight.addSecs(s);
            // Squeezes the 13 hours into the span from midnight to a minute before now. At 10:01
            // that span is 600 minutes, so a sale drawn for 14:30, halfway through the day, is set
            // at 5:00. Right after midnight the span is zero and all sales fall on midnight.
            if (day == today) // today's sales fit in the hours before the start
                at = midnight.addMSecs(std::max<qint64>(0, midnight.msecsTo(now) - 60'000) *
                                       (s - opens) / hours);
            const bool withChange = day == today && owesChange;
            std::optional<Plan> planned = plan(dice, _store, company, at, now, withChange);
            if (!planned)
                continue;
            Caller seller;
            seller.user = planned->seller.user;
            seller.membership = planned->seller.membership;
            seller.organization = &organization;
            auto built = build(planned->body, seller, at, true, false);
            if (!std::holds_alternative<Json>(built))
                continue; // the plan and the till disagree; leave the sale out
            Json& sale = std::get<Json>(built);
            // Shifts are asked for by register and business day, so this needs the register that
            // build() put on the sale.
            if (const long long reg = row::id(row::value(sale, "cash_register")); reg > 0)
                sale["cash_session"] = {{"id", shiftOf(reg, businessDay(at))}};
            if (!planned->dueDate.empty())
                sale["due_date"] = planned->dueDate;
            if (!planned->discountCode.empty())
                sale["discount_code"] = planned->discountCode;
            if (planned->qrCharge.is_object()) {
                // The sale id is part of the transaction id and is known only once the sale has
                // been built.
                planned->qrCharge["transaction_id"] =
                    "QR-" + std::to_string(company.id) + "-" + std::to_string(row::id(sale));
                sale["qr_charge"] = planned->qrCharge;
            }
            // Set on each usual sale, as an empty list when nothing was corrected.
            sale["payment_corrections"] = planned->corrections;
            if (const Json& cancel = planned->cancellation; cancel.is_object()) {
                // The status must be set before debts are settled, because settleNamedDebts()
                // skips cancelled sales by it.
                sale["status"] = "CANCELLED";
                sale["cancelled_at"] = cancel["at"];
                sale["cancelled_by"] = cancel["by"];
                sale["cancel_reason"] = cancel["reason"];
            }
            _sales.push_back({company.id, at, false, std::move(sale)});
            // Cleared only after a sale with change is in the book. If its plan or build failed,
            // the next sale of today tries again.
            owesChange = owesChange && !withChange;
        }
    }
    // Runs after the last day because it needs the complete list to tell which sales are newest.
    settleNamedDebts(company.id, first, now);
}
