#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace theme {

struct BoxShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    qreal spread = 0;
};

// How far the shadow of a box reaches beyond the box on each side.
QMarginsF shadowExtent(const BoxShadow& shadow);

// Paints the soft shadow of a rounded box; the box itself is left for the caller to fill.
// Blurred shapes are cached, so repeated frames cost one image draw.
void paintBoxShadow(QPainter& painter, const QRectF& box, qreal radius, const BoxShadow& shadow);

} // namespace theme
