/*
 * Checks how the sales reports are read from JSON: full answers, missing keys, nulls and values of
 * the wrong kind. A test writes a small answer, turns it into a Value with parse(), builds a
 * report through fromJson() and compares the accessors with plain text. Optional values go through
 * shown(), so an absent one can be compared as text like the rest. Slots whose name ends in _data
 * fill the table for the slot of the same name, and Qt Test runs that slot once for each row. No
 * state passes from one test to the next.
 */
#include "models/reports.h"
#include "support/test_main.h"

#include "support/shown.h"

#include <QtTest>

using json::Value;

namespace {

using support::shown;

// The text shown() gives for an optional without a value. Expected scopes are built from it, as in
// none + " open".
const QString none = support::absent;

// JSON written with single quotes, so that the cases read without escapes.
Value parse(const QByteArray& text) {
    // Every single quote becomes a double one, also inside a value, so a test text can't hold an
    // apostrophe.
    return Value::parse(QString::fromUtf8(text).replace(u'\'', u'"').toStdString());
}

// Joins the imported support::shown() as an overload for margins. Expected texts depend on this
// order of figures: "0 12.5 0 0" means that just the margin was read.
QString shown(const reports::TrackedMargin& tracked) {
    return QStringList{tracked.cost, tracked.margin, tracked.revenue, tracked.untrackedRevenue}
        .join(u' ');
}

// The scope as each report model reads it, so that all of them are held to one rule.
QStringList scopes(const Value& answer) {
    // Gives one text per reader, such as "3 locked" or "3 open", in the order of the list below. A
    // model added there changes the count of 5 that branchScope() and defaults() expect.
    QStringList texts;
    // The list holds copies of the scopes, so they outlast the temporary reports they are taken
    // from.
    for (const reports::BranchScope& scope :
         {reports::reportBranchOf(answer), MonthsReport::fromJson(answer).branch(),
          HoursReport::fromJson(answer).branch(), CategoriesReport::fromJson(answer).branch(),
          SellersReport::fromJson(answer).branch()})
        texts << shown(scope.id) + (scope.locked ? " locked" : " open");
    return texts;
}

} // namespace

