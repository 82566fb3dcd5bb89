#pragma once

#include "style/theme/app_theme.h"

#include <QPalette>

namespace theme {

// The scheme's colours on Qt's palette roles, for controls the style draws.
QPalette palette(const AppTheme& theme);

} // namespace theme
