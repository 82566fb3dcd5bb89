#pragma once

#include "widgets/glass/glass_icon_button.h"

// The round glass cross of sheets and dialogs: asks the layer it sits in to close, which
// may refuse (a form that asks before leaving).
class GlassCloseButton : public GlassIconButton {
    Q_OBJECT
public:
    explicit GlassCloseButton(int size = 32, QWidget* parent = nullptr);
};
