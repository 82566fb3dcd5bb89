#pragma once

#include "core/pos/add_result.h"
#include "core/pos/cart_controller.h"
#include "core/pos/cart_line.h"
#include "core/pos/cart_state.h"
#include "core/pos/picked_modifier.h"
#include "models/product.h"
#include "platform/state/state.h"

#include <QtGlobal>

#include <map>
#include <vector>

namespace cart {

// The point of sale's one global cart.
extern const state::NotifierProvider<CartController> cartProvider;

// Prices one group's picks (option id → units). The group's included units go to the first
// picked options in the group's order, whatever their prices; every other unit costs the
// option's own price when it has one above 0, else the group's extra price.
std::vector<PickedModifier> chargeModifiers(const ProductModifierGroup& group,
                                            const std::map<qint64, int>& picked);

} // namespace cart
