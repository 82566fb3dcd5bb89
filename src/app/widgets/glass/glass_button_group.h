#pragma once

#include "widgets/glass/glass.h"

// A glass capsule holding buttons side by side, as narrow as they allow.
class GlassButtonGroup : public Glass {
    Q_OBJECT
public:
    explicit GlassButtonGroup(const QList<QWidget*>& children, int height = 40,
                              QWidget* parent = nullptr);
};
