#pragma once

#include <QString>

namespace ids {

// 32 lowercase hexadecimal digits from the system's secure source. Made once per money-moving
// action, so that a resend of the same action cannot book it twice.
QString newIdempotencyKey();

} // namespace ids
