/*
 * Builds a horizontal gradient from four fixed colour stops; both its points have y 0, as only x
 * decides the colour.
 */
#include "widgets/brand/brand_gradient.h"

#include <QColor>

namespace brand_gradient {

QGradientStops stops() {
    return {{0.0, QColor::fromRgb(0xFF9F0A)},
            {0.35, QColor::fromRgb(0xFF375F)},
            {0.65, QColor::fromRgb(0xBF5AF2)},
            {1.0, QColor::fromRgb(0x64D2FF)}};
}

QLinearGradient across(const QRectF& box) {
    QLinearGradient gradient(QPointF(box.left(), 0), QPointF(box.right(), 0));
    gradient.setStops(stops());
    return gradient;
}

} // namespace brand_gradient
