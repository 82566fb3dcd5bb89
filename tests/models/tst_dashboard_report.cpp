/*
 * Checks how DashboardReport::fromJson reads a sales summary, and how marginPercent() derives a
 * percentage from it. Answers are written with single quotes, turned into real JSON by the local
 * parse() and read into a report whose accessors are compared with the expected values. The cases
 * keep two kinds of fallback apart: plain figures become "0" or 0, while cost, margin, expenses,
 * payroll and net stay absent, so that unknown is not mistaken for zero. The margin gets its own
 * tables because it can come from two places in the answer, and the choice also affects the
 * percentage.
 */
#include "core/money.h"
#include "models/dashboard_report.h"
#include "support/test_main.h"

#include "support/shown.h"

#include <QtTest>

using json::Value;

namespace {

using support::shown;

// The one marker for a missing value: the overload of shown() below returns it and the expected
// columns are filled with it, so both sides of a comparison use the same text.
const QString none = support::absent;

// JSON written with single quotes, so that the cases read without escapes.
Value parse(const QByteArray& text) {
    // Every single quote is replaced, also inside a value, so no case may contain an apostrophe.
    // The bytes are read as UTF-8 and written back as UTF-8, which keeps names such as "Café"
    // intact.
    return Value::parse(QString::fromUtf8(text).replace(u'\'', u'"').toStdString());
}

// Adds decimals to the overloads brought in from support, so that marginPercent() can be compared
// with a text column: 12.5 becomes "12.5", and no value becomes the marker.
QString shown(const std::optional<money::Decimal>& number) {
    return number ? money::toText(*number) : none;
}

} // namespace

