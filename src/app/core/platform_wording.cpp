/*
 * Builds Spanish phrases by putting an article or determiner that agrees with the noun's gender in
 * front of it.
 */
#include "core/platform_wording.h"

namespace {

// The lead is taken by value, so appending changes only this function's own copy.
QString _phrase(QString lead, QStringView noun) {
    lead += noun;
    return lead;
}

} // namespace

QString DeviceNoun::each() const {
    return _phrase(QStringLiteral("cada "), noun);
}

QString DeviceNoun::thisOne() const {
    return _phrase(masculine ? QStringLiteral("este ") : QStringLiteral("esta "), noun);
}

QString DeviceNoun::thisOneCapitalized() const {
    return _phrase(masculine ? QStringLiteral("Este ") : QStringLiteral("Esta "), noun);
}

QString DeviceNoun::ofThe() const {
    return _phrase(masculine ? QStringLiteral("del ") : QStringLiteral("de la "), noun);
}

// The reference is to a constant with static storage, so callers may keep it.
const DeviceNoun& ThisDevice::nounOf() {
    // The desktop build runs on computers only.
    return DeviceNoun::computer;
}
