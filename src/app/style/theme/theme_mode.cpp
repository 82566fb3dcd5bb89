#include "style/theme/theme_mode.h"

#include "platform/prefs_store.h"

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
    const std::optional<QString> stored =
        ref.watch(preferences::preferencesProvider)->getString(themeModeKey);
    if (stored == QLatin1String("light"))
        return ThemeMode::light;
    if (stored == QLatin1String("dark"))
        return ThemeMode::dark;
    return ThemeMode::system;
}

QCoro::Task<void> ThemeModeController::set(ThemeMode mode) {
    setState(mode);
    // Nothing of this object is touched after the wait.
    const std::shared_ptr<PreferencesStore> store = ref().read(preferences::preferencesProvider);
    co_await store->setString(themeModeKey, nameOf(mode));
}

namespace theme {

const state::NotifierProvider<ThemeModeController> themeModeProvider{QStringLiteral("themeMode")};

} // namespace theme
