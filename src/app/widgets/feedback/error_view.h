#pragma once

#include "widgets/feedback/message_screen.h"

#include <exception>
#include <functional>

// The page-level failure: "Sin conexión" when no answer came from the server, else
// "No se pudo cargar", the error's text, and "Reintentar".
class ErrorView : public MessageScreen {
    Q_OBJECT
public:
    explicit ErrorView(std::exception_ptr error, std::function<void()> onRetry = {},
                       QWidget* parent = nullptr);

    // An ApiException without any HTTP answer; an expired session is not offline.
    static bool isOffline(const std::exception_ptr& error);
};
