#pragma once

#include <QtGlobal>

class QColor;
class QFont;
class QPainter;
class QRectF;
class QString;

// One line of text in `area` whose last `fadeLength` pixels fade out, for a label too long
// for its place. `baseline` is measured from the area's top.
void paintFadingText(QPainter& painter, const QRectF& area, qreal baseline, const QString& text,
                     const QFont& font, const QColor& color, qreal fadeLength);
