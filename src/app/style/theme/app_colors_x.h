#pragma once

#include "style/theme/color_scheme.h"

// The extra colours of a scheme; a scheme without one gets the fallback.
class AppColorsX {
public:
    static QColor fill(const theme::ColorScheme& scheme);
    static QColor separator(const theme::ColorScheme& scheme);
    static QColor sidebar(const theme::ColorScheme& scheme);
    static QColor sidebarAccent(const theme::ColorScheme& scheme);
    static QColor success(const theme::ColorScheme& scheme);
    static QColor warning(const theme::ColorScheme& scheme);
};
