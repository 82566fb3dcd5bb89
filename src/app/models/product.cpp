/*
 * Builds a product and its nested variants, modifier groups and combo parts from one JSON object.
 * Each fromJson starts from a default-constructed object and fills it field by field, with
 * placeholders such as a dash or "0" where a text is absent. Prices and quantities stay text
 * throughout, so nothing here parses or rounds them. Product::fromJson hands each nested list to
 * the reader of its element type, and modifier groups also filter and sort their options on the
 * way in.
 */
#include "models/product.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

#include <algorithm>

namespace {

// Functions, not globals, so that a model built during another file's static set-up still reads.
QString dash() {
    return QStringLiteral("—");
}
QString zero() {
    return QStringLiteral("0");
}

} // namespace

ProductVariant::ProductVariant() : _name(dash()), _priceDelta(zero()) {}

ProductVariant ProductVariant::fromJson(const json::Value& value) {
    ProductVariant variant;
    variant._id = fields::integer(value, "id", 0);
    variant._name = fields::text(value, "name", dash());
    variant._priceDelta = fields::text(value, "price_delta", zero());
    variant._isDefault = json::boolOrFalse(json::at(value, "is_default"));
    // A disabled variant is still returned, with its flag cleared; it is not dropped as disabled
    // modifier options are.
    variant._enabled = json::trueUnlessFalse(json::at(value, "enabled"));
    return variant;
}

ModifierOption::ModifierOption() : _name(dash()), _priceDelta(zero()) {}

ModifierOption ModifierOption::fromJson(const json::Value& value) {
    ModifierOption option;
    option._id = fields::integer(value, "id", 0);
    option._name = fields::text(value, "name", dash());
    option._priceDelta = fields::text(value, "price_delta", zero());
    option._position = fields::integer(value, "position", 0);
    return option;
}

ProductModifierGroup::ProductModifierGroup() : _name(dash()), _extraPrice(zero()) {}

ProductModifierGroup ProductModifierGroup::fromJson(const json::Value& value) {
    // Two levels are read here: identity, price and options come from the nested group, the
    // selection limits from the link around it. Without a group the limits are still read, and the
    // id is 0.
    const json::Value& group = json::at(value, "group");
    ProductModifierGroup result;
    result._id = fields::integer(group, "id", 0);
    result._name = fields::text(group, "name", dash());
    result._minSelect = fields::integer(value, "min_select", 0);
    result._maxSelect = fields::integer(value, "max_select", 1);
    result._includedCount = fields::integer(value, "included_count", 0);
    result._extraPriceOverride = fields::text(value, "extra_price");
    // Any override that is present wins, even "0": with "0" on the link and "5" on the group, the
    // extra price is "0". The group's price counts only when the link has none.
    result._extraPrice =
        result._extraPriceOverride.value_or(fields::text(group, "extra_price", zero()));
    // The group's flag is not stored, so a group that is switched off shows up only as an empty
    // option list.
    if (json::trueUnlessFalse(json::at(group, "enabled"))) {
        const json::Value& options = json::at(group, "options");
        if (options.is_array()) {
            for (const auto& element : options) {
                // Checked on the raw element because ModifierOption keeps no enabled flag to
                // filter by later.
                if (json::trueUnlessFalse(json::at(element, "enabled")))
                    result._options.push_back(ModifierOption::fromJson(element));
            }
        }
        // Position decides and id breaks ties, so the order does not depend on the answer:
        // position 2 id 5, position 1 id 9 and position 1 id 4 come out as ids 4, 9, 5.
        std::stable_sort(result._options.begin(), result._options.end(),
                         [](const ModifierOption& a, const ModifierOption& b) {
                             if (a.position() != b.position())
                                 return a.position() < b.position();
                             return a.id() < b.id();
                         });
    }
    return result;
}

// The order of the tests matters, as each case assumes the earlier ones failed. Limits 0 and 1
// give the bare "Opcional", 0 and 3 add the maximum, 2 and 2 give "Elige 2", and 1 and 3 reach the
// range at the end.
QString ProductModifierGroup::rule() const {
    if (_minSelect == 0 && _maxSelect == 1)
        return QStringLiteral("Opcional");
    if (_minSelect == 0)
        return QStringLiteral("Opcional, hasta %1").arg(_maxSelect);
    if (_minSelect == _maxSelect)
        return QStringLiteral("Elige %1").arg(_minSelect);
    return QStringLiteral("Elige de %1 a %2").arg(_minSelect).arg(_maxSelect);
}

ComboComponent::ComboComponent() : _name(dash()), _quantity(QStringLiteral("1")) {}

ComboComponent ComboComponent::fromJson(const json::Value& value) {
    // Name and id belong to the nested product, while the quantity belongs to the component row
    // itself.
    const json::Value& product = json::at(value, "product");
    ComboComponent component;
    component._name = fields::text(product, "name", dash());
    component._productId = fields::integer(product, "id", 0);
    // The constructor's "1" serves as the fallback, so the default is written in one place.
    component._quantity = fields::text(value, "quantity", component._quantity);
    return component;
}

Product::Product()
    : _name(dash()), _kind(QStringLiteral("PRODUCT")), _price(zero()), _priceBulk(zero()),
      _minStock(zero()) {}

Product Product::fromJson(const json::Value& value) {
    const json::Value& category = json::at(value, "category");
    const json::Value& unit = json::at(value, "unit");
    Product product;
    product._id = fields::integer(value, "id", 0);
    product._code = fields::text(value, "code", QString());
    product._barcode = fields::text(value, "barcode");
    product._name = fields::text(value, "name", dash());
    product._description = fields::text(value, "description");
    product._kind = fields::text(value, "kind", product._kind);
    product._brand = fields::text(value, "brand");
    product._imageUrl = fields::text(value, "image_url");
    product._cost = fields::text(value, "cost");
    product._price = fields::text(value, "price", zero());
    product._priceBulk = fields::text(value, "price_bulk", zero());
    product._tracksStock = json::boolOrFalse(json::at(value, "tracks_stock"));
    product._minStock = fields::text(value, "min_stock", zero());
    product._enabled = json::trueUnlessFalse(json::at(value, "enabled"));
    // Read without a fallback, so that a product with no category has an empty id instead of 0;
    // the unit id works the same way.
    product._categoryId = fields::integer(category, "id");
    product._categoryName = fields::text(category, "name");
    product._categoryColor = fields::text(category, "color");
    product._unitId = fields::integer(unit, "id");
    product._unitSymbol = fields::text(unit, "symbol");
    product._allowsDecimals = json::boolOrFalse(json::at(unit, "allows_decimals"));
    product._stock = fields::text(value, "stock");
    product._optionName = fields::text(value, "option_name");
    product._variants = fields::list(value, "variants", ProductVariant::fromJson);
    product._modifierGroups =
        fields::list(value, "modifier_groups", ProductModifierGroup::fromJson);
    product._tracksMargin = json::trueUnlessFalse(json::at(value, "tracks_margin"));
    product._published = json::trueUnlessFalse(json::at(value, "published"));
    product._comboComponents = fields::list(value, "combo_components", ComboComponent::fromJson);
    return product;
}

// Counts disabled variants too, since the list keeps them.
bool Product::hasVariants() const {
    return !_variants.empty();
}

bool Product::hasModifiers() const {
    // Looks inside the groups because one that is switched off stays in the list with no options;
    // a product without groups gives false.
    return std::any_of(_modifierGroups.begin(), _modifierGroups.end(),
                       [](const ProductModifierGroup& group) { return !group.options().empty(); });
}

bool Product::isService() const {
    return _kind == QStringLiteral("SERVICE");
}
