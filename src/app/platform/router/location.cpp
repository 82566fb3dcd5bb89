/*
 * Splits a text address into a decoded path and a query, kept both as raw text and as decoded
 * pairs, and joins path and raw query again on request.
 */
#include "platform/router/location.h"

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace router {

Location Location::parse(const QString& text) {
    Location location;
    QString rest = text.trimmed();
    // The fragment goes first, so a "?" after "#" does not start a query.
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest.truncate(hash);
    const qsizetype mark = rest.indexOf(QLatin1Char('?'));
    QString rawPath = mark >= 0 ? rest.left(mark) : rest;
    location._queryText = mark >= 0 ? rest.mid(mark + 1) : QString();

    // Empty segments vanish: "/a//b%20c/?x=1" gives the path "/a/b c" and the query "x=1". Empty
    // text gives "/".
    QStringList segments;
    for (const QString& segment : rawPath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments << QUrl::fromPercentEncoding(segment.toUtf8());
    location._path = QLatin1Char('/') + segments.join(QLatin1Char('/'));

    if (!location._queryText.isEmpty()) {
        const QUrlQuery query(location._queryText);
        location._queryItems = query.queryItems(QUrl::FullyDecoded);
    }
    return location;
}

QStringList Location::segments() const {
    return _path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The last of a repeated key wins: "a=1&a=2" gives 2.
QMap<QString, QString> Location::queryParameters() const {
    QMap<QString, QString> parameters;
    for (const auto& [key, value] : _queryItems)
        parameters.insert(key, value);
    return parameters;
}

QString Location::toString() const {
    return _queryText.isEmpty() ? _path : _path + QLatin1Char('?') + _queryText;
}

} // namespace router
