/*
 * Reads the server's dates and shows them in Bolivian time. Text goes through a strict cursor into
 * a UTC instant, is shifted by the fixed business offset and then written out as day/month/year.
 * The public overloads only bring their input to one of these steps, and whatever is absent or
 * unreadable ends as a dash when formatted.
 */
#include "core/dates.h"

#include "core/app_clock.h"

#include <QDate>
#include <QStringView>
#include <QTime>

namespace dates {

namespace {

// Bolivia is four hours behind UTC all year, so a constant serves and it is subtracted.
constexpr qint64 businessOffsetSeconds = 4 * 3600;
constexpr qint64 secondsPerDay = 24 * 3600;

const QString absentText = QStringLiteral("—");

// A left-to-right reader over ASCII digits; QChar::isDigit would also take other scripts'.
class Cursor {
public:
    // Borrows the text, which must outlive the cursor.
    explicit Cursor(QStringView text) : _text(text) {}

    bool atEnd() const { return _at == _text.size(); }

    bool peek(char c) const { return !atEnd() && _text[_at] == QLatin1Char(c); }

    // Moves forward only on a match, so alternatives can be tried one after another.
    bool eat(char c) {
        if (!peek(c))
            return false;
        ++_at;
        return true;
    }

    bool peekDigit() const {
        return !atEnd() && _text[_at].unicode() >= u'0' && _text[_at].unicode() <= u'9';
    }

    // Exactly `count` digits.
    bool digits(int count, int& out) {
        // `out` is written only on success, but digits already read stay consumed; callers give up
        // on failure instead of retrying.
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!peekDigit())
                return false;
            value = value * 10 + (_text[_at++].unicode() - u'0');
        }
        out = value;
        return true;
    }

    // One or more digits of a fraction of a second, kept to milliseconds.
    bool fractionMs(int& out) {
        if (!peekDigit())
            return false;
        int value = 0;
        int kept = 0;
        for (; peekDigit(); ++_at) {
            // Further digits are consumed but dropped, without rounding: "123987" gives 123.
            if (kept < 3) {
                value = value * 10 + (_text[_at].unicode() - u'0');
                ++kept;
            }
        }
        // Pads short fractions, so "5" means 500 ms and not 5.
        for (; kept < 3; ++kept)
            value *= 10;
        out = value;
        return true;
    }

private:
    QStringView _text;
    qsizetype _at = 0;
};

bool readDate(Cursor& in, QDate& out) {
    int year = 0, month = 0, day = 0;
    if (!in.digits(4, year) || !in.eat('-') || !in.digits(2, month) || !in.eat('-') ||
        !in.digits(2, day))
        return false;
    out = QDate(year, month, day);
    // The digits may fit the pattern and still name no day, such as 2024-02-30.
    return out.isValid();
}

bool readTime(Cursor& in, QTime& out) {
    int hour = 0, minute = 0, second = 0, ms = 0;
    if (!in.digits(2, hour) || !in.eat(':') || !in.digits(2, minute))
        return false;
    // Seconds are optional, and a fraction is accepted only after them.
    if (in.eat(':')) {
        if (!in.digits(2, second))
            return false;
        if ((in.eat('.') || in.eat(',')) && !in.fractionMs(ms))
            return false;
    }
    out = QTime(hour, minute, second, ms);
    // Refuses hour 24 and second 60, which QTime does not represent.
    return out.isValid();
}

// "Z", or a sign with hours and optional minutes ("+hh:mm", "+hhmm", "+hh"), in seconds east.
bool readOffset(Cursor& in, int& seconds) {
    if (in.eat('Z')) {
        seconds = 0;
        return true;
    }
    // Looked at before the sign is eaten, since the cursor cannot go back.
    const bool west = in.peek('-');
    if (!in.eat('+') && !in.eat('-'))
        return false;
    int hours = 0, minutes = 0;
    if (!in.digits(2, hours))
        return false;
    // A colon commits to minutes, so "+05:" fails while "+05" passes.
    if (in.eat(':') || in.peekDigit()) {
        if (!in.digits(2, minutes))
            return false;
    }
    if (hours > 23 || minutes > 59)
        return false;
    // "-04:00" gives -(4 * 3600 + 0) = -14400.
    seconds = (west ? -1 : 1) * (hours * 3600 + minutes * 60);
    return true;
}

std::optional<QDateTime> parseText(QStringView text) {
    Cursor in(text);
    QDate date;
    if (!readDate(in, date))
        return std::nullopt;
    // A date alone stands for midnight, in the device's zone since it carries no offset.
    QTime time(0, 0);
    std::optional<int> offset;
    if (!in.atEnd()) {
        if (!in.eat('T') && !in.eat(' '))
            return std::nullopt;
        if (!readTime(in, time))
            return std::nullopt;
        if (!in.atEnd()) {
            int seconds = 0;
            if (!readOffset(in, seconds))
                return std::nullopt;
            offset = seconds;
        }
    }
    // Leftover characters refuse the whole text rather than being ignored.
    if (!in.atEnd())
        return std::nullopt;
    // Local time minus its offset is UTC: 10:00-04:00 becomes 10:00 + 14400 s = 14:00 UTC.
    if (offset)
        return QDateTime(date, time, Qt::UTC).addSecs(-*offset);
    const QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid()) {
        // Fix the instant now, while the device zone is the one the text was read in.
        return local.toUTC();
    }
    // A wall time the device's clock skipped (spring forward) still names a moment: read it
    // with the offset in force before the skip, as the platforms' own clocks do. The same wall
    // time a day earlier is never inside a skip.
    const int offsetBefore = QDateTime(date.addDays(-1), time, Qt::LocalTime).offsetFromUtc();
    // With 02:30 skipped and -5 h in force before, this gives 07:30 UTC, which the clock then
    // shows as 03:30.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetBefore);
}

