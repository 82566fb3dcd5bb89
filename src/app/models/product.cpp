#include "models/product.h"

#include "models/json.h"

#include <algorithm>

namespace {

// Functions, not globals, so that a model built during another file's static set-up still reads.
QString dash() {
    return QStringLiteral("—");
}
QString zero() {
    return QStringLiteral("0");
}

QString textOr(const json::Value& value, const QString& fallback) {
    return json::asString(value).value_or(fallback);
}

// Elements are read in place: `json::at` on a non-object gives null, which reads the same as
// the empty object `json::asJsonList` would put there, and a large catalog is not copied.
template <class T> std::vector<T> listOf(const json::Value& value) {
    std::vector<T> list;
    if (!value.is_array())
        return list;
    list.reserve(value.size());
    for (const auto& element : value)
        list.push_back(T::fromJson(element));
    return list;
}

bool isFalse(const json::Value& value) {
    return value.is_boolean() && !value.get<bool>();
}

} // namespace

ProductVariant::ProductVariant() : _name(dash()), _priceDelta(zero()) {}

ProductVariant ProductVariant::fromJson(const json::Value& value) {
    ProductVariant variant;
    variant._id = json::asInt(json::at(value, "id")).value_or(0);
    variant._name = textOr(json::at(value, "name"), dash());
    variant._priceDelta = textOr(json::at(value, "price_delta"), zero());
    variant._isDefault = json::boolOrFalse(json::at(value, "is_default"));
    variant._enabled = json::trueUnlessFalse(json::at(value, "enabled"));
    return variant;
}

ModifierOption::ModifierOption() : _name(dash()), _priceDelta(zero()) {}

ModifierOption ModifierOption::fromJson(const json::Value& value) {
    ModifierOption option;
    option._id = json::asInt(json::at(value, "id")).value_or(0);
    option._name = textOr(json::at(value, "name"), dash());
    option._priceDelta = textOr(json::at(value, "price_delta"), zero());
    option._position = json::asInt(json::at(value, "position")).value_or(0);
    return option;
}

ProductModifierGroup::ProductModifierGroup() : _name(dash()), _extraPrice(zero()) {}

ProductModifierGroup ProductModifierGroup::fromJson(const json::Value& value) {
    const json::Value& group = json::at(value, "group");
    ProductModifierGroup result;
    result._id = json::asInt(json::at(group, "id")).value_or(0);
    result._name = textOr(json::at(group, "name"), dash());
    result._minSelect = json::asInt(json::at(value, "min_select")).value_or(0);
    result._maxSelect = json::asInt(json::at(value, "max_select")).value_or(1);
    result._includedCount = json::asInt(json::at(value, "included_count")).value_or(0);
    result._extraPriceOverride = json::asString(json::at(value, "extra_price"));
    result._extraPrice =
        result._extraPriceOverride.value_or(textOr(json::at(group, "extra_price"), zero()));
    if (!isFalse(json::at(group, "enabled"))) {
        const json::Value& options = json::at(group, "options");
        if (options.is_array()) {
            for (const auto& element : options) {
                if (!isFalse(json::at(element, "enabled")))
                    result._options.push_back(ModifierOption::fromJson(element));
            }
        }
        std::stable_sort(result._options.begin(), result._options.end(),
                         [](const ModifierOption& a, const ModifierOption& b) {
                             if (a.position() != b.position())
                                 return a.position() < b.position();
                             return a.id() < b.id();
                         });
    }
    return result;
}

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
    const json::Value& product = json::at(value, "product");
    ComboComponent component;
    component._name = textOr(json::at(product, "name"), dash());
    component._productId = json::asInt(json::at(product, "id")).value_or(0);
    component._quantity = textOr(json::at(value, "quantity"), component._quantity);
    return component;
}

Product::Product()
    : _name(dash()), _kind(QStringLiteral("PRODUCT")), _price(zero()), _priceBulk(zero()),
      _minStock(zero()) {}

Product Product::fromJson(const json::Value& value) {
    const auto text = [&value](std::string_view key) {
        return json::asString(json::at(value, key));
    };
    const json::Value& category = json::at(value, "category");
    const json::Value& unit = json::at(value, "unit");
    Product product;
    product._id = json::asInt(json::at(value, "id")).value_or(0);
    product._code = text("code").value_or(QString());
    product._barcode = text("barcode");
    product._name = text("name").value_or(dash());
    product._description = text("description");
    product._kind = text("kind").value_or(product._kind);
    product._brand = text("brand");
    product._imageUrl = text("image_url");
    product._cost = text("cost");
    product._price = text("price").value_or(zero());
    product._priceBulk = text("price_bulk").value_or(zero());
    product._tracksStock = json::boolOrFalse(json::at(value, "tracks_stock"));
    product._minStock = text("min_stock").value_or(zero());
    product._enabled = json::trueUnlessFalse(json::at(value, "enabled"));
    product._categoryId = json::asInt(json::at(category, "id"));
    product._categoryName = json::asString(json::at(category, "name"));
    product._categoryColor = json::asString(json::at(category, "color"));
    product._unitId = json::asInt(json::at(unit, "id"));
    product._unitSymbol = json::asString(json::at(unit, "symbol"));
    product._allowsDecimals = json::boolOrFalse(json::at(unit, "allows_decimals"));
    product._stock = text("stock");
    product._optionName = text("option_name");
    product._variants = listOf<ProductVariant>(json::at(value, "variants"));
    product._modifierGroups = listOf<ProductModifierGroup>(json::at(value, "modifier_groups"));
    product._tracksMargin = json::trueUnlessFalse(json::at(value, "tracks_margin"));
    product._published = json::trueUnlessFalse(json::at(value, "published"));
    product._comboComponents = listOf<ComboComponent>(json::at(value, "combo_components"));
    return product;
}

bool Product::hasVariants() const {
    return !_variants.empty();
}

bool Product::hasModifiers() const {
    return std::any_of(_modifierGroups.begin(), _modifierGroups.end(),
                       [](const ProductModifierGroup& group) { return !group.options().empty(); });
}

bool Product::isService() const {
    return _kind == QStringLiteral("SERVICE");
}
