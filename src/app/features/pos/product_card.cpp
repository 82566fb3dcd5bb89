/*
 * Turns a product and its quantity in the cart into the plain look of a grid card, with no widget
 * involved.
 */
#include "features/pos/product_card.h"

#include "services/pos/cart_controller.h"

#include <QRegularExpression>

namespace product_card::detail {

std::optional<QColor> tint(const std::optional<QString>& color) {
    static const QRegularExpression hex(QStringLiteral("^#?[0-9a-fA-F]{6}$"));
    if (!color || !hex.match(*color).hasMatch())
        return std::nullopt;
    // With the mark cut off, "#FF8000" parses as 0xFF8000: red 255, green 128, blue 0. fromRgb
    // makes it opaque, so the alpha is set afterwards.
    const QString digits = color->startsWith(u'#') ? color->mid(1) : *color;
    QColor wash = QColor::fromRgb(digits.toUInt(nullptr, 16));
    wash.setAlphaF(0.18f);
    return wash;
}

} // namespace product_card::detail

void ProductCard::setInCart(ItemLook& look, const money::Decimal& inCart) {
    // Zero or less leaves the count empty instead of showing a 0.
    look.count = inCart > money::Decimal::zero() ? money::formatQuantity(inCart) : QString();
}

ItemLook ProductCard::look(const Product& product, const QString& currency,
                           const money::Decimal& inCart) {
    ItemLook look;
    look.title = product.name();
    look.value = money::formatMoney(product.price(), currency);
    look.pictureUrl = product.imageUrl().value_or(QString());
    look.wash = product_card::detail::tint(product.categoryColor()).value_or(QColor());
    setInCart(look, inCart);
    if (product.hasVariants()) {
        const QString option = product.optionName().value_or(QString());
        look.badge = option.isEmpty() ? QStringLiteral("Opciones") : option;
        look.badgeVariant = Badge::Variant::secondary;
    }
    if (const auto limit = CartController::limitOf(product)) {
        // With a minimum stock of 5, a limit of 5 shows the quantity as an alert, while 0 shows
        // «Agotado» and dims the card as well. No limit means no note.
        const bool out = *limit <= money::Decimal::zero();
        look.note = out ? QStringLiteral("Agotado") : money::formatQuantity(*limit);
        look.alertNote = out || *limit <= money::toDecimal(product.minStock());
        look.dimmed = out;
    }
    look.chevron = false;
    return look;
}
