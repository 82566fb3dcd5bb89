/*
 * Checks date ranges at two levels: the functions that compute labels, shortcuts and calendar
 * spans are called directly, and a real button opens the sheet in a shown window. Shortcuts and
 * calendar limits count from today, so the tests that depend on them pin the clock with
 * app_clock::FixedNow first. In the widget tests Page supplies the company through a state
 * container, a click opens the sheet, and the picked range comes back through the button's
 * callback into Page::changes. Tests that end with the sheet still open dismiss it before Page is
 * destroyed.
 */
#include "core/app_clock.h"
#include "core/day_range.h"
#include "features/reports/date_range_button.h"
#include "models/company.h"
#include "platform/state/state.h"
#include "services/session/session_data_providers.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/layers/layer.h"
#include "widgets/sheets/range_calendar.h"
#include "widgets/sheets/range_sheet.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// The default hour keeps the business date equal to the UTC date: 16:00 UTC on 31 March counts as
// 31 March. An early hour such as 02:00 falls on the business day before.
QDateTime utc(int year, int month, int day, int hour = 16) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC);
}

// Text that is not an ISO date gives an invalid QDate and no error, so callers sort out other
// words, such as "-" or object names, before they come here.
QDate day(const QString& text) {
    return QDate::fromString(text, Qt::ISODate);
}

// Flattens each shortcut to "label from to", for example "Ayer 2025-03-30 2025-03-30", so one list
// comparison covers labels, both ends and the order of the shortcuts.
QStringList described(const QList<RangeShortcut>& shortcuts) {
    QStringList lines;
    for (const RangeShortcut& s : shortcuts)
        lines << s.label + u' ' + s.range.from() + u' ' + s.range.to();
    return lines;
}

// Writes a missing end as "-": a span with only a start reads "2025-03-05 -" and an empty one "-
// -". calendarTaps splits the same form at its single space to build a span from a table row.
QString text(const RangeCalendar::Span& span) {
    const auto part = [](const std::optional<QDate>& d) {
        return d ? d->toString(Qt::ISODate) : QStringLiteral("-");
    };
    return part(span.start) + u' ' + part(span.end);
}

// Goes through Company::fromJson, so the key names here must match what that function reads. An
// empty openedOn leaves the opening key out instead of sending an empty text.
Company companyWith(int periodStartDay, const QString& openedOn) {
    json::Value body = json::Value::object();
    body["name"] = "Comercial Andina";
    body["period_start_day"] = periodStartDay;
    if (!openedOn.isEmpty())
        body["operations_started_at"] = openedOn.toStdString();
    return Company::fromJson(body);
}

// Holds only while today is pinned to 31 March 2025. Both ends count, so "7 días" starts six days
// before today, on the 25th. "Este mes" stops at today, while "Mes pasado" is the whole of
// February.
const QStringList fixedPresets{
    "Hoy 2025-03-31 2025-03-31",        "Ayer 2025-03-30 2025-03-30",
    "7 días 2025-03-25 2025-03-31",     "14 días 2025-03-18 2025-03-31",
    "30 días 2025-03-02 2025-03-31",    "Este mes 2025-03-01 2025-03-31",
    "Mes pasado 2025-02-01 2025-02-28",
};

// A page holding the button, inside a container whose company is `company` (none: it failed).
struct Page {
    // The container becomes the root before the button is built, so whatever the button or its
    // sheet reads from the root already finds the overridden company. The callback captures this,
    // so the Page has to stay where it was built.
    explicit Page(std::optional<Company> company, std::optional<DayRange> value, int width = 1024)
        : container({session::currentCompanyProvider.overrideWithValue(std::move(company))}) {
        state::setRoot(&container);
        auto* column = new QVBoxLayout(&window);
        button = new DateRangeButton(
            value, [this](DayRange picked) { changes.append(picked); }, "Período");
        column->addWidget(button);
        column->addStretch(1);
        window.resize(width, 800);
        window.show();
    }
    // Clears the global root before the members go, so it never points at a destroyed container.
    // Since there is a single root, two Pages must not be alive at once.
    ~Page() { state::setRoot(nullptr); }

