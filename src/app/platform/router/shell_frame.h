#pragma once

#include "platform/router/router_config.h"

#include <QWidget>

namespace router {

// The frame of a shell route. It is built once when the shell is entered, holds the pages
// widget it was built with, and hears of every move between the shell's pages.
class ShellFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // After every navigation inside the shell, with the page now on top.
    virtual void showLocation(const RouterState& state) = 0;
};

} // namespace router
