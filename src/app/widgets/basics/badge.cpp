/*
 * Draws a rounded pill of text, either as a widget or straight onto another painter. The widget's
 * size and painting go through the same static functions that list painters call, so both look
 * alike. Colours are looked up from the current theme at each paint and none are stored.
 */
#include "widgets/basics/badge.h"

#include "style/theme/app_colors_x.h"
#include "style/theme/theme.h"
#include "style/typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {

struct BadgeLook {
    QColor fill;
    QColor border;
    QColor label;
};

// A transparent border stands for no outline, which paint() tests by its alpha.
BadgeLook lookOf(Badge::Variant variant, const theme::AppTheme& t) {
    const theme::ColorScheme& s = t.scheme;
    switch (variant) {
    case Badge::Variant::primary:
        return {s.primary, Qt::transparent, s.primaryForeground};
    case Badge::Variant::secondary:
        return {s.secondary, Qt::transparent, s.secondaryForeground};
    case Badge::Variant::outline:
        return {Qt::transparent, theme::withOpacity(s.mutedForeground, 0.45), s.foreground};
    case Badge::Variant::destructive:
        return {s.destructive, Qt::transparent, s.destructiveForeground};
    case Badge::Variant::warning: {
        // Orange is too light for white text: a tint with the colour itself, darker in light.
        const QColor warning = AppColorsX::warning(s);
        // darker(150) divides the colour's brightness value by 1.5, so 240 becomes 160.
        const QColor label =
            t.brightness == theme::Brightness::light ? warning.darker(150) : warning;
        return {theme::withOpacity(warning, 0.18), Qt::transparent, label};
    }
    }
    return {};
}

} // namespace

Badge::Badge(const QString& text, Variant variant, QWidget* parent)
    : QWidget(parent), _text(text), _variant(variant) {
    setObjectName(QStringLiteral("badge"));
    // Measuring and painting both read font(), so the width asked for fits the text drawn.
    setFont(labelFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void Badge::setText(const QString& text) {
    if (text == _text)
        return;
    _text = text;
    setAccessibleName(text);
    // The width follows the text, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

void Badge::setVariant(Variant variant) {
    // Variants differ in colour only, so a repaint is enough.
    _variant = variant;
    update();
}

QSize Badge::sizeHint() const {
    return sizeFor(_text, font());
}

// Room for the padding alone, 18 by 22; paint() shortens the text to the width it gets.
QSize Badge::minimumSizeHint() const {
    return QSize(2 * padding, height);
}

void Badge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), _text, _variant, font());
}

QFont Badge::labelFont() {
    return typography::badge.font();
}

QSize Badge::sizeFor(const QString& text, const QFont& font) {
    // Rounded up, since a cell narrower than the text would elide it: 30.2 becomes 31, and 49 with
    // the padding.
    return QSize(qCeil(QFontMetricsF(font).horizontalAdvance(text)) + 2 * padding, height);
}

void Badge::paint(QPainter& painter, const QRect& rect, const QString& text, Variant variant,
                  const QFont& font) {
    // The painter may be a list's own, so its pen, brush, font and hints are put back at the end.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const BadgeLook look = lookOf(variant, theme::current());
    // Half a pixel in on each side, a 1 pixel outline covers whole pixels and stays inside the
    // rect. A height of 22 leaves 21 and a radius of 10.5.
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    painter.setBrush(look.fill);
    painter.setPen(look.border.alpha() > 0 ? QPen(look.border, 1) : QPen(Qt::NoPen));
    painter.drawRoundedRect(box, radius, radius);
    painter.setFont(font);
    painter.setPen(look.label);
    const QRectF label = QRectF(rect).adjusted(padding, 0, -padding, 0);
    painter.drawText(label, Qt::AlignCenter,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, label.width()));
    painter.restore();
}
