#include "widgets/basics/icon_tile.h"

#include <QtMath>

IconTile::IconTile(char32_t icon, const theme::ThemeColor& color, int size, QWidget* parent)
    : IconGlyph(icon, qRound(size * 0.58), QColor(Qt::white), size, parent) {
    setBackground(color, size * 0.27);
}
