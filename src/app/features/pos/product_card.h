#pragma once

#include "core/money.h"
#include "models/product.h"
#include "widgets/lists/item_look.h"

#include <QColor>
#include <QString>

#include <optional>

// One product of the sale grid as its card shows it: the picture or the tinted initial, the
// name and price, the units already in the cart, whether it has variants, and its stock when it
// counts stock. The card never changes the cart: a tap runs the grid's action.
struct ProductCard {
    static ItemLook look(const Product& product, const QString& currency,
                         const money::Decimal& inCart);
    // The same card with another quantity in the cart.
    static void setInCart(ItemLook& look, const money::Decimal& inCart);
};

namespace product_card::detail {

// A light wash of a category's colour ("#RRGGBB" or "RRGGBB"); none for any other text.
std::optional<QColor> tint(const std::optional<QString>& color);

} // namespace product_card::detail
