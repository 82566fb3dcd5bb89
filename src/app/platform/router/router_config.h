#pragma once

#include "platform/router/location.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QWidget;

namespace router {

class RefreshCounter;
class ShellFrame;

// What a page is built from: the location and what its route made of it.
struct RouterState {
    Location location;
    // The matched route's pattern; empty when nothing matched.
    QString pattern;
    QMap<QString, QString> params;
    // Why the error page shows: no route matched, or the redirects went round in circles.
    std::optional<QString> error;

    // The path without its query.
    const QString& path() const { return location.path(); }
    QString param(const QString& name) const { return params.value(name); }
    QMap<QString, QString> queryParameters() const { return location.queryParameters(); }
    const QString& queryText() const { return location.queryText(); }
};

using PageBuilder = std::function<QWidget*(const RouterState&)>;
// Builds the frame once the shell is entered; `pages` shows the shell's current page and is to
// be placed inside the frame, which then owns it.
using FrameBuilder = std::function<ShellFrame*(QWidget* pages)>;
// A location to go to instead, or none to stay.
using Redirect = std::function<std::optional<QString>(const RouterState&)>;

struct PageRoute {
    QString path; // "/dashboard/ventas/:id"
    PageBuilder page;
};

// Pages shown inside one frame that stays while the user moves between them.
struct ShellRoute {
    FrameBuilder frame;
    QList<PageRoute> routes;
};

using Route = std::variant<PageRoute, ShellRoute>;

struct RouterConfig {
    // Tried in order; the first route whose pattern matches the path wins.
    QList<Route> routes;
    // Shown outside any frame for a location no route matches.
    PageBuilder errorPage;
    // Run on every navigation and whenever `refreshListenable` goes up.
    Redirect redirect;
    std::shared_ptr<RefreshCounter> refreshListenable;
    QString initialLocation = QStringLiteral("/");
    int redirectLimit = 5;
};

// The route a location lands on. No route (`route` < 0) is the error page.
struct Match {
    RouterState state;
    int route = -1;
    // The page's index inside its shell route, or -1 for a page of its own.
    int child = -1;

    bool isError() const { return route < 0; }
    bool inShell() const { return child >= 0; }
};

// Matching alone, without redirects.
Match match(const RouterConfig& config, const Location& location);
// Follows the redirects from `location` to where the user lands.
Match resolve(const RouterConfig& config, const QString& location);
// The page route a match stands for, or null for the error page.
const PageRoute* pageRoute(const RouterConfig& config, const Match& match);

} // namespace router