class TestDashboardReport : public QObject {
    Q_OBJECT

private slots:
    // A complete answer, with one element in each list. Amounts are compared as text, so "9800.00"
    // must keep its two decimals and "240.5" its single one.
    void readsEveryField() {
        const auto report = DashboardReport::fromJson(parse(
            "{'range': {'from': '2025-03-01', 'to': '2025-03-14'}, 'revenue': '9800.00',"
            " 'sales_count': 87, 'items_sold': '240.5', 'average_ticket': '112.64',"
            " 'tax_amount': '1274.00', 'discount': '150.00', 'cost': '5200.00',"
            " 'tracked_margin': {'margin': '4100.00', 'revenue': '9300.00',"
            "  'untracked_revenue': '500.00'},"
            " 'by_day': [{'count': 6, 'day': '2025-03-01', 'total': '700.00'}],"
            " 'by_payment_method': [{'count': 50, 'payment_method': 'CASH', 'total': '6000.00'}],"
            " 'top_products': [{'code': 'P-1', 'name': 'Café', 'quantity': '80',"
            "  'total': '1600.00'}],"
            " 'low_stock_count': 3, 'pending_credit': {'total': '430.00', 'count': 5},"
            " 'by_collection': [{'count': 4, 'key': 'PAYROLL', 'total': '220.00'}],"
            " 'by_branch': [{'sales_count': 60, 'name': 'Centro', 'revenue': '7000.00'}],"
            " 'top_modifiers': [{'group_name': 'Leche', 'options': [{'option_name': 'Avena',"
            "  'quantity': '12'}]}],"
            " 'expenses': {'total': '2100.00', 'payroll': {'total': '1500.00'}},"
            " 'net': '2000.00', 'branch_id': 1, 'branch_locked': true}"));
        QCOMPARE(report.from(), QStringLiteral("2025-03-01"));
        QCOMPARE(report.to(), QStringLiteral("2025-03-14"));
        QCOMPARE(report.revenue(), QStringLiteral("9800.00"));
        QCOMPARE(report.salesCount(), 87);
        QCOMPARE(report.itemsSold(), QStringLiteral("240.5"));
        QCOMPARE(report.averageTicket(), QStringLiteral("112.64"));
        QCOMPARE(report.taxAmount(), QStringLiteral("1274.00"));
        QCOMPARE(report.discount(), QStringLiteral("150.00"));
        QCOMPARE(shown(report.cost()), QStringLiteral("5200.00"));
        QCOMPARE(shown(report.margin()), QStringLiteral("4100.00"));
        // This is the revenue inside tracked_margin, 9300.00, and not the 9800.00 at the top
        // level; the untracked 500.00 is the difference between them.
        QCOMPARE(shown(report.trackedRevenue()), QStringLiteral("9300.00"));
        QCOMPARE(shown(report.untrackedRevenue()), QStringLiteral("500.00"));

        QCOMPARE(report.byDay().size(), std::size_t(1));
        QCOMPARE(report.byDay()[0].count, 6);
        QCOMPARE(report.byDay()[0].day, QStringLiteral("2025-03-01"));
        QCOMPARE(report.byDay()[0].total, QStringLiteral("700.00"));

        QCOMPARE(report.byPaymentMethod().size(), std::size_t(1));
        QCOMPARE(report.byPaymentMethod()[0].count, 50);
        QCOMPARE(report.byPaymentMethod()[0].method, QStringLiteral("CASH"));
        QCOMPARE(report.byPaymentMethod()[0].total, QStringLiteral("6000.00"));

        QCOMPARE(report.topProducts().size(), std::size_t(1));
        QCOMPARE(report.topProducts()[0].code, QStringLiteral("P-1"));
        QCOMPARE(report.topProducts()[0].name, QStringLiteral("Café"));
        QCOMPARE(report.topProducts()[0].quantity, QStringLiteral("80"));
        QCOMPARE(report.topProducts()[0].total, QStringLiteral("1600.00"));

        QCOMPARE(report.lowStockCount(), 3);
        QCOMPARE(report.pendingCreditTotal(), QStringLiteral("430.00"));
        QCOMPARE(report.pendingCreditCount(), 5);

        QCOMPARE(report.byCollection().size(), std::size_t(1));
        QCOMPARE(report.byCollection()[0].count, 4);
        QCOMPARE(report.byCollection()[0].key, QStringLiteral("PAYROLL"));
        QCOMPARE(report.byCollection()[0].total, QStringLiteral("220.00"));

        QCOMPARE(report.byBranch().size(), std::size_t(1));
        // Branch rows fill count from sales_count and total from revenue, where the day, payment
        // and collection rows use keys called count and total.
        QCOMPARE(report.byBranch()[0].count, 60);
        QCOMPARE(report.byBranch()[0].name, QStringLiteral("Centro"));
        QCOMPARE(report.byBranch()[0].total, QStringLiteral("7000.00"));

        QCOMPARE(report.topModifiers().size(), std::size_t(1));
        QCOMPARE(report.topModifiers()[0].group, QStringLiteral("Leche"));
        QCOMPARE(report.topModifiers()[0].options.size(), std::size_t(1));
        QCOMPARE(report.topModifiers()[0].options[0].name, QStringLiteral("Avena"));
        QCOMPARE(report.topModifiers()[0].options[0].quantity, QStringLiteral("12"));

        // Both totals sit under expenses, with payroll one level deeper as an object of its own.
        QCOMPARE(shown(report.expensesTotal()), QStringLiteral("2100.00"));
        QCOMPARE(shown(report.payrollTotal()), QStringLiteral("1500.00"));
        QCOMPARE(shown(report.net()), QStringLiteral("2000.00"));
        QCOMPARE(shown(report.branch().id), QStringLiteral("1"));
        QVERIFY(report.branch().locked);
    }

