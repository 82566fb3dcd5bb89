#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

namespace router {

// Where the router is: a path and its query. The path is kept in one spelling (a leading "/",
// no empty segments) so that "/a/" and "/a" are one page.
class Location {
public:
    Location() = default;
    // "/dashboard/ventas?from=2024-01-01"; a fragment is dropped.
    static Location parse(const QString& text);

    const QString& path() const { return _path; }
    QStringList segments() const;
    // Decoded, in their order.
    const QList<std::pair<QString, QString>>& queryItems() const { return _queryItems; }
    // A repeated key keeps its last value.
    QMap<QString, QString> queryParameters() const;
    // The query as it was written, without "?".
    const QString& queryText() const { return _queryText; }
    // The path, then "?" and the query when there is one.
    QString toString() const;

    bool operator==(const Location& other) const {
        return _path == other._path && _queryText == other._queryText;
    }

private:
    QString _path = QStringLiteral("/");
    QString _queryText;
    QList<std::pair<QString, QString>> _queryItems;
};

} // namespace router
