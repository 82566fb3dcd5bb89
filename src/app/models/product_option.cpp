/*
 * Reads the picker's short product, taking the unit's symbol and decimal rule from the nested
 * "unit" object.
 */
#include "models/product_option.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

ProductOption::ProductOption() : _name(QStringLiteral("—")) {}

ProductOption ProductOption::fromJson(const json::Value& value) {
    const json::Value& unit = json::at(value, "unit");
    ProductOption product;
    product._id = fields::integer(value, "id", 0);
    product._code = fields::text(value, "code", QString());
    // Falls back to the dash that the constructor set, so the placeholder is written once.
    product._name = fields::text(value, "name", product._name);
    product._unitSymbol = fields::text(unit, "symbol");
    product._allowsDecimals = json::boolOrFalse(json::at(unit, "allows_decimals"));
    return product;
}
