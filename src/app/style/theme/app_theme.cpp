/*
 * Assembles the complete widget theme for a brightness from the colour scheme, its optional extra
 * colours and the typography styles. The scheme is chosen first and every later colour is derived
 * from it, so the result is a plain value that shares no state with other themes.
 */
#include "style/theme/app_theme.h"

#include "style/fonts.h"
#include "style/theme/app_colors_x.h"
#include "style/typography.h"

#include <QtMath>

namespace theme {

namespace {

const QColor transparent(0, 0, 0, 0);

QColor pressedOver(const QColor& base) {
    // Lays black at 12 % over the base: 255 * 0.12 = 30.6, rounded to an alpha of 31.
    return composite(QColor(0, 0, 0, qRound(255 * 0.12)), base);
}

TextStyles textStyles() {
    TextStyles t;
    t.h1Large = typography::displayLarge.font();
    t.h1 = typography::display.font();
    t.h2 = typography::headline.font();
    t.h3 = typography::title.font();
    t.h4 = typography::heading.font();
    t.p = typography::body.font();
    t.blockquote = typography::body.font();
    t.table = typography::bodySmall.font();
    t.list = typography::body.font();
    t.lead = typography::lead.font();
    t.large = typography::cardTitle.font();
    t.small = typography::caption.font();
    t.muted = typography::caption.font();
    return t;
}

} // namespace

QFont uiFont(qreal pixelSize, QFont::Weight weight) {
    QFont font(fonts::uiFamily);
    // Qt accepts only pixel sizes above 0, so 0.4, which rounds to 0, becomes 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(weight);
    return font;
}

AppTheme appTheme(Brightness brightness) {
    AppTheme t;
    t.brightness = brightness;
    t.scheme = colorScheme(brightness);
    // Refers into t, so the scheme has to be assigned before this line.
    const ColorScheme& s = t.scheme;
    // Becomes the scheme's muted colour when it has no fill of its own; buttons, inputs and the
    // toggle share it.
    const QColor fill = AppColorsX::fill(s);
    t.fontFamily = fonts::uiFamily;
    t.text = textStyles();

    t.button.label = typography::button.font();
    t.button.primary = {s.primary, s.primary, s.primaryForeground, pressedOver(s.primary)};
    t.button.destructive = {s.destructive, s.destructive, s.destructiveForeground,
                            pressedOver(s.destructive)};
    // Pressed lays the fill over itself, not black as on the solid buttons above.
    t.button.secondary = {fill, fill, s.foreground, composite(fill, fill)};
    // A copy, so secondary must be complete by now; later changes to it would not reach outline.
    t.button.outline = t.button.secondary;
    t.button.ghost = {transparent, transparent, s.foreground, fill};
    t.button.linkLabel = s.primary;

    t.input.background = fill;
    // The border shows only with focus; at rest the fill alone marks the input.
    t.input.border = transparent;
    t.input.focusedBorder = s.primary;

    t.card.background = s.card;

    t.toggle.thumb = Qt::white;
    t.toggle.trackOn = AppColorsX::success(s);
    // Falls back twice: without a switchOff colour to the fill, which may itself be muted.
    t.toggle.trackOff = s.extra.value(QStringLiteral("switchOff"), fill);

    t.dialog.background = s.card;
    t.dialog.title = typography::heading.font();

    t.sheet.background = s.extra.value(QStringLiteral("sheet"), s.background);
    return t;
}

SearchDecoration searchDecoration(const ColorScheme& scheme) {
    SearchDecoration d;
    // The same border pair as the theme's input, taken from the scheme alone so no full theme is
    // needed.
    d.border = transparent;
    d.focusedBorder = scheme.primary;
    return d;
}

} // namespace theme
