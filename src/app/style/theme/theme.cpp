#include "style/theme/theme.h"

#include "style/fonts.h"
#include "style/theme/palette.h"
#include "style/theme/style_sheet.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace theme {

namespace {

AppTheme& currentTheme() {
    static AppTheme theme = appTheme(Brightness::light);
    return theme;
}

} // namespace

ThemeNotifier* notifier() {
    static auto* instance = new ThemeNotifier;
    return instance;
}

const AppTheme& current() {
    return currentTheme();
}

void applyTheme(const AppTheme& theme) {
    currentTheme() = theme;
    fonts::registerAppFonts();
    // The native styles of some platforms ignore the palette; Fusion draws from it everywhere.
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(palette(theme));
    QApplication::setFont(theme.text.p);
    qApp->setStyleSheet(styleSheet(theme));
    emit notifier()->changed();
    // Custom painting reads current() at paint time.
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
}

} // namespace theme
