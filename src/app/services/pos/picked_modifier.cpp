/*
 * Takes the name and amount by value and moves them into place.
 */
#include "services/pos/picked_modifier.h"

#include <utility>

PickedModifier::PickedModifier(qint64 optionId, QString name, int quantity, money::Decimal amount)
    : _optionId(optionId), _name(std::move(name)), _quantity(quantity), _amount(std::move(amount)) {
}
