/*
 * Builds the application's router from the navigation catalogue and ties it to the session.
 * `appConfig` puts the login page outside the frame and the catalogue and detail pages inside it,
 * each wrapped by the gate. The frame, gate and not-found page are plugged in through setters and
 * looked up when a page is built, so they may arrive after the configuration exists. `buildRouter`
 * adds the session listener, and `goTo`, `push` and `back` act on the router held by the
 * container.
 */
#include "navigation/app_router.h"

#include "navigation/nav_items.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "platform/router/refresh_counter.h"
#include "platform/router/shell_frame.h"
#include "services/session/session_controller.h"

#include <QSet>
#include <QVBoxLayout>

namespace navigation {

namespace {

const QString loginPath = paths::login();

// Returned by reference so that the setter can replace the stored builder. A local static is
// created on first use, whatever order the source files are initialised in.
router::FrameBuilder& shellFactory() {
    static router::FrameBuilder factory;
    return factory;
}

std::function<QWidget*()>& notFoundFactory() {
    static std::function<QWidget*()> factory;
    return factory;
}

GateBuilder& gateFactory() {
    static GateBuilder factory;
    return factory;
}

// Holds the pages until the application frame is plugged in.
class PlainFrame : public router::ShellFrame {
public:
    explicit PlainFrame(QWidget* pages) {
        setObjectName(QStringLiteral("shellFrame"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        // The layout belongs to this frame, so adding the pages makes the frame their parent and
        // owner.
        column->addWidget(pages);
    }
    void showLocation(const router::RouterState&) override {}
};

// The widget has no parent, so whoever receives it must adopt it. The object name is what tells
// one placeholder from another.
QWidget* placeholder(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

QWidget* gatedPage(const NavItem& item, std::function<QWidget*()> screen) {
    // Whether a page is for platform staff is stored on its group, not on the item, so it has to
    // be looked up by path.
    const auto found = nav_items::itemFor(item.path);
    if (!gateFactory())
        return placeholder("closedGate"); // no gate, no page: the access rules are never skipped
    return gateFactory()(item, found ? found->platformOnly : false, std::move(screen));
}

QList<router::PageRoute> shellRoutes() {
    QList<router::PageRoute> routes;
    QSet<QString> taken;
    for (const NavItem& item : nav_items::allItems()) {
        if (taken.contains(item.path))
            continue; // the first item with the path owns its route
        taken.insert(item.path);
        // The item is captured by value: the list it comes from is a temporary that ends with the
        // loop, while the route's builder runs later.
        routes << router::PageRoute{item.path, [item](const router::RouterState& state) {
                                        return gatedPage(
                                            item, [item, state] { return screenFor(item, state); });
                                    }};
    }
    // After the catalogue: "/dashboard/ventas/nueva" is a page, not a sale's id.
    for (const DetailRoute& detail : detailRoutes()) {
        const auto list = nav_items::itemFor(detail.listPath);
        // A detail page is gated with the item of its list, so a record opens under the same
        // limits as the list it belongs to.
        const NavItem item = list ? list->item : NavItem{};
        routes << router::PageRoute{detail.path, [detail, item](const router::RouterState& state) {
                                        return gatedPage(item, [detail, item, state] {
                                            return detailScreenFor(detail, item, state);
                                        });
                                    }};
    }
    return routes;
}

std::shared_ptr<router::Router> buildRouter(state::Ref& ref) {
    auto counter = std::make_shared<router::RefreshCounter>();
    // Shared by the listener and the redirect, which both outlive this function. Reading the
    // session here gives the redirect a value before any change is heard.
    auto signedIn = std::make_shared<bool>(isSignedIn(ref.read(session::sessionProvider)));
    ref.listen(session::sessionProvider, [counter, signedIn](const SessionState& now) {
        *signedIn = isSignedIn(now);
        // Raised after the flag is updated; the other way round, a redirect run by the signal
        // would still see the old session.
        counter->raise();
    });
    ref.onDispose([counter] { counter->disconnect(); });

    router::RouterConfig config = appConfig([signedIn] { return *signedIn; });
    // `appConfig` knows nothing of the session's changes, so the counter is attached here, before
    // the configuration is moved into the router.
    config.refreshListenable = counter;
    return std::make_shared<router::Router>(std::move(config));
}

} // namespace

const state::Provider<std::shared_ptr<router::Router>> routerProvider{"routerProvider",
                                                                      buildRouter};

// Both targets are stable, so a redirect settles after one step. Signed out, "/dashboard/caja"
// gives the login path, which then gives no redirect; signed in, "/" gives "/dashboard", which is
// left alone. The location first asked for is not carried along.
std::optional<QString> sessionRedirect(bool signedIn, const router::RouterState& state) {
    const QString& path = state.path();
    if (signedIn) {
        if (path == loginPath || path == QStringLiteral("/"))
            return QStringLiteral("/dashboard");
        return std::nullopt;
    }
    if (path == loginPath)
        return std::nullopt;
    return loginPath;
}

router::RouterConfig appConfig(std::function<bool()> signedIn) {
    router::RouterConfig config;
    config.routes << router::PageRoute{loginPath, [](const router::RouterState&) {
                                           return buildScreen(loginPath, ScreenArgs{}, [] {
                                               return placeholder("loginPlaceholder");
                                           });
                                       }};
    config.routes << router::ShellRoute{[](QWidget* pages) -> router::ShellFrame* {
                                            if (const auto& factory = shellFactory())
                                                return factory(pages);
                                            return new PlainFrame(pages);
                                        },
                                        shellRoutes()};
    config.errorPage = [](const router::RouterState&) {
        if (const auto& factory = notFoundFactory())
            return factory();
        return placeholder("notFoundPlaceholder");
    };
    config.redirect = [signedIn = std::move(signedIn)](const router::RouterState& state) {
        // An empty function counts as signed out.
        return sessionRedirect(signedIn && signedIn(), state);
    };
    return config;
}

void setShellFactory(router::FrameBuilder frame) {
    shellFactory() = std::move(frame);
}

void setNotFoundFactory(std::function<QWidget*()> page) {
    notFoundFactory() = std::move(page);
}

void setGateFactory(GateBuilder gate) {
    gateFactory() = std::move(gate);
}

void goTo(const QString& location, state::Container& container) {
    container.read(routerProvider)->go(location);
}

void push(const QString& location, state::Container& container) {
    container.read(routerProvider)->push(location);
}

void back(state::Container& container) {
    const std::shared_ptr<router::Router> router = container.read(routerProvider);
    // With nothing to pop, the panel replaces the location, so going back always leads somewhere.
    if (router->canPop())
        router->pop();
    else
        router->go(paths::home());
}

} // namespace navigation
