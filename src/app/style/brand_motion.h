#pragma once

#include <QtGlobal>

// The timing rules of the brand pieces' animations.
namespace brand_motion {

// The pulse: still for the first 72 % of a cycle, then one swell of the given amplitude.
// t is the cycle's progress from 0 to 1.
qreal beatScale(qreal t, qreal amplitude);

// Progress (0 to 1, before any curve) of a step that starts at startMs and lasts lengthMs, at
// elapsedMs into the animation.
qreal stepProgress(qreal elapsedMs, qreal startMs, qreal lengthMs);

} // namespace brand_motion
