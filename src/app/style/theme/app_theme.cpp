#include "style/theme/app_theme.h"

#include "style/fonts.h"
#include "style/theme/app_colors_x.h"

#include <QtMath>

namespace theme {

namespace {

const QColor transparent(0, 0, 0, 0);

QColor pressedOver(const QColor& base) {
    return composite(QColor(0, 0, 0, qRound(255 * 0.12)), base);
}

TextStyles textStyles() {
    TextStyles t;
    t.h1Large = uiFont(40, QFont::DemiBold);
    t.h1 = uiFont(32, QFont::DemiBold);
    t.h2 = uiFont(26, QFont::DemiBold);
    t.h3 = uiFont(22, QFont::DemiBold);
    t.h4 = uiFont(18, QFont::DemiBold);
    t.p = uiFont(15);
    t.blockquote = uiFont(15);
    t.table = uiFont(14);
    t.list = uiFont(15);
    t.lead = uiFont(18);
    t.large = uiFont(17, QFont::DemiBold);
    t.small = uiFont(13);
    t.muted = uiFont(13);
    return t;
}

} // namespace

QFont uiFont(qreal pixelSize, QFont::Weight weight) {
    QFont font(fonts::uiFamily);
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(weight);
    return font;
}

AppTheme appTheme(Brightness brightness) {
    AppTheme t;
    t.brightness = brightness;
    t.scheme = colorScheme(brightness);
    const ColorScheme& s = t.scheme;
    const QColor fill = AppColorsX::fill(s);
    t.fontFamily = fonts::uiFamily;
    t.text = textStyles();

    t.button.label = uiFont(15, QFont::DemiBold);
    t.button.primary = {s.primary, s.primary, s.primaryForeground, pressedOver(s.primary)};
    t.button.destructive = {s.destructive, s.destructive, s.destructiveForeground,
                            pressedOver(s.destructive)};
    t.button.secondary = {fill, fill, s.foreground, composite(fill, fill)};
    t.button.outline = t.button.secondary;
    t.button.ghost = {transparent, transparent, s.foreground, fill};
    t.button.linkLabel = s.primary;

    t.input.background = fill;
    t.input.border = transparent;
    t.input.focusedBorder = s.primary;

    t.card.background = s.card;

    t.toggle.thumb = Qt::white;
    t.toggle.trackOn = AppColorsX::success(s);
    t.toggle.trackOff = s.extra.value(QStringLiteral("switchOff"), fill);

    t.dialog.background = s.card;
    t.dialog.title = uiFont(18, QFont::DemiBold);

    t.sheet.background = s.extra.value(QStringLiteral("sheet"), s.background);
    return t;
}

SearchDecoration searchDecoration(const ColorScheme& scheme) {
    SearchDecoration d;
    d.border = transparent;
    d.focusedBorder = scheme.primary;
    return d;
}

} // namespace theme
