#pragma once

#include "core/json/json_value.h"

#include <QDate>
#include <QString>

// A range of whole business days, both ends included, as the date texts (yyyy-MM-dd) that
// travel to the server.
class DayRange {
public:
    DayRange(QString from, QString to);

    // Today alone.
    static DayRange today();
    // The last n days, today included.
    static DayRange lastDays(int n);

    const QString& from() const { return _from; }
    const QString& to() const { return _to; }
    bool isSingleDay() const { return _from == _to; }

    // {"from", "to"}, to merge into the query of a GET request.
    json::Value query() const;
    // "05/03/2025" for one day, "05/03 – 10/03/2025" or "28/12/2024 – 03/01/2025" for more.
    QString label() const;

    bool operator==(const DayRange& other) const = default;

    // The calendar date a date text names.
    static QDate _asDate(const QString& text);
    // The date text of a calendar date.
    static QString _asIso(const QDate& date);

private:
    QString _from;
    QString _to;
};
