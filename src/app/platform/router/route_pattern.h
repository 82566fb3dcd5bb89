#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace router {

// A route's path: literal segments and ":name" parameters, each standing for one whole segment.
class RoutePattern {
public:
    explicit RoutePattern(const QString& pattern);

    const QString& text() const { return _text; }
    // The parameters when the path has exactly the pattern's segments, else none.
    std::optional<QMap<QString, QString>> match(const QString& path) const;

private:
    QString _text;
    QStringList _segments;
};

} // namespace router
