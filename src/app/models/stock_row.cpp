#include "models/stock_row.h"

#include "models/json.h"

StockRow::StockRow()
    : _quantity(QStringLiteral("0")), _warehouseName(QStringLiteral("—")),
      _productName(QStringLiteral("—")), _minStock(QStringLiteral("0")) {}

StockRow StockRow::fromJson(const json::Value& value) {
    const json::Value& product = json::at(value, "product");
    StockRow row;
    row._loaded = json::trueUnlessFalse(json::at(value, "loaded"));
    row._id = json::asInt(json::at(value, "id")).value_or(0);
    row._quantity = json::asString(json::at(value, "quantity")).value_or(row._quantity);
    row._warehouseName =
        json::asString(json::at(json::at(value, "warehouse"), "name")).value_or(row._warehouseName);
    row._productCode = json::asString(json::at(product, "code")).value_or(QString());
    row._productName = json::asString(json::at(product, "name")).value_or(row._productName);
    row._minStock = json::asString(json::at(product, "min_stock")).value_or(row._minStock);
    row._unitSymbol = json::asString(json::at(json::at(product, "unit"), "symbol"));
    row._categoryName = json::asString(json::at(json::at(product, "category"), "name"));
    return row;
}
