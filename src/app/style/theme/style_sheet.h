#pragma once

#include "style/theme/app_theme.h"

#include <QString>

namespace theme {

// The one style sheet of the application. Buttons pick their look with the dynamic
// properties "variant" (primary, destructive, secondary, outline, ghost, link) and "buttonSize"
// (regular, small, large, icon); primary and regular when absent.
QString styleSheet(const AppTheme& theme);

// The sheet's way of writing a colour, alpha included.
QString cssColor(const QColor& color);

} // namespace theme
