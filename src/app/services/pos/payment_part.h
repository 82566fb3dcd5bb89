#pragma once

#include "core/money.h"

#include <QString>

// One counted part of a mixed payment, as the sale body sends it.
struct PaymentPart {
    QString method;
    money::Decimal amount;

    bool operator==(const PaymentPart&) const = default;
};
