#include "widgets/basics/scale_effect.h"

#include <QPainter>

ScaleEffect::ScaleEffect(QObject* parent) : QGraphicsEffect(parent) {}

void ScaleEffect::setScale(qreal scale) {
    if (qFuzzyCompare(scale, _scale))
        return;
    _scale = scale;
    update();
}

void ScaleEffect::draw(QPainter* painter) {
    if (qFuzzyCompare(_scale, 1.0)) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
    const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
    painter->save();
    painter->translate(centre);
    painter->scale(_scale, _scale);
    painter->translate(-centre);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}