class TestReportModels : public QObject {
    Q_OBJECT

private slots:
    // Id and lock are read independently. The id may be a number or numeric text, while null or
    // unreadable text means no branch. The lock needs a JSON true: the text 'true' and the number
    // 1 both leave the scope open.
    void branchScope_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("scope");
        QTest::newRow("no keys: all branches") << QByteArray("{}") << none + " open";
        QTest::newRow("branch and lock")
            << QByteArray("{'branch_id': 3, 'branch_locked': true}") << "3 locked";
        QTest::newRow("id as text") << QByteArray("{'branch_id': '4'}") << "4 open";
        QTest::newRow("id null") << QByteArray("{'branch_id': null}") << none + " open";
        QTest::newRow("id unreadable") << QByteArray("{'branch_id': 'centro'}") << none + " open";
        QTest::newRow("lock as text")
            << QByteArray("{'branch_id': 3, 'branch_locked': 'true'}") << "3 open";
        QTest::newRow("lock as one")
            << QByteArray("{'branch_id': 3, 'branch_locked': 1}") << "3 open";
        // A lock isn't dropped for want of a branch: the id is absent and the scope still reads as
        // locked.
        QTest::newRow("lock without branch")
            << QByteArray("{'branch_locked': true}") << none + " locked";
        // The branch inside the list must not be picked up; a root that isn't an object reads like
        // {}.
        QTest::newRow("answer not an object") << QByteArray("[{'branch_id': 3}]") << none + " open";
    }
    void branchScope() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, scope);
        const QStringList read = scopes(parse(answer));
        // All five readers must agree. On a failure Qt Test names the first index that differs,
        // which points to the reader in scopes(): 0 is reportBranchOf(), 4 is SellersReport.
        QCOMPARE(read, QStringList(5, scope));
    }

    // The second month holds just month and revenue, so one answer covers both a full row and the
    // fallbacks of a sparse one.
    void monthsReadsEveryField() {
        const auto report = MonthsReport::fromJson(
            parse("{'revenue': '5300.00', 'sales_count': 41, 'branch_id': 2,"
                  " 'months': [{'average_ticket': '125.50', 'month': '2025-01',"
                  "  'revenue': '2510.00', 'sales_count': 20, 'tracked_margin': {'cost': '1400',"
                  "  'margin': '900', 'revenue': '2300', 'untracked_revenue': '210'}},"
                  "  {'month': '2025-02', 'revenue': 2790.5}]}"));
        // Amounts stay text, which keeps the two decimals; a pass through a number would lose
        // them.
        QCOMPARE(report.revenue(), QStringLiteral("5300.00"));
        QCOMPARE(report.salesCount(), 41);
        QCOMPARE(shown(report.branch().id), QStringLiteral("2"));
        QCOMPARE(report.months().size(), std::size_t(2));
        const auto& first = report.months()[0];
        QCOMPARE(first.averageTicket, QStringLiteral("125.50"));
        QCOMPARE(first.month, QStringLiteral("2025-01"));
        QCOMPARE(first.revenue, QStringLiteral("2510.00"));
        QCOMPARE(first.salesCount, 20);
        // The four figures differ, so a mix-up of keys would show. They also add up: 1400 + 900 =
        // 2300, and 2300 + 210 = 2510, the revenue of the month.
        QCOMPARE(shown(first.trackedMargin), QStringLiteral("1400 900 2300 210"));
        // A JSON number is kept as its text.
        QCOMPARE(report.months()[1].revenue, QStringLiteral("2790.5"));
        QCOMPARE(report.months()[1].averageTicket, QStringLiteral("0"));
    }

    // A value that isn't an object gives four zeros. Inside an object each figure falls back to
    // "0" by itself, so one missing key doesn't spoil the others.
    void trackedMargin_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("tracked");
        // A null QByteArray tells the test to leave the key out. The next row differs from it:
        // there the key is present and holds a JSON null.
        QTest::newRow("missing") << QByteArray() << "0 0 0 0";
        QTest::newRow("null") << QByteArray("null") << "0 0 0 0";
        QTest::newRow("list") << QByteArray("['1', '2']") << "0 0 0 0";
        QTest::newRow("text") << QByteArray("'900'") << "0 0 0 0";
        QTest::newRow("empty object") << QByteArray("{}") << "0 0 0 0";
        QTest::newRow("margin only") << QByteArray("{'margin': '12.5'}") << "0 12.5 0 0";
        QTest::newRow("numbers") << QByteArray("{'cost': 1, 'margin': -2.25, 'revenue': null}")
                                 << "1 -2.25 0 0";
    }
    // Reads the same value twice, inside a month and directly through _trackedMargin(), and
    // expects one result from both.
    void trackedMargin() {
        QFETCH(QByteArray, value);
        QFETCH(QString, tracked);
        // For the row "margin only" this builds {'tracked_margin': {'margin': '12.5'}}; for
        // "missing" the month is a bare {}.
        const QByteArray row = value.isNull() ? "{}" : "{'tracked_margin': " + value + "}";
        const auto report = MonthsReport::fromJson(parse("{'months': [" + row + "]}"));
        QCOMPARE(report.months().size(), std::size_t(1));
        QCOMPARE(shown(report.months()[0].trackedMargin), tracked);
        // The missing row has no text to parse, so a default Value takes its place.
        QCOMPARE(shown(reports::_trackedMargin(value.isNull() ? Value() : parse(value))), tracked);
    }

    // Both lists end in an empty object, which must still give a row with defaults.
    void hoursReadsEveryField() {
        const auto report = HoursReport::fromJson(
            parse("{'branch_locked': true, 'branch_id': 1,"
                  " 'by_weekday': [{'average_revenue': '350.00', 'days': 4, 'revenue': '1400.00',"
                  "  'sales_count': 12, 'weekday': 5}, {}],"
                  " 'by_hour': [{'hour': 13, 'revenue': '800.00', 'sales_count': 9}, {}]}"));
        QVERIFY(report.branch().locked);
        QCOMPARE(report.byWeekday().size(), std::size_t(2));
        const auto& friday = report.byWeekday()[0];
        QCOMPARE(friday.averageRevenue, QStringLiteral("350.00"));
        QCOMPARE(friday.days, 4);
        QCOMPARE(friday.revenue, QStringLiteral("1400.00"));
        QCOMPARE(friday.salesCount, 12);
        QCOMPARE(friday.weekday, 5);
        // Without a weekday the row counts as Monday.
        const auto& blank = report.byWeekday()[1];
        QCOMPARE(blank.weekday, 1);
        QCOMPARE(blank.days, 0);
        QCOMPARE(blank.averageRevenue, QStringLiteral("0"));
        QCOMPARE(blank.revenue, QStringLiteral("0"));
        QCOMPARE(blank.salesCount, 0);

        QCOMPARE(report.byHour().size(), std::size_t(2));
        QCOMPARE(report.byHour()[0].hour, 13);
        QCOMPARE(report.byHour()[0].revenue, QStringLiteral("800.00"));
        QCOMPARE(report.byHour()[0].salesCount, 9);
        // A row without an hour falls on 0, whereas a row without a weekday falls on 1.
        QCOMPARE(report.byHour()[1].hour, 0);
        QCOMPARE(report.byHour()[1].revenue, QStringLiteral("0"));
        QCOMPARE(report.byHour()[1].salesCount, 0);
    }

    // Here tracked_margin is a single optional amount, not the object of four figures that a month
    // carries.
    void categoriesReadsEveryField() {
        const auto report = CategoriesReport::fromJson(parse(
            "{'revenue': '4200.00', 'categories': [{'category_id': 8, 'name': 'Bebidas',"
            " 'products_count': 6, 'quantity': '120.5', 'revenue': '2100.00',"
            " 'sales_count': 30, 'tracked_margin': '700.00', 'tracked_revenue': '1900.00'}]}"));
        QCOMPARE(report.revenue(), QStringLiteral("4200.00"));
        QCOMPARE(report.categories().size(), std::size_t(1));
        const auto& row = report.categories()[0];
        QCOMPARE(shown(row.categoryId), QStringLiteral("8"));
        QCOMPARE(row.name, QStringLiteral("Bebidas"));
        QCOMPARE(row.productsCount, 6);
        QCOMPARE(row.quantity, QStringLiteral("120.5"));
        QCOMPARE(row.revenue, QStringLiteral("2100.00"));
        QCOMPARE(row.salesCount, 30);
        QCOMPARE(shown(row.trackedMargin), QStringLiteral("700.00"));
        QCOMPARE(shown(row.trackedRevenue), QStringLiteral("1900.00"));
    }

    // The name falls back to a dash when it is missing or null. Id and tracked margin stay absent
    // instead, so that "not known" can be told from a real value.
    void categoryRowFallbacks_data() {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("categoryId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("trackedMargin");
        QTest::newRow("empty row") << QByteArray("{}") << none << "—" << none;
        QTest::newRow("not an object") << QByteArray("7") << none << "—" << none;
        QTest::newRow("id null: products without a category")
            << QByteArray("{'category_id': null, 'name': 'Sin categoría'}") << none
            << "Sin categoría" << none;
        QTest::newRow("name null") << QByteArray("{'name': null}") << none << "—" << none;
        // Empty text is a value that was sent, so the dash doesn't replace it.
        QTest::newRow("empty name kept") << QByteArray("{'name': ''}") << none << "" << none;
        // A margin of zero is known and reads as "0"; it must not turn into an absent one.
        QTest::newRow("margin as number") << QByteArray("{'tracked_margin': 0}") << none << "—"
                                          << "0";
        QTest::newRow("id as text") << QByteArray("{'category_id': '12'}") << "12"
                                    << "—" << none;
    }
    void categoryRowFallbacks() {
        QFETCH(QByteArray, row);
        QFETCH(QString, categoryId);
        QFETCH(QString, name);
        QFETCH(QString, trackedMargin);
        const auto report = CategoriesReport::fromJson(parse("{'categories': [" + row + "]}"));
        QCOMPARE(report.categories().size(), std::size_t(1));
        const auto& read = report.categories()[0];
        QCOMPARE(shown(read.categoryId), categoryId);
        QCOMPARE(read.name, name);
        QCOMPARE(shown(read.trackedMargin), trackedMargin);
        // No row of the table sets these fields, so their defaults are fixed here. A new row that
        // sends one of them would fail.
        QCOMPARE(read.productsCount, 0);
        QCOMPARE(read.quantity, QStringLiteral("0"));
        QCOMPARE(read.revenue, QStringLiteral("0"));
        QCOMPARE(read.salesCount, 0);
        QVERIFY(!read.trackedRevenue);
    }

    void sellersReadsEveryField() {
        const auto report = SellersReport::fromJson(
            parse("{'revenue': '3000.00', 'sellers': [{'average_ticket': '75.00', 'name': 'Luis',"
                  " 'revenue': '2250.00', 'sales_count': 30, 'user_id': 4, 'username': 'luis'},"
                  " {'name': 'Tienda en línea', 'revenue': '750.00', 'user_id': null}]}"));
        QCOMPARE(report.revenue(), QStringLiteral("3000.00"));
        QCOMPARE(report.sellers().size(), std::size_t(2));
        const auto& luis = report.sellers()[0];
        QCOMPARE(luis.averageTicket, QStringLiteral("75.00"));
        QCOMPARE(luis.name, QStringLiteral("Luis"));
        QCOMPARE(luis.revenue, QStringLiteral("2250.00"));
        QCOMPARE(luis.salesCount, 30);
        QCOMPARE(shown(luis.userId), QStringLiteral("4"));
        QCOMPARE(shown(luis.username), QStringLiteral("luis"));
        // Sales with nobody at the counter.
        const auto& online = report.sellers()[1];
        QCOMPARE(online.name, QStringLiteral("Tienda en línea"));
        // The null user_id and the missing username end the same way, as absent.
        QVERIFY(!online.userId);
        QVERIFY(!online.username);
        QCOMPARE(online.averageTicket, QStringLiteral("0"));
        QCOMPARE(online.salesCount, 0);
    }

    // Whatever the answer is, every report comes out empty.
    void defaults_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("null") << QByteArray("null");
        // The revenue of 5 sits in a list element and must not reach any report.
        QTest::newRow("list") << QByteArray("[{'revenue': '5'}]");
        QTest::newRow("text") << QByteArray("'revenue'");
        QTest::newRow("every key null")
            << QByteArray("{'revenue': null, 'sales_count': null, 'months': null,"
                          " 'by_weekday': null, 'by_hour': null, 'categories': null,"
                          " 'sellers': null, 'branch_id': null, 'branch_locked': null}");
        // An object isn't taken as a list of one, and '4.5' isn't a whole number, so the count is
        // 0 and not 4.
        QTest::newRow("lists mistyped")
            << QByteArray("{'months': {'month': '2025-01'}, 'by_weekday': 'x', 'by_hour': 3,"
                          " 'categories': {}, 'sellers': true, 'sales_count': '4.5'}");
    }
    void defaults() {
        QFETCH(QByteArray, answer);
        const Value value = parse(answer);
        const auto months = MonthsReport::fromJson(value);
        QCOMPARE(months.revenue(), QStringLiteral("0"));
        QCOMPARE(months.salesCount(), 0);
        QVERIFY(months.months().empty());
        const auto hours = HoursReport::fromJson(value);
        QVERIFY(hours.byWeekday().empty());
        QVERIFY(hours.byHour().empty());
        const auto categories = CategoriesReport::fromJson(value);
        QCOMPARE(categories.revenue(), QStringLiteral("0"));
        QVERIFY(categories.categories().empty());
        const auto sellers = SellersReport::fromJson(value);
        QCOMPARE(sellers.revenue(), QStringLiteral("0"));
        QVERIFY(sellers.sellers().empty());
        // The branch scope has its defaults too: no branch and no lock, from all five readers.
        QCOMPARE(scopes(value), QStringList(5, none + " open"));
    }

    // Every element gives a row, in the server's order, whatever it holds.
    void rowsKeepOrder() {
        // Null, text and list elements keep their place as rows with a dash for a name. Skipping
        // them would move 'A' from the fifth place to the second.
        const auto report = SellersReport::fromJson(
            parse("{'sellers': [{'name': 'B'}, null, 'C', [], {'name': 'A'}]}"));
        QStringList names;
        for (const auto& row : report.sellers())
            names << row.name;
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE(names, (QStringList{"B", "—", "—", "—", "A"}));
    }
};

// A Q_OBJECT class declared in a source file needs its moc output included after the class. Qt
// Test finds the slots through that meta-object.
TENDAL_TEST_GUILESS_MAIN(TestReportModels)
#include "tst_report_models.moc"
