#pragma once

#include "style/theme/app_theme.h"

#include <QColor>

namespace theme {

// The colours a control can name instead of fixing a value, so it follows the theme.
enum class ColorRole {
    background,
    foreground,
    card,
    popover,
    popoverForeground,
    primary,
    primaryForeground,
    mutedForeground,
    destructive,
    border,
    fill,
    separator,
    success,
    warning,
};

// A colour a control keeps: a role resolved against the theme at paint time, or a fixed
// value; either with an opacity on top.
class ThemeColor {
public:
    ThemeColor() = default;
    ThemeColor(ColorRole role, qreal opacity = 1.0) : _role(role), _opacity(opacity) {}
    ThemeColor(const QColor& fixed) : _fixed(fixed) {}

    ThemeColor withOpacity(qreal opacity) const;
    QColor resolve(const AppTheme& theme) const;
    // Against the applied theme.
    QColor resolve() const;

    bool operator==(const ThemeColor& other) const = default;

private:
    ColorRole _role = ColorRole::foreground;
    QColor _fixed;
    qreal _opacity = 1.0;
};

} // namespace theme
