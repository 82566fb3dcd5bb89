/*
 * Looks up optional colours by name in a scheme's extra map. Surface colours fall back to a
 * related base colour of the same scheme, status colours to a fixed one.
 */
#include "style/theme/app_colors_x.h"

namespace {

QColor extraOr(const theme::ColorScheme& scheme, const char* key, const QColor& fallback) {
    // The key must match the map's spelling exactly; a misspelt one silently gives the fallback.
    return scheme.extra.value(QString::fromLatin1(key), fallback);
}

} // namespace

QColor AppColorsX::fill(const theme::ColorScheme& scheme) {
    return extraOr(scheme, "fill", scheme.muted);
}

QColor AppColorsX::separator(const theme::ColorScheme& scheme) {
    return extraOr(scheme, "separator", scheme.border);
}

QColor AppColorsX::sidebar(const theme::ColorScheme& scheme) {
    return extraOr(scheme, "sidebar", scheme.card);
}

QColor AppColorsX::sidebarAccent(const theme::ColorScheme& scheme) {
    return extraOr(scheme, "sidebarAccent", scheme.accent);
}

QColor AppColorsX::success(const theme::ColorScheme& scheme) {
    // The value is ARGB: the leading FF makes it opaque. This fallback is the same for light and
    // dark schemes.
    return extraOr(scheme, "success", QColor::fromRgba(0xFF34C759));
}

QColor AppColorsX::warning(const theme::ColorScheme& scheme) {
    return extraOr(scheme, "warning", QColor::fromRgba(0xFFFF9F0A));
}
