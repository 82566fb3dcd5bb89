/*
 * Checks the dates module against fixed instants: which business day it is, how dates and times
 * are shown, and which texts are accepted as dates. The tests with rows come in pairs: a slot
 * ending in _data fills the table, and Qt Test runs its namesake once per row. A DeviceZone object
 * sets the process's TZ for a case, and FixedNow pins the application clock where "today" matters.
 * Expected texts are in the business zone, four hours behind UTC. Both guards are scoped objects,
 * so zone and clock are put back even when a failed check leaves the slot early.
 */
#include "core/app_clock.h"
#include "core/dates.h"
#include "support/test_main.h"

#include <QtTest>

#include <ctime>

namespace {

// Business dates must not depend on the device's zone, so most cases run under each of these:
// the business zone itself, zones far east and west of it, and two with daylight saving.
const char* const deviceZones[] = {
    "UTC",          "America/La_Paz", "Asia/Tokyo", "Pacific/Kiritimati", "America/Los_Angeles",
    "Europe/Madrid"};

// Sets the process's time zone for one case and puts the earlier one back.
class DeviceZone {
public:
    // An unset TZ is a different state from an empty one, so its presence is noted apart from its
    // value. The members are initialised before the body runs, so both are read before the
    // variable is overwritten.
    explicit DeviceZone(const QByteArray& zone)
        : _wasSet(qEnvironmentVariableIsSet("TZ")), _previous(qgetenv("TZ")) {
        qputenv("TZ", zone);
        // The C library keeps its zone data between calls; this makes it read TZ again, so that
        // later local-time conversions use the new zone.
        tzset();
    }
    // Runs as well when a failed QCOMPARE returns from the slot, so one failing row does not hand
    // its zone on to the next.
    ~DeviceZone() {
        if (_wasSet)
            qputenv("TZ", _previous);
        else
            qunsetenv("TZ");
        // Without this the C library could go on with the zone of the case that has just ended.
        tzset();
    }
    // A copy would put the variable back a second time, possibly over a zone set in the meantime.
    DeviceZone(const DeviceZone&) = delete;
    DeviceZone& operator=(const DeviceZone&) = delete;

private:
    bool _wasSet;
    QByteArray _previous;
};

// "yyyy-MM-ddTHH:mm:ss.zzz" as a UTC instant, whatever the zone while the table is built.
QDateTime utc(const char* text) {
    // The positions are fixed: ten characters of date, one separator that is skipped, then the
    // time. "2025-01-16T03:59:59.999" splits into 2025-01-16 and 03:59:59.999.
    const QString s = QString::fromLatin1(text);
    return QDateTime(QDate::fromString(s.left(10), Qt::ISODate),
                     QTime::fromString(s.mid(11), Qt::ISODateWithMs), Qt::UTC);
}

} // namespace

