#pragma once

#include "platform/router/router.h"
#include "platform/router/router_config.h"
#include "platform/state/state.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace router {

// The application's router, built once; it follows the session to "/login" and back.
extern const state::Provider<std::shared_ptr<Router>> routerProvider;

// Signed out, everything but "/login" goes there; signed in, "/login" and "/" go to the panel.
std::optional<QString> sessionRedirect(bool signedIn, const RouterState& state);

// "/login", then the frame with one gated page per catalogue path and the detail routes.
// `signedIn` is asked at every redirect.
RouterConfig appConfig(std::function<bool()> signedIn);

// Plug in the frame and the page of an unknown location; an empty one puts the placeholder back.
void setShellFactory(FrameBuilder frame);
void setNotFoundFactory(std::function<QWidget*()> page);

// Moves the application's router (of state::root()) to the location.
void goTo(const QString& location);

} // namespace router
