#pragma once

#include "widgets/feedback/message_screen.h"

// The router's page for a location that matches no route, outside the frame.
class NotFoundScreen : public MessageScreen {
    Q_OBJECT
public:
    explicit NotFoundScreen(QWidget* parent = nullptr);
};
