#include "widgets/basics/fading_text.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QtMath>

void paintFadingText(QPainter& painter, const QRectF& area, qreal baseline, const QString& text,
                     const QFont& font, const QColor& color, qreal fadeLength) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal width = qMax<qreal>(1, area.width());
    QImage image(QSize(qCeil(width * dpr), qCeil(area.height() * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter line(&image);
        line.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        line.setFont(font);
        line.setPen(color);
        line.drawText(QPointF(0, baseline), text);
        QLinearGradient fade(width - fadeLength, 0, width, 0);
        fade.setColorAt(0, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        line.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        line.fillRect(QRectF(width - fadeLength, 0, fadeLength, area.height()), fade);
    }
    painter.drawImage(area.topLeft(), image);
}
