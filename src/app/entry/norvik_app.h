#pragma once

#include "style/theme/app_theme.h"

#include <QWidget>

#include <optional>

// The root view: every page of the program is shown inside it.
class NorvikApp : public QWidget {
    Q_OBJECT
public:
    explicit NorvikApp(QWidget* parent = nullptr);

private:
    // Closes every layer of the window but the toasts.
    void closeLayers();

    std::optional<theme::Brightness> _brightness;
    bool _signedIn = false;
};
