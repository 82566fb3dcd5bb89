/*
 * Reads one product's stock in one warehouse from a JSON value. As the constructor has already put
 * in the placeholders, `fromJson` passes the row's own values as fallbacks and keeps amounts as
 * text.
 */
#include "models/stock_row.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

StockRow::StockRow()
    : _quantity(QStringLiteral("0")), _warehouseName(QStringLiteral("—")),
      _productName(QStringLiteral("—")), _minStock(QStringLiteral("0")) {}

StockRow StockRow::fromJson(const json::Value& value) {
    const json::Value& product = json::at(value, "product");
    StockRow row;
    row._loaded = json::trueUnlessFalse(json::at(value, "loaded"));
    row._id = fields::integer(value, "id", 0);
    row._quantity = fields::text(value, "quantity", row._quantity);
    row._warehouseName = fields::text(json::at(value, "warehouse"), "name", row._warehouseName);
    // The empty fallback makes this a plain string, unlike the unit and category below, which stay
    // optional.
    row._productCode = fields::text(product, "code", QString());
    row._productName = fields::text(product, "name", row._productName);
    row._minStock = fields::text(product, "min_stock", row._minStock);
    row._unitSymbol = fields::text(json::at(product, "unit"), "symbol");
    row._categoryName = fields::text(json::at(product, "category"), "name");
    return row;
}
