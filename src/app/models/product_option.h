#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// A product in the short form that the product picker offers ("/products/select-data").
class ProductOption {
public:
    ProductOption();

    static ProductOption fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& code() const { return _code; }
    const QString& name() const { return _name; }
    const std::optional<QString>& unitSymbol() const { return _unitSymbol; }
    // Quantities of the product's unit may have decimals.
    bool allowsDecimals() const { return _allowsDecimals; }

    bool operator==(const ProductOption&) const = default;

private:
    qint64 _id = 0;
    QString _code;
    QString _name;
    std::optional<QString> _unitSymbol;
    bool _allowsDecimals = false;
};
