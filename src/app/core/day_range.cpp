/*
 * Builds business-day ranges and turns them into request fields and a display label. Both ends
 * stay plain texts throughout, so their order and validity are not checked here.
 */
#include "core/day_range.h"

#include "core/dates.h"

#include <QStringList>

#include <utility>

DayRange::DayRange(QString from, QString to) : _from(std::move(from)), _to(std::move(to)) {}

DayRange DayRange::today() {
    // One reading of the clock serves both ends, so they agree even at midnight.
    const QString today = dates::todayIso();
    return DayRange(today, today);
}

DayRange DayRange::lastDays(int n) {
    // Today counts, hence n - 1: lastDays(7) starts six days back.
    return DayRange(dates::daysAgoIso(n - 1), dates::todayIso());
}

json::Value DayRange::query() const {
    json::Value query = json::Value::object();
    query["from"] = _from.toStdString();
    query["to"] = _to.toStdString();
    return query;
}

QString DayRange::label() const {
    const QStringList from = _from.split(u'-');
    const QStringList to = _to.split(u'-');
    if (from.size() != 3 || to.size() != 3)
        return _from + QStringLiteral(" – ") + _to;
    const QString end = to[2] + u'/' + to[1] + u'/' + to[0];
    if (isSingleDay())
        return end;
    QString start = from[2] + u'/' + from[1];
    if (from[0] != to[0])
        start += u'/' + from[0];
    return start + QStringLiteral(" – ") + end;
}

QDate DayRange::_asDate(const QString& text) {
    const QStringList parts = text.split(u'-');
    if (parts.size() != 3)
        return {};
    // toInt gives 0 for a part that is not a number, which makes the QDate invalid.
    return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
}

QString DayRange::_asIso(const QDate& date) {
    return QString::number(date.year()) + u'-' + dates::_two(date.month()) + u'-' +
           dates::_two(date.day());
}
