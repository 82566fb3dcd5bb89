#pragma once

#include "core/money.h"

#include <QString>
#include <QtGlobal>

// One modifier option picked for a cart line, with what it adds to ONE unit of the line once
// the group's included units were taken off. Built when the picker closes; the cart never
// prices it again, so a later catalog change does not move a line's price.
class PickedModifier {
public:
    PickedModifier(qint64 optionId, QString name, int quantity, money::Decimal amount);

    qint64 optionId() const { return _optionId; }
    const QString& name() const { return _name; }
    // How many times the option was picked, at least 1.
    int quantity() const { return _quantity; }
    const money::Decimal& amount() const { return _amount; }

    bool operator==(const PickedModifier&) const = default;

private:
    qint64 _optionId;
    QString _name;
    int _quantity;
    money::Decimal _amount;
};
