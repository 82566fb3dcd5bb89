#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Calendar months and the company's business periods, as yyyy-MM-dd and yyyy-MM texts that
// go straight into the "from" and "to" of requests. Only "today" reads the clock.
namespace periods {

// A span of days; `to` is included.
struct Range {
    QString from;
    QString to;

    bool operator==(const Range&) const = default;
};

// The month's first day to its last, or to today when the month has not ended yet.
Range monthRange(const QString& month);

// "Enero 2025" for 2025-01 (or any date of that month).
QString monthName(const QString& monthOrDate);

// The month's last day (2024-02 gives 2024-02-29).
QString lastDayOf(const QString& monthOrDate);

// Month texts from the current business month backwards: 12 of them without a start, else
// down to the start's month, never more than 120.
QStringList monthsUntilToday(const std::optional<QString>& start = std::nullopt);

// From the start of the period that contains today, to today.
Range currentBusinessPeriod(int startDay);

// The whole period before the current one.
Range previousBusinessPeriod(int startDay);

// The calendar day before.
QString dayBefore(const QString& date);

// "el dd/MM/yyyy" for one day, else "del dd/MM/yyyy al dd/MM/yyyy".
QString rangeInWords(const QString& from, const QString& to);

// 2025-01-15 gives 15/01/2025.
QString shortDate(const QString& date);

// Internal.
QList<int> _parts(const QString& text);
QString _iso(int year, int month, int day);
// Keeps the day number: the start day never goes above 28, so the result stays a real date.
QString _shiftMonth(const QString& date, int n);
QString _periodStart(int startDay, const QString& date);

} // namespace periods
