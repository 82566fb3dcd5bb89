/*
 * Builds cart lines and their texts. The public constructor works out the key and unit price from
 * the product, variant and picks, then freezes them all in a shared, constant Body. copyWith goes
 * through the private constructor, which reuses that Body with another quantity.
 */
#include "services/pos/cart_line.h"

#include <QStringList>

#include <utility>

namespace {

// Picks are written in the order given, so 7x1,9x2 and 9x2,7x1 are different keys; chargeModifiers
// keeps the group's order, so the same picks from one group come out alike.
QString keyOf(const Product& product, const std::optional<ProductVariant>& variant,
              const std::vector<PickedModifier>& modifiers) {
    QString key = QString::number(product.id());
    if (variant)
        key += u':' + QString::number(variant->id());
    if (modifiers.empty())
        return key;
    key += u'|';
    for (std::size_t i = 0; i < modifiers.size(); ++i) {
        if (i > 0)
            key += u',';
        key += QString::number(modifiers[i].optionId()) + u'x' +
               QString::number(modifiers[i].quantity());
    }
    return key;
}

money::Decimal unitPriceOf(const Product& product, const std::optional<ProductVariant>& variant,
                           const std::vector<PickedModifier>& modifiers) {
    money::Decimal price = money::toDecimal(product.price());
    if (variant)
        price += money::toDecimal(variant->priceDelta());
    // The amount already covers all charged units of the pick, so it is not multiplied by the
    // pick's quantity. Price 50, variant delta 10 and a pick of 16 make 76.
    for (const PickedModifier& modifier : modifiers)
        price += modifier.amount();
    return price;
}

} // namespace

CartLine::CartLine(Product product, std::optional<ProductVariant> variant, money::Decimal quantity,
                   std::vector<PickedModifier> modifiers)
    : _quantity(std::move(quantity)) {
    // Key and price must be worked out before the Body is made, because that moves product,
    // variant and modifiers away.
    QString key = keyOf(product, variant, modifiers);
    money::Decimal unitPrice = unitPriceOf(product, variant, modifiers);
    _body = std::make_shared<const Body>(Body{std::move(product), std::move(variant),
                                              std::move(modifiers), std::move(key),
                                              std::move(unitPrice)});
}

CartLine::CartLine(std::shared_ptr<const Body> body, money::Decimal quantity)
    : _body(std::move(body)), _quantity(std::move(quantity)) {}

QString CartLine::label() const {
    if (!_body->variant)
        return _body->product.name();
    return _body->product.name() + QStringLiteral(" — ") + _body->variant->name();
}

// Picks are charged per unit of the line: 2 units at 76 come to 152.
money::Decimal CartLine::total() const {
    return _body->unitPrice * _quantity;
}

QString CartLine::modifiersSummary() const {
    QStringList parts;
    parts.reserve(qsizetype(_body->modifiers.size()));
    for (const PickedModifier& modifier : _body->modifiers) {
        if (modifier.quantity() < 2)
            parts << modifier.name();
        else
            parts << modifier.name() + QStringLiteral(" ×") + QString::number(modifier.quantity());
    }
    return parts.join(QStringLiteral(", "));
}

// The quantity is part of neither key nor unit price, so the shared body stays valid.
CartLine CartLine::copyWith(money::Decimal quantity) const {
    return CartLine(_body, std::move(quantity));
}
