/*
 * Checks the report of one cash shift at two levels. The functions that turn JSON into text
 * (duration, drawer lines, sales subtitle, way of payment) are called directly with small tables
 * of cases, while the whole CashReportScreen is shown inside an AccountWorld whose server answers
 * with a prepared report. The fixture function builds that report, page() puts the screen on
 * display and waits for its data, and the tests then find cards by object name and compare their
 * rows as plain strings. The world belongs to the test object and is dropped after each test, so
 * widget pointers hold only within one test.
 */
#include "features/cash/cash_report_screen.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/async_view.h"
#include "widgets/lists/info_row.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/section_card.h"

#include <QtTest>

#include <memory>

using cash_report_screen::Line;
using support::Answer;

namespace {

// A closed shift of Caja 1 with cash, card and credit sales, a withdrawal, a debt collected
// and two receipts, one cancelled.
json::Value reportJson(const QString& changes = QStringLiteral("{}")) {
    // The figures agree with each other, so a change to one needs the rest redone: 200.00 + 820.50
    // + 50.00 - 100.00 gives the expected 970.50, and 965.50 counted is 5.00 short. Sales are
    // 820.50 + 300.00 + 220.00 = 1340.50 over 6 + 1 + 2 = 9 receipts, an average of 148.94. The
    // 545 minutes are the time from 12:00 to 21:05.
    json::Value r = support::parse(
        "{'session': {'status': 'CLOSED', 'minutes': 545, 'register': {'name': 'Caja 1'}, "
        "'branch': {'name': 'Sucursal Centro'}, 'opened_by': 'Pedro Condori', "
        "'opened_at': '2026-12-31T12:00:00Z', 'closed_at': '2026-12-31T21:05:00Z', "
        "'closed_by': 'Lucía Flores', 'notes': 'Faltaron 5 del vuelto'}, "
        "'drawer': {'opening': '200.00', 'cash_sales': '820.50', "
        "'cash_sales_cancelled_after': '0', 'debt_cash': '50.00', 'debt_cash_count': 1, "
        "'debt_cash_annulled_after': '0.00', 'movement_in': '0', 'movement_out': '100.00', "
        "'unexplained': '0', 'expected': '970.50', 'counted': '965.50', 'difference': '-5.00'}, "
        "'sales': {'count': 9, 'average_ticket': '148.94', 'total': '1340.50', "
        "'paid_by_method': [{'payment_method': 'CASH', 'count': 6, 'total': '820.50'}, "
        "{'payment_method': 'CARD', 'count': 1, 'total': '300.00'}], "
        "'credit': {'count': 2, 'total': '220.00'}, 'payroll': {'count': 0, 'total': '0'}, "
        "'discount': '10.00', 'margin': '402.15', 'cancelled': {'count': 1, 'total': '45.00'}, "
        "'products': [{'quantity': '1.5000', 'name': 'Queso menonita', 'total': '52.50'}, "
        "{'quantity': '2', 'name': 'Coca-Cola', 'variant': '2 L', 'total': '30.00'}], "
        "'modifiers': [{'quantity': '4', 'options': [{'name': 'Queso extra', 'quantity': '3', "
        "'extra': '2', 'total': '10.00'}, {'name': 'Sin cebolla', 'quantity': '1', 'extra': '0', "
        "'total': '0'}]}], "
        "'list': [{'id': 41, 'code': 'V-000041', 'customer': 'Mostrador', 'status': 'ISSUED', "
        "'issued_at': '2026-12-31T14:30:00Z', 'payment_term': 'CASH', 'payment_method': 'CARD', "
        "'total': '300.00'}, {'id': 40, 'code': 'V-000040', 'customer': 'María Quispe', "
        "'status': 'CANCELLED', 'issued_at': '2026-12-31T13:00:00Z', 'payment_term': 'CREDIT', "
        "'payment_method': 'CASH', 'total': '45.00'}]}, "
        "'outside_drawer': {'total': '300.00', 'by_method': [{'method': 'CARD', 'total': "
        "'300.00'}]}, "
        "'movements': {'list': [{'reason': 'Pago del flete', 'created_by': 'Pedro Condori', "
        "'type': 'OUT', 'amount': '100.00'}]}, "
        "'debt': {'total': '50.00', 'list': [{'customer': 'Juan Choque', 'sale_code': 'V-000012', "
        "'method': 'CASH', 'amount': '50.00'}]}}");
    // With true the objects are merged key by key at every depth, so a change inside 'session'
    // keeps its other keys. An array in the changes replaces the old one whole. The default {}
    // leaves the report as it is.
    r.update(support::parse(changes), true);
    return r;
}

// Flattens the lines to "label = value" so that one comparison covers texts, order and number of
// lines, and a failing test prints something readable. A separator becomes a lone dash, which
// keeps its position part of the comparison.
QStringList linesOf(const std::vector<Line>& lines) {
    QStringList out;
    for (const Line& line : lines)
        out << (line.separator ? QStringLiteral("—")
                               : line.label + QStringLiteral(" = ") + line.value);
    return out;
}

// The widget counterpart of linesOf(): it reads what the rows really display, through the label
// and value blocks of each InfoRow.
QStringList rowsOf(QWidget* card) {
    QStringList out;
    // A missing card gives a marker that matches no expected list, so the test fails on a
    // comparison instead of crashing on a null pointer.
    if (!card)
        return {QStringLiteral("<no card>")};
    // The search goes through all descendants, so the rows may sit in nested layouts or containers
    // inside the card.
    for (InfoRow* row : card->findChildren<InfoRow*>())
        out << row->labelBlock()->text() + QStringLiteral(" = ") + row->valueBlock()->text();
    return out;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot once per row
// of its "_data" partner. The helpers above the slots are ordinary members and are not run as
// tests.
class TestCashReport : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::AccountWorld> world;

    // Shows the report of shift 4 in a window of the given size. Null comes back only when the
    // world does not start; when the data fails to appear in time the screen is returned all the
    // same, and the caller's own comparisons fail.
    CashReportScreen* page(const json::Value& report, QSize window = {1280, 900}) {
        // Replacing the world destroys the one before it along with its window, so pointers from
        // an earlier call are dead from here on.
        world = std::make_unique<fixtures::AccountWorld>();
        fixtures::AccountWorld::Setup setup;
        setup.window = window;
        if (!world->start(setup))
            return nullptr;
        // The answer has to be in place before the screen exists, because the screen may ask for
        // it as soon as it is built or shown. The 4 in the path must match the id passed to the
        // constructor.
        world->server.on("GET", "/cash/4/report", Answer::json(200, report));
        auto* screen = new CashReportScreen(4, world->container());
        world->setPage(screen);
        (void)QTest::qWaitFor([screen] {
            // Both conditions are needed: the view can already be in its data state while the
            // widget for that data is not yet visible, and the tests go on to click and photograph
            // what is on display.
            return screen->reportView()->showing() == AsyncView<json::Value>::Showing::data &&
                   screen->reportView()->current()->isVisible();
        });
        return screen;
    }
    static QString textOf(QWidget* root, const char* name) {
        auto* block = root->findChild<TextBlock*>(QString::fromLatin1(name));
        return block ? block->text() : QStringLiteral("<none>");
    }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    // Runs after every test and every data row. The world goes first, then the pending events run,
    // so that work posted during the teardown does not spill into the next test.
    void cleanup() {
        world.reset();
        QCoreApplication::processEvents();
    }

    // Status picks the verb and minutes are split by 60: 125 gives 2 h and 5 min, while 59 keeps a
    // written 0 h. A session without minutes reads as zero instead of failing.
    void durations_data() {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("line");
        QTest::newRow("open, 125 minutes") << "{'status': 'OPEN', 'minutes': 125}"
                                           << "Lleva 2 h 5 min";
        QTest::newRow("closed, under an hour") << "{'status': 'CLOSED', 'minutes': 59}"
                                               << "Duró 0 h 59 min";
        QTest::newRow("no minutes") << "{'status': 'CLOSED'}"
                                    << "Duró 0 h 0 min";
    }
    void durations() {
        QFETCH(QString, session);
        QFETCH(QString, line);
        QCOMPARE(cash_report_screen::durationLine(support::parse(session)), line);
    }

    // The last lines depend on the count. The sign of the difference chooses the word and the
    // amount is shown without it: -20 becomes "Faltó = Bs 20,00" and 15.5 becomes "Sobró = Bs
    // 15,50".
    void theDrawerAddsUp_data() {
        QTest::addColumn<QString>("close");
        QTest::addColumn<QStringList>("last");
        QTest::newRow("money missing") << "{'counted': '950.50', 'difference': '-20'}"
                                       << QStringList{"Se contó = Bs 950,50", "Faltó = Bs 20,00"};
        QTest::newRow("money over") << "{'counted': '986', 'difference': '15.5'}"
                                    << QStringList{"Se contó = Bs 986,00", "Sobró = Bs 15,50"};
        QTest::newRow("exact") << "{'counted': '970.50', 'difference': '0'}"
                               << QStringList{"Se contó = Bs 970,50", "Cuadra = Bs 0,00"};
        // Nulls stand for a drawer nobody has counted yet, so the list must end at the expected
        // amount, with no count and no verdict.
        QTest::newRow("still open") << "{'counted': null, 'difference': null}" << QStringList{};
    }
    void theDrawerAddsUp() {
        QFETCH(QString, close);
        QFETCH(QStringList, last);
        json::Value drawer = support::parse(
            "{'opening': '200.00', 'cash_sales': '820.50', 'cash_sales_cancelled_after': '0', "
            "'debt_cash': '0.00', 'debt_cash_annulled_after': '0', 'movement_in': '0', "
            "'movement_out': '50', 'unexplained': '0.00', 'expected': '970.50'}");
        // Adds the two closing keys to the common drawer, whose own sum is 200 + 820.50 - 50 =
        // 970.50.
        drawer.update(support::parse(close));
        // Ingresos stays on the list at zero, while the zero debts, cancellations and unexplained
        // amount get no line, whether written as '0' or '0.00'. They are judged by value and not
        // by their text.
        const QStringList expected = QStringList{"Fondo de apertura = Bs 200,00",
                                                 "Ventas en efectivo = + Bs 820,50",
                                                 "Ingresos = + Bs 0,00",
                                                 QStringLiteral("Retiros = \u2212 Bs 50,00"),
                                                 "—",
                                                 "Debería haber = Bs 970,50"} +
                                     last;
        QCOMPARE(linesOf(cash_report_screen::drawerLines(drawer, QStringLiteral("BOB"))), expected);
    }

    // The opposite case: the optional amounts are all different from zero and each must get its
    // line, in this order. The sum is 200 + 100 + 45 + 50 + 20 + 10 - 0 - 3.50 = 421.50.
    void theDrawerTellsWhatElseMoved() {
        const json::Value drawer = support::parse(
            "{'opening': '200', 'cash_sales': '100', 'cash_sales_cancelled_after': '45', "
            "'debt_cash': '50', 'debt_cash_annulled_after': '20', 'movement_in': '10', "
            "'movement_out': '0', 'unexplained': '-3.5', 'expected': '421.5'}");
        // The drawer has no 'debt_cash_count', so the debts line counts 0. "Sin explicar" keeps
        // the minus of its own value, whereas the withdrawals get their sign from the kind of
        // line, even at zero.
        QCOMPARE(linesOf(cash_report_screen::drawerLines(drawer, QStringLiteral("BOB"))),
                 (QStringList{"Fondo de apertura = Bs 200,00", "Ventas en efectivo = + Bs 100,00",
                              "Anuladas después = + Bs 45,00",
                              "Deudas cobradas en efectivo · 0 = + Bs 50,00",
                              "Cobros anulados después = + Bs 20,00", "Ingresos = + Bs 10,00",
                              QStringLiteral("Retiros = \u2212 Bs 0,00"), "Sin explicar = Bs -3,50",
                              "—", "Debería haber = Bs 421,50"}));
    }

    // Covers the singular, the plural and an empty object. Zero takes the plural, and a missing
    // average is written as Bs 0,00.
    void salesSubtitles_data() {
        QTest::addColumn<QString>("sales");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("one") << "{'count': 1, 'average_ticket': '45'}"
                             << "1 orden · ticket medio Bs 45,00";
        QTest::newRow("several") << "{'count': 9, 'average_ticket': '148.94'}"
                                 << "9 órdenes · ticket medio Bs 148,94";
        QTest::newRow("no count") << "{}"
                                  << "0 órdenes · ticket medio Bs 0,00";
    }
    void salesSubtitles() {
        QFETCH(QString, sales);
        QFETCH(QString, subtitle);
        QCOMPARE(cash_report_screen::salesSubtitle(support::parse(sales), QStringLiteral("BOB")),
                 subtitle);
    }

    // The payment term outranks the method: a receipt on credit still carries 'CASH' as its
    // method, and answering "Efectivo" for it would claim money that was not collected.
    void collectedAs_data() {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("how");
        QTest::newRow("a worker's") << "{'payment_term': 'PAYROLL', 'payment_method': 'CASH'}"
                                    << "Crédito a trabajador";
        QTest::newRow("credit") << "{'payment_term': 'CREDIT', 'payment_method': 'CASH'}"
                                << "Crédito";
        QTest::newRow("by card") << "{'payment_term': 'CASH', 'payment_method': 'CARD'}"
                                 << "Tarjeta";
        // A method without a translation is shown by its code, so a new one stays recognisable.
        // Only a receipt with neither term nor method falls back to the dash.
        QTest::newRow("an unknown method") << "{'payment_method': 'CRYPTO'}"
                                           << "CRYPTO";
        QTest::newRow("nothing") << "{}"
                                 << "—";
    }
    void collectedAs() {
        QFETCH(QString, receipt);
        QFETCH(QString, how);
        QCOMPARE(cash_report_screen::collectedAs(support::parse(receipt)), how);
    }

    // Follows the full report from the heading down to the receipts, one card at a time, then
    // leaves it through a receipt.
    void showsTheReport() {
        CashReportScreen* screen = page(reportJson());
        QVERIFY(screen);
        QCOMPARE(textOf(screen, "reportTitle"), QStringLiteral("Caja 1 · Sucursal Centro"));
        QCOMPARE(screen->findChild<Badge*>(QStringLiteral("reportState"))->text(),
                 QStringLiteral("Cerrada"));
        const QStringList times = textOf(screen, "reportTimes").split(u'\n');
        // One line each for opening, closing and duration. The first two are compared up to the
        // date only; the clock time after it is left out of the check.
        QCOMPARE(times.size(), 3);
        QVERIFY(times[0].startsWith(QStringLiteral("Abrió Pedro Condori · 31/12/2026")));
        QVERIFY(times[1].startsWith(QStringLiteral("Cerró Lucía Flores · 31/12/2026")));
        QCOMPARE(times[2], QStringLiteral("Duró 9 h 5 min"));
        // Payroll has a count of 0 in the fixture and therefore no row, while credit sales with a
        // count of 2 appear as "Fiado". Discounts carry a minus sign; the cancelled total does
        // not.
        QCOMPARE(
            rowsOf(screen->findChild<QWidget*>(QStringLiteral("reportSales"))),
            (QStringList{"Efectivo · 6 = Bs 820,50", "Tarjeta · 1 = Bs 300,00",
                         "Fiado · 2 = Bs 220,00", QStringLiteral("Descuentos = \u2212 Bs 10,00"),
                         "Margen = Bs 402,15", "Anuladas · 1 = Bs 45,00"}));
        QCOMPARE(rowsOf(screen->findChild<QWidget*>(QStringLiteral("reportOutside"))),
                 QStringList{"Tarjeta = Bs 300,00"});
        // Quantities lose their trailing zeros, so '1.5000' reads 1,5, and a variant is joined to
        // the product name by a dash.
        QCOMPARE(rowsOf(screen->findChild<QWidget*>(QStringLiteral("reportProducts"))),
                 (QStringList{QStringLiteral("1,5 × Queso menonita = Bs 52,50"),
                              QStringLiteral("2 × Coca-Cola — 2 L = Bs 30,00")}));
        // The group in the fixture has no name, hence the general title "Personalización".
        auto* modifier = screen->findChild<SectionCard*>(QStringLiteral("reportModifier"));
        QCOMPARE(modifier->titleBlock()->text(), QStringLiteral("Personalización"));
        QCOMPARE(modifier->subtitleBlock()->text(), QStringLiteral("4 servidas"));
        // The part in brackets appears only for options charged as extras: 2 of the 3 servings of
        // cheese are, none of the onion ones.
        QCOMPARE(rowsOf(modifier), (QStringList{"Queso extra · 3 (2 extra) = Bs 10,00",
                                                "Sin cebolla · 1 = Bs 0,00"}));
        QCOMPARE(rowsOf(screen->findChild<QWidget*>(QStringLiteral("reportMovements"))),
                 QStringList{QStringLiteral("Pago del flete · Pedro Condori = \u2212 Bs 100,00")});
        QCOMPARE(rowsOf(screen->findChild<QWidget*>(QStringLiteral("reportDebts"))),
                 QStringList{"Juan Choque · V-000012 · Efectivo = Bs 50,00"});
        const auto receipts = screen->findChildren<ListRow*>(QStringLiteral("receiptRow"));
        QCOMPARE(receipts.size(), 2);
        // Receipts keep the order of the answer, so index 1 is the cancelled V-000040. Only that
        // one is struck through.
        QVERIFY(receipts[1]->titleBlock()->font().strikeOut());
        QVERIFY(!receipts[0]->titleBlock()->font().strikeOut());
        // V-000040 has the term CREDIT and the method CASH, so this also shows that the row
        // follows the same precedence as collectedAs().
        QVERIFY(receipts[1]->subtitleBlock()->text().endsWith(QStringLiteral(" · Crédito")));
        QCOMPARE(textOf(screen, "reportNote"), QStringLiteral("Nota: Faltaron 5 del vuelto"));
        QVERIFY(support::saveShot(world->window(), QStringLiteral("cash_report_closed.png")));

        // A receipt opens its sale.
        world->server.on("GET", "/sales/40", Answer::json(200, support::parse("{'id': 40}")));
        QTest::mouseClick(receipts[1], Qt::LeftButton, {}, receipts[1]->rect().center());
        QTRY_COMPARE(world->server.count("GET", "/sales/40"), 1);
    }

    // A report with many keys left out must still be shown. Only the session, two drawer amounts
    // and an empty sales object are given.
    void anOpenShiftWithLittleInIt() {
        CashReportScreen* screen = page(support::parse(
            "{'session': {'status': 'OPEN', 'minutes': 125, 'branch': {'name': 'Sucursal "
            "Centro'}, 'opened_by': 'Pedro Condori', 'opened_at': '2026-12-31T12:00:00Z'}, "
            "'drawer': {'opening': '200', 'expected': '200'}, 'sales': {}}"));
        QVERIFY(screen);
        // Without a register the title is the branch alone, with no stray separator in front.
        QCOMPARE(textOf(screen, "reportTitle"), QStringLiteral("Sucursal Centro"));
        QCOMPARE(screen->findChild<Badge*>(QStringLiteral("reportState"))->text(),
                 QStringLiteral("Abierta"));
        // No closing line for a shift still open: just who opened it and how long it has lasted.
        QCOMPARE(textOf(screen, "reportTimes").split(u'\n').size(), 2);
        QVERIFY(textOf(screen, "reportTimes").endsWith(QStringLiteral("Lleva 2 h 5 min")));
        // These cards belong to parts the report lacks, and they must not exist at all, rather
        // than stand there empty. QVERIFY2 prints the name of the one that does.
        for (const char* gone : {"reportOutside", "reportProducts", "reportModifier",
                                 "reportMovements", "reportDebts", "reportReceipts"})
            QVERIFY2(!screen->findChild<QWidget*>(QString::fromLatin1(gone)), gone);
        QVERIFY(!screen->findChild<TextBlock*>(QStringLiteral("reportNote")));
        QCOMPARE(textOf(screen, "reportFootnote"),
                 QStringLiteral("Lo cobrado por QR o tarjeta y lo fiado no suman al esperado del "
                                "cajón."));
        QVERIFY(rowsOf(screen->findChild<QWidget*>(QStringLiteral("reportDrawer")))
                    .filter(QStringLiteral("Se contó"))
                    .isEmpty());
    }

    // Four rows: two themes by two widths, 390 for a narrow window and 1280 for a wide one.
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
        QVERIFY(page(reportJson(), QSize(width, 900)));
        // Leaves the event loop a moment to finish layout and painting before the picture is
        // taken.
        QTest::qWait(50);
        QVERIFY(support::saveShot(
            world->window(),
            QStringLiteral("cash_report_%1_%2.png").arg(dark ? "dark" : "light").arg(width)));
        // The theme is global to the process, so it goes back to the light one set in
        // initTestCase().
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }
};

// The test class is declared in a .cpp file, so the .moc file included after this line has to
// stay: it holds the meta-object code that Q_OBJECT asks for.
TENDAL_TEST_MAIN(TestCashReport)
#include "tst_cash_report.moc"
