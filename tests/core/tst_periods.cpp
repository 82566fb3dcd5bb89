/*
 * Checks the date arithmetic behind business periods, month lists and the Spanish texts shown for
 * them. Dates travel as ISO text, yyyy-MM-dd or yyyy-MM, and a range includes both of its ends.
 * Where a result depends on today, the row supplies a UTC instant and the test slot pins the clock
 * to it before calling the function, so the outcome does not depend on the day the test runs.
 * Today means the date in business time, which lags behind UTC, and some rows sit in the hours
 * when the two dates differ.
 */
#include "core/app_clock.h"
#include "core/periods.h"
#include "support/test_main.h"

#include <QtTest>

namespace periods {
// Readable failure messages for QCOMPARE.
char* toString(const Range& range) {
    // QCOMPARE picks this overload through the namespace of Range, so it must stay in periods.
    // QTest::toString allocates the text that Qt Test later deletes.
    return QTest::toString(range.from + QStringLiteral(" .. ") + range.to);
}
} // namespace periods

namespace {

// Mid-morning in business time on that date.
QDateTime businessDay(const char* date) {
    // Two in the afternoon in UTC falls on the same date in business time, which keeps the time
    // zone out of rows that are not about it. The text must be a valid ISO date, since fromString
    // gives an invalid date otherwise.
    return QDateTime(QDate::fromString(QString::fromLatin1(date), Qt::ISODate), QTime(14, 0),
                     Qt::UTC);
}

// `count` month texts from `first` backwards, counted on QDate's calendar.
QStringList monthsBack(QDate first, int count) {
    // The list runs from newest to oldest and begins with the month of `first` itself: twelve
    // months from March 2025 end with 2024-04. Callers pass the first of a month, so addMonths
    // never has to shorten a day number.
    QStringList months;
    for (int i = 0; i < count; ++i)
        months << first.addMonths(-i).toString(QStringLiteral("yyyy-MM"));
    return months;
}

} // namespace

