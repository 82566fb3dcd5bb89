/*
 * Supplies the easing curves and one process-wide switch for animations. The switch acts only
 * where a duration is asked for through animationDuration, so a duration obtained earlier keeps
 * its value.
 */
#include "style/theme/motion.h"

#include <QPointF>

namespace theme {

namespace {

bool animationsOn = true;

} // namespace

QEasingCurve motionCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The last point has to be (1, 1) for the curve to end at full progress.
    curve.addCubicBezierSegment(QPointF(0.16, 1.0), QPointF(0.3, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve easeOutCurve() {
    return QEasingCurve(QEasingCurve::OutCubic);
}

QEasingCurve overshootCurve() {
    QEasingCurve curve(QEasingCurve::OutBack);
    curve.setOvershoot(1.2);
    return curve;
}

void setAnimationsEnabled(bool enabled) {
    animationsOn = enabled;
}

bool animationsEnabled() {
    return animationsOn;
}

int animationDuration(int milliseconds) {
    return animationsOn ? milliseconds : 0;
}

} // namespace theme
