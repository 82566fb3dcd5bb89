#pragma once

#include "style/theme/app_theme.h"

#include <QObject>

namespace theme {

// Announces that another theme was applied; custom-painted controls repaint or recolour.
class ThemeNotifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};

ThemeNotifier* notifier();

// The theme custom painting reads; the light theme until one is applied.
const AppTheme& current();

// Makes `theme` the application's look: palette, font, style sheet and the tokens behind
// current(). Every open page is recoloured at once.
void applyTheme(const AppTheme& theme);

} // namespace theme
