/*
 * Answers from one process-wide atomic override, and from the environment while that is unset.
 */
#include "style/reduced_motion.h"

#include <QString>
#include <QtGlobal>

#include <atomic>

namespace reduced_motion {

namespace {

// -1: not set.
std::atomic<int> chosen{-1};

} // namespace

bool isOn() {
    const int value = chosen.load();
    // An explicit false (0) also wins over the environment; only -1 falls through.
    if (value >= 0)
        return value == 1;
    // Read again on each call, so nothing is cached; case and outer spaces do not matter.
    const QString text = qEnvironmentVariable("TENDAL_REDUCE_MOTION").trimmed().toLower();
    return text == QLatin1String("1") || text == QLatin1String("true");
}

void set(std::optional<bool> reduced) {
    chosen.store(reduced ? int(*reduced) : -1);
}

} // namespace reduced_motion
