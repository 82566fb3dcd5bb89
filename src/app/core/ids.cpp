#include "core/ids.h"

#include <QRandomGenerator>

namespace ids {

namespace {

// Keys must not be guessable or repeat across runs, so never a seeded generator.
QRandomGenerator& _random() {
    static QRandomGenerator* const generator = QRandomGenerator::system();
    return *generator;
}

} // namespace

QString newIdempotencyKey() {
    static constexpr char digits[] = "0123456789abcdef";
    QString key;
    key.reserve(32);
    for (int i = 0; i < 32; ++i)
        key.append(QLatin1Char(digits[_random().bounded(16)]));
    return key;
}

} // namespace ids
