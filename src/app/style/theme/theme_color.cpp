/*
 * Turns a control's colour choice into the colour to paint with. A role is looked up in the scheme
 * of the theme handed in, or of the applied one, and the opacity goes on last. Nothing resolved is
 * kept, so the same value gives another colour once the theme changes.
 */
#include "style/theme/theme_color.h"

#include "style/theme/app_colors_x.h"
#include "style/theme/theme.h"

namespace theme {

namespace {

QColor roleColor(ColorRole role, const ColorScheme& s) {
    switch (role) {
    case ColorRole::background:
        return s.background;
    case ColorRole::foreground:
        return s.foreground;
    case ColorRole::card:
        return s.card;
    case ColorRole::popover:
        return s.popover;
    case ColorRole::popoverForeground:
        return s.popoverForeground;
    case ColorRole::primary:
        return s.primary;
    case ColorRole::primaryForeground:
        return s.primaryForeground;
    case ColorRole::mutedForeground:
        return s.mutedForeground;
    case ColorRole::destructive:
        return s.destructive;
    case ColorRole::border:
        return s.border;
    case ColorRole::fill:
        return AppColorsX::fill(s);
    case ColorRole::separator:
        return AppColorsX::separator(s);
    case ColorRole::success:
        return AppColorsX::success(s);
    case ColorRole::warning:
        return AppColorsX::warning(s);
    }
    // Reached only by a value outside the enum, since each role returns above.
    return s.foreground;
}

} // namespace

ThemeColor ThemeColor::withOpacity(qreal opacity) const {
    ThemeColor c = *this;
    // Opacities multiply: 0.5 on a colour already at 0.5 gives 0.25.
    c._opacity *= opacity;
    return c;
}

QColor ThemeColor::resolve(const AppTheme& theme) const {
    // A default QColor is invalid, which marks that no fixed colour was given and the role
    // decides.
    const QColor base = _fixed.isValid() ? _fixed : roleColor(_role, theme.scheme);
    return theme::withOpacity(base, _opacity);
}

QColor ThemeColor::resolve() const {
    return resolve(current());
}

} // namespace theme
