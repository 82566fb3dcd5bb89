#pragma once

#include "platform/state/state.h"

#include <QCoroTask>

// The toolkit's theme modes; system follows the operating system.
enum class ThemeMode { light, dark, system };

// The device's theme mode, kept under "theme_mode".
class ThemeModeController : public state::Notifier<ThemeMode> {
public:
    ThemeMode build(state::Ref& ref) override;
    // Applies at once; the task ends when the choice is stored.
    QCoro::Task<void> set(ThemeMode mode);
};

namespace theme {

extern const state::NotifierProvider<ThemeModeController> themeModeProvider;

} // namespace theme
