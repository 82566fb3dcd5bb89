#pragma once

#include <QList>
#include <QPolygonF>
#include <QRectF>

#include <optional>

class QPainter;

// Paints a dashed outline in the brand gradient whose dashes travel along it as `animation`
// runs from 0 to 1 (one period per run). The dashes always divide the outline evenly. A value
// type: the owner keeps the animation and repaints on its ticks or when a parameter changes.
class MarchingDashes {
public:
    // Part of the outline, as lengths along it from its start.
    struct Span {
        qreal start = 0;
        qreal end = 0;
        bool operator==(const Span&) const = default;
    };

    // No radius: a pill (half the height of the inset box).
    MarchingDashes(qreal animation, std::optional<qreal> radius, qreal strokeWidth, qreal dash,
                   qreal gap);

    qreal animation() const { return _animation; }
    std::optional<qreal> radius() const { return _radius; }
    qreal strokeWidth() const { return _strokeWidth; }
    qreal dash() const { return _dash; }
    qreal gap() const { return _gap; }

    void paint(QPainter& painter, const QRectF& box) const;

    // The closed outline of the box, inset by half the stroke, as a polygon.
    QPolygonF outline(const QRectF& box) const;

    // The dashes of a closed contour of this length at this animation value.
    static QList<Span> spans(qreal length, qreal dash, qreal gap, qreal animation);
    // The polygon's points from one length along it to another.
    static QPolygonF slice(const QPolygonF& closed, const QList<qreal>& lengths, qreal from,
                           qreal to);

    bool operator==(const MarchingDashes& other) const = default;

private:
    qreal _animation;
    std::optional<qreal> _radius;
    qreal _strokeWidth;
    qreal _dash;
    qreal _gap;
};
