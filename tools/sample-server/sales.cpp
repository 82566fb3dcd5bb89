#include "sales.h"

#include "amounts.h"
#include "server.h"
#include "store.h"

#include <QDateTime>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>

namespace {

// Thrown inside `build` so that each check stays one line.
struct Refused {
    Reply reply;
};

[[noreturn]] void refuse(const std::string& field, const std::string& message) {
    throw Refused{fieldFailure(422, field, message)};
}

const std::set<std::string> terms = {"CASH", "CREDIT", "PAYROLL"};
const std::set<std::string> methods = {"CASH",          "QR",    "QR_OFFLINE", "CARD",
                                       "BANK_TRANSFER", "OTHER", "MIXED"};

bool present(const Json& body, const char* key) {
    return body.contains(key) && !body[key].is_null();
}

long long idIn(const Json& body, const char* key) {
    const Json& value = body.contains(key) ? body[key] : Json();
    return value.is_number_integer() ? value.get<long long>() : 0;
}

Json named(const Json* r) {
    return r ? Json{{"id", row::id(*r)}, {"name", row::text(*r, "name")}} : Json();
}

bool sellsFrom(const Json& warehouse, long long branchId) {
    if (row::integer(warehouse, "branch_id") == branchId)
        return true;
    for (const auto& shared : row::value(warehouse, "shared_branch_ids"))
        if (shared == branchId)
            return true;
    return false;
}

// A group's options that can be picked, by position, then id.
std::vector<const Json*> optionsOf(const Json& group) {
    std::vector<const Json*> out;
    if (row::value(group, "enabled") == false)
        return out;
    const auto found = group.find("options");
    if (found == group.end() || !found->is_array())
        return out;
    for (const auto& option : *found)
        if (row::value(option, "enabled") != false)
            out.push_back(&option);
    std::stable_sort(out.begin(), out.end(), [](const Json* a, const Json* b) {
        return std::pair(row::integer(*a, "position"), row::id(*a)) <
               std::pair(row::integer(*b, "position"), row::id(*b));
    });
    return out;
}

struct PricedLine {
    Json item;
    std::int64_t total = 0;
};

PricedLine priceLine(const Store& store, long long orgId, const Json& line, std::size_t index) {
    const std::string at = "items." + std::to_string(index);
    if (!line.is_object())
        refuse(at, "Una línea de la venta no es válida.");
    const Json* product = store.find("products", idIn(line, "product_id"), orgId);
    if (!product || row::value(*product, "enabled") == false)
        refuse(at + ".product_id", "Un producto de la venta no existe.");
    const std::string name = row::text(*product, "name");

    const Json variants = row::value(*product, "variants");
    const Json* variant = nullptr;
    if (variants.is_array() && !variants.empty()) {
        const long long wanted = idIn(line, "variant_id");
        for (const auto& v : (*product)["variants"])
            if (row::id(v) == wanted && row::value(v, "enabled") != false)
                variant = &v;
        if (!variant)
            refuse(at + ".variant_id", "Elige una variante de " + name + ".");
    } else if (present(line, "variant_id")) {
        refuse(at + ".variant_id", name + " no tiene variantes.");
    }

    const auto quantity = line.contains("quantity")
                              ? amounts::fromJson(line["quantity"], amounts::quantityScale)
                              : std::nullopt;
    if (!quantity || *quantity <= 0 || line["quantity"].is_string())
        refuse(at + ".quantity", "La cantidad de " + name + " no es válida.");
    const Json* unit = store.find("units", row::integer(*product, "unit_id"), orgId);
    const bool decimals = unit && row::value(*unit, "allows_decimals") == true;
    if (!decimals && *quantity % 1000 != 0)
        refuse(at + ".quantity", name + " se vende por unidades enteras.");

    // Picked counts per option, then the charge of each as the client's picker prices it.
    std::map<long long, long long> picked;
    const Json modifiers = row::value(line, "modifiers");
    if (!modifiers.is_null() && !modifiers.is_array())
        refuse(at + ".modifiers", "Las opciones de " + name + " no son válidas.");
    for (const auto& m : modifiers.is_array() ? modifiers : Json::array()) {
        const long long count = row::integer(m, "quantity", 1);
        if (idIn(m, "option_id") <= 0 || count < 1)
            refuse(at + ".modifiers", "Las opciones de " + name + " no son válidas.");
        picked[idIn(m, "option_id")] += count;
    }
    std::int64_t modifierAmount = 0;
    Json chosen = Json::array();
    std::size_t matched = 0;
    for (const auto& link : row::value(*product, "modifier_groups")) {
        const Json* group = store.find("modifier_groups", row::integer(link, "group_id"), orgId);
        if (!group)
            continue;
        const Json linkExtra = row::value(link, "extra_price");
        const auto extra =
            amounts::fromJson(linkExtra.is_null() ? row::value(*group, "extra_price") : linkExtra,
                              amounts::moneyScale)
                .value_or(0);
        long long free = row::integer(link, "included_count");
        long long inGroup = 0;
        for (const Json* option : optionsOf(*group)) {
            const auto found = picked.find(row::id(*option));
            if (found == picked.end())
                continue;
            ++matched;
            const long long count = found->second;
            const long long freeHere = std::min(count, free);
            free -= freeHere;
            inGroup += count;
            const auto delta =
                amounts::fromJson(row::value(*option, "price_delta"), amounts::moneyScale)
                    .value_or(0);
            const std::int64_t amount = (count - freeHere) * (delta > 0 ? delta : extra);
            modifierAmount += amount;
            chosen.push_back({{"option_id", row::id(*option)},
                              {"option_name", row::text(*option, "name")},
                              {"quantity", count},
                              {"amount", amounts::money(amount)}});
        }
        if (inGroup < row::integer(link, "min_select"))
            refuse(at + ".modifiers",
                   "Falta elegir " + row::text(*group, "name") + " en " + name + ".");
    }
    if (matched != picked.size())
        refuse(at + ".modifiers", "Una opción elegida no es de " + name + ".");

    const std::int64_t unitPrice =
        amounts::fromJson(row::value(*product, "price"), amounts::moneyScale).value_or(0) +
        (variant ? amounts::fromJson(row::value(*variant, "price_delta"), amounts::moneyScale)
                       .value_or(0)
                 : 0) +
        modifierAmount;
    PricedLine out;
    out.total = amounts::times(unitPrice, *quantity);
    out.item = {{"id", 0},
                {"product_id", row::id(*product)},
                {"product_name", name},
                {"variant_id", variant ? Json(row::id(*variant)) : Json()},
                {"variant_name", variant ? Json(row::text(*variant, "name")) : Json()},
                {"unit_symbol", unit ? Json(row::text(*unit, "symbol")) : Json()},
                {"quantity", amounts::quantity(*quantity)},
                {"unit_price", amounts::money(unitPrice)},
                {"discount", amounts::money(0)},
                {"total", amounts::money(out.total)},
                {"modifiers", chosen},
                {"components", Json::array()}};
    return out;
}

std::int64_t money(const Json& body, const char* key, const std::string& message) {
    const auto value = amounts::fromJson(body[key], amounts::moneyScale);
    if (!value || *value < 0 || body[key].is_string())
        refuse(key, message);
    return *value;
}

} // namespace

