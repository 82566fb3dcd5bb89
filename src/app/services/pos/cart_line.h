#pragma once

#include "core/money.h"
#include "models/product.h"
#include "services/pos/picked_modifier.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// One line of the cart: a product, its variant and its picked modifiers, and how many units.
// Everything but the quantity is shared between copies, so a new cart state copies its lines
// cheaply; key and unit price are worked out once, when the line is made.
class CartLine {
public:
    CartLine(Product product, std::optional<ProductVariant> variant, money::Decimal quantity,
             std::vector<PickedModifier> modifiers = {});

    const Product& product() const { return _body->product; }
    const std::optional<ProductVariant>& variant() const { return _body->variant; }
    const money::Decimal& quantity() const { return _quantity; }
    const std::vector<PickedModifier>& modifiers() const { return _body->modifiers; }

    // "12", "12:3" or "12:3|7x1,9x2": lines with the same key are one line.
    const QString& key() const { return _body->key; }
    // The product name, with " — " and the variant name when there is one.
    QString label() const;
    // Product price + variant delta + the modifiers' amounts.
    const money::Decimal& unitPrice() const { return _body->unitPrice; }
    money::Decimal total() const;
    // "Queso, Tocino ×2": the kitchen ticket words it the same way.
    QString modifiersSummary() const;

    CartLine copyWith(money::Decimal quantity) const;

    // Copies share their body, so most comparisons stop at the pointer.
    bool operator==(const CartLine& other) const {
        return _quantity == other._quantity && (_body == other._body || *_body == *other._body);
    }

private:
    struct Body {
        Product product;
        std::optional<ProductVariant> variant;
        std::vector<PickedModifier> modifiers;
        QString key;
        money::Decimal unitPrice;

        bool operator==(const Body&) const = default;
    };

    CartLine(std::shared_ptr<const Body> body, money::Decimal quantity);

    std::shared_ptr<const Body> _body;
    money::Decimal _quantity;
};
