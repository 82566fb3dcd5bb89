#pragma once

#include "navigation/nav_item.h"
#include "platform/router/router.h"
#include "platform/router/router_config.h"
#include "platform/state/state.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace navigation {

// The application's router, built once; it follows the session to "/login" and back.
extern const state::Provider<std::shared_ptr<router::Router>> routerProvider;

// Signed out, everything but "/login" goes there; signed in, "/login" and "/" go to the panel.
std::optional<QString> sessionRedirect(bool signedIn, const router::RouterState& state);

// "/login", then the frame with one gated page per catalogue path and the detail routes.
// `signedIn` is asked at every redirect.
router::RouterConfig appConfig(std::function<bool()> signedIn);

// Plug in the frame and the page of an unknown location; an empty one puts the placeholder back.
void setShellFactory(router::FrameBuilder frame);
void setNotFoundFactory(std::function<QWidget*()> page);

// What stands around every page of the frame and decides whether it may open: it gets the
// page's catalogue item, whether only platform staff may open it, and the page's builder.
// Until one is plugged in, pages of the frame stay empty.
using GateBuilder =
    std::function<QWidget*(const NavItem& item, bool platformOnly, std::function<QWidget*()> page)>;
void setGateFactory(GateBuilder gate);

// The one way code outside navigation/ moves the application: to a location; to a record's
// page on top of the present one; back from it (to the panel when nothing is below).
void goTo(const QString& location, state::Container& container = state::root());
void push(const QString& location, state::Container& container = state::root());
void back(state::Container& container = state::root());

} // namespace navigation
