#include "navigation/app_router.h"

#include "core/session/session_controller.h"
#include "features/shell/route_gate.h"
#include "navigation/nav_items.h"
#include "navigation/page_table.h"
#include "platform/router/refresh_counter.h"
#include "platform/router/shell_frame.h"

#include <QSet>
#include <QVBoxLayout>

namespace router {

namespace {

const QString loginPath = QStringLiteral("/login");

FrameBuilder& shellFactory() {
    static FrameBuilder factory;
    return factory;
}

std::function<QWidget*()>& notFoundFactory() {
    static std::function<QWidget*()> factory;
    return factory;
}

// Holds the pages until the application frame is plugged in.
class PlainFrame : public ShellFrame {
public:
    explicit PlainFrame(QWidget* pages) {
        setObjectName(QStringLiteral("shellFrame"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(pages);
    }
    void showLocation(const RouterState&) override {}
};

QWidget* placeholder(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

QWidget* gatedPage(const NavItem& item, std::function<QWidget*()> screen) {
    const auto found = nav_items::itemFor(item.path);
    return new RouteGate(item, found ? found->platformOnly : false, std::move(screen));
}

QList<PageRoute> shellRoutes() {
    QList<PageRoute> routes;
    QSet<QString> taken;
    for (const NavItem& item : nav_items::allItems()) {
        if (taken.contains(item.path))
            continue; // the first item with the path owns its route
        taken.insert(item.path);
        routes << PageRoute{item.path, [item](const RouterState& state) {
                                return gatedPage(item,
                                                 [item, state] { return screenFor(item, state); });
                            }};
    }
    // After the catalogue: "/dashboard/ventas/nueva" is a page, not a sale's id.
    for (const DetailRoute& detail : detailRoutes()) {
        const auto list = nav_items::itemFor(detail.listPath);
        const NavItem item = list ? list->item : NavItem{};
        routes << PageRoute{detail.path, [detail, item](const RouterState& state) {
                                return gatedPage(item, [detail, item, state] {
                                    return detailScreenFor(detail, item, state);
                                });
                            }};
    }
    return routes;
}

std::shared_ptr<Router> buildRouter(state::Ref& ref) {
    auto counter = std::make_shared<RefreshCounter>();
    auto signedIn = std::make_shared<bool>(isSignedIn(ref.read(session::sessionProvider)));
    ref.listen(session::sessionProvider, [counter, signedIn](const SessionState& now) {
        *signedIn = isSignedIn(now);
        counter->raise();
    });
    ref.onDispose([counter] { counter->disconnect(); });

    RouterConfig config = appConfig([signedIn] { return *signedIn; });
    config.refreshListenable = counter;
    return std::make_shared<Router>(std::move(config));
}

} // namespace

const state::Provider<std::shared_ptr<Router>> routerProvider{"routerProvider", buildRouter};

std::optional<QString> sessionRedirect(bool signedIn, const RouterState& state) {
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

RouterConfig appConfig(std::function<bool()> signedIn) {
    RouterConfig config;
    config.routes << PageRoute{loginPath, [](const RouterState&) {
                                   return buildScreen(loginPath, ScreenArgs{}, [] {
                                       return placeholder("loginPlaceholder");
                                   });
                               }};
    config.routes << ShellRoute{[](QWidget* pages) -> ShellFrame* {
                                    if (const auto& factory = shellFactory())
                                        return factory(pages);
                                    return new PlainFrame(pages);
                                },
                                shellRoutes()};
    config.errorPage = [](const RouterState&) {
        if (const auto& factory = notFoundFactory())
            return factory();
        return placeholder("notFoundPlaceholder");
    };
    config.redirect = [signedIn = std::move(signedIn)](const RouterState& state) {
        return sessionRedirect(signedIn && signedIn(), state);
    };
    return config;
}

void setShellFactory(FrameBuilder frame) {
    shellFactory() = std::move(frame);
}

void setNotFoundFactory(std::function<QWidget*()> page) {
    notFoundFactory() = std::move(page);
}

void goTo(const QString& location) {
    state::root().read(routerProvider)->go(location);
}

} // namespace router
