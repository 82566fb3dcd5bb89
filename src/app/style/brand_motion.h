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

// The still frame shown at `progress` (0 to 1) of a cycle drawn in `frames` frames. Slow, soft
// motion gains nothing from a repaint on every tick of the animation clock; a widget repaints
// when the frame changes.
qreal frameAt(qreal progress, int frames);

} // namespace brand_motion
