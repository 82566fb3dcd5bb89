#include "widgets/basics/icon_glyph.h"

#include "style/fonts.h"

#include <QPainter>

IconGlyph::IconGlyph(char32_t glyph, int glyphSize, const theme::ThemeColor& color, int boxSize,
                     QWidget* parent)
    : QWidget(parent), _glyph(glyph), _glyphSize(glyphSize), _color(color) {
    const int box = boxSize > 0 ? boxSize : glyphSize;
    setFixedSize(box, box);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconGlyph::setGlyph(char32_t glyph) {
    _glyph = glyph;
    update();
}

void IconGlyph::setColor(const theme::ThemeColor& color) {
    _color = color;
    update();
}

void IconGlyph::setBackground(const theme::ThemeColor& color, qreal cornerRadius) {
    _background = color;
    _cornerRadius = cornerRadius;
    update();
}

QSize IconGlyph::sizeHint() const {
    return size();
}

void IconGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), _glyph, _glyphSize, _color.resolve(),
          _background ? std::optional(_background->resolve()) : std::nullopt, _cornerRadius);
}

void IconGlyph::paint(QPainter& painter, const QRectF& box, char32_t glyph, int glyphSize,
                      const QColor& color, const std::optional<QColor>& background,
                      qreal cornerRadius) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    if (background) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*background);
        painter.drawRoundedRect(box, cornerRadius, cornerRadius);
    }
    if (glyph != 0) {
        painter.setFont(fonts::iconFont(glyphSize));
        painter.setPen(color);
        painter.drawText(box, Qt::AlignCenter, fonts::iconText(glyph));
    }
    painter.restore();
}
