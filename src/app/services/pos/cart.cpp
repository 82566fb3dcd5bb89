/*
 * Defines the app-wide cart provider and prices the picks of one modifier group, walking the
 * group's own options so that a picked id the group lacks is ignored.
 */
#include "services/pos/cart.h"

#include <algorithm>

namespace cart {

const state::NotifierProvider<CartController> cartProvider{QStringLiteral("cart")};

std::vector<PickedModifier> chargeModifiers(const ProductModifierGroup& group,
                                            const std::map<qint64, int>& picked) {
    std::vector<PickedModifier> charged;
    qint64 left = std::max<qint64>(group.includedCount(), 0);
    const money::Decimal extraPrice = money::toDecimal(group.extraPrice());
    for (const ModifierOption& option : group.options()) {
        const auto found = picked.find(option.id());
        const int quantity = found == picked.end() ? 0 : found->second;
        if (quantity < 1)
            continue;
        const money::Decimal ownPrice = money::toDecimal(option.priceDelta());
        const money::Decimal& unitPrice = ownPrice > money::Decimal::zero() ? ownPrice : extraPrice;
        // With 2 included units, an extra price of 5 and picks A ×1 (own price 0) and B ×3 (own
        // price 8), A takes one free unit, B the other, and B is charged 2 × 8 = 16.
        const qint64 free = std::min<qint64>(quantity, left);
        left -= free;
        charged.emplace_back(option.id(), option.name(), quantity,
                             unitPrice * money::Decimal::fromInt(quantity - free));
    }
    return charged;
}

} // namespace cart