Reply SalesBook::post(const Json& body, const Caller& caller) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    if (!caller.staff && caller.role() == "VIEWER")
        return failure(403, "Tu rol solo permite consultar.");
    if (!body.is_object())
        return failure(400, "Falta el cuerpo de la venta.");
    const Json key = row::value(body, "idempotency_key");
    if (!key.is_string() || key.get<std::string>().empty() || key.get<std::string>().size() > 100)
        return fieldFailure(422, "idempotency_key", "Falta la clave de idempotencia de la venta.");
    const std::pair slot{caller.organizationId(), key.get<std::string>()};
    if (const auto first = _answers.find(slot); first != _answers.end())
        return first->second;

    auto built = build(body, caller);
    if (auto* refusal = std::get_if<Reply>(&built))
        return *refusal; // nothing was booked, so the same key may try again
    Json& sale = std::get<Json>(built);
    _sales.push_back({caller.organizationId(), sale});
    Reply answer = Reply::json(201, std::move(sale));
    _answers.emplace(slot, answer);
    return answer;
}

std::variant<Json, Reply> SalesBook::build(const Json& body, const Caller& caller) try {
    const long long orgId = caller.organizationId();

    const Json* branch = _store.find("branches", idIn(body, "branch_id"), orgId);
    if (!branch)
        refuse("branch_id", "La sucursal no existe.");
    const Json* warehouse = _store.find("warehouses", idIn(body, "warehouse_id"), orgId);
    if (!warehouse || row::value(*warehouse, "allows_sales") == false ||
        !sellsFrom(*warehouse, row::id(*branch)))
        refuse("warehouse_id", "El almacén no vende en esta sucursal.");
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
    const std::int64_t discount =
        present(body, "discount") ? money(body, "discount", "El descuento no es válido.") : 0;
    if (discount > subtotal)
        refuse("discount", "El descuento es mayor que la venta.");
    const std::int64_t total = subtotal - discount;

    const std::string term = row::text(body, "payment_term");
    const std::string method = row::text(body, "payment_method");
    if (!terms.count(term))
        refuse("payment_term", "La forma de cobro no es válida.");
    if (!methods.count(method))
        refuse("payment_method", "El medio de pago no es válido.");
    if (term == "CREDIT" && (!customer || row::value(*customer, "is_walk_in") == true))
        refuse("customer_id", "Una venta a crédito necesita un cliente.");
    if (term == "PAYROLL" && idIn(body, "worker_id") <= 0)
        refuse("worker_id", "Falta el trabajador al que se carga la venta.");

    Json parts = Json::array();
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
            if (!methods.count(partMethod) || partMethod == "MIXED" || !amount || *amount < 0)
                refuse("payments", "Una parte del pago mixto no es válida.");
            sum += *amount;
            if (partMethod == "CASH")
                cashDue += *amount;
            parts.push_back({{"method", partMethod}, {"amount", amounts::money(*amount)}});
        }
        if (sum != total)
            refuse("payments", "Las partes no suman el total.");
    }
    Json paid;
    if (present(body, "paid_amount")) {
        const std::int64_t amount = money(body, "paid_amount", "El monto pagado no es válido.");
        if (term == "CASH" && amount < cashDue)
            refuse("paid_amount", "Lo pagado no alcanza.");
        paid = amounts::money(amount);
    }
    const std::string notes =
        QString::fromStdString(row::text(body, "notes")).trimmed().toStdString();

    const long long id = _nextId++;
    const long long code = ++_lastCode[orgId];
    char codeText[32];
    std::snprintf(codeText, sizeof codeText, "V-%06lld", code);
    long long lineId = id * 100;
    for (auto& line : lines)
        line["id"] = ++lineId;
    return Json{
        {"id", id},
        {"code", codeText},
        {"issued_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
        {"subtotal", amounts::money(subtotal)},
        {"discount", amounts::money(discount)},
        {"total", amounts::money(total)},
        {"payment_term", term},
        {"payment_method", method},
        {"due_date", nullptr},
        {"status", "ISSUED"},
        {"branch", named(branch)},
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
        {"warehouse", named(warehouse)},
        {"cash_register", named(reg)},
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

Json SalesBook::page(const Caller& caller, long long page, long long limit) const {
    std::vector<const Json*> mine;
    for (auto it = _sales.rbegin(); it != _sales.rend(); ++it)
        if (it->organizationId == caller.organizationId())
            mine.push_back(&it->sale);
    const long long total = static_cast<long long>(mine.size());
    Json data = Json::array();
    for (long long i = (page - 1) * limit; i < std::min(total, page * limit); ++i)
        data.push_back(*mine[std::size_t(i)]);
    return {{"data", data},
            {"total", total},
            {"page", page},
            {"pageCount", std::max(1LL, (total + limit - 1) / limit)}};
}
