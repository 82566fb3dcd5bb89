#include "widgets/basics/icon_tile.h"

#include <QtMath>

IconTile::IconTile(char32_t icon, const theme::ThemeColor& color, int size, QWidget* parent)
    : IconGlyph(icon, glyphSizeFor(size), QColor(Qt::white), size, parent) {
    setBackground(color, radiusFor(size));
}

void IconTile::paint(QPainter& painter, const QRectF& box, char32_t icon, const QColor& color) {
    IconGlyph::paint(painter, box, icon, glyphSizeFor(box.width()), QColor(Qt::white), color,
                     radiusFor(box.width()));
}