    // Settled means no longer loading, so a company that failed counts too. The wait runs the
    // event loop and gives false on timeout. Tests that look at shortcuts depending on the company
    // call this before open().
    bool companySettled() {
        return QTest::qWaitFor(
            [this] { return !container.read(session::currentCompanyProvider).isLoading(); });
    }
    // Finds the sheet among the window's descendants and returns null if the click opened none,
    // which callers check. The extra round of events lets pending layout work finish before a test
    // measures day cells or clicks inside.
    RangeSheet* open() {
        QTest::mouseClick(button, Qt::LeftButton);
        RangeSheet* sheet = window.findChild<RangeSheet*>();
        QCoreApplication::processEvents();
        return sheet;
    }
    QPushButton* shortcut(const QString& name) const {
        RangeSheet* sheet = window.findChild<RangeSheet*>();
        return sheet ? sheet->findChild<QPushButton*>(name) : nullptr;
    }

    // Declared before window and therefore destroyed after it: the widgets go away while the
    // container they may still read from is alive.
    state::Container container;
    QWidget window;
    // Owned by window through its layout; this is only a handle for clicks and for reading the
    // text.
    DateRangeButton* button = nullptr;
    // Collects each reported range instead of just the last one, so a pick reported twice shows up
    // in the size.
    QList<DayRange> changes;
};

// Anything but "outline" counts as filled, including a button that has no "variant" property at
// all, since that reads as an empty text.
bool filled(const QPushButton* button) {
    return button->property("variant").toString() != QLatin1String("outline");
}

} // namespace

