#pragma once

#include <QFont>
#include <QPointF>
#include <QStringView>

class QPainter;

// Figures of equal width for amounts, so columns of numbers line up. The bundled faces have
// proportional digits and this Qt cannot switch on the font's "tnum" feature, so every digit
// is centred in a cell as wide as the widest digit.
namespace theme {

qreal tabularAdvance(const QFont& font, QStringView text);

// Draws `text` with its baseline starting at `origin`.
void drawTabular(QPainter& painter, QPointF origin, const QFont& font, QStringView text);

} // namespace theme