class TestPeriods : public QObject {
    Q_OBJECT

private slots:
    // The current period runs from the latest start day up to today, not to its planned end. The
    // previous one is complete and ends the day before the current one starts, so the two ranges
    // neither overlap nor leave a gap.
    void businessPeriods_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("startDay");
        QTest::addColumn<periods::Range>("current");
        QTest::addColumn<periods::Range>("previous");
        using R = periods::Range;
        QTest::newRow("late start day, on the last of the month")
            << businessDay("2025-03-31") << 28 << R{"2025-03-28", "2025-03-31"}
            << R{"2025-02-28", "2025-03-27"};
        // On 5 March the start day 28 has not come yet, so the current period began in February
        // and the previous one in January.
        QTest::newRow("late start day, before it")
            << businessDay("2025-03-05") << 28 << R{"2025-02-28", "2025-03-05"}
            << R{"2025-01-28", "2025-02-27"};
        // Stepping back a month from January must lower the year too, here for the start of the
        // current period as well as for both ends of the previous one.
        QTest::newRow("before the start day in January")
            << businessDay("2025-01-05") << 10 << R{"2024-12-10", "2025-01-05"}
            << R{"2024-11-10", "2024-12-09"};
        QTest::newRow("previous period over the year end")
            << businessDay("2025-02-05") << 28 << R{"2025-01-28", "2025-02-05"}
            << R{"2024-12-28", "2025-01-27"};
        // The start day already belongs to the new period, which on that day is a single day long
        // with equal ends.
        QTest::newRow("on the start day")
            << businessDay("2025-03-10") << 10 << R{"2025-03-10", "2025-03-10"}
            << R{"2025-02-10", "2025-03-09"};
        // With start day 1 the previous period is a whole calendar month, so its end depends on
        // the month's length: 28 February here, 29 in the leap year of the next row.
        QTest::newRow("calendar months")
            << businessDay("2025-03-15") << 1 << R{"2025-03-01", "2025-03-15"}
            << R{"2025-02-01", "2025-02-28"};
        QTest::newRow("calendar months, leap February")
            << businessDay("2024-03-15") << 1 << R{"2024-03-01", "2024-03-15"}
            << R{"2024-02-01", "2024-02-29"};
        QTest::newRow("calendar months, January")
            << businessDay("2025-01-01") << 1 << R{"2025-01-01", "2025-01-01"}
            << R{"2024-12-01", "2024-12-31"};
        // Already April in UTC, still March in business time.
        QTest::newRow("today is the business date")
            << QDateTime(QDate(2025, 4, 1), QTime(2, 0), Qt::UTC) << 1
            << R{"2025-03-01", "2025-03-31"} << R{"2025-02-01", "2025-02-28"};
    }
    void businessPeriods() {
        QFETCH(QDateTime, now);
        QFETCH(int, startDay);
        QFETCH(periods::Range, current);
        QFETCH(periods::Range, previous);
        // The pin is a named local so that it lasts through both calls below; an unnamed temporary
        // would be destroyed at the end of its own statement.
        const app_clock::FixedNow pinned(now);

        QCOMPARE(periods::currentBusinessPeriod(startDay), current);
        QCOMPARE(periods::previousBusinessPeriod(startDay), previous);
    }

    void shiftMonth_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("back within the year") << "2025-03-28" << -1 << "2025-02-28";
        QTest::newRow("back from January") << "2025-01-10" << -1 << "2024-12-10";
        QTest::newRow("back a whole year") << "2025-01-10" << -12 << "2024-01-10";
        // Thirteen months back from January 2025 is one year to January 2024 and one more month to
        // December 2023, so the year changes twice. A single correction by one year would not be
        // enough.
        QTest::newRow("back over two year ends") << "2025-01-10" << -13 << "2023-12-10";
        QTest::newRow("forward from December") << "2025-12-10" << 1 << "2026-01-10";
        QTest::newRow("forward over a year") << "2025-11-05" << 14 << "2027-01-05";
        // _shiftMonth moves year and month and leaves the day untouched, so the result can be a
        // date that does not exist, like 31 February. A caller who needs a real date has to pass a
        // day that the target month has, or take the month's end from lastDayOf.
        QTest::newRow("day number is kept") << "2025-03-31" << -1 << "2025-02-31";
    }
    void shiftMonth() {
        QFETCH(QString, date);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(periods::_shiftMonth(date, n), expected);
    }

    // One date feeds two functions: the day before it, which may lie in another month or year, and
    // the last day of its own month.
    void calendarDays_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dayBefore");
        QTest::addColumn<QString>("lastDay");
        QTest::newRow("mid-month") << "2025-01-15"
                                   << "2025-01-14"
                                   << "2025-01-31";
        QTest::newRow("into a leap February") << "2024-03-01"
                                              << "2024-02-29"
                                              << "2024-03-31";
        QTest::newRow("into a plain February") << "2025-03-01"
                                               << "2025-02-28"
                                               << "2025-03-31";
        QTest::newRow("into a 30-day month") << "2025-05-01"
                                             << "2025-04-30"
                                             << "2025-05-31";
        QTest::newRow("into the year before") << "2025-01-01"
                                              << "2024-12-31"
                                              << "2025-01-31";
        // 1900 divides by 100 but not by 400 and has 28 days in February; 2000 divides by 400 and
        // has 29. A plain test for division by four would get 1900 wrong.
        QTest::newRow("century, not leap") << "1900-02-10"
                                           << "1900-02-09"
                                           << "1900-02-28";
        QTest::newRow("fourth century, leap") << "2000-02-10"
                                              << "2000-02-09"
                                              << "2000-02-29";
        QTest::newRow("December") << "2025-12-31"
                                  << "2025-12-30"
                                  << "2025-12-31";
    }
    void calendarDays() {
        QFETCH(QString, date);
        QFETCH(QString, dayBefore);
        QFETCH(QString, lastDay);
        QCOMPARE(periods::dayBefore(date), dayBefore);
        QCOMPARE(periods::lastDayOf(date), lastDay);
        // The first seven characters are the month alone, such as 2025-01, and lastDayOf must give
        // the same answer for them as for the full date.
        QCOMPARE(periods::lastDayOf(date.left(7)), lastDay);
    }

    // A month that is over is returned whole, and the running month stops at today: on 15 March
    // 2025 the range for 2025-03 ends on the 15th.
    void monthRange_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("month");
        QTest::addColumn<periods::Range>("expected");
        using R = periods::Range;
        QTest::newRow("last month, whole")
            << businessDay("2025-02-10") << "2025-01" << R{"2025-01-01", "2025-01-31"};
        // The leap year belongs to the month asked for, not to the pinned year 2025.
        QTest::newRow("leap February, whole")
            << businessDay("2025-02-10") << "2024-02" << R{"2024-02-01", "2024-02-29"};
        QTest::newRow("this month, to today")
            << businessDay("2025-03-15") << "2025-03" << R{"2025-03-01", "2025-03-15"};
        QTest::newRow("this month on its last day")
            << businessDay("2025-01-31") << "2025-01" << R{"2025-01-01", "2025-01-31"};
        QTest::newRow("this month by business time")
            << QDateTime(QDate(2025, 2, 1), QTime(3, 0), Qt::UTC) << "2025-01"
            << R{"2025-01-01", "2025-01-31"};
    }
    void monthRange() {
        QFETCH(QDateTime, now);
        QFETCH(QString, month);
        QFETCH(periods::Range, expected);
        const app_clock::FixedNow pinned(now);
        QCOMPARE(periods::monthRange(month), expected);
    }

    // The answer lists months from the current one backwards. Without a start it holds twelve;
    // with one it goes down to the start's month inclusive, whatever the day, but never past 120
    // entries. A flag and a text stand for the optional start, and the text is ignored when the
    // flag is false.
    void monthsUntilToday_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("hasStart");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no start: a year")
            << businessDay("2025-03-15") << false << QString() << monthsBack(QDate(2025, 3, 1), 12);
        QTest::newRow("no start, in January")
            << businessDay("2025-01-10") << false << QString() << monthsBack(QDate(2025, 1, 1), 12);
        QTest::newRow("down to the start's month")
            << businessDay("2025-03-15") << true << "2025-01-20"
            << QStringList{"2025-03", "2025-02", "2025-01"};
        QTest::newRow("start in the year before")
            << businessDay("2025-02-15") << true << "2024-11-30"
            << QStringList{"2025-02", "2025-01", "2024-12", "2024-11"};
        // March 2023 to March 2025, both included, makes 25 months, so the twelve of the first
        // rows are a default and not a ceiling.
        QTest::newRow("start more than a year back")
            << businessDay("2025-03-15") << true << "2023-03-01"
            << monthsBack(QDate(2025, 3, 1), 25);
        QTest::newRow("start this month")
            << businessDay("2025-03-15") << true << "2025-03-15" << QStringList{"2025-03"};
        // A start later than today still yields the current month, so the list is not empty.
        QTest::newRow("start in the future")
            << businessDay("2025-03-15") << true << "2025-06-01" << QStringList{"2025-03"};
        // April 2015 to March 2025 is exactly 120 months with both ends counted, the longest list
        // given in full. An earlier start, as in the next row, loses its oldest months while the
        // newest stay.
        QTest::newRow("start exactly at the limit")
            << businessDay("2025-03-15") << true << "2015-04-10"
            << monthsBack(QDate(2025, 3, 1), 120);
        QTest::newRow("start beyond the limit") << businessDay("2025-03-15") << true << "2010-01-01"
                                                << monthsBack(QDate(2025, 3, 1), 120);
        QTest::newRow("current month by business time")
            << QDateTime(QDate(2025, 4, 1), QTime(2, 0), Qt::UTC) << true << "2025-02-01"
            << QStringList{"2025-03", "2025-02"};
    }
    void monthsUntilToday() {
        QFETCH(QDateTime, now);
        QFETCH(bool, hasStart);
        QFETCH(QString, start);
        QFETCH(QStringList, expected);
        const app_clock::FixedNow pinned(now);
        // Both branches become std::optional<QString>, so a missing start reaches the function as
        // nullopt and not as an empty text.
        QCOMPARE(periods::monthsUntilToday(hasStart ? std::optional(start) : std::nullopt),
                 expected);
    }

    // Equal ends change the wording from "del ... al ..." to "el ..." with a single date. Dates
    // are shown with the day first.
    void words_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("span") << "2025-01-01"
                              << "2025-01-31"
                              << "del 01/01/2025 al 31/01/2025";
        QTest::newRow("over a year end") << "2024-12-28"
                                         << "2025-01-27"
                                         << "del 28/12/2024 al 27/01/2025";
        QTest::newRow("one day") << "2025-01-01"
                                 << "2025-01-01"
                                 << "el 01/01/2025";
    }
    void words() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        QCOMPARE(periods::rangeInWords(from, to), expected);
    }

    // The name depends on year and month alone; a full date is accepted and its day ignored.
    void names_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("January") << "2025-01"
                                 << "Enero 2025";
        QTest::newRow("September") << "2025-09"
                                   << "Septiembre 2025";
        QTest::newRow("December, from a date") << "2024-12-31"
                                               << "Diciembre 2024";
    }
    void names() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(periods::monthName(text), expected);
    }

    // _iso pads month and day to two digits but leaves the year as it is. _parts goes the other
    // way and returns as many numbers as the text has, so the caller must know whether a day is
    // present.
    void texts() {
        QCOMPARE(periods::shortDate("2025-01-15"), QStringLiteral("15/01/2025"));
        QCOMPARE(periods::_iso(2025, 3, 5), QStringLiteral("2025-03-05"));
        QCOMPARE(periods::_iso(999, 12, 31), QStringLiteral("999-12-31")); // year not padded
        // The extra parentheses are needed because the preprocessor does not treat braces as
        // grouping: without them the comma in the list would split it into two macro arguments.
        QCOMPARE(periods::_parts("2025-03"), (QList<int>{2025, 3}));
        QCOMPARE(periods::_parts("2025-03-05"), (QList<int>{2025, 3, 5}));
    }
};

// Runs the slots above; the moc output for the class must follow its definition in this same
// source.
TENDAL_TEST_GUILESS_MAIN(TestPeriods)
#include "tst_periods.moc"
