/*
 * Maps the colour scheme onto Qt's palette roles. Translucent line and fill colours are first
 * flattened over the card colour, then the roles are set for all colour groups at once. Overrides
 * for single groups come last, because setting a role without a group would overwrite them.
 */
#include "style/theme/palette.h"

#include "style/theme/app_colors_x.h"

namespace theme {

QPalette palette(const AppTheme& theme) {
    const ColorScheme& s = theme.scheme;
    // Qt's bevel roles want opaque colours: the border laid over the card.
    const QColor line = composite(s.border, s.card);
    // In the light scheme the border flattens to grey 232 and this input colour to the darker 224.
    const QColor strongLine = composite(s.input, s.card);
    const QColor fill = composite(AppColorsX::fill(s), s.card);

    QPalette p;
    p.setColor(QPalette::Window, s.background);
    p.setColor(QPalette::WindowText, s.foreground);
    p.setColor(QPalette::Base, s.card);
    p.setColor(QPalette::AlternateBase, s.background);
    p.setColor(QPalette::Text, s.foreground);
    p.setColor(QPalette::PlaceholderText, s.mutedForeground);
    p.setColor(QPalette::Button, fill);
    p.setColor(QPalette::ButtonText, s.foreground);
    p.setColor(QPalette::BrightText, s.destructiveForeground);
    p.setColor(QPalette::Highlight, s.textSelection);
    // The highlight is a translucent tint, so selected text keeps the normal foreground.
    p.setColor(QPalette::HighlightedText, s.foreground);
    p.setColor(QPalette::Link, s.primary);
    p.setColor(QPalette::LinkVisited, s.primary);
    p.setColor(QPalette::ToolTipBase, s.popover);
    p.setColor(QPalette::ToolTipText, s.popoverForeground);
    p.setColor(QPalette::Light, s.card);
    p.setColor(QPalette::Midlight, line);
    p.setColor(QPalette::Mid, strongLine);
    p.setColor(QPalette::Dark, strongLine);
    p.setColor(QPalette::Shadow, strongLine);

    // Only text roles change for disabled controls; their backgrounds stay as set above.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, s.mutedForeground);
    // A list's selected row stays readable in a window that is not focused.
    p.setColor(QPalette::Inactive, QPalette::Highlight, s.textSelection);
    return p;
}

} // namespace theme
