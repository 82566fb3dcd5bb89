/*
 * Checks the list of past cash shifts: what it asks the server, how a shift turns into title,
 * subtitle, caption and badge, and when it reads again. Tests call start() for a world with a
 * session, then history() or lookOf(), which set the answer for /cash, put the view on the page
 * and wait for its items. Shifts come from one template to which each test applies its own
 * changes. The world member is shared by the helpers, so start() must come before them.
 */
#include "core/dates.h"
#include "features/cash/cash_screen.h"
#include "features/cash/shift_history.h"
#include "services/session/organization_controller.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/lists/paginated_list.h"

#include <QtTest>

#include <memory>

using namespace cash_screen::detail;
using support::Answer;

namespace {

// Shift 7 of Caja 1 at Centro, opened by Pedro and closed by Ana with the count matching.
json::Value shiftJson(const QString& changes = QStringLiteral("{}")) {
    // expected and expected_amount differ on purpose, 970.50 against 960.00, so a caption shows
    // which of the two was used. The counted 960.00 agrees with expected_amount, hence the
    // difference of 0.00.
    json::Value s = support::parse(
        "{'id': 7, 'status': 'CLOSED', 'branch': {'id': 1, 'name': 'Centro'}, "
        "'register': {'id': 1, 'name': 'Caja 1'}, 'opening_amount': '200.00', "
        "'opened_at': '2026-12-30T12:00:00Z', 'opened_by': 'Pedro Condori', "
        "'closed_by': 'Ana', 'sales_total': '1340.50', 'expected': '970.50', "
        "'expected_amount': '960.00', 'counted_amount': '960.00', 'difference': '0.00'}");
    // Keys in changes replace those of the template as a whole; with 'register': null the entire
    // register object is gone, not just its name.
    s.update(support::parse(changes));
    return s;
}

// Wraps the shifts as a first and only page. With pageCount at 1 there is no further page for the
// list to ask for.
json::Value page(std::initializer_list<json::Value> shifts) {
    json::Value answer = json::Value::object();
    answer["data"] = json::Value::array();
    for (const json::Value& shift : shifts)
        answer["data"].push_back(shift);
    answer["page"] = 1;
    answer["pageCount"] = 1;
    answer["total"] = int(shifts.size());
    return answer;
}

} // namespace

