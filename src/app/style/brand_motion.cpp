/*
 * Pure functions of time that animations call on each frame; they keep no state.
 */
#include "style/brand_motion.h"

#include <QtMath>

namespace brand_motion {

namespace {

constexpr qreal beatStart = 0.72;

} // namespace

qreal beatScale(qreal t, qreal amplitude) {
    if (t < beatStart)
        return 1.0;
    // Half a sine wave: at t = 0.86 the scale peaks at 1 + amplitude, and at t = 1 it is back at
    // 1.0, so cycles join without a jump.
    return 1.0 + amplitude * qSin(M_PI * (t - beatStart) / (1.0 - beatStart));
}

qreal stepProgress(qreal elapsedMs, qreal startMs, qreal lengthMs) {
    // A step without length jumps at its start instead of dividing by zero.
    if (lengthMs <= 0)
        return elapsedMs >= startMs ? 1.0 : 0.0;
    return qBound(0.0, (elapsedMs - startMs) / lengthMs, 1.0);
}

} // namespace brand_motion
