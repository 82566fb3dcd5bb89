#pragma once

#include "core/money.h"
#include "widgets/inputs/app_button.h"

#include <functional>

namespace pos_screen::detail {

// The narrow layout's way to the cart: one wide button with the cart's units and total. Always
// enabled, also on an empty cart.
class CartBar : public AppButton {
    Q_OBJECT
public:
    explicit CartBar(std::function<void()> onOpen, QWidget* parent = nullptr);

    void setCart(const money::Decimal& count, const money::Decimal& total, const QString& currency);

    static QString textFor(const money::Decimal& count, const money::Decimal& total,
                           const QString& currency);
};

} // namespace pos_screen::detail
