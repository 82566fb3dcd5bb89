#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The stock of one product in one warehouse, a row of the "/inventory" pages.
class StockRow {
public:
    StockRow();

    static StockRow fromJson(const json::Value& value);

    // False while the product has no stock record in the warehouse yet.
    bool loaded() const { return _loaded; }
    qint64 id() const { return _id; }
    const QString& quantity() const { return _quantity; }
    const QString& warehouseName() const { return _warehouseName; }
    const QString& productCode() const { return _productCode; }
    const QString& productName() const { return _productName; }
    // The product's minimum stock.
    const QString& minStock() const { return _minStock; }
    const std::optional<QString>& unitSymbol() const { return _unitSymbol; }
    const std::optional<QString>& categoryName() const { return _categoryName; }

    bool operator==(const StockRow&) const = default;

private:
    bool _loaded = true;
    qint64 _id = 0;
    QString _quantity;
    QString _warehouseName;
    QString _productCode;
    QString _productName;
    QString _minStock;
    std::optional<QString> _unitSymbol;
    std::optional<QString> _categoryName;
};