    // Whatever the answer is, a report with every default comes out.
    void defaults_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("null") << QByteArray("null");
        // A report wrapped in a list is not unwrapped, so the revenue of 5 must not show up.
        QTest::newRow("list") << QByteArray("[{'revenue': '5'}]");
        QTest::newRow("number") << QByteArray("12");
        QTest::newRow("every key null")
            << QByteArray("{'range': null, 'revenue': null, 'sales_count': null,"
                          " 'items_sold': null, 'average_ticket': null, 'tax_amount': null,"
                          " 'discount': null, 'cost': null, 'margin': null,"
                          " 'tracked_margin': null, 'by_day': null, 'by_payment_method': null,"
                          " 'top_products': null, 'low_stock_count': null,"
                          " 'pending_credit': null, 'by_collection': null, 'by_branch': null,"
                          " 'top_modifiers': null, 'expenses': null, 'net': null,"
                          " 'branch_id': null, 'branch_locked': null}");
        // Each nested part has the wrong type while the answer itself is an object. The list [430,
        // 5] is not read by position, 'many' is no number, 2.5e40 is far beyond a 64-bit integer
        // and must give 0 instead of some overflowed count, and the text 'true' does not lock the
        // branch.
        QTest::newRow("nested mistyped")
            << QByteArray("{'range': '2025-03-01', 'pending_credit': [430, 5],"
                          " 'expenses': '2100', 'by_day': {'day': '2025-03-01'},"
                          " 'by_branch': 'Centro', 'top_modifiers': 7, 'sales_count': 'many',"
                          " 'low_stock_count': 2.5e40, 'branch_locked': 'true'}");
    }
    // One set of expected values serves every row, so a new row belongs in the table only if
    // nothing in its answer is readable.
    void defaults() {
        QFETCH(QByteArray, answer);
        const auto report = DashboardReport::fromJson(parse(answer));
        // Missing dates give empty text, not the dash used for missing names. Qt treats null and
        // empty strings as equal, so this comparison accepts either.
        QCOMPARE(report.from(), QString());
        QCOMPARE(report.to(), QString());
        QCOMPARE(report.revenue(), QStringLiteral("0"));
        QCOMPARE(report.salesCount(), 0);
        QCOMPARE(report.itemsSold(), QStringLiteral("0"));
        QCOMPARE(report.averageTicket(), QStringLiteral("0"));
        QCOMPARE(report.taxAmount(), QStringLiteral("0"));
        QCOMPARE(report.discount(), QStringLiteral("0"));
        // From here on a missing figure must be absent. A "0" would claim that the cost or the
        // margin is known to be nothing.
        QVERIFY(!report.cost());
        QVERIFY(!report.margin());
        QVERIFY(!report.trackedRevenue());
        QVERIFY(!report.untrackedRevenue());
        QVERIFY(report.byDay().empty());
        QVERIFY(report.byPaymentMethod().empty());
        QVERIFY(report.topProducts().empty());
        QCOMPARE(report.lowStockCount(), 0);
        QCOMPARE(report.pendingCreditTotal(), QStringLiteral("0"));
        QCOMPARE(report.pendingCreditCount(), 0);
        QVERIFY(report.byCollection().empty());
        QVERIFY(report.byBranch().empty());
        QVERIFY(report.topModifiers().empty());
        QVERIFY(!report.expensesTotal());
        QVERIFY(!report.payrollTotal());
        QVERIFY(!report.net());
        QVERIFY(!report.branch().id);
        QVERIFY(!report.branch().locked);
        // Without a margin there is no percentage at all, which is different from the 0 given when
        // a margin exists but there is no revenue to divide by.
        QVERIFY(!report.marginPercent());
    }

    // The tracked object, once sent, is the only source of the margin.
    void margin_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("trackedRevenue");
        QTest::addColumn<QString>("untrackedRevenue");
        QTest::newRow("top-level margin only")
            << QByteArray("{'margin': '120.00'}") << "120.00" << none << none;
        // With both sent, the margin is the 80.00 of the object, and the 120.00 at the top level
        // is ignored.
        QTest::newRow("tracked object wins")
            << QByteArray("{'margin': '120.00', 'tracked_margin': {'margin': '80.00',"
                          " 'revenue': '400.00', 'untracked_revenue': '50.00'}}")
            << "80.00"
            << "400.00"
            << "50.00";
        // An object that lacks a margin does not fall back to the 120.00 outside it: the margin is
        // absent, while the tracked revenue is still read.
        QTest::newRow("tracked object without margin")
            << QByteArray("{'margin': '120.00', 'tracked_margin': {'revenue': '400.00'}}") << none
            << "400.00" << none;
        // Being an object is what counts, not having content, so even an empty one hides the
        // top-level margin.
        QTest::newRow("empty tracked object")
            << QByteArray("{'margin': '120.00', 'tracked_margin': {}}") << none << none << none;
        // A null counts as not sent, which lets the top-level margin through again.
        QTest::newRow("tracked null") << QByteArray("{'margin': '120.00', 'tracked_margin': null}")
                                      << "120.00" << none << none;
        // The same holds for any value that is not an object: the 80.00 inside the list is not
        // looked at.
        QTest::newRow("tracked a list")
            << QByteArray("{'margin': '120.00', 'tracked_margin': [{'margin': '80.00'}]}")
            << "120.00" << none << none;
        // The text is not taken as a margin itself, and there is no top-level one to fall back to.
        QTest::newRow("tracked a text")
            << QByteArray("{'tracked_margin': '80.00'}") << none << none << none;
        QTest::newRow("margin as number")
            << QByteArray("{'margin': -15.5}") << "-15.5" << none << none;
        QTest::newRow("neither") << QByteArray("{}") << none << none << none;
    }
    // The three values are checked together because one decision, whether tracked_margin is an
    // object, governs them all.
    void margin() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, margin);
        QFETCH(QString, trackedRevenue);
        QFETCH(QString, untrackedRevenue);
        const auto report = DashboardReport::fromJson(parse(answer));
        QCOMPARE(shown(report.margin()), margin);
        QCOMPARE(shown(report.trackedRevenue()), trackedRevenue);
        QCOMPARE(shown(report.untrackedRevenue()), untrackedRevenue);
    }

    // The percentage is margin times 100 divided by a revenue: the tracked one if it was sent,
    // otherwise the top-level one. The expected text is absent only when the report has no margin.
    void marginPercent_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("percent");
        // 25 of 200 is 12.5 percent; dividing by the overall 1000 would give 2.5 and set the
        // margin against sales it does not cover.
        QTest::newRow("over the tracked revenue")
            << QByteArray("{'revenue': '1000', 'tracked_margin': {'margin': '25',"
                          " 'revenue': '200'}}")
            << "12.5";
        QTest::newRow("over the revenue without a tracked one")
            << QByteArray("{'revenue': '1000', 'margin': '250'}") << "25";
        // Margin and revenue are chosen separately: the margin of 100 comes from the object, but
        // the divisor falls back to the overall 500, which gives 20.
        QTest::newRow("tracked object without its revenue")
            << QByteArray("{'revenue': '500', 'tracked_margin': {'margin': '100'}}") << "20";
        // 100 / 3 never ends, so the number of decimals has to be fixed for the result to be
        // comparable.
        QTest::newRow("endless quotient cut at four decimals")
            << QByteArray("{'revenue': '3', 'margin': '1'}") << "33.3333";
        // The sign does not change the digits: rounding down towards the lower number would give
        // -33.3334 here.
        QTest::newRow("negative margin")
            << QByteArray("{'revenue': '3', 'margin': '-1'}") << "-33.3333";
        // A tracked revenue of zero was sent, so it is used and does not fall back to 1000, which
        // would give 2.5. The division by zero is avoided by answering 0.
        QTest::newRow("zero tracked revenue")
            << QByteArray("{'revenue': '1000', 'tracked_margin': {'margin': '25', 'revenue': '0'}}")
            << "0";
        // A missing revenue reads as "0" and so ends in the same zero result.
        QTest::newRow("no revenue at all") << QByteArray("{'margin': '25'}") << "0";
        // The text 'abc' still counts as a margin that was sent, so the result is 0 and not
        // absent.
        QTest::newRow("unreadable margin")
            << QByteArray("{'revenue': '100', 'margin': 'abc'}") << "0";
        QTest::newRow("no margin") << QByteArray("{'revenue': '100'}") << none;
        // Dividing the outer margin would give 10 over 100, but the object hides it, and with no
        // margin left there is no percentage.
        QTest::newRow("tracked object hides the top-level margin")
            << QByteArray("{'revenue': '100', 'margin': '10', 'tracked_margin': {'revenue': '50'}}")
            << none;
    }
    void marginPercent() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, percent);
        QCOMPARE(shown(DashboardReport::fromJson(parse(answer)).marginPercent()), percent);
    }

    // Branch rows count and total under their own keys; "count" and "total" there are ignored.
    void branchRows_data() {
        QTest::addColumn<QByteArray>("row");
        // Qt Test requires each value to have exactly the type of its column, which is why the
        // counts in the rows are wrapped in qint64().
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("total");
        QTest::newRow("own keys") << QByteArray("{'revenue': '500', 'sales_count': 4}") << qint64(4)
                                  << "—"
                                  << "500";
        // The 900 and the 9 must not leak into the row: count and total take their fallbacks, and
        // only the name is read.
        QTest::newRow("generic keys ignored")
            << QByteArray("{'name': 'Norte', 'total': '900', 'count': 9}") << qint64(0) << "Norte"
            << "0";
        // When both sets of keys are sent the branch's own win. The types are swapped on purpose,
        // so the number 500 has to come out as text and the text '4' as a count.
        QTest::newRow("both") << QByteArray("{'revenue': 500, 'sales_count': '4', 'total': '900',"
                                            " 'count': 9}")
                              << qint64(4) << "—"
                              << "500";
        QTest::newRow("not an object") << QByteArray("'Norte'") << qint64(0) << "—"
                                       << "0";
    }
    void branchRows() {
        QFETCH(QByteArray, row);
        QFETCH(qint64, count);
        QFETCH(QString, name);
        QFETCH(QString, total);
        // The row is pasted in as raw text, so each one in the table must be a complete JSON value
        // by itself.
        const auto report = DashboardReport::fromJson(parse("{'by_branch': [" + row + "]}"));
        QCOMPARE(report.byBranch().size(), std::size_t(1));
        QCOMPARE(report.byBranch()[0].count, count);
        QCOMPARE(report.byBranch()[0].name, name);
        QCOMPARE(report.byBranch()[0].total, total);
    }

    // Empty elements of every list take the row fallbacks, and no element is dropped.
    void rowFallbacks() {
        const auto report = DashboardReport::fromJson(
            parse("{'by_day': [{}, null], 'by_payment_method': [{'payment_method': null}],"
                  " 'top_products': [3], 'by_collection': [{}],"
                  " 'top_modifiers': [{}, {'options': [null, {'quantity': 2}]}]}"));
        QCOMPARE(report.byDay().size(), std::size_t(2));
        // The empty object and the null must give identical rows, so a single loop checks both.
        for (const auto& day : report.byDay()) {
            QCOMPARE(day.count, 0);
            QCOMPARE(day.day, QString());
            QCOMPARE(day.total, QStringLiteral("0"));
        }
        QCOMPARE(report.byPaymentMethod().size(), std::size_t(1));
        QCOMPARE(report.byPaymentMethod()[0].count, 0);
        // Payment methods and collection keys fall back to the code OTHER, so the row still has a
        // key, while names fall back to a dash.
        QCOMPARE(report.byPaymentMethod()[0].method, QStringLiteral("OTHER"));
        QCOMPARE(report.byPaymentMethod()[0].total, QStringLiteral("0"));
        QCOMPARE(report.topProducts().size(), std::size_t(1));
        // A missing product code stays empty, though the name beside it gets the dash.
        QCOMPARE(report.topProducts()[0].code, QString());
        QCOMPARE(report.topProducts()[0].name, QStringLiteral("—"));
        QCOMPARE(report.topProducts()[0].quantity, QStringLiteral("0"));
        QCOMPARE(report.topProducts()[0].total, QStringLiteral("0"));
        QCOMPARE(report.byCollection().size(), std::size_t(1));
        QCOMPARE(report.byCollection()[0].count, 0);
        QCOMPARE(report.byCollection()[0].key, QStringLiteral("OTHER"));
        QCOMPARE(report.byCollection()[0].total, QStringLiteral("0"));
        QCOMPARE(report.topModifiers().size(), std::size_t(2));
        QCOMPARE(report.topModifiers()[0].group, QStringLiteral("—"));
        QVERIFY(report.topModifiers()[0].options.empty());
        // The second group has a null option and one with only a quantity. Both are kept in their
        // order, so the quantity of 2 must be found at index 1.
        const auto& options = report.topModifiers()[1].options;
        QCOMPARE(options.size(), std::size_t(2));
        QCOMPARE(options[0].name, QStringLiteral("—"));
        QCOMPARE(options[0].quantity, QStringLiteral("0"));
        QCOMPARE(options[1].quantity, QStringLiteral("2"));
    }

    // Only a list yields options. The object row holds a well-formed option, yet it must not be
    // taken as a list of one.
    void modifierOptionsNotAList_data() {
        QTest::addColumn<QByteArray>("options");
        QTest::newRow("object") << QByteArray("{'option_name': 'Avena', 'quantity': '3'}");
        QTest::newRow("text") << QByteArray("'Avena'");
        QTest::newRow("null") << QByteArray("null");
    }
    void modifierOptionsNotAList() {
        QFETCH(QByteArray, options);
        const auto report = DashboardReport::fromJson(
            parse("{'top_modifiers': [{'group_name': 'Leche', 'options': " + options + "}]}"));
        QCOMPARE(report.topModifiers().size(), std::size_t(1));
        // Bad options do not spoil their group, which keeps its place in the list and its name.
        QCOMPARE(report.topModifiers()[0].group, QStringLiteral("Leche"));
        QVERIFY(report.topModifiers()[0].options.empty());
    }

    // Expenses, payroll and net are read independently of each other, so each may be absent while
    // the others have a value; none is worked out from the rest.
    void expensesAndNet_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expenses");
        QTest::addColumn<QString>("payroll");
        QTest::addColumn<QString>("net");
        QTest::newRow("expenses without payroll")
            << QByteArray("{'expenses': {'total': '300'}}") << "300" << none << none;
        // A bare '120' is not accepted as the payroll total, which must sit in an object under
        // total.
        QTest::newRow("payroll not an object")
            << QByteArray("{'expenses': {'total': '300', 'payroll': '120'}}") << "300" << none
            << none;
        // Payroll is kept even though the total around it is missing, and the missing total is not
        // filled in from it.
        QTest::newRow("payroll without expenses total")
            << QByteArray("{'expenses': {'payroll': {'total': 120}}, 'net': '-80.5'}") << none
            << "120"
            << "-80.5";
        // A net of zero is a real result and must survive as "0"; treating zero as missing would
        // turn it into the marker.
        QTest::newRow("net zero kept") << QByteArray("{'net': 0}") << none << none << "0";
    }
    void expensesAndNet() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expenses);
        QFETCH(QString, payroll);
        QFETCH(QString, net);
        const auto report = DashboardReport::fromJson(parse(answer));
        QCOMPARE(shown(report.expensesTotal()), expenses);
        QCOMPARE(shown(report.payrollTotal()), payroll);
        QCOMPARE(shown(report.net()), net);
    }

    // A half-filled object keeps what it has, and only the missing key takes its fallback. The
    // count also arrives as the text '5' and must still read as the number 5.
    void partialObjects() {
        const auto report = DashboardReport::fromJson(
            parse("{'range': {'from': '2025-03-01'}, 'pending_credit': {'count': '5'}}"));
        QCOMPARE(report.from(), QStringLiteral("2025-03-01"));
        QCOMPARE(report.to(), QString());
        QCOMPARE(report.pendingCreditTotal(), QStringLiteral("0"));
        QCOMPARE(report.pendingCreditCount(), 5);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestDashboardReport)
#include "tst_dashboard_report.moc"
