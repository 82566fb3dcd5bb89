#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// One variant of a product; its price is the product's price plus `priceDelta`.
class ProductVariant {
public:
    ProductVariant();

    static ProductVariant fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    const QString& priceDelta() const { return _priceDelta; }
    bool isDefault() const { return _isDefault; }
    bool enabled() const { return _enabled; }

    bool operator==(const ProductVariant&) const = default;

private:
    qint64 _id = 0;
    QString _name;
    QString _priceDelta;
    bool _isDefault = false;
    bool _enabled = true;
};

// One option of a modifier group.
class ModifierOption {
public:
    ModifierOption();

    static ModifierOption fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    const QString& priceDelta() const { return _priceDelta; }
    // Order within the group.
    qint64 position() const { return _position; }

    bool operator==(const ModifierOption&) const = default;

private:
    qint64 _id = 0;
    QString _name;
    QString _priceDelta;
    qint64 _position = 0;
};

// A modifier group as linked to one product: the link carries the selection rule and may
// override the group's price for extra options.
class ProductModifierGroup {
public:
    ProductModifierGroup();

    // Reads a link row; the group itself sits under its "group" key.
    static ProductModifierGroup fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    qint64 minSelect() const { return _minSelect; }
    qint64 maxSelect() const { return _maxSelect; }
    // Options included in the product's price.
    qint64 includedCount() const { return _includedCount; }
    // Price of each option beyond the included ones: the product's own, else the group's.
    const QString& extraPrice() const { return _extraPrice; }
    // Enabled options only, by position then id; none when the group is switched off.
    const std::vector<ModifierOption>& options() const { return _options; }
    // The product's own price for extra options, exactly as the server sent it.
    const std::optional<QString>& extraPriceOverride() const { return _extraPriceOverride; }

    // "Opcional", "Opcional, hasta 3", "Elige 2" or "Elige de 1 a 3".
    QString rule() const;

    bool operator==(const ProductModifierGroup&) const = default;

private:
    qint64 _id = 0;
    QString _name;
    qint64 _minSelect = 0;
    qint64 _maxSelect = 1;
    qint64 _includedCount = 0;
    QString _extraPrice;
    std::vector<ModifierOption> _options;
    std::optional<QString> _extraPriceOverride;
};

// One part of a combo product.
class ComboComponent {
public:
    ComboComponent();

    static ComboComponent fromJson(const json::Value& value);

    const QString& name() const { return _name; }
    qint64 productId() const { return _productId; }
    const QString& quantity() const { return _quantity; }

    bool operator==(const ComboComponent&) const = default;

private:
    QString _name;
    qint64 _productId = 0;
    QString _quantity;
};

// A catalog product as the products pages, the barcode look-up and the sale terminal read it.
class Product {
public:
    Product();

    static Product fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& code() const { return _code; }
    const std::optional<QString>& barcode() const { return _barcode; }
    const QString& name() const { return _name; }
    const std::optional<QString>& description() const { return _description; }
    // "PRODUCT", "SERVICE" or "COMBO".
    const QString& kind() const { return _kind; }
    const std::optional<QString>& brand() const { return _brand; }
    const std::optional<QString>& imageUrl() const { return _imageUrl; }
    const std::optional<QString>& cost() const { return _cost; }
    const QString& price() const { return _price; }
    // Wholesale price.
    const QString& priceBulk() const { return _priceBulk; }
    bool tracksStock() const { return _tracksStock; }
    const QString& minStock() const { return _minStock; }
    bool enabled() const { return _enabled; }
    std::optional<qint64> categoryId() const { return _categoryId; }
    const std::optional<QString>& categoryName() const { return _categoryName; }
    const std::optional<QString>& categoryColor() const { return _categoryColor; }
    std::optional<qint64> unitId() const { return _unitId; }
    const std::optional<QString>& unitSymbol() const { return _unitSymbol; }
    // Quantities of the product's unit may have decimals.
    bool allowsDecimals() const { return _allowsDecimals; }
    // Stock in the warehouse that the request named.
    const std::optional<QString>& stock() const { return _stock; }
    // Title of the product's variant choice.
    const std::optional<QString>& optionName() const { return _optionName; }
    const std::vector<ProductVariant>& variants() const { return _variants; }
    const std::vector<ProductModifierGroup>& modifierGroups() const { return _modifierGroups; }
    bool tracksMargin() const { return _tracksMargin; }
    bool published() const { return _published; }
    const std::vector<ComboComponent>& comboComponents() const { return _comboComponents; }

    bool hasVariants() const;
    // A group whose options were all filtered out asks nothing of the seller.
    bool hasModifiers() const;
    bool isService() const;

    bool operator==(const Product&) const = default;

private:
    qint64 _id = 0;
    QString _code;
    std::optional<QString> _barcode;
    QString _name;
    std::optional<QString> _description;
    QString _kind;
    std::optional<QString> _brand;
    std::optional<QString> _imageUrl;
    std::optional<QString> _cost;
    QString _price;
    QString _priceBulk;
    bool _tracksStock = false;
    QString _minStock;
    bool _enabled = true;
    std::optional<qint64> _categoryId;
    std::optional<QString> _categoryName;
    std::optional<QString> _categoryColor;
    std::optional<qint64> _unitId;
    std::optional<QString> _unitSymbol;
    bool _allowsDecimals = false;
    std::optional<QString> _stock;
    std::optional<QString> _optionName;
    std::vector<ProductVariant> _variants;
    std::vector<ProductModifierGroup> _modifierGroups;
    bool _tracksMargin = true;
    bool _published = true;
    std::vector<ComboComponent> _comboComponents;
};
