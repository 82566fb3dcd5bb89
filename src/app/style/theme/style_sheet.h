#pragma once

#include "style/theme/app_theme.h"

#include <QString>

class QWidget;

namespace theme {

// The one style sheet of the application: the rules of both themes, each rule naming its theme,
// so that switching between them re-styles only the widgets the sheet styles
// (takesSheetRules), each told its theme in the property "theme" ("light" or "dark").
QString styleSheet(const AppTheme& light, const AppTheme& dark);

// One theme's rules, for any widget. Buttons pick their look with the dynamic properties
// "variant" (primary, destructive, secondary, outline, ghost, link) and "buttonSize" (regular,
// small, large, icon); primary and regular when absent.
QString themeRules(const AppTheme& theme);

inline constexpr char themeProperty[] = "theme";
QString themeName(Brightness brightness);

// Whether the sheet has rules for this widget's kind: buttons, text fields, spin boxes,
// combo boxes, scroll bars and tooltips.
bool takesSheetRules(const QWidget* widget);

// The sheet's way of writing a colour, alpha included.
QString cssColor(const QColor& color);

} // namespace theme
