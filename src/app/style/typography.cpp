#include "style/typography.h"

#include "style/theme/app_theme.h"

namespace typography {

QFont TextStyle::font() const {
    QFont font = theme::uiFont(size, weight);
    // Left unset when zero, so the font keeps inheriting a spacing from its widget.
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

} // namespace typography