// The text a loose JSON value stands for; absent for null. Never throws on bad UTF-8.
std::optional<QString> textOf(const json::Value& value) {
    if (value.is_null())
        return std::nullopt;
    // Strings are taken as they are, because dump would wrap them in quotes and no date would
    // parse.
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string&>());
    return QString::fromStdString(
        value.dump(-1, ' ', false, json::Value::error_handler_t::replace));
}

QString formatBusinessDate(const QDateTime& business) {
    const QDate date = business.date();
    return _two(date.day()) + u'/' + _two(date.month()) + u'/' + QString::number(date.year());
}

QString formatDateOf(const std::optional<QDateTime>& value) {
    return value ? formatBusinessDate(toBolivia(*value)) : absentText;
}

QString formatDateTimeOf(const std::optional<QDateTime>& value) {
    if (!value)
        return absentText;
    const QDateTime business = toBolivia(*value);
    const int hour = business.time().hour();
    // Twelve-hour clock: 0 and 12 both show as 12, and 15 shows as 03 p. m.
    const int clockHour = hour % 12 == 0 ? 12 : hour % 12;
    return formatBusinessDate(business) + QStringLiteral(", ") + _two(clockHour) + u':' +
           _two(business.time().minute()) +
           (hour >= 12 ? QStringLiteral(" p. m.") : QStringLiteral(" a. m."));
}

// A bare yyyy-MM-dd names a calendar day, not an instant, so it is shown as written.
std::optional<QString> bareDate(const QString& text) {
    Cursor in(text);
    int year = 0, month = 0, day = 0;
    if (!in.digits(4, year) || !in.eat('-') || !in.digits(2, month) || !in.eat('-') ||
        !in.digits(2, day) || !in.atEnd())
        return std::nullopt;
    // The fixed positions hold because the cursor has just confirmed four, two and two ASCII
    // digits: "2024-03-09" becomes "09/03/2024".
    return text.mid(8, 2) + u'/' + text.mid(5, 2) + u'/' + text.left(4);
}

} // namespace

QDateTime toBolivia(const QDateTime& dateTime) {
    // The result is still labelled UTC but its fields read as Bolivian wall time. Use it only for
    // its date and time: converting it again would take off another four hours.
    return dateTime.toUTC().addSecs(-businessOffsetSeconds);
}

QString todayIso() {
    // The business day, not the device's: at 02:00 UTC on the 10th it is still 22:00 on the 9th.
    return _iso(toBolivia(app_clock::now()));
}

QString daysAgoIso(int n) {
    // Whole 24-hour steps land on the right day because the offset never changes; a negative `n`
    // gives days ahead.
    return _iso(toBolivia(app_clock::now()).addSecs(-qint64(n) * secondsPerDay));
}

std::optional<QDateTime> parseApiDate(const QString& text) {
    return parseText(text);
}

std::optional<QDateTime> parseApiDate(const char* text) {
    // Null is answered here, as an absent date, before any conversion.
    return text ? parseText(QString::fromUtf8(text)) : std::nullopt;
}

std::optional<QDateTime> parseApiDate(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return std::nullopt;
    return dateTime;
}

std::optional<QDateTime> parseApiDate(const json::Value& value) {
    const std::optional<QString> text = textOf(value);
    return text ? parseText(*text) : std::nullopt;
}

std::optional<QDateTime> parseApiDate(const std::optional<QString>& text) {
    return text ? parseText(*text) : std::nullopt;
}

std::optional<QDateTime> parseApiDate(std::nullopt_t) {
    return std::nullopt;
}

QString formatDate(const QString& text) {
    // Must come before parsing: as an instant, midnight UTC on the 9th would show as the 8th,
    // 20:00 in Bolivia.
    if (std::optional<QString> bare = bareDate(text))
        return *bare;
    return formatDateOf(parseText(text));
}

QString formatDate(const char* text) {
    return formatDate(QString::fromUtf8(text));
}

QString formatDate(const QDateTime& dateTime) {
    return formatDateOf(parseApiDate(dateTime));
}

QString formatDate(const json::Value& value) {
    // Null becomes empty text, which fails to parse and so gives the dash.
    return formatDate(textOf(value).value_or(QString()));
}

QString formatDate(const std::optional<QString>& text) {
    return formatDate(text.value_or(QString()));
}

QString formatDate(std::nullopt_t) {
    return absentText;
}

QString formatDateTime(const QString& text) {
    // No shortcut for bare dates here: a time has to be shown, so the day is read as midnight on
    // the device.
    return formatDateTimeOf(parseText(text));
}

QString formatDateTime(const char* text) {
    return formatDateTime(QString::fromUtf8(text));
}

QString formatDateTime(const QDateTime& dateTime) {
    return formatDateTimeOf(parseApiDate(dateTime));
}

QString formatDateTime(const json::Value& value) {
    return formatDateTimeOf(parseApiDate(value));
}

QString formatDateTime(const std::optional<QString>& text) {
    return formatDateTimeOf(parseApiDate(text));
}

QString formatDateTime(std::nullopt_t) {
    return absentText;
}

QString _iso(const QDateTime& dateTime) {
    // Takes the fields as they stand, so callers shift to Bolivian time first.
    const QDate date = dateTime.date();
    return QString::number(date.year()) + u'-' + _two(date.month()) + u'-' + _two(date.day());
}

QString _two(int n) {
    // Pads 7 to "07"; longer numbers are not cut.
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace dates
