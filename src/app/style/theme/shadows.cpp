/*
 * Builds the shadows that depend on the theme or on a given colour. The values in braces are
 * colour, offset, blur radius and spread, in that order.
 */
#include "style/theme/shadows.h"

namespace theme::shadows {

QList<BoxShadow> glass(Brightness brightness) {
    // Black shadows need far more alpha to show on a dark page.
    if (brightness == Brightness::dark)
        return {{QColor(0, 0, 0, 110), QPointF(0, 10), 28, 0},
                {QColor(0, 0, 0, 90), QPointF(0, 1), 3, 0}};
    return {{QColor(0, 0, 0, 24), QPointF(0, 10), 28, 0},
            {QColor(0, 0, 0, 20), QPointF(0, 1), 3, 0}};
}

BoxShadow refreshIndicator(Brightness brightness) {
    return {QColor(0, 0, 0, brightness == Brightness::dark ? 110 : 40), QPointF(0, 2), 8, 0};
}

BoxShadow selectionGlow(const QColor& color) {
    return {color, QPointF(0, 2), 6, 0};
}

} // namespace theme::shadows
