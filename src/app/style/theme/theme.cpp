#include "style/theme/theme.h"

#include "style/fonts.h"
#include "style/theme/palette.h"
#include "style/theme/style_sheet.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

#include <optional>

namespace theme {

namespace {

AppTheme& currentTheme() {
    static AppTheme theme = appTheme(Brightness::light);
    return theme;
}

QString currentName() {
    return themeName(currentTheme().brightness);
}

// The native styles of some platforms ignore the palette; Fusion draws from it everywhere.
// Every widget the sheet styles learns the present theme before the sheet styles it, however it
// comes to be styled.
class ThemedStyle : public QProxyStyle {
public:
    ThemedStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    using QProxyStyle::polish;
    void polish(QWidget* widget) override {
        if (takesSheetRules(widget))
            widget->setProperty(themeProperty, currentName());
        QProxyStyle::polish(widget);
    }
};

void useThemedStyle() {
    // The application owns its style and deletes it when another replaces it.
    static QPointer<QStyle> installed;
    if (installed)
        return;
    installed = new ThemedStyle;
    QApplication::setStyle(installed);
}

// Both themes' rules: each as last applied, the standard one until a theme of its brightness is.
QString sheetFor(const AppTheme& applied) {
    static std::optional<AppTheme> light;
    static std::optional<AppTheme> dark;
    (applied.brightness == Brightness::dark ? dark : light) = applied;
    if (!light)
        light = appTheme(Brightness::light);
    if (!dark)
        dark = appTheme(Brightness::dark);
    return styleSheet(*light, *dark);
}

// The sheet already holds the theme's rules: only the widgets it styles are styled anew, not
// every widget of every open page. The others need only the new palette, which Qt hands on to
// windows alone while a sheet manages their children.
void restyleForTheme() {
    const QString name = currentName();
    QEvent paletteChanged(QEvent::ApplicationPaletteChange);
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!takesSheetRules(widget)) {
            if (widget->testAttribute(Qt::WA_StyleSheet))
                QCoreApplication::sendEvent(widget, &paletteChanged);
            continue;
        }
        if (widget->property(themeProperty).toString() == name)
            continue;
        widget->setProperty(themeProperty, name);
        if (widget->testAttribute(Qt::WA_WState_Polished)) {
            QStyle* style = widget->style();
            style->unpolish(widget);
            style->polish(widget);
        }
    }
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
    useThemedStyle();
    QApplication::setPalette(palette(theme));
    QApplication::setFont(theme.text.p);
    const QString sheet = sheetFor(theme);
    if (qApp->styleSheet() != sheet)
        qApp->setStyleSheet(sheet); // every widget is styled anew, and learns the theme
    else
        restyleForTheme();
    emit notifier()->changed();
    // Custom painting reads current() at paint time.
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
}

} // namespace theme
