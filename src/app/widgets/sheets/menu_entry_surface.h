#pragma once

#include "widgets/basics/tap_surface.h"

// An entry of a pop-up menu: Enter, Return or Space choose it, the arrow keys move to the
// entry below or above.
class MenuEntrySurface : public TapSurface {
    Q_OBJECT
public:
    using TapSurface::TapSurface;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
