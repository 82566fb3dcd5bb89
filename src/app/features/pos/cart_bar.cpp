/*
 * A press runs the callback given at construction, while the owner pushes units and total through
 * setCart, which rebuilds the caption from them each time.
 */
#include "features/pos/cart_bar.h"

#include "style/icons.h"

namespace pos_screen::detail {

CartBar::CartBar(std::function<void()> onOpen, QWidget* parent)
    : AppButton(QStringLiteral("Ticket vacío"), Variant::primary, Size::large, icons::receipt,
                parent) {
    setObjectName(QStringLiteral("posCartBar"));
    connect(this, &QPushButton::clicked, this, [onOpen = std::move(onOpen)] {
        // Calling an empty std::function throws, so a bar built without a callback ignores the
        // press.
        if (onOpen)
            onOpen();
    });
}

QString CartBar::textFor(const money::Decimal& count, const money::Decimal& total,
                         const QString& currency) {
    if (count == money::Decimal::zero())
        return QStringLiteral("Ticket vacío");
    // The count is in units, as the caller passes it, and comes before the money total.
    return QStringLiteral("Ver ticket · ") + money::formatQuantity(count) + QStringLiteral(" · ") +
           money::formatMoney(total, currency);
}

void CartBar::setCart(const money::Decimal& count, const money::Decimal& total,
                      const QString& currency) {
    setText(textFor(count, total, currency));
}

} // namespace pos_screen::detail
