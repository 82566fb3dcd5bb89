/*
 * Runs the customers screen against a scripted server and checks its rows, its debt alert and the
 * requests it sends. A test that needs the page calls start(), which builds a world and registers
 * the answers, and then screen(), which puts a page in that world's window and waits for rows. The
 * debtors path serves two ends: without a page in the query it gives the summary, with one it
 * gives the filtered list, and the tests count requests by the same mark. The fixture owns the
 * world and drops it after each test, so a page pointer is good only inside one test.
 */
#include "features/customers/customers_screen.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/feedback/empty_state.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/paginated_list.h"

#include <QtTest>

#include <memory>

using customers_screen::CustomerRow;
using support::Answer;

namespace {

// The total is the number of rows handed in, so the four customers give total 4 on page 1 of 1,
// and an empty array gives total 0, still on one page.
json::Value pageOf(const json::Value& rows, int page = 1, int pageCount = 1) {
    json::Value answer = json::Value::object();
    answer["data"] = rows;
    answer["total"] = rows.size();
    answer["page"] = page;
    answer["pageCount"] = pageCount;
    return answer;
}

const json::Value& customers() {
    // Parsed once and shared; pageOf() copies it into each answer. The tests address rows by
    // position (0 the walk-in, 1 María, 2 Juan), so a new customer belongs at the end.
    static const json::Value rows = support::parse(
        "[{'id': 1, 'name': 'Cliente de mostrador', 'is_walk_in': true}, "
        "{'id': 2, 'name': 'María Quispe Mamani', 'document_type': 'CI', 'document': '4567891', "
        "'phone': '70123456'}, "
        "{'id': 3, 'name': 'Juan Carlos Choque', 'phone': '71234567'}, "
        "{'id': 4, 'name': 'Ferretería El Alto SRL', 'document_type': 'NIT', "
        "'document': '1020304025'}]");
    return rows;
}

// María owes 150.50; Juan owes too, but beyond the summary's first 500.
json::Value summaryOf(const char* total, int rows) {
    json::Value summary = json::Value::object();
    summary["totalDebt"] = total;
    summary["data"] = json::Value::array();
    // The ids run 2, 102, 202, so the debtors stay distinct and only the first is the María of
    // customers(). Each row repeats 150.50, so the total is not their sum.
    for (int i = 0; i < rows; ++i) {
        json::Value debtor = support::parse(
            "{'customer': {'id': 2, 'name': 'María Quispe Mamani', 'document': '4567891', "
            "'phone': '70123456'}, 'debt': '150.50'}");
        debtor["customer"]["id"] = 2 + 100 * i;
        summary["data"].push_back(debtor);
    }
    return summary;
}

// Turns "search=ana" into one entry, search to ana. Empty text gives an empty map, and a repeated
// key keeps its last value because insert() replaces.
QMap<QString, QString> queryOf(const QString& text) {
    QMap<QString, QString> values;
    const QUrlQuery query(text);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        values.insert(key, value);
    return values;
}

} // namespace

class TestCustomersScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::AccountWorld> world;

    // The answers are registered before a page exists, so its first requests already find them.
    // False means the world did not start, and callers wrap the call in QVERIFY to stop there.
    bool start(const QString& role = QStringLiteral("SELLER"), QSize window = {1280, 800}) {
        world = std::make_unique<fixtures::AccountWorld>();
        fixtures::AccountWorld::Setup setup;
        setup.tenant.role = role;
        setup.window = window;
        if (!world->start(setup))
            return false;
        world->server.on("GET", "/customers", Answer::json(200, pageOf(customers())));
        world->server.on("GET", "/receivables/debtors", [](const support::RecordedRequest& r) {
            // The summary asks with a limit only; the filtered list asks for pages.
            if (!r.query.hasQueryItem(QStringLiteral("page")))
                return Answer::json(200, summaryOf("4210.75", 1));
            // Juan comes first here, the reverse of customers(), and his 980.00 appears nowhere in
            // the summary, so a row showing it must have read this list. María has no document
            // type here, which leaves the bare number in her subtitle.
            return Answer::json(
                200, pageOf(support::parse(
                         "[{'customer': {'id': 3, 'name': 'Juan Carlos Choque', 'phone': "
                         "'71234567'}, 'debt': '980.00'}, {'customer': {'id': 2, 'name': "
                         "'María Quispe Mamani', 'document': '4567891'}, 'debt': '150.50'}]")));
        });
        return true;
    }
    // Waits for the first rows only; the summary may still be on its way, so tests that need it
    // wait for debtorsAlert() themselves. The result of the wait is dropped: a page that stays
    // empty is returned all the same and fails in the caller's checks.
    CustomersScreen* screen(const QString& query = {}) {
        auto* page = new CustomersScreen(navigation::QueryArgs{queryOf(query)}, world->container());
        world->setPage(page);
        (void)QTest::qWaitFor([page] { return page->list()->itemCount() > 0; });
        return page;
    }
    static ItemLook lookOf(CustomersScreen* page, int row) {
        return page->list()->itemModel()->lookAt(row);
    }
    // Counts the debtors requests without a page, so loading the filtered list does not raise the
    // number.
    int summaryAsks() const {
        int count = 0;
        for (const auto& r : world->server.requestsTo("GET", "/receivables/debtors"))
            count += r.query.hasQueryItem(QStringLiteral("page")) ? 0 : 1;
        return count;
    }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    // QtTest calls this after each data row, passed or failed. Events still queued are handled
    // before the next world is built.
    void cleanup() {
        world.reset();
        QCoreApplication::processEvents();
    }

    void debtorsLine_data() {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // 150.5 gains its second decimal and 4210.75 its thousands point. The empty title of the
        // last row means no line at all, since the test turns a missing line into empty texts.
        QTest::newRow("one") << "150.5" << 1 << "Bs 150,50 en la calle"
                             << "1 cliente con deuda";
        QTest::newRow("three") << "4210.75" << 3 << "Bs 4.210,75 en la calle"
                               << "3 clientes con deuda";
        QTest::newRow("nothing owed") << "0" << 0 << ""
                                      << "";
    }
    void debtorsLine() {
        QFETCH(QString, total);
        QFETCH(int, rows);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // summaryOf() writes no count, so "3 clientes" can only come from the length of the data
        // array.
        const auto line = customers_screen::debtorsLine(
            Debtors::fromJson(summaryOf(total.toUtf8().constData(), rows)), QStringLiteral("BOB"));
        QCOMPARE(line ? line->title : QString(), title);
        QCOMPARE(line ? line->message : QString(), message);
        QVERIFY(!customers_screen::debtorsLine(std::nullopt, QStringLiteral("BOB")));
    }

    // Below a seller no money shows and none is asked for.
    void whatEachRoleSees_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("money");
        QTest::newRow("viewer") << "VIEWER" << false;
        QTest::newRow("seller") << "SELLER" << true;
        QTest::newRow("administrator") << "ADMIN" << true;
    }
    void whatEachRoleSees() {
        QFETCH(QString, role);
        QFETCH(bool, money);
        QVERIFY(start(role));
        CustomersScreen* page = screen();
        // Once the alert is there the summary is in, and the debts below can be checked without
        // waiting. A viewer has no such sign, so 100 ms are left for an unwanted request to show
        // up.
        if (money)
            QTRY_VERIFY(page->debtorsAlert());
        else
            QTest::qWait(100);
        QCOMPARE(page->newButton()->isVisibleTo(page), money);
        QCOMPARE(page->filter()->isVisibleTo(page), money);
        QCOMPARE(page->debtorsAlert() != nullptr, money);
        QCOMPARE(summaryAsks() > 0, money);
        QCOMPARE(page->list()->itemCount(), 4);
        const ItemLook maria = lookOf(page, 1);
        QCOMPARE(maria.title, QStringLiteral("María Quispe Mamani"));
        QCOMPARE(maria.subtitle, QStringLiteral("CI 4567891 · 70123456"));
        // The customers answer carries no debt: 150,50 reaches this row from the summary's debtor
        // with id 2. Where the amount shows, the chevron goes.
        QCOMPARE(maria.value, money ? QStringLiteral("Bs 150,50") : QString());
        QCOMPARE(maria.valueLabel, money ? QStringLiteral("Debe") : QString());
        QCOMPARE(maria.chevron, !money);
        // Juan owes too, past the summary's first 500: no debt on his tile.
        QCOMPARE(lookOf(page, 2).value, QString());
        QVERIFY(lookOf(page, 2).chevron);
        QCOMPARE(lookOf(page, 0).badge, QStringLiteral("Mostrador"));
        if (money) {
            QCOMPARE(page->debtorsAlert()->findChild<TextBlock*>()->text(),
                     QStringLiteral("Bs 4.210,75 en la calle"));
        }
    }

    // Each debtor row shows its own debt, not the summary's.
    void theDebtorsShowTheirOwnDebt() {
        QVERIFY(start());
        CustomersScreen* page = screen();
        QTRY_VERIFY(page->filter()->isVisibleTo(page));
        page->setOnlyDebtors(true);
        QTRY_COMPARE(page->list()->itemCount(), 2);
        QTRY_COMPARE(lookOf(page, 0).title, QStringLiteral("Juan Carlos Choque"));
        QCOMPARE(lookOf(page, 0).value, QStringLiteral("Bs 980,00"));
        QCOMPARE(lookOf(page, 0).badge, QString());
        QCOMPARE(lookOf(page, 1).subtitle, QStringLiteral("4567891"));
        const auto asked = world->server.requestsTo("GET", "/receivables/debtors");
        // Summary and list requests share this path; the last one has to be the list's, since the
        // filter was switched on last.
        QCOMPARE(asked.last().query.toString(), QStringLiteral("page=1&limit=20"));

        // Answers both forms of the request with nothing owed. The filter must go off and on again
        // for the list to be asked for anew and meet this answer.
        world->server.on("GET", "/receivables/debtors", [](const support::RecordedRequest& r) {
            return Answer::json(200, r.query.hasQueryItem(QStringLiteral("page"))
                                         ? pageOf(json::Value::array())
                                         : summaryOf("0", 0));
        });
        page->setOnlyDebtors(false);
        QTRY_COMPARE(page->list()->itemCount(), 4);
        page->setOnlyDebtors(true);
        QTRY_COMPARE(page->list()->endRow(), PaginatedListBase::EndRow::empty);
        QCOMPARE(page->list()->endRowWidget()->findChild<TextBlock*>()->text(),
                 QStringLiteral("Nadie te debe nada. 🎉"));
    }

    void theRouteSearchIsTheFirstSearch() {
        QVERIFY(start());
        screen(QStringLiteral("search=ana"));
        const auto asked = world->server.requestsTo("GET", "/customers");
        // screen() returns after the rows came, so the first request is already recorded. Checking
        // first() and not last() shows that no unfiltered request went ahead of the search.
        QCOMPARE(asked.first().query.toString(), QStringLiteral("page=1&limit=20&search=ana"));
        world->server.clearRequests();
        screen();
        QCOMPARE(world->server.requestsTo("GET", "/customers").first().query.toString(),
                 QStringLiteral("page=1&limit=20"));
    }

    // Back from an account the summary and the list are read again.
    void comingBackReadsEverythingAgain() {
        QVERIFY(start());
        CustomersScreen* page = screen();
        QTRY_VERIFY(page->debtorsAlert());
        const int summaries = summaryAsks();
        const int pages = world->server.count("GET", "/customers");
        // Row 1 is María, whose id 2 ends the path expected below.
        page->list()->view()->setCurrentIndex(page->list()->itemModel()->index(1));
        QTest::keyClick(page->list()->view(), Qt::Key_Return);
        QTRY_COMPARE(world->router().location().path(), QStringLiteral("/dashboard/clientes/2"));
        // Hiding and showing the page plays the trip to the account and back. Hiding alone must
        // not read the list again.
        page->hide();
        QCOMPARE(world->server.count("GET", "/customers"), pages);
        page->show();
        QTRY_VERIFY(summaryAsks() > summaries);
        QTRY_VERIFY(world->server.count("GET", "/customers") > pages);
    }

    void gallery_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (bool dark : {false, true})
            for (int width : {390, 1280})
                QTest::addRow("%s %d", dark ? "dark" : "light", width) << dark << width;
    }
    void gallery() {
        QFETCH(bool, dark);
        QFETCH(int, width);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        QVERIFY(start(QStringLiteral("SELLER"), QSize(width, 800)));
        CustomersScreen* page = screen();
        QTRY_VERIFY(page->debtorsAlert());
        QTest::qWait(50);
        QVERIFY(support::saveShot(
            world->window(),
            QStringLiteral("customers_%1_%2.png").arg(dark ? "dark" : "light").arg(width)));
        // The theme is global and cleanup() leaves it alone, so light is put back here.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }
};

TENDAL_TEST_MAIN(TestCustomersScreen)
#include "tst_customers_screen.moc"
