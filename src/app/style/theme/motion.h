#pragma once

#include <QEasingCurve>

namespace theme {

// The program's one emphasised curve: cubic (0.16, 1.0), (0.3, 1.0).
QEasingCurve motionCurve();
QEasingCurve easeOutCurve();
// Ease-out that overshoots a little before settling (a press springing back).
QEasingCurve overshootCurve();

// Tests switch animations off so every change lands at once.
void setAnimationsEnabled(bool enabled);
bool animationsEnabled();
// The duration to run an animation for: 0 when animations are off.
int animationDuration(int milliseconds);

} // namespace theme