class TestDateRange : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    // The rows fix when a year may be dropped: the first date loses its year only if both ends
    // share it, a range across years keeps both, and a single day collapses to one date without a
    // dash.
    void labels_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("label");
        QTest::newRow("one day") << "2025-03-05"
                                 << "2025-03-05"
                                 << "05/03/2025";
        QTest::newRow("same year") << "2025-03-05"
                                   << "2025-03-10"
                                   << "05/03 – 10/03/2025";
        QTest::newRow("across years") << "2024-12-28"
                                      << "2025-01-03"
                                      << "28/12/2024 – 03/01/2025";
        QTest::newRow("across months") << "2025-01-31"
                                       << "2025-02-01"
                                       << "31/01 – 01/02/2025";
    }

    void labels() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, label);
        QCOMPARE(DayRange(from, to).label(), label);
    }

    void rangesTravelAsFromAndTo() {
        const DayRange range("2025-03-05", "2025-03-10");
        // Comparing the dumped text fixes the key names, their order and the compact form
        // together.
        QCOMPARE(QString::fromStdString(range.query().dump()),
                 QStringLiteral("{\"from\":\"2025-03-05\",\"to\":\"2025-03-10\"}"));
        QVERIFY(range == DayRange("2025-03-05", "2025-03-10"));
        // The two unequal ranges each differ in one end only, so an equality that looked at just
        // one of the ends would fail here.
        QVERIFY(range != DayRange("2025-03-05", "2025-03-11"));
        QVERIFY(range != DayRange("2025-03-04", "2025-03-10"));
        QVERIFY(DayRange("2025-03-05", "2025-03-05").isSingleDay());
        QCOMPARE(DayRange::_asDate("2025-03-05"), QDate(2025, 3, 5));
        QCOMPARE(DayRange::_asIso(QDate(2025, 3, 5)), QStringLiteral("2025-03-05"));
    }

    void todayAndLastDaysAreBusinessDays() {
        // 02:00 UTC is still the evening before in business time.
        const app_clock::FixedNow pinned(utc(2025, 1, 16, 2));
        QVERIFY(DayRange::today() == DayRange("2025-01-15", "2025-01-15"));
        // Today is one of the 30 days, so the start lies 29 days back: 15 January 2025 minus 29 is
        // 17 December 2024.
        QVERIFY(DayRange::lastDays(30) == DayRange("2024-12-17", "2025-01-15"));
        QVERIFY(DayRange::lastDays(1) == DayRange::today());
    }

    void presets_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("startDay");
        QTest::addColumn<QString>("openedOn");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("calendar months") << utc(2025, 3, 31) << 1 << QString() << fixedPresets;
        // With a start day of 28, the period holding 31 March began on the 28th, and the one
        // before ran from 28 February to 27 March. With a start day of 1 these two shortcuts are
        // absent, as they would repeat the month ones.
        QTest::newRow("start day 28")
            << utc(2025, 3, 31) << 28 << QString()
            << fixedPresets + QStringList{"Este período 2025-03-28 2025-03-31",
                                          "Período anterior 2025-02-28 2025-03-27"};
        QTest::newRow("opened in January")
            << utc(2025, 3, 31) << 1 << "2025-01-20"
            << fixedPresets + QStringList{"Desde el inicio 2025-01-20 2025-03-31"};
        // The boundary case: an opening date equal to today still gives its shortcut, a range of
        // one day.
        QTest::newRow("opened today") << utc(2025, 3, 31) << 1 << "2025-03-31"
                                      << fixedPresets + QStringList{"Desde el inicio 2025-03-31 "
                                                                    "2025-03-31"};
        // An opening date after today adds no shortcut, because its range would run backwards,
        // from 2 April to 31 March.
        QTest::newRow("opening later than today")
            << utc(2025, 3, 31) << 1 << "2025-04-02" << fixedPresets;
        // Here "30 días" and "Mes pasado" both have to step back over the new year into December
        // 2024.
        QTest::newRow("in January")
            << utc(2025, 1, 15) << 1 << QString()
            << QStringList{"Hoy 2025-01-15 2025-01-15",       "Ayer 2025-01-14 2025-01-14",
                           "7 días 2025-01-09 2025-01-15",    "14 días 2025-01-02 2025-01-15",
                           "30 días 2024-12-17 2025-01-15",   "Este mes 2025-01-01 2025-01-15",
                           "Mes pasado 2024-12-01 2024-12-31"};
    }

    void presets() {
        QFETCH(QDateTime, now);
        QFETCH(int, startDay);
        QFETCH(QString, openedOn);
        QFETCH(QStringList, expected);
        const app_clock::FixedNow pinned(now);
        // The table writes "no opening date" as an empty text, while _presets expects an empty
        // optional, so it is translated here.
        const auto opened = openedOn.isEmpty() ? std::nullopt : std::optional<QString>(openedOn);
        QCOMPARE(described(RangeSheet::_presets(startDay, opened)), expected);
    }

    // Months run from the newest back to the one that holds the opening date. The current month is
    // cut at today, 20 March, but the opening month is listed whole, from 1 January although
    // operations began on the 20th. An opening date in the future still leaves the current month.
    void months_data() {
        QTest::addColumn<QString>("openedOn");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("opened in January")
            << "2025-01-20"
            << QStringList{"Marzo 2025 2025-03-01 2025-03-20", "Febrero 2025 2025-02-01 2025-02-28",
                           "Enero 2025 2025-01-01 2025-01-31"};
        QTest::newRow("opening later than today")
            << "2025-04-02" << QStringList{"Marzo 2025 2025-03-01 2025-03-20"};
    }

    void months() {
        QFETCH(QString, openedOn);
        QFETCH(QStringList, expected);
        const app_clock::FixedNow pinned(utc(2025, 3, 20));
        QCOMPARE(described(RangeSheet::_months(openedOn)), expected);
    }

    // The twelve count the current month, so eleven steps back from March 2025 end at April 2024.
    void twelveMonthsWithoutAnOpeningDate() {
        const app_clock::FixedNow pinned(utc(2025, 3, 20));
        const QList<RangeShortcut> months = RangeSheet::_months(std::nullopt);
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.first().label, QStringLiteral("Marzo 2025"));
        QCOMPARE(months.last().label, QStringLiteral("Abril 2024"));
        QVERIFY(months.last().range == DayRange("2024-04-01", "2024-04-30"));
    }

    void calendarTaps_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<QString>("after");
        // The tapped day lies inside the old span on purpose: a full span is dropped, not
        // shortened or stretched to the new day.
        QTest::newRow("a full span starts anew") << "2025-03-01 2025-03-10"
                                                 << "2025-03-05"
                                                 << "2025-03-05 -";
        QTest::newRow("a later day ends it") << "2025-03-05 -"
                                             << "2025-03-09"
                                             << "2025-03-05 2025-03-09";
        // The ends are put in order whichever was tapped first: 5 March and then 2 March give 2 to
        // 5 March.
        QTest::newRow("an earlier day ends it") << "2025-03-05 -"
                                                << "2025-03-02"
                                                << "2025-03-02 2025-03-05";
        QTest::newRow("the start again clears it") << "2025-03-05 -"
                                                   << "2025-03-05"
                                                   << "- -";
        QTest::newRow("an empty span starts") << "- -"
                                              << "2025-03-05"
                                              << "2025-03-05 -";
    }

    void calendarTaps() {
        QFETCH(QString, before);
        QFETCH(QString, tapped);
        QFETCH(QString, after);
        const QStringList parts = before.split(u' ');
        // The dash has to be recognised before day() sees it, or it would become an invalid date
        // inside a filled optional instead of a missing end.
        const auto read = [](const QString& s) {
            return s == "-" ? std::nullopt : std::optional<QDate>(day(s));
        };
        const RangeCalendar::Span span{read(parts[0]), read(parts[1])};
        QCOMPARE(text(RangeCalendar::addDay(span, day(tapped))), after);
    }

    // A tap is either the object name of a button or the ISO date of a calendar day. Shortcuts
    // return their range at once, while days picked on the calendar need "rangeApply" afterwards.
    void theSheetReturnsThePickedRange_data() {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("preset") << QStringList{"rangePreset_7"} << "2025-03-25 2025-03-31";
        QTest::newRow("period preset")
            << QStringList{"rangePreset_previousPeriod"} << "2025-02-28 2025-03-27";
        QTest::newRow("since the start")
            << QStringList{"rangePreset_sinceStart"} << "2025-01-20 2025-03-31";
        QTest::newRow("month") << QStringList{"rangeMonth_2025-01"} << "2025-01-01 2025-01-31";
        QTest::newRow("two days on the calendar")
            << QStringList{"2025-03-05", "2025-03-10", "rangeApply"} << "2025-03-05 2025-03-10";
        QTest::newRow("two days backwards")
            << QStringList{"2025-03-10", "2025-03-05", "rangeApply"} << "2025-03-05 2025-03-10";
        // Applying a span that has only a start gives a range of one day, with that day at both
        // ends.
        QTest::newRow("one day on the calendar")
            << QStringList{"2025-03-12", "rangeApply"} << "2025-03-12 2025-03-12";
        // Goes back a month, picks 3 February, returns and picks 4 March, so the start must
        // survive the change of month.
        QTest::newRow("a later month shows no future day")
            << QStringList{"calendarPrevious", "2025-02-03", "calendarNext", "2025-03-04",
                           "rangeApply"}
            << "2025-02-03 2025-03-04";
    }

    void theSheetReturnsThePickedRange() {
        QFETCH(QStringList, taps);
        QFETCH(QString, expected);
        const app_clock::FixedNow pinned(utc(2025, 3, 31));
        // Start day 28 and an opening date in the past are what make the period and
        // since-the-start shortcuts exist; the rows that tap them rely on both.
        Page page(companyWith(28, "2025-01-20"), std::nullopt);
        QVERIFY(page.companySettled());
        RangeSheet* sheet = page.open();
        QVERIFY(sheet);
        auto* calendar = sheet->findChild<RangeCalendar*>();
        for (const QString& tap : taps) {
            // Object names are tried first. A date matches none of them and falls through to the
            // calendar cell of that day.
            if (auto* target = sheet->findChild<QWidget*>(tap)) {
                QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
                continue;
            }
            const QRect cell = calendar->dayRect(day(tap));
            // An empty cell has no usable centre to click, so the test stops here and names the
            // tap that had no cell.
            QVERIFY2(!cell.isEmpty(), qPrintable(tap));
            QTest::mouseClick(calendar, Qt::LeftButton, {}, cell.center());
        }
        QTRY_COMPARE(page.changes.size(), 1);
        QCOMPARE(page.changes.first().from() + u' ' + page.changes.first().to(), expected);
        QTRY_VERIFY(!page.window.findChild<RangeSheet*>());
    }

    void dismissingTheSheetChangesNothing() {
        const app_clock::FixedNow pinned(utc(2025, 3, 31));
        Page page(std::nullopt, DayRange("2025-03-01", "2025-03-05"));
        RangeSheet* sheet = page.open();
        QVERIFY(sheet);
        QVERIFY(layers::Layer::dismissFrom(sheet));
        QTRY_VERIFY(!page.window.findChild<RangeSheet*>());
        // One more round of events after the sheet is gone gives a late callback the chance to
        // arrive before the list is checked.
        QCoreApplication::processEvents();
        QVERIFY(page.changes.isEmpty());
        QCOMPARE(page.button->text(), QStringLiteral("01/03 – 05/03/2025"));
    }

    void aClearedCalendarCannotBeApplied() {
        const app_clock::FixedNow pinned(utc(2025, 3, 31));
        Page page(std::nullopt, std::nullopt);
        RangeSheet* sheet = page.open();
        QVERIFY(sheet);
        auto* apply = sheet->findChild<QPushButton*>("rangeApply");
        auto* calendar = sheet->findChild<RangeCalendar*>();
        // Applying is possible from the start because the calendar opens on the last 14 days,
        // which is a full span.
        QVERIFY(apply->isEnabled());
        // Both clicks hit the same day: the first replaces the full span with 10 March alone, the
        // second taps that start again and empties it.
        const QPoint march10 = calendar->dayRect(QDate(2025, 3, 10)).center();
        QTest::mouseClick(calendar, Qt::LeftButton, {}, march10);
        QTest::mouseClick(calendar, Qt::LeftButton, {}, march10);
        QCOMPARE(text(sheet->range()), QStringLiteral("- -"));
        QVERIFY(!apply->isEnabled());
        layers::Layer::dismissFrom(sheet);
    }

    void futureDaysCannotBePicked() {
        const app_clock::FixedNow pinned(utc(2025, 3, 15));
        Page page(std::nullopt, std::nullopt);
        RangeSheet* sheet = page.open();
        QVERIFY(sheet);
        auto* calendar = sheet->findChild<RangeCalendar*>();
        const RangeCalendar::Span before = sheet->range();
        // The 16th is the first day after the pinned today, so this tests the exact edge of what
        // can be picked.
        QTest::mouseClick(calendar, Qt::LeftButton, {},
                          calendar->dayRect(QDate(2025, 3, 16)).center());
        QVERIFY(sheet->range() == before);
        QVERIFY(!sheet->findChild<QWidget*>("calendarNext")->isEnabled());
        layers::Layer::dismissFrom(sheet);
    }

    // Without a range the calendar starts on the last 14 days and no shortcut is filled; the
    // range in force is filled while it still names the same days.
    void theRangeInForceIsMarked_data() {
        QTest::addColumn<bool>("withValue");
        QTest::addColumn<QDateTime>("reopenedAt");
        QTest::addColumn<QStringList>("filledShortcuts");
        QTest::newRow("no range") << false << utc(2025, 3, 31) << QStringList{};
        QTest::newRow("7 days, same day")
            << true << utc(2025, 3, 31) << QStringList{"rangePreset_7"};
        // The value stays 25 to 31 March, but on 1 April "7 días" means 26 March to 1 April, so
        // the days no longer match and nothing is filled.
        QTest::newRow("7 days, next day") << true << utc(2025, 4, 1) << QStringList{};
    }

    void theRangeInForceIsMarked() {
        QFETCH(bool, withValue);
        QFETCH(QDateTime, reopenedAt);
        QFETCH(QStringList, filledShortcuts);
        std::optional<DayRange> value;
        {
            // The inner scope ends this pin before the next one begins, so the range is computed
            // on 31 March whatever day the sheet is reopened.
            const app_clock::FixedNow pinned(utc(2025, 3, 31));
            if (withValue)
                value = DayRange::lastDays(7);
        }
        const app_clock::FixedNow pinned(reopenedAt);
        Page page(std::nullopt, value);
        QCOMPARE(page.button->text(), withValue ? value->label() : QStringLiteral("Período"));
        RangeSheet* sheet = page.open();
        QVERIFY(sheet);
        QStringList filledNow;
        for (QPushButton* b : sheet->findChildren<QPushButton*>()) {
            // The "range" prefix takes in both presets and months. "rangeApply" shares it but is
            // no shortcut, so it is left out.
            if (b->objectName().startsWith("range") && b->objectName() != "rangeApply" && filled(b))
                filledNow << b->objectName();
        }
        QCOMPARE(filledNow, filledShortcuts);
        if (!withValue)
            QCOMPARE(text(sheet->range()), QStringLiteral("2025-03-18 2025-03-31"));
        layers::Layer::dismissFrom(sheet);
    }

    void withoutACompanyOnlyTheFixedPresetsShow() {
        const app_clock::FixedNow pinned(utc(2025, 3, 31));
        Page page(std::nullopt, std::nullopt);
        QVERIFY(page.companySettled());
        RangeSheet* sheet = page.open();
        QVERIFY(sheet);
        QStringList presets;
        QStringList months;
        for (QPushButton* b : sheet->findChildren<QPushButton*>()) {
            if (b->objectName().startsWith("rangePreset_"))
                presets << b->text();
            else if (b->objectName().startsWith("rangeMonth_"))
                months << b->text();
        }
        // Without a company there is no start day and no opening date: the period and
        // since-the-start shortcuts are missing, and the months fall back to the full twelve.
        QCOMPARE(presets.size(), fixedPresets.size());
        QCOMPARE(months.size(), 12);
        layers::Layer::dismissFrom(sheet);
    }
};

TENDAL_TEST_MAIN(TestDateRange)
#include "tst_date_range.moc"
