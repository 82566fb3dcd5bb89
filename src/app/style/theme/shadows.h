#pragma once

#include "style/theme/box_shadow.h"
#include "style/theme/color_scheme.h"

#include <QList>

// The shadows of the interface, named after what casts them.
namespace theme::shadows {

// Dialogs, sheets shown as cards and the search panel, over a dimmed page.
inline const BoxShadow modal{QColor::fromRgba(0x33000000), QPointF(0, 16), 40, 0};
// Menus that drop from a button.
inline const BoxShadow menu{QColor(0, 0, 0, 46), QPointF(0, 8), 28, 0};
// The card of a notice in the middle of the window.
inline const BoxShadow notice{QColor(0, 0, 0, 56), QPointF(0, 12), 36, 0};
// The brand tile of the loader.
// The logo's tile at the foot of the More page.
inline const BoxShadow brandTile{QColor(0, 0, 0, 36), QPointF(0, 4), 14, 0};
inline const BoxShadow loaderTile{QColor(0, 0, 0, 38), QPointF(0, 8), 24, 0};
// The pill under the chosen segment: a soft shadow and a thin edge.
inline const BoxShadow segmentPill{QColor(0, 0, 0, 31), QPointF(0, 3), 8, 0};
inline const BoxShadow segmentPillEdge{QColor(0, 0, 0, 10), QPointF(0, 0.5), 1, 0};
// The thumb of a switch.
inline const BoxShadow switchThumb{QColor(0, 0, 0, 40), QPointF(0, 2), 5, 0};

// Glass controls: a wide shadow and a close one, darker on a dark page.
QList<BoxShadow> glass(Brightness brightness);
// The round card of the pull-to-refresh indicator.
BoxShadow refreshIndicator(Brightness brightness);
// The glow of a chosen option in the colour it is chosen in.
BoxShadow selectionGlow(const QColor& color);

} // namespace theme::shadows
