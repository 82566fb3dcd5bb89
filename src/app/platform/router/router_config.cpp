/*
 * Finds the route for a location and follows redirects until they settle or fail. resolve parses
 * the text, calls match and hands the resulting state to the redirect, repeating with each new
 * target. A Match holds indexes into config.routes rather than pointers, so pageRoute needs the
 * same configuration to turn it back into a page route.
 */
#include "platform/router/router_config.h"

#include "platform/router/route_pattern.h"

#include <QSet>

namespace router {

namespace {

// Writes to the result only on a match, so one result can be tried against route after route.
bool fill(Match& result, const PageRoute& route) {
    const auto params = RoutePattern(route.path).match(result.state.path());
    if (!params)
        return false;
    result.state.pattern = route.path;
    result.state.params = *params;
    return true;
}

// The route index keeps its default of -1, which is what makes the match an error.
Match errorAt(const Location& location, const QString& why) {
    Match result;
    result.state.location = location;
    result.state.error = why;
    return result;
}

} // namespace

Match match(const RouterConfig& config, const Location& location) {
    Match result;
    result.state.location = location;
    for (int index = 0; index < config.routes.size(); ++index) {
        const Route& route = config.routes[index];
        if (const auto* page = std::get_if<PageRoute>(&route)) {
            if (fill(result, *page)) {
                result.route = index;
                return result;
            }
            continue;
        }
        const auto& shell = std::get<ShellRoute>(route);
        for (int child = 0; child < shell.routes.size(); ++child) {
            if (fill(result, shell.routes[child])) {
                result.route = index;
                result.child = child;
                return result;
            }
        }
    }
    return errorAt(location, QStringLiteral("no route for %1").arg(location.path()));
}

Match resolve(const RouterConfig& config, const QString& text) {
    Location location = Location::parse(text);
    QSet<QString> seen{location.toString()};
    for (int hops = 0;; ++hops) {
        Match landed = match(config, location);
        if (!config.redirect)
            return landed;
        const std::optional<QString> next = config.redirect(landed.state);
        if (!next)
            return landed;
        const Location target = Location::parse(*next);
        // This comes before the check of seen, which already holds the present location: a
        // redirect to where one is means staying, not a loop.
        if (target == location)
            return landed;
        // With a limit of 5, hops 0 to 4 each follow a redirect and a sixth one ends in the error.
        if (seen.contains(target.toString()) || hops >= config.redirectLimit)
            return errorAt(target, QStringLiteral("redirect loop at %1").arg(target.toString()));
        seen.insert(target.toString());
        location = target;
    }
}

const PageRoute* pageRoute(const RouterConfig& config, const Match& match) {
    if (match.isError() || match.route >= config.routes.size())
        return nullptr;
    const Route& route = config.routes[match.route];
    if (const auto* page = std::get_if<PageRoute>(&route))
        return page;
    const auto& shell = std::get<ShellRoute>(route);
    return match.child < shell.routes.size() ? &shell.routes[match.child] : nullptr;
}

} // namespace router
