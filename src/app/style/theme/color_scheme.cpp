/*
 * Holds the colour tables of the light and dark themes and the arithmetic for translucent colours.
 * A scheme is built afresh on each request and returned by value, so changing one copy leaves
 * later ones alone. Several roles are translucent on purpose of the surface showing through. Where
 * an opaque colour is needed, such a role has to be laid over its surface with composite first.
 */
#include "style/theme/color_scheme.h"

namespace theme {

namespace {

QColor argb(quint32 value) {
    // Values read 0xAARRGGBB. fromRgba keeps the alpha byte, which QColor's constructor from a
    // QRgb ignores.
    return QColor::fromRgba(value);
}

ColorScheme lightScheme() {
    ColorScheme s;
    s.brightness = Brightness::light;
    s.background = argb(0xFFF2F2F7);
    s.foreground = argb(0xFF1D1D1F);
    s.card = argb(0xFFFFFFFF);
    s.cardForeground = argb(0xFF1D1D1F);
    s.popover = argb(0xFFFFFFFF);
    s.popoverForeground = argb(0xFF1D1D1F);
    s.primary = argb(0xFF0A84FF);
    s.primaryForeground = argb(0xFFFFFFFF);
    // Alpha 0x1F is 31 of 255, about 12 percent, so this grey tints whatever lies beneath it.
    s.secondary = argb(0x1F767680);
    s.secondaryForeground = argb(0xFF1D1D1F);
    s.muted = argb(0x1F767680);
    s.mutedForeground = argb(0xFF6E6E73);
    s.accent = argb(0xFFEEF4FF);
    s.accentForeground = argb(0xFF0A84FF);
    s.destructive = argb(0xFFFF3B30);
    s.destructiveForeground = argb(0xFFFFFFFF);
    s.border = argb(0x17000000);
    s.input = argb(0x1F000000);
    s.focusRing = argb(0xFF0A84FF);
    s.textSelection = argb(0x330A84FF);
    // These colours are found by their string keys, so a key added or renamed here needs the same
    // change in darkScheme, which fills the same set.
    s.extra = {
        {QStringLiteral("sidebar"), argb(0xFFF2F2F7)},
        {QStringLiteral("sidebarPrimary"), argb(0xFF0A84FF)},
        {QStringLiteral("sidebarAccent"), argb(0x1F767680)},
        {QStringLiteral("warning"), argb(0xFFFF9F0A)},
        {QStringLiteral("success"), argb(0xFF34C759)},
        {QStringLiteral("fill"), argb(0x1F767680)},
        {QStringLiteral("separator"), argb(0x293C3C43)},
        {QStringLiteral("sheet"), argb(0xFFF2F2F7)},
        {QStringLiteral("switchOff"), argb(0xFFE9E9EA)},
    };
    return s;
}

ColorScheme darkScheme() {
    ColorScheme s;
    s.brightness = Brightness::dark;
    s.background = argb(0xFF000000);
    s.foreground = argb(0xFFF5F5F7);
    s.card = argb(0xFF1C1C1E);
    s.cardForeground = argb(0xFFF5F5F7);
    s.popover = argb(0xFF2C2C2E);
    s.popoverForeground = argb(0xFFF5F5F7);
    s.primary = argb(0xFF409CFF);
    s.primaryForeground = argb(0xFFFFFFFF);
    // The same grey as in the light scheme at about twice the alpha, 0x3D or 61 of 255.
    s.secondary = argb(0x3D767680);
    s.secondaryForeground = argb(0xFFF5F5F7);
    s.muted = argb(0x3D767680);
    s.mutedForeground = argb(0xFFA1A1A6);
    s.accent = argb(0xFF172133);
    s.accentForeground = argb(0xFF409CFF);
    s.destructive = argb(0xFFFF453A);
    s.destructiveForeground = argb(0xFFFFFFFF);
    // Lines are translucent white here, where the light scheme uses translucent black.
    s.border = argb(0x1FFFFFFF);
    s.input = argb(0x26FFFFFF);
    s.focusRing = argb(0xFF409CFF);
    s.textSelection = argb(0x55409CFF);
    s.extra = {
        {QStringLiteral("sidebar"), argb(0xFF000000)},
        {QStringLiteral("sidebarPrimary"), argb(0xFF409CFF)},
        {QStringLiteral("sidebarAccent"), argb(0x3D767680)},
        {QStringLiteral("warning"), argb(0xFFFF9F0A)},
        {QStringLiteral("success"), argb(0xFF30D158)},
        {QStringLiteral("fill"), argb(0x3D767680)},
        {QStringLiteral("separator"), argb(0x40545458)},
        {QStringLiteral("sheet"), argb(0xFF0E0E10)},
        {QStringLiteral("switchOff"), argb(0xFF39393D)},
    };
    return s;
}

} // namespace

ColorScheme colorScheme(Brightness brightness) {
    return brightness == Brightness::dark ? darkScheme() : lightScheme();
}

QColor composite(const QColor& top, const QColor& bottom) {
    const qreal ta = top.alphaF();
    const qreal ba = bottom.alphaF();
    const qreal a = ta + ba * (1 - ta);
    // Two fully clear colours would otherwise lead to a division by zero below.
    if (a <= 0)
        return QColor(0, 0, 0, 0);
    // Each colour is weighted by its share of the coverage, and dividing by the total alpha undoes
    // that weighting for the result. Black at alpha 23 over opaque white gives 232 in each channel
    // and alpha 255.
    auto channel = [&](qreal t, qreal b) { return qRound(255 * (t * ta + b * ba * (1 - ta)) / a); };
    return QColor(channel(top.redF(), bottom.redF()), channel(top.greenF(), bottom.greenF()),
                  channel(top.blueF(), bottom.blueF()), qRound(255 * a));
}

QColor withOpacity(const QColor& color, qreal opacity) {
    QColor c = color.toRgb();
    // The existing alpha is scaled, not replaced: 31 at opacity 0.5 becomes 16. An opacity from 0
    // to 1 keeps the result in range.
    c.setAlpha(qRound(color.alpha() * opacity));
    return c;
}

} // namespace theme
