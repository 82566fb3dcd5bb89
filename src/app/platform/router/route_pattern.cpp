/*
 * Matches paths against a route's pattern by splitting both with Location, so a doubled or
 * trailing slash in either makes no difference.
 */
#include "platform/router/route_pattern.h"

#include "platform/router/location.h"

namespace router {

RoutePattern::RoutePattern(const QString& pattern)
    : _text(pattern), _segments(Location::parse(pattern).segments()) {}

std::optional<QMap<QString, QString>> RoutePattern::match(const QString& path) const {
    const QStringList given = Location::parse(path).segments();
    if (given.size() != _segments.size())
        return std::nullopt;
    QMap<QString, QString> parameters;
    for (qsizetype i = 0; i < _segments.size(); ++i) {
        const QString& expected = _segments[i];
        // A lone ":" is a literal; "/ventas/:id" against "/ventas/7" stores "7" under "id".
        if (expected.startsWith(QLatin1Char(':')) && expected.size() > 1)
            parameters.insert(expected.mid(1), given[i]);
        else if (expected != given[i])
            return std::nullopt;
    }
    return parameters;
}

} // namespace router
