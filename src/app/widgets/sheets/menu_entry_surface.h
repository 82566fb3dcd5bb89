#pragma once

#include "widgets/basics/tap_surface.h"

// An entry of a pop-up menu: Enter, Return or Space choose it (as on any tap surface), the arrow
// keys move to the entry below or above, round at the ends.
class MenuEntrySurface : public TapSurface {
    Q_OBJECT
public:
    using TapSurface::TapSurface;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
