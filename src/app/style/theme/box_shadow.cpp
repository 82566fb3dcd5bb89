/*
 * Paints box shadows from cached images. A shadow is drawn as a rounded shape in an alpha mask,
 * blurred, then turned into a coloured image that is placed behind the box. The mask is built in
 * device pixels, while callers give sizes and offsets in logical ones. Padding of three sigma
 * around the shape leaves room for the blur, and the painting step has to subtract that same
 * padding again.
 */
#include "style/theme/box_shadow.h"

#include "style/theme/box_blur.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <vector>

namespace theme {

namespace {

// The blur radius is read the way style sheets of the web read it: sigma = radius / 2.
qreal sigmaOf(qreal blurRadius) {
    return blurRadius / 2;
}

QImage blurredBox(QSize box, qreal radius, qreal sigma, qreal dpr, const QColor& color) {
    const int pad = qCeil(sigma * 3 * dpr);
    QImage mask(QSize(qCeil(box.width() * dpr), qCeil(box.height() * dpr)) +
                    QSize(2 * pad, 2 * pad),
                QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const QRectF shape(pad, pad, box.width() * dpr, box.height() * dpr);
        // Clamping to half the shorter side turns an oversized radius into a capsule or a circle.
        const qreal r = qMin(radius * dpr, qMin(shape.width(), shape.height()) / 2);
        p.drawRoundedRect(shape, r, r);
    }
    // Three box passes come close to a Gaussian of the same sigma.
    const int boxRadius = qMax(0, qRound(sigma * dpr * 0.87));
    boxBlur(mask, boxRadius);
    QImage shadow(mask.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(color);
    {
        QPainter p(&shadow);
        // DestinationIn keeps the flat colour only as far as the mask is opaque.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    // Set after painting, so that the mask above lands on the shadow pixel for pixel.
    shadow.setDevicePixelRatio(dpr);
    return shadow;
}

} // namespace

QMarginsF shadowExtent(const BoxShadow& shadow) {
    const qreal reach = sigmaOf(shadow.blurRadius) * 3 + shadow.spread;
    // The offset moves reach from one side to the other: blur 28 with offset (0, 10) gives 42
    // left, 32 top, 42 right and 52 bottom.
    return QMarginsF(
        qMax<qreal>(0, reach - shadow.offset.x()), qMax<qreal>(0, reach - shadow.offset.y()),
        qMax<qreal>(0, reach + shadow.offset.x()), qMax<qreal>(0, reach + shadow.offset.y()));
}

void paintBoxShadow(QPainter& painter, const QRectF& box, qreal radius, const BoxShadow& shadow) {
    if (shadow.color.alpha() == 0 || box.isEmpty())
        return;
    const QRectF shape = box.adjusted(-shadow.spread, -shadow.spread, shadow.spread, shadow.spread)
                             .translated(shadow.offset);
    const qreal sigma = sigmaOf(shadow.blurRadius);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize size(qCeil(shape.width()), qCeil(shape.height()));
    const qreal r = radius + shadow.spread;

    static QHash<QString, QImage> cache;
    // The key holds everything the image depends on but not the position, so equal boxes in
    // different places share one entry.
    const QString key = QStringLiteral("%1x%2 r%3 s%4 d%5 c%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(r)
                            .arg(sigma)
                            .arg(dpr)
                            .arg(shadow.color.rgba());
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        if (cache.size() > 128)
            cache.clear();
        found = cache.insert(key, blurredBox(size, r, sigma, dpr, shadow.color));
    }
    // This must match the padding in blurredBox, converted back to logical pixels: sigma 2.5 at
    // ratio 1.5 pads 12 device pixels, which is 8 here.
    const qreal pad = qCeil(sigma * 3 * dpr) / dpr;
    painter.drawImage(shape.topLeft() - QPointF(pad, pad), *found);
}

} // namespace theme
