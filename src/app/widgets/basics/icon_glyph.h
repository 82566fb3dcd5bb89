#pragma once

#include "style/theme/theme_color.h"

#include <QWidget>

#include <optional>

class QPainter;

// One icon-font glyph centred in a fixed box, optionally on a filled rounded shape.
class IconGlyph : public QWidget {
    Q_OBJECT
public:
    IconGlyph(char32_t glyph, int glyphSize, const theme::ThemeColor& color, int boxSize = 0,
              QWidget* parent = nullptr);

    char32_t glyph() const { return _glyph; }
    void setGlyph(char32_t glyph);
    theme::ThemeColor color() const { return _color; }
    void setColor(const theme::ThemeColor& color);
    // A shape behind the glyph; a radius of half the box makes a circle.
    void setBackground(const theme::ThemeColor& color, qreal cornerRadius);

    QSize sizeHint() const override;

    // The glyph as the widget draws it, for painters that draw icons themselves (list items).
    static void paint(QPainter& painter, const QRectF& box, char32_t glyph, int glyphSize,
                      const QColor& color, const std::optional<QColor>& background = {},
                      qreal cornerRadius = 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t _glyph;
    int _glyphSize;
    theme::ThemeColor _color;
    std::optional<theme::ThemeColor> _background;
    qreal _cornerRadius = 0;
};
