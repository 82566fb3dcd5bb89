#pragma once

#include "core/money.h"

#include <QString>

#include <optional>

namespace form_fields {

// What an amount box holds, as an exact decimal: "," counts as the decimal point; none for
// an empty box, a lone separator or a text that is not a number (grouping included).
std::optional<money::Decimal> parseAmount(const QString& text);

} // namespace form_fields
