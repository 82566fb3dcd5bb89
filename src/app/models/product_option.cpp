#include "models/product_option.h"

#include "models/json.h"

ProductOption::ProductOption() : _name(QStringLiteral("—")) {}

ProductOption ProductOption::fromJson(const json::Value& value) {
    const json::Value& unit = json::at(value, "unit");
    ProductOption product;
    product._id = json::asInt(json::at(value, "id")).value_or(0);
    product._code = json::asString(json::at(value, "code")).value_or(QString());
    product._name = json::asString(json::at(value, "name")).value_or(product._name);
    product._unitSymbol = json::asString(json::at(unit, "symbol"));
    product._allowsDecimals = json::boolOrFalse(json::at(unit, "allows_decimals"));
    return product;
}
