#pragma once

#include "style/theme/theme_mode.h"

#include <functional>
#include <vector>

namespace startup {

// What the first page's build and paint would otherwise do first, in small steps, those it gains
// most from first: the theme of `mode` applied, the style sheet read for a first control, the
// faces of the sign-in's texts opened and their glyphs drawn. Meant for the wait on the keyring,
// on the UI thread, a step at a time while it has not answered.
std::vector<std::function<void()>> warmUpSteps(ThemeMode mode);

} // namespace startup
