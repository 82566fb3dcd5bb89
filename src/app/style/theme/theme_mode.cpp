#include "style/theme/theme_mode.h"

#include "platform/prefs_store.h"

#include <QGuiApplication>
#include <QPalette>

#include <memory>

namespace {

const QString themeModeKey = QStringLiteral("theme_mode");

QString nameOf(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

} // namespace

ThemeMode ThemeModeController::build(state::Ref& ref) {
    return theme::storedThemeMode(*ref.watch(preferences::preferencesProvider));
}

QCoro::Task<void> ThemeModeController::set(ThemeMode mode) {
    setState(mode);
    // Nothing of this object is touched after the wait.
    const std::shared_ptr<PreferencesStore> store = ref().read(preferences::preferencesProvider);
    co_await store->setString(themeModeKey, nameOf(mode));
}

namespace theme {

const state::NotifierProvider<ThemeModeController> themeModeProvider{QStringLiteral("themeMode")};

ThemeMode storedThemeMode(const PreferencesStore& store) {
    const std::optional<QString> stored = store.getString(themeModeKey);
    if (stored == QLatin1String("light"))
        return ThemeMode::light;
    if (stored == QLatin1String("dark"))
        return ThemeMode::dark;
    return ThemeMode::system;
}

Brightness brightnessFor(ThemeMode mode) {
    // Qt 6.4 cannot ask the system for its colour scheme; a dark desktop's palette tells it. Read
    // at the first call, whatever the mode, since the first theme of ours replaces it.
    static const bool systemIsDark =
        QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    switch (mode) {
    case ThemeMode::light:
        return Brightness::light;
    case ThemeMode::dark:
        return Brightness::dark;
    case ThemeMode::system:
        break;
    }
    return systemIsDark ? Brightness::dark : Brightness::light;
}

} // namespace theme
