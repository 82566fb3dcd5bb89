#pragma once

#include "platform/state/state.h"
#include "style/theme/app_theme.h"

#include <QCoroTask>

// The toolkit's theme modes; system follows the operating system.
enum class ThemeMode { light, dark, system };

class PreferencesStore;

// The device's theme mode, kept under "theme_mode".
class ThemeModeController : public state::Notifier<ThemeMode> {
public:
    ThemeMode build(state::Ref& ref) override;
    // Applies at once; the task ends when the choice is stored.
    QCoro::Task<void> set(ThemeMode mode);
};

namespace theme {

extern const state::NotifierProvider<ThemeModeController> themeModeProvider;

// The mode the store keeps; system when it keeps none it knows.
ThemeMode storedThemeMode(const PreferencesStore& store);

// The brightness the mode shows. The system's is read from the platform's own palette at the
// first call: make it before a theme of ours is applied.
Brightness brightnessFor(ThemeMode mode);

} // namespace theme
