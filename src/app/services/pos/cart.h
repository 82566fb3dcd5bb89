#pragma once

#include "models/product.h"
#include "platform/state/state.h"
#include "services/pos/add_result.h"
#include "services/pos/cart_controller.h"
#include "services/pos/cart_line.h"
#include "services/pos/cart_state.h"
#include "services/pos/picked_modifier.h"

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
