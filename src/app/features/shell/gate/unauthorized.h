#pragma once

#include "style/icons.h"
#include "widgets/feedback/message_screen.h"

// The refusal page of a page the user's role may not open.
class Unauthorized : public MessageScreen {
    Q_OBJECT
public:
    // Also the feature-off page's icon.
    static constexpr char32_t icon = icons::shieldAlert;

    explicit Unauthorized(QWidget* parent = nullptr);
};
