/*
 * Turns a rounded box into a closed polygon, measures it, and draws evenly spaced dashes as pieces
 * of it. paint takes the polygon and its running lengths from a small store for each thread or
 * traces them anew, asks spans where the dashes lie at the present phase, and has slice cut each
 * one out. Polygon and lengths go together: entry i is the distance from the start to point i.
 */
#include "widgets/brand/marching_dashes.h"

#include "widgets/brand/brand_gradient.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Running length at each point of a closed polygon, its closing point included.
QList<qreal> runningLengths(const QPolygonF& closed) {
    // A square with sides of 10 gives 0, 10, 20, 30, 40; the last entry is the whole way round.
    QList<qreal> lengths;
    lengths.reserve(closed.size());
    qreal total = 0;
    for (qsizetype i = 0; i < closed.size(); ++i) {
        if (i > 0)
            total += QLineF(closed[i - 1], closed[i]).length();
        lengths.append(total);
    }
    return lengths;
}

QPointF pointAt(const QPolygonF& closed, const QList<qreal>& lengths, qsizetype segment, qreal at) {
    const qreal from = lengths[segment];
    const qreal to = lengths[segment + 1];
    // Two equal neighbouring points make a segment of no length, which must not be divided by.
    const qreal t = to > from ? (at - from) / (to - from) : 0;
    return closed[segment] + (closed[segment + 1] - closed[segment]) * t;
}

// An outline and its running lengths, for one box and shape.
struct Traced {
    QRectF box;
    std::optional<qreal> radius;
    qreal strokeWidth = 0;
    QPolygonF closed;
    QList<qreal> lengths;
};

} // namespace

MarchingDashes::MarchingDashes(qreal animation, std::optional<qreal> radius, qreal strokeWidth,
                               qreal dash, qreal gap)
    : _animation(animation), _radius(radius), _strokeWidth(strokeWidth), _dash(dash), _gap(gap) {}

QPolygonF MarchingDashes::outline(const QRectF& box) const {
    // Half the stroke lies outside its line, so this inset keeps it within the box.
    const qreal inset = _strokeWidth / 2;
    const QRectF rect = box.adjusted(inset, inset, -inset, -inset);
    if (rect.width() <= 0 || rect.height() <= 0)
        return {};
    // A radius beyond half the shorter side is cut down to it.
    const qreal corner =
        qMin(_radius.value_or(rect.height() / 2), qMin(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, corner, corner);
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    if (polygons.isEmpty())
        return {};
    QPolygonF closed = polygons.first();
    // The closing point is needed for the last side to be measured and drawn.
    if (!closed.isEmpty() && closed.first() != closed.last())
        closed.append(closed.first());
    return closed;
}

QList<MarchingDashes::Span> MarchingDashes::spans(qreal length, qreal dash, qreal gap,
                                                  qreal animation) {
    QList<Span> result;
    if (length <= 0 || dash + gap <= 0)
        return result;
    // Halves away from zero, and never fewer than one dash.
    const qreal count = qMax<qreal>(1, std::floor(length / (dash + gap) + 0.5));
    const qreal period = length / count;
    const qreal drawn = period * dash / (dash + gap);
    // Counted in whole periods so that rounding leaves no sliver at the end.
    constexpr qreal tolerance = 1e-9;
    for (int k = 0;; ++k) {
        // Begins one period early to catch a dash crossing the start. In the example at 0.5, the
        // first runs from -7.14 to 1.43 and is cut to 0 to 1.43; the last is cut to 92.86 to 100,
        // and the two meet as one dash. At 1 the dashes lie as at 0, so the loop has no jump.
        const qreal start = (animation - 1 + k) * period;
        if (start >= length - tolerance)
            break;
        const qreal from = qMax<qreal>(start, 0);
        const qreal to = qMin(start + drawn, length);
        // Drops dashes wholly before the start, such as the first one at 0.
        if (to - from > tolerance)
            result.append({from, to});
    }
    return result;
}

QPolygonF MarchingDashes::slice(const QPolygonF& closed, const QList<qreal>& lengths, qreal from,
                                qreal to) {
    QPolygonF part;
    if (closed.size() < 2)
        return part;
    // The last point not beyond `at` begins its segment. On the square above, 10 gives segment 1,
    // while 40 would give 4 and is held to 3, the last.
    const auto segmentOf = [&](qreal at) {
        const auto it = std::upper_bound(lengths.begin(), lengths.end(), at);
        const qsizetype index = std::distance(lengths.begin(), it) - 1;
        return qBound<qsizetype>(0, index, closed.size() - 2);
    };
    const qsizetype first = segmentOf(from);
    const qsizetype last = segmentOf(to);
    part.append(pointAt(closed, lengths, first, from));
    // The corners passed on the way are kept, so a dash bends with the outline.
    for (qsizetype i = first + 1; i <= last; ++i)
        part.append(closed[i]);
    part.append(pointAt(closed, lengths, last, to));
    return part;
}

void MarchingDashes::paint(QPainter& painter, const QRectF& box) const {
    // A moving outline is painted many times a second around the same box: its curves are
    // flattened once for the few boxes that are moving.
    thread_local std::array<Traced, 4> recent;
    thread_local size_t next = 0;
    // Dash, gap and phase are not compared, as they do not change the outline.
    const auto found = std::find_if(recent.begin(), recent.end(), [&](const Traced& t) {
        return t.box == box && t.radius == _radius && t.strokeWidth == _strokeWidth &&
               !t.closed.isEmpty();
    });
    const Traced* traced = found != recent.end() ? &*found : nullptr;
    if (!traced) {
        // Slots are refilled in turn, so a fifth outline replaces the one traced longest ago.
        Traced& slot = recent[next];
        next = (next + 1) % recent.size();
        slot = {box, _radius, _strokeWidth, outline(box), {}};
        slot.lengths = runningLengths(slot.closed);
        traced = &slot;
    }
    const QPolygonF& closed = traced->closed;
    if (closed.size() < 2)
        return;
    const QList<qreal>& lengths = traced->lengths;
    const QList<Span> dashes = spans(lengths.last(), _dash, _gap, _animation);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient spans the box, so colours stay put while dashes pass through them. Round caps
    // add half a stroke at each end, making gaps look one stroke shorter.
    QPen pen(QBrush(brand_gradient::across(box)), _strokeWidth, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const Span& span : dashes)
        painter.drawPolyline(slice(closed, lengths, span.start, span.end));
    painter.restore();
}
