#pragma once

#include <QColor>
#include <QHash>
#include <QString>

namespace theme {

enum class Brightness { light, dark };

// The colour roles every control reads, plus a map of extra named colours for the frame and
// the shared controls (read through AppColorsX, which knows their fallbacks).
struct ColorScheme {
    Brightness brightness = Brightness::light;
    QColor background;
    QColor foreground;
    QColor card;
    QColor cardForeground;
    QColor popover;
    QColor popoverForeground;
    QColor primary;
    QColor primaryForeground;
    QColor secondary;
    QColor secondaryForeground;
    QColor muted;
    QColor mutedForeground;
    QColor accent;
    QColor accentForeground;
    QColor destructive;
    QColor destructiveForeground;
    QColor border;
    QColor input;
    QColor focusRing;
    QColor textSelection;
    QHash<QString, QColor> extra;
};

ColorScheme colorScheme(Brightness brightness);

// `top` painted over `bottom` (source-over), both possibly translucent.
QColor composite(const QColor& top, const QColor& bottom);

// The colour with its alpha multiplied by `opacity`.
QColor withOpacity(const QColor& color, qreal opacity);

} // namespace theme
