#pragma once

#include "features/shell/frame/app_shell.h"
#include "platform/router/router.h"
#include "platform/state/state.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace fixtures {

// The whole frame on an app router of its own (added to the overrides); the container is the
// root while the fixture lives. open() builds the frame, so a fixture can first set up what
// the frame's providers reach for.
struct ShellFixture {
    explicit ShellFixture(std::vector<state::Override> overrides);
    ~ShellFixture();

    void open(QWidget* page, const QString& location, int width, int height = 800);
    void go(const QString& location);

    std::shared_ptr<router::Router> app;
    state::Container container;
    std::unique_ptr<AppShell> shell;
};

} // namespace fixtures
