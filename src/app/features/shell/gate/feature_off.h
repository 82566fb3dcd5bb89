#pragma once

#include "models/feature.h"
#include "widgets/feedback/message_screen.h"

// The page of a module the company does not have.
class FeatureOff : public MessageScreen {
    Q_OBJECT
public:
    explicit FeatureOff(Feature feature, QWidget* parent = nullptr);

    static QString titleFor(Feature feature);
};
