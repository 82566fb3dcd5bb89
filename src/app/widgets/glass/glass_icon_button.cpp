/*
 * Wraps a glyph in a round glass surface and makes the whole pressable. The public constructor
 * creates the glyph first and delegates, so the same pointer can go into the glass and stay
 * reachable through glyph().
 */
#include "widgets/glass/glass_icon_button.h"

#include "style/theme/app_theme.h"
#include "widgets/basics/desktop_tooltip.h"
#include "widgets/basics/focus_ring.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/glass/glass.h"

#include <QtMath>

// The glyph takes 45% of the button: 18 at size 40, and 14 at size 32 (14.4 rounded).
GlassIconButton::GlassIconButton(char32_t icon, std::function<void()> onPressed,
                                 const QString& tooltip, int size, QWidget* parent)
    : GlassIconButton(new IconGlyph(icon, qRound(size * 0.45), theme::ColorRole::foreground, size),
                      std::move(onPressed), tooltip, size, parent) {}

GlassIconButton::GlassIconButton(IconGlyph* glyph, std::function<void()> onPressed,
                                 const QString& tooltip, int size, QWidget* parent)
    : Pressable(new Glass(glyph, theme::pillRadius), std::move(onPressed), 0.94, false, tooltip,
                parent),
      _glyph(glyph) {
    setObjectName(QStringLiteral("glassIconButton"));
    setFixedSize(size, size);
    // Around the glass, not on its rim.
    setFocusRingShape(-1, focus_ring::outsideGap);
    DesktopTooltip::attach(this, tooltip);
}
