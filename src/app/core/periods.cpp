/*
 * Does date arithmetic on plain yyyy-MM-dd and yyyy-MM texts: _parts splits a text into numbers,
 * the functions adjust them, and _iso or monthText joins them again. Because the fields run from
 * year to day at fixed width, comparing two texts as strings also compares them in time. Business
 * periods start from _periodStart, which finds the latest start day not after a given date.
 */
#include "core/periods.h"

#include "core/dates.h"

#include <QDate>

#include <algorithm>
#include <array>

namespace periods {

namespace {

const std::array<QString, 12> monthNames = {
    QStringLiteral("Enero"),   QStringLiteral("Febrero"),   QStringLiteral("Marzo"),
    QStringLiteral("Abril"),   QStringLiteral("Mayo"),      QStringLiteral("Junio"),
    QStringLiteral("Julio"),   QStringLiteral("Agosto"),    QStringLiteral("Septiembre"),
    QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};

int daysInMonth(int year, int month) {
    return QDate(year, month, 1).daysInMonth();
}

QString monthText(int year, int month) {
    return QString::number(year) + u'-' + dates::_two(month);
}

} // namespace

// Takes a yyyy-MM text only, since "-01" is appended to it as it stands. With today at 2025-03-20,
// 2025-02 ends on 2025-02-28 and 2025-03 ends on 2025-03-20.
Range monthRange(const QString& month) {
    const QString last = lastDayOf(month);
    const QString today = dates::todayIso();
    return {month + QStringLiteral("-01"), last < today ? last : today};
}

QString monthName(const QString& monthOrDate) {
    const QList<int> p = _parts(monthOrDate);
    return monthNames[p[1] - 1] + u' ' + QString::number(p[0]);
}

QString lastDayOf(const QString& monthOrDate) {
    const QList<int> p = _parts(monthOrDate);
    return _iso(p[0], p[1], daysInMonth(p[0], p[1]));
}

// The start may be a full date, as only its first seven characters count. The check follows the
// append, so the start's own month is included, and a start later than today still yields the
// current month.
QStringList monthsUntilToday(const std::optional<QString>& start) {
    const QList<int> today = _parts(dates::todayIso());
    const qsizetype limit = start ? 120 : 12;
    const QString startMonth = start ? start->left(7) : QString();
    int year = today[0];
    int month = today[1];
    QStringList months;
    while (months.size() < limit) {
        const QString current = monthText(year, month);
        months.append(current);
        if (start && current <= startMonth)
            break;
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return months;
}

Range currentBusinessPeriod(int startDay) {
    const QString today = dates::todayIso();
    return {_periodStart(startDay, today), today};
}

// With start day 15 and today 2025-03-20, the current period starts on 2025-03-15, so this gives
// 2025-02-15 to 2025-03-14.
Range previousBusinessPeriod(int startDay) {
    const QString start = _periodStart(startDay, dates::todayIso());
    return {_shiftMonth(start, -1), dayBefore(start)};
}

QString dayBefore(const QString& date) {
    const QList<int> p = _parts(date);
    if (p[2] > 1)
        return _iso(p[0], p[1], p[2] - 1);
    if (p[1] == 1)
        return _iso(p[0] - 1, 12, 31);
    return _iso(p[0], p[1] - 1, daysInMonth(p[0], p[1] - 1));
}

QString rangeInWords(const QString& from, const QString& to) {
    if (from == to)
        return QStringLiteral("el ") + shortDate(from);
    return QStringLiteral("del ") + shortDate(from) + QStringLiteral(" al ") + shortDate(to);
}

QString shortDate(const QString& date) {
    QStringList parts = date.split(u'-');
    std::reverse(parts.begin(), parts.end());
    return parts.join(u'/');
}

// A piece that is not a number becomes 0. Callers index the result unchecked, so the text must
// hold every field they use.
QList<int> _parts(const QString& text) {
    QList<int> parts;
    for (const QString& part : text.split(u'-'))
        parts.append(part.toInt());
    return parts;
}

QString _iso(int year, int month, int day) {
    return QString::number(year) + u'-' + dates::_two(month) + u'-' + dates::_two(day);
}

QString _shiftMonth(const QString& date, int n) {
    const QList<int> p = _parts(date);
    // Months count from 0 here, so that division gives whole years. For 2025-01-15 and n = -1, k
    // is -1 and years is -1, which gives month 12 of 2024.
    const int k = p[1] + n - 1;
    // Floor division: going back from January lands in December of the year before.
    const int years = k >= 0 ? k / 12 : -((-k + 11) / 12);
    return _iso(p[0] + years, k - years * 12 + 1, p[2]);
}

QString _periodStart(int startDay, const QString& date) {
    const QList<int> p = _parts(date);
    if (p[2] >= startDay)
        return _iso(p[0], p[1], startDay);
    if (p[1] == 1)
        return _iso(p[0] - 1, 12, startDay);
    return _iso(p[0], p[1] - 1, startDay);
}

} // namespace periods
