/*
 * Builds an app shell around a page for tests, with a router of its own and its container
 * installed as the global state root. open must run before go, since go uses the shell that open
 * creates.
 */
#include "support/shell_fixture.h"

#include "navigation/app_router.h"

namespace fixtures {

namespace {

std::vector<state::Override> withRouter(std::vector<state::Override> overrides,
                                        const std::shared_ptr<router::Router>& app) {
    overrides.push_back(navigation::routerProvider.overrideWithValue(app));
    return overrides;
}

} // namespace

ShellFixture::ShellFixture(std::vector<state::Override> overrides)
    : app(std::make_shared<router::Router>(navigation::appConfig([] { return true; }))),
      container(withRouter(std::move(overrides), app)) {
    state::setRoot(&container);
}

ShellFixture::~ShellFixture() {
    // The shell was built on the container, so it goes while that container is still the root.
    shell.reset();
    state::setRoot(nullptr);
}

void ShellFixture::open(QWidget* page, const QString& location, int width, int height) {
    shell = std::make_unique<AppShell>(page, container);
    go(location);
    shell->resize(width, height);
    shell->show();
}

void ShellFixture::go(const QString& location) {
    router::RouterState state;
    state.location = router::Location::parse(location);
    shell->showLocation(state);
}

} // namespace fixtures
