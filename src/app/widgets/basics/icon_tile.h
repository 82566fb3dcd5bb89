#pragma once

#include "widgets/basics/icon_glyph.h"

#include <QtMath>

// A white glyph on a filled square with rounded corners (rows use a side of 30).
class IconTile : public IconGlyph {
    Q_OBJECT
public:
    IconTile(char32_t icon, const theme::ThemeColor& color, int size, QWidget* parent = nullptr);

    // The tile as the widget draws it, in a square box.
    static void paint(QPainter& painter, const QRectF& box, char32_t icon, const QColor& color);

private:
    static int glyphSizeFor(qreal size) { return qRound(size * 0.58); }
    static qreal radiusFor(qreal size) { return size * 0.27; }
};
