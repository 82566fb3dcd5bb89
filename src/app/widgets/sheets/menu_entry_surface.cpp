/*
 * Turns Down and Up into steps along the focus chain and leaves other keys to TapSurface.
 */
#include "widgets/sheets/menu_entry_surface.h"

#include <QKeyEvent>

void MenuEntrySurface::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
    default:
        TapSurface::keyPressEvent(event);
    }
}
