#pragma once

#include "models/product.h"
#include "support/account_world.h"

#include <QWidget>

class SelectMenuLayer;
class SelectBox;

namespace support {

// Starts a signed-in world of that window size whose cart holds one product of that price, and
// puts `widget` on its page with a margin, under the kit's Tab order; false when the world or
// the window could not be had.
bool openCartPage(fixtures::AccountWorld& world, const char* price, QWidget* widget);

// A product without stock tracking at that price.
Product pricedProduct(const char* price);

// Clicks the select open and picks the entry at that position.
void pickEntry(fixtures::AccountWorld& world, SelectBox* select, int entry);

} // namespace support