// Qt Test finds its tests among the private slots, so a helper added there would be run as a test
// too. The class is declared in a .cpp file, which is why the moc output is included at the very
// end, after it.
class TestDates : public QObject {
    Q_OBJECT

private slots:
    void todayAndDaysAgo_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        struct Case {
            const char* name;
            const char* now;
            int n;
            const char* expected;
        };
        // The business day begins at 04:00 UTC. At 03:59:59.999 it is still 23:59:59.999 on the
        // 15th there, and one millisecond later it is the 16th. In the month-end row, 2025-03-01
        // at 02:00 UTC is 28 February at 22:00, so one day back is the 27th and not the 28th.
        const Case cases[] = {
            {"still yesterday at 02:00 UTC", "2025-01-16T02:00:00.000", 0, "2025-01-15"},
            {"last second before midnight", "2025-01-16T03:59:59.999", 0, "2025-01-15"},
            {"new day at 04:00 UTC", "2025-01-16T04:00:00.000", 0, "2025-01-16"},
            {"yesterday", "2025-01-16T02:00:00.000", 1, "2025-01-14"},
            {"back over a month end", "2025-03-01T02:00:00.000", 1, "2025-02-27"},
            {"back over a leap day", "2024-03-01T12:00:00.000", 1, "2024-02-29"},
            {"back over a year end", "2025-01-05T12:00:00.000", 31, "2024-12-05"},
            // Days on which the device's own clock skips or repeats an hour.
            {"over a spring-forward in Madrid", "2025-03-31T12:00:00.000", 1, "2025-03-30"},
            {"over a fall-back in Los Angeles", "2024-11-04T12:00:00.000", 1, "2024-11-03"},
        };
        // Nine cases in six zones give 54 rows. The expected date does not vary with the zone, and
        // the row name carries the zone so that a failure tells where it happened.
        for (const char* zone : deviceZones)
            for (const Case& c : cases)
                QTest::addRow("%s, %s", c.name, zone)
                    << QByteArray(zone) << utc(c.now) << c.n << QString::fromLatin1(c.expected);
    }
    void todayAndDaysAgo() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(int, n);
        QFETCH(QString, expected);
        // Both guards need a name: an unnamed temporary would be destroyed at the end of its own
        // statement, before the checks run.
        const DeviceZone device(zone);
        const app_clock::FixedNow pinned(now);

        QCOMPARE(dates::daysAgoIso(n), expected);
        // Zero days ago and today must be the same date, so these rows hold both functions to one
        // expected text.
        if (n == 0)
            QCOMPARE(dates::todayIso(), expected);
    }

    void formatInBusinessTime_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dateTime");
        struct Case {
            const char* name;
            const char* value;
            const char* date;
            const char* dateTime;
        };
        // Worked through, 18:05Z less four hours is 14:05, shown as 02:05 p. m.; midnight and noon
        // both show hour 12. The texts 20:05+02:00 and 23:35+0530 are the same instant as 18:05Z,
        // hence the same result. Seconds are cut and not rounded: 18:05:59.999999Z still shows
        // minute 05.
        const Case cases[] = {
            {"afternoon", "2025-01-15T18:05:00Z", "15/01/2025", "15/01/2025, 02:05 p. m."},
            {"half past midnight", "2025-01-15T04:30:00Z", "15/01/2025", "15/01/2025, 12:30 a. m."},
            {"noon", "2025-01-15T16:00:00Z", "15/01/2025", "15/01/2025, 12:00 p. m."},
            {"before noon", "2025-01-15T15:59:00.000Z", "15/01/2025", "15/01/2025, 11:59 a. m."},
            {"still the evening before", "2025-01-15T02:00:00Z", "14/01/2025",
             "14/01/2025, 10:00 p. m."},
            {"numeric offset", "2025-01-15T20:05:00+02:00", "15/01/2025",
             "15/01/2025, 02:05 p. m."},
            {"blank separator, compact offset", "2025-01-15 23:35+0530", "15/01/2025",
             "15/01/2025, 02:05 p. m."},
            {"long fraction", "2025-01-15T18:05:59.999999Z", "15/01/2025",
             "15/01/2025, 02:05 p. m."},
            {"bare date is shown as written", "2025-01-15", "15/01/2025", nullptr},
            {"nothing", "", "—", "—"},
            {"not a date", "abc", "—", "—"},
        };
        // The dash lies outside Latin-1, so these texts are decoded as UTF-8. A null dateTime
        // becomes a null QString, which the test tells apart from a real expectation.
        for (const char* zone : deviceZones)
            for (const Case& c : cases)
                QTest::addRow("%s, %s", c.name, zone)
                    << QByteArray(zone) << QString::fromUtf8(c.value) << QString::fromUtf8(c.date)
                    << (c.dateTime ? QString::fromUtf8(c.dateTime) : QString());
    }
    void formatInBusinessTime() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, value);
        QFETCH(QString, date);
        QFETCH(QString, dateTime);
        const DeviceZone device(zone);

        QCOMPARE(dates::formatDate(value), date);
        // The bare date has no expected time here because, as an instant, it is midnight on the
        // device and so differs from zone to zone. The Los Angeles row of the next table covers
        // that case.
        if (!dateTime.isNull())
            QCOMPARE(dates::formatDateTime(value), dateTime);
    }

    // A text without a zone is read in the device's zone and then shown in the business zone, so
    // here the result does depend on TZ and the rows carry their own. Ten o'clock in Tokyo is
    // 01:00Z, which is 21:00 on the day before in business time.
    void textWithoutZoneIsDeviceTime_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTC") << QByteArray("UTC") << "2025-01-15T10:00:00"
                             << utc("2025-01-15T10:00:00.000") << "15/01/2025, 06:00 a. m.";
        QTest::newRow("business zone")
            << QByteArray("America/La_Paz") << "2025-01-15T10:00:00"
            << utc("2025-01-15T14:00:00.000") << "15/01/2025, 10:00 a. m.";
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo") << "2025-01-15T10:00:00"
                               << utc("2025-01-15T01:00:00.000") << "14/01/2025, 09:00 p. m.";
        QTest::newRow("Kiritimati") << QByteArray("Pacific/Kiritimati") << "2025-01-15 10:00"
                                    << utc("2025-01-14T20:00:00.000") << "14/01/2025, 04:00 p. m.";
        // A date alone means midnight on the device: 00:00 in Los Angeles in January is 08:00Z,
        // shown as 04:00 a. m.
        QTest::newRow("date alone, Los Angeles")
            << QByteArray("America/Los_Angeles") << "2025-01-15" << utc("2025-01-15T08:00:00.000")
            << "15/01/2025, 04:00 a. m.";
        // In July the zone is seven hours behind UTC and not eight, so the offset must be the one
        // in force on the date in the text: 10:00 becomes 17:00Z.
        QTest::newRow("summer time, Los Angeles")
            << QByteArray("America/Los_Angeles") << "2025-07-15T10:00"
            << utc("2025-07-15T17:00:00.000") << "15/07/2025, 01:00 p. m.";
        // Clocks jumped from 02:00 to 03:00 that day, so 02:30 did not exist. It is read with the
        // offset from before the jump, eight hours, which gives 10:30Z, the instant the device's
        // clock called 03:30.
        QTest::newRow("hour the clock skipped, Los Angeles")
            << QByteArray("America/Los_Angeles") << "2025-03-09T02:30:00"
            << utc("2025-03-09T10:30:00.000") << "09/03/2025, 06:30 a. m.";
        QTest::newRow("winter, Madrid")
            << QByteArray("Europe/Madrid") << "2025-01-15T10:00:00"
            << utc("2025-01-15T09:00:00.000") << "15/01/2025, 05:00 a. m.";
        QTest::newRow("summer with fraction, Madrid")
            << QByteArray("Europe/Madrid") << "2025-07-01T01:30:00.250"
            << utc("2025-06-30T23:30:00.250") << "30/06/2025, 07:30 p. m.";
    }
    void textWithoutZoneIsDeviceTime() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QDateTime, instant);
        QFETCH(QString, shown);
        const DeviceZone device(zone);

        const std::optional<QDateTime> parsed = dates::parseApiDate(text);
        // A failed QVERIFY leaves the slot, so the empty optional is not dereferenced below.
        QVERIFY(parsed.has_value());
        QCOMPARE(parsed->toUTC(), instant);
        // The shown text has no fraction, so milliseconds are checked on the instant; the Madrid
        // summer row expects 250.
        QCOMPARE(parsed->toUTC().time().msec(), instant.time().msec());
        QCOMPARE(dates::formatDateTime(text), shown);
    }

    void parseZonedOrRejected_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("instant"); // invalid: the text is not a date
        const QDateTime none;
        // One instant written in several ways: 20:05+02:00, 14:05-0400 and 03:05+09 on the
        // following day are all 18:05Z.
        const QDateTime at = utc("2025-01-15T18:05:00.000");
        QTest::newRow("Z") << "2025-01-15T18:05:00Z" << at;
        // The fourth digit is cut off; rounding .1239 would give .124.
        QTest::newRow("fraction kept to ms")
            << "2025-01-15T18:05:00.1239Z" << utc("2025-01-15T18:05:00.123");
        QTest::newRow("+hh:mm") << "2025-01-15T20:05:00+02:00" << at;
        QTest::newRow("-hhmm, no seconds") << "2025-01-15T14:05-0400" << at;
        QTest::newRow("+hh, over midnight") << "2025-01-16T03:05:00+09" << at;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("words") << "abc" << none;
        // The shape is right but the calendar has no such day, so matching the pattern is not
        // enough to be accepted.
        QTest::newRow("no such day") << "2025-02-30" << none;
        QTest::newRow("no such hour") << "2025-01-15T25:00:00Z" << none;
        // Minutes are required once there is an hour, whereas seconds may be left out, as the
        // -hhmm row shows.
        QTest::newRow("hour without minutes") << "2025-01-15T18" << none;
        QTest::newRow("separator left over") << "2025-01-15T" << none;
        QTest::newRow("other separator") << "2025-01-15X18:05" << none;
        QTest::newRow("sign without offset") << "2025-01-15T18:05:00+" << none;
        QTest::newRow("trailing text") << "2025-01-15T18:05:00Zjunk" << none;
        QTest::newRow("one-digit month") << "2025-1-15" << none;
        QTest::newRow("slashes") << "2025/01/15" << none;
    }
    void parseZonedOrRejected() {
        QFETCH(QString, text);
        QFETCH(QDateTime, instant);
        // Away from UTC, so that a zoned text read as device time shows.
        const DeviceZone device("Asia/Tokyo");

        const std::optional<QDateTime> parsed = dates::parseApiDate(text);
        // One check serves both kinds of row: a value must be present exactly when the expected
        // instant is valid.
        QCOMPARE(parsed.has_value(), instant.isValid());
        if (parsed) {
            QCOMPARE(parsed->toUTC(), instant);
            QCOMPARE(parsed->toUTC().time().msec(), instant.time().msec());
        }
        if (!instant.isValid())
            QCOMPARE(dates::formatDateTime(text), QStringLiteral("—"));
    }

    void otherKindsOfValue() {
        const DeviceZone device("Asia/Tokyo");
        const QString dash = QStringLiteral("—");

        // An empty optional, a JSON null and an invalid QDateTime give no value, and the
        // formatters below turn absence into a dash.
        QVERIFY(!dates::parseApiDate(std::nullopt));
        QVERIFY(!dates::parseApiDate(json::Value()));
        QVERIFY(!dates::parseApiDate(QDateTime()));
        QCOMPARE(dates::formatDate(std::nullopt), dash);
        QCOMPARE(dates::formatDateTime(std::nullopt), dash);
        QCOMPARE(dates::formatDate(json::Value()), dash);
        QCOMPARE(dates::formatDateTime(json::Value()), dash);
        QCOMPARE(dates::formatDate(std::optional<QString>()), dash);

        // A date-time value is taken as it is, zone and all.
        const QDateTime offset(QDate(2025, 1, 15), QTime(20, 5), Qt::OffsetFromUTC, 7200);
        // The offset of 7200 seconds survives parsing. Conversion happens when formatting:
        // 20:05+02:00 is 18:05Z, shown as 02:05 p. m.
        QCOMPARE(dates::parseApiDate(offset)->timeSpec(), Qt::OffsetFromUTC);
        QCOMPARE(dates::formatDateTime(offset), QStringLiteral("15/01/2025, 02:05 p. m."));
        QCOMPARE(dates::formatDate(utc("2025-01-15T02:00:00.000")), QStringLiteral("14/01/2025"));

        // JSON from the server: strings are read, other values by their text.
        QCOMPARE(dates::formatDate(json::Value("2025-01-15")), QStringLiteral("15/01/2025"));
        QCOMPARE(dates::formatDateTime(json::Value("2025-01-15T18:05:00Z")),
                 QStringLiteral("15/01/2025, 02:05 p. m."));
        // As text this is 20250115, which lacks the hyphens of a date, so it is refused.
        QCOMPARE(dates::formatDate(json::Value(20250115)), dash);
        QCOMPARE(dates::formatDate(std::optional<QString>("2025-01-15")),
                 QStringLiteral("15/01/2025"));
    }

    void toBoliviaKeepsTheInstantsFields() {
        const DeviceZone device("Europe/Madrid");
        const QDateTime business = dates::toBolivia(
            QDateTime(QDate(2025, 1, 16), QTime(3, 30), Qt::OffsetFromUTC, 3600)); // 02:30 UTC
        // Date and time are compared field by field because comparing two QDateTime values
        // compares instants, which would succeed even if nothing had been converted. 02:30 UTC
        // less four hours is 22:30 on the 15th.
        QCOMPARE(business.date(), QDate(2025, 1, 15));
        QCOMPARE(business.time(), QTime(22, 30));
        QCOMPARE(dates::_iso(business), QStringLiteral("2025-01-15"));
    }

    void pinsNestAndRestore() {
        const QDateTime outer = utc("2025-01-16T12:00:00.000");
        const app_clock::FixedNow first(outer);
        {
            const app_clock::FixedNow second(utc("2024-06-01T12:00:00.000"));
            QCOMPARE(dates::todayIso(), QStringLiteral("2024-06-01"));
        }
        // The inner pin has ended with its block, so the clock must show the outer instant again
        // and not the real time.
        QCOMPARE(app_clock::now(), outer);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