class TestShiftHistory : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::AccountWorld> world;

    // Returns false when the world does not start, so tests wrap the call in QVERIFY.
    bool start(QSize window = {1280, 900}) {
        world = std::make_unique<fixtures::AccountWorld>();
        fixtures::AccountWorld::Setup setup;
        setup.tenant.features = QStringLiteral("all");
        setup.window = window;
        return world->start(setup);
    }
    // The history over one page of shifts, once its items are shown.
    ShiftHistory* history(const json::Value& answer) {
        // The answer is set before the view exists, so its first read already gets it.
        world->server.on("GET", "/cash", Answer::json(200, answer));
        auto* view = new ShiftHistory(world->container());
        world->setPage(view);
        const int expected = int(answer["data"].size());
        (void)QTest::qWaitFor([view, expected] {
            // Both conditions are needed: for an empty page the expected count is 0, which a list
            // that has not been filled yet also has.
            return !view->list()->isLoading() && view->list()->itemCount() == expected;
        });
        return view;
    }
    ItemLook lookOf(const json::Value& shift) {
        ShiftHistory* view = history(page({shift}));
        // Without exactly one item a default look is returned, so the model is not asked for a row
        // it lacks.
        if (view->list()->itemCount() != 1)
            return {};
        return view->list()->itemModel()->lookAt(0);
    }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    void cleanup() {
        world.reset();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
        QCoreApplication::processEvents();
    }

    void asksForTheNewestShiftsFirst() {
        QVERIFY(start());
        history(page({shiftJson()}));
        const auto asked = world->server.requestsTo("GET", "/cash");
        QVERIFY(!asked.isEmpty());
        // The whole query is compared as text, so the order of the parameters counts too.
        QCOMPARE(asked.first().query.toString(),
                 QStringLiteral("page=1&limit=20&sidx=opened_at&sord=DESC"));
    }

    void theBadgeSaysWhetherTheCountMatched_data() {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("variant");
        // Status decides first: an open shift says so although it has no difference yet. For the
        // others the sign picks the wording: '-15' becomes "Falta Bs 15,00" without the minus, '5'
        // becomes "Sobra Bs 5,00", zero is "Cuadra" and null gives no badge.
        QTest::newRow("open") << "{'status': 'OPEN', 'difference': null}"
                              << "Abierta" << int(Badge::Variant::primary);
        QTest::newRow("no difference recorded") << "{'difference': null}"
                                                << "" << int(Badge::Variant::secondary);
        QTest::newRow("matched") << "{'difference': '0.00'}"
                                 << "Cuadra" << int(Badge::Variant::secondary);
        QTest::newRow("short") << "{'difference': '-15'}"
                               << "Falta Bs 15,00" << int(Badge::Variant::destructive);
        QTest::newRow("over") << "{'difference': '5'}"
                              << "Sobra Bs 5,00" << int(Badge::Variant::outline);
    }
    void theBadgeSaysWhetherTheCountMatched() {
        QFETCH(QString, changes);
        QFETCH(QString, badge);
        QFETCH(int, variant);
        QVERIFY(start());
        const ItemLook look = lookOf(shiftJson(changes));
        QCOMPARE(look.badge, badge);
        // Without a text there is no badge to colour, so the variant in that row is not compared.
        if (!badge.isEmpty())
            QCOMPARE(int(look.badgeVariant), variant);
    }

    void anOpenShiftShowsItsLiveFigures() {
        QVERIFY(start());
        const ItemLook look =
            lookOf(shiftJson("{'status': 'OPEN', 'closed_by': null, 'expected_amount': null, "
                             "'counted_amount': null, 'difference': null}"));
        // The expected date goes through the same formatter as the view, so the test does not
        // depend on the machine's time zone.
        QCOMPARE(look.title, dates::formatDateTime(QStringLiteral("2026-12-30T12:00:00Z")) +
                                 QStringLiteral(" · abierta"));
        QCOMPARE(look.badge, QStringLiteral("Abierta"));
        QCOMPARE(look.subtitle, QStringLiteral("Caja 1 · Centro · Pedro Condori"));
        // With expected_amount null the caption falls back to the running figure, 970.50. A count
        // not made yet shows as a dash, not as zero.
        QCOMPARE(look.caption,
                 QStringLiteral("Ventas Bs 1.340,50 · Esperado Bs 970,50 · Contado —"));
    }

    void aClosedShiftShowsWhoClosedItAndItsCount() {
        QVERIFY(start());
        const ItemLook look = lookOf(shiftJson("{'register': null, 'notes': 'Faltó cambio'}"));
        QCOMPARE(look.title, dates::formatDateTime(QStringLiteral("2026-12-30T12:00:00Z")));
        // Without a register name only the branch stands before the opener.
        QCOMPARE(look.subtitle, QStringLiteral("Centro · Pedro Condori → Ana"));
        // Here expected_amount is present and is shown instead of the 970.50 in expected. The note
        // goes last.
        QCOMPARE(look.caption, QStringLiteral("Ventas Bs 1.340,50 · Esperado Bs 960,00 · "
                                              "Contado Bs 960,00 · Faltó cambio"));
    }

    void anEmptyHistorySaysSo() {
        QVERIFY(start());
        ShiftHistory* view = history(page({}));
        // Polled, since the closing row may change shortly after loading has ended.
        QTRY_COMPARE(view->list()->endRow(), PaginatedListBase::EndRow::empty);
        QVERIFY(view->list()->endRowWidget()->findChild<TextBlock*>());
        QCOMPARE(view->list()->endRowWidget()->findChild<TextBlock*>()->text(),
                 QStringLiteral("Todavía no hay turnos."));
    }

    void aCompanySwitchStartsAgainFromPageOne() {
        QVERIFY(start());
        ShiftHistory* view = history(page({shiftJson()}));
        // One read so far, so the second answer set below can only be delivered if the switch
        // causes a new one.
        QCOMPARE(world->server.count("GET", "/cash"), 1);
        world->server.on("GET", "/cash",
                         Answer::json(200, page({shiftJson("{'id': 8}"), shiftJson("{'id': 9}")})));
        AWAIT_VOID(world->container().notifier(session::organizationProvider).switchTo(2));
        // Two items, not three: the shift of the former company must be replaced, not kept above
        // the new ones. The check on id 8 at the front confirms it.
        QTRY_COMPARE(view->list()->itemCount(), 2);
        const support::RecordedRequest last = world->server.requestsTo("GET", "/cash").last();
        // The new read must already carry the new company in its header; otherwise the list would
        // refill with the old company's shifts.
        QCOMPARE(last.header("x-organization-id"), QByteArray("2"));
        QCOMPARE(last.query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(view->list()->items().front().id(), 8);
    }

    void tappingAShiftOpensItsReport() {
        QVERIFY(start());
        ShiftHistory* view =
            history(page({shiftJson(), shiftJson("{'id': 12, 'status': 'OPEN'}")}));
        QCOMPARE(view->list()->itemCount(), 2);
        ItemView* items = view->list()->view();
        // Row 1 holds shift 12, so the path shows that the report is opened by shift id and not by
        // row number. The Return key on the current item activates it in place of a tap.
        items->setCurrentIndex(view->list()->itemModel()->index(1));
        QTest::keyClick(items, Qt::Key_Return);
        QTRY_COMPARE(world->router().location().path(), QStringLiteral("/dashboard/caja/12"));
    }

    void eachVisitReadsTheHistoryAgain() {
        QVERIFY(start());
        // This test builds the whole screen instead of calling history(), so it sets the answers
        // itself, including the register list.
        world->server.on("GET", "/cash/registers", Answer::json(200, json::Value::array()));
        world->server.on("GET", "/cash", Answer::json(200, page({shiftJson()})));
        auto* screen = new CashScreen(world->container());
        world->setPage(screen);
        screen->setViewCode(QStringLiteral("historico"));
        QVERIFY(qobject_cast<ShiftHistory*>(screen->history()));
        QTRY_COMPARE(world->server.count("GET", "/cash"), 1);
        screen->setViewCode(QStringLiteral("actual"));
        // Leaving the view must drop the history. That is what makes the return create a new one
        // and raises the reads from 1 to 2.
        QVERIFY(!screen->history());
        screen->setViewCode(QStringLiteral("historico"));
        QTRY_COMPARE(world->server.count("GET", "/cash"), 2);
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
        QVERIFY(start(QSize(width, 900)));
        // One shift for each badge state: open, short (945.00 against 960.00 is -15), over (965.00
        // is 5 more), matching, and without a recorded difference. Shift 7 also shows the subtitle
        // without a register.
        history(page({shiftJson("{'id': 9, 'status': 'OPEN', 'opened_at': "
                                "'2026-12-31T12:00:00Z', 'closed_by': null, "
                                "'expected_amount': null, 'counted_amount': null, "
                                "'difference': null}"),
                      shiftJson("{'id': 8, 'difference': '-15', 'counted_amount': '945.00', "
                                "'notes': 'Faltó cambio'}"),
                      shiftJson("{'id': 7, 'register': null, 'difference': '5', "
                                "'counted_amount': '965.00'}"),
                      shiftJson("{'id': 6}"), shiftJson("{'id': 5, 'difference': null}")}));
        QTest::qWait(50);
        QVERIFY(support::saveShot(
            world->window(),
            QStringLiteral("cash_history_%1_%2.png").arg(dark ? "dark" : "light").arg(width)));
    }
};

// As Q_OBJECT is used inside this .cpp, the moc output has to be included below the class.
TENDAL_TEST_MAIN(TestShiftHistory)
#include "tst_shift_history.moc"
