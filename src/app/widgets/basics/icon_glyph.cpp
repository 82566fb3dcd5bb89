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
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    if (_background) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(_background->resolve());
        painter.drawRoundedRect(QRectF(rect()), _cornerRadius, _cornerRadius);
    }
    if (_glyph == 0)
        return;
    painter.setFont(fonts::iconFont(_glyphSize));
    painter.setPen(_color.resolve());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, fonts::iconText(_glyph));
}
