#pragma once

#include "core/json/json_value.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Business dates: the business runs on UTC minus four hours all year, whatever zone the
// device is set to.
namespace dates {

// The same instant moved to business time. The result is marked UTC so that its calendar
// fields are the business ones on every device.
QDateTime toBolivia(const QDateTime& dateTime);

// The business date of the present, as yyyy-MM-dd.
QString todayIso();

// The business date n × 24 hours before the present (0 is today).
QString daysAgoIso(int n);

// Reads an ISO 8601 date or date-time; absent when there is nothing or it is not one.
// A text without a zone is read in the device's own zone. Texts come back as UTC instants.
std::optional<QDateTime> parseApiDate(const QString& text);
std::optional<QDateTime> parseApiDate(const char* text);
std::optional<QDateTime> parseApiDate(const QDateTime& dateTime);
std::optional<QDateTime> parseApiDate(const json::Value& value);
std::optional<QDateTime> parseApiDate(const std::optional<QString>& text);
std::optional<QDateTime> parseApiDate(std::nullopt_t);

// dd/MM/yyyy, a bare date as it stands and a date-time in business time; "—" when unreadable.
QString formatDate(const QString& text);
QString formatDate(const char* text);
QString formatDate(const QDateTime& dateTime);
QString formatDate(const json::Value& value);
QString formatDate(const std::optional<QString>& text);
QString formatDate(std::nullopt_t);

// "dd/MM/yyyy, hh:mm a. m." on a 12-hour clock in business time; "—" when unreadable.
QString formatDateTime(const QString& text);
QString formatDateTime(const char* text);
QString formatDateTime(const QDateTime& dateTime);
QString formatDateTime(const json::Value& value);
QString formatDateTime(const std::optional<QString>& text);
QString formatDateTime(std::nullopt_t);

// The calendar date of the value's own fields, as yyyy-MM-dd (year unpadded).
QString _iso(const QDateTime& dateTime);

// Decimal text padded with "0" to two characters.
QString _two(int n);

} // namespace dates
