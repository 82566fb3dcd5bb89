/*
 * Prices one requested sale line from the catalog rows in the store; no price is read from the
 * line itself. priceLine checks the product, the variant, the quantity and then the modifiers, and
 * the first failure leaves through refuse as an exception carrying a 422 reply that names the
 * field, so a caller gets either a complete line or none. optionsOf gives each group's options in
 * the order in which the included picks are used up. Amounts stay scaled integers through the sums
 * and are formatted for the Json.
 */
#include "pricing.h"

#include "amounts.h"
#include "store.h"

#include <algorithm>
#include <map>
#include <vector>

namespace pricing {

// Does not return, which is why the code after a check may use the pointer or optional just
// checked without an else branch.
[[noreturn]] void refuse(const std::string& field, const std::string& message) {
    throw Refused{fieldFailure(422, field, message)};
}

// A key sent as null counts as absent.
bool present(const Json& body, const char* key) {
    return body.contains(key) && !body[key].is_null();
}

// A string, a fraction or null gives 0 as well, so a caller needs one test for a bad id.
long long idIn(const Json& body, const char* key) {
    const Json& value = body.contains(key) ? body[key] : Json();
    return value.is_number_integer() ? value.get<long long>() : 0;
}

// The pointers lead into the group's own Json, so the group has to outlive the result; do not pass
// a temporary.
std::vector<const Json*> optionsOf(const Json& group) {
    std::vector<const Json*> out;
    // Only an explicit false switches a group or an option off.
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

PricedLine priceLine(const Store& store, long long orgId, const Json& line, std::size_t index) {
    const std::string at = "items." + std::to_string(index);
    if (!line.is_object())
        refuse(at, "Una línea de la venta no es válida.");
    // Searched within the company, so a product of another one is refused like an unknown one.
    const Json* product = store.find("products", idIn(line, "product_id"), orgId);
    if (!product || row::value(*product, "enabled") == false)
        refuse(at + ".product_id", "Un producto de la venta no existe.");
    const std::string name = row::text(*product, "name");

    const Json variants = row::value(*product, "variants");
    const Json* variant = nullptr;
    // A product with variants needs a choice among the enabled ones. One without them accepts a
    // missing or null variant_id and refuses any other.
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
    // The order matters: a missing quantity stops at the first test, before the const lookup that
    // needs the key to exist. A number sent as text is refused even when it could be read.
    if (!quantity || *quantity <= 0 || line["quantity"].is_string())
        refuse(at + ".quantity", "La cantidad de " + name + " no es válida.");
    const Json* unit = store.find("units", row::integer(*product, "unit_id"), orgId);
    const bool decimals = unit && row::value(*unit, "allows_decimals") == true;
    // Quantities count thousandths: 2.5 is 2500, and 2500 % 1000 leaves 500, so it is refused. A
    // product whose unit is not found is sold whole too.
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
        // Repeated entries add up: option 7 sent with 1 and again with 2 is one key with count 3,
        // so picked.size() counts distinct options.
        picked[idIn(m, "option_id")] += count;
    }
    std::int64_t modifierAmount = 0;
    Json chosen = Json::array();
    std::size_t matched = 0;
    for (const auto& link : row::value(*product, "modifier_groups")) {
        const Json* group = store.find("modifier_groups", row::integer(link, "group_id"), orgId);
        if (!group)
            continue;
        // The product's link to the group may set its own extra price, and 0 counts as set; only
        // null falls back to the group's.
        const Json linkExtra = row::value(link, "extra_price");
        const auto extra =
            amounts::fromJson(linkExtra.is_null() ? row::value(*group, "extra_price") : linkExtra,
                              amounts::moneyScale)
                .value_or(0);
        long long free = row::integer(link, "included_count");
        long long inGroup = 0;
        // The included picks go to the options in this order, whatever order the client sent. With
        // 2 included, a first option picked once and a second picked 3 times, the first is free
        // and the second pays for 2.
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
            // An option's own positive delta replaces the extra price; it is not added to it.
            const std::int64_t amount = (count - freeHere) * (delta > 0 ? delta : extra);
            modifierAmount += amount;
            chosen.push_back({{"option_id", row::id(*option)},
                              {"option_name", row::text(*option, "name")},
                              {"quantity", count},
                              {"amount", amounts::money(amount)}});
        }
        // The minimum counts picks, not distinct options, so one option taken twice meets a
        // minimum of 2.
        if (inGroup < row::integer(link, "min_select"))
            refuse(at + ".modifiers",
                   "Falta elegir " + row::text(*group, "name") + " en " + name + ".");
    }
    // Options that are switched off, unknown or of a group not linked to the product are not met
    // in the loop above. Three distinct picks with two found are refused here.
    if (matched != picked.size())
        refuse(at + ".modifiers", "Una opción elegida no es de " + name + ".");

    // The modifiers are charged per unit sold: 10.00 plus a variant delta of 2.00 plus 1.50 of
    // modifiers gives 13.50, and a quantity of 2 then totals 27.00.
    const std::int64_t unitPrice =
        amounts::fromJson(row::value(*product, "price"), amounts::moneyScale).value_or(0) +
        (variant ? amounts::fromJson(row::value(*variant, "price_delta"), amounts::moneyScale)
                       .value_or(0)
                 : 0) +
        modifierAmount;
    // A combo lists what one of it holds.
    Json components = Json::array();
    // A part whose product is not found is left out without refusing the line, and a part without
    // a readable quantity counts as one, 1000 thousandths.
    for (const auto& part : row::value(*product, "components")) {
        const Json* held = store.find("products", row::integer(part, "product_id"), orgId);
        if (held)
            components.push_back(
                {{"product_id", row::id(*held)},
                 {"product_name", row::text(*held, "name")},
                 {"quantity", amounts::quantity(amounts::fromJson(row::value(part, "quantity"),
                                                                  amounts::quantityScale)
                                                    .value_or(1000))}});
    }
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
                {"components", components}};
    return out;
}

} // namespace pricing
