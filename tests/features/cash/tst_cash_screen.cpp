/*
 * Exercises the cash screen from its rules to complete user actions. The pure functions and small
 * widgets are checked alone with tables of cases; the rest runs in an AccountWorld, where start()
 * creates the session, screen() scripts the register list and shift 4 and shows the page, and
 * dialog(), click() and type() act as the user. A typical test then changes the server's answers,
 * presses a button and checks the toast, the body that was sent and the figures read back. Answers
 * must be set before the action that requests them, and a toast is dismissed before the next one
 * is awaited.
 */
#include "features/cash/advance_dialog_view.h"
#include "features/cash/cash_providers.h"
#include "features/cash/cash_rules.h"
#include "features/cash/cash_screen.h"
#include "features/cash/close_dialog.h"
#include "features/cash/closed_card.h"
#include "features/cash/current_shift.h"
#include "features/cash/movement_dialog.h"
#include "features/cash/open_dialog.h"
#include "features/cash/open_shift.h"
#include "features/cash/register_chip.h"
#include "features/cash/registers_sheet.h"
#include "features/cash/shift_sections.h"
#include "services/offline/sales_queue.h"
#include "services/session/device_register.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/cart_page.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/feedback/async_view.h"
#include "widgets/feedback/empty_state.h"
#include "widgets/inputs/amount_input.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/select_field.h"
#include "widgets/inputs/switch_row.h"
#include "widgets/layers/layer.h"
#include "widgets/lists/info_row.h"
#include "widgets/lists/stat_tile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace cash_screen;
using namespace cash_screen::detail;
using support::Answer;

namespace {

using support::dump;

// Caja 1 of Centro, closed; its last close was counted by Ana.
json::Value closedRegister(int id = 1, const QString& name = QStringLiteral("Caja 1")) {
    // The last close of 150.50 by Ana is what the opening dialog proposes as its fund, so the
    // tests of opening a shift depend on these two values.
    json::Value r = support::parse(
        "{'id': 1, 'name': 'Caja 1', 'branch': {'id': 1, 'name': 'Centro'}, 'session': null, "
        "'last_close': {'amount': '150.50', 'closed_by': 'Ana'}}");
    // Only id and name vary; the branch and the last close are the same for every register made
    // here.
    r["id"] = id;
    r["name"] = name.toStdString();
    return r;
}

// Shift 4, open since the morning, with cash, card and credit sales, one debt payment and a
// withdrawal.
json::Value shiftJson(const QString& changes = QStringLiteral("{}")) {
    // The expected amount follows from the parts: 200.00 + 820.50 + 50.00 - 100.00 = 970.50. Tests
    // that change a movement give a new 'expected' too, since the fixture does not add anything
    // up.
    json::Value s = support::parse(
        "{'id': 4, 'status': 'OPEN', 'branch': {'id': 1, 'name': 'Centro'}, "
        "'register': {'id': 1, 'name': 'Caja 1'}, 'opening_amount': '200.00', "
        "'opened_at': '2026-12-31T12:00:00Z', 'opened_by': 'Pedro Condori', "
        "'sales_total': '1340.50', 'sales_count': 9, "
        "'sales_by_method': [{'payment_method': 'CASH', 'count': 6, 'total': '820.50'}, "
        "{'payment_method': 'CARD', 'count': 1, 'total': '300.00'}], "
        "'sales_credit': {'count': 2, 'total': '220.00'}, 'sales_payroll': {'count': 0, "
        "'total': '0'}, 'cash_collected': '820.50', 'debt_collected': '50.00', "
        "'debt_payments_count': 1, 'movement_in': '0.00', 'movement_out': '100.00', "
        "'expected': '970.50', 'movements': [{'id': 1, 'type': 'OUT', 'amount': '100.00', "
        "'reason': 'Pago del flete', 'created': '2026-12-31T15:10:00Z', "
        "'created_by': 'Pedro Condori'}]}");
    // Unlike a deep merge, this replaces top-level keys whole: a change to 'sales_credit' has to
    // bring both its count and its total.
    s.update(support::parse(changes));
    return s;
}

// The shift inside is number 4 whatever the id of the register, so two open registers share one
// shift and one answer of GET /cash/4.
json::Value openRegister(int id = 1, const QString& name = QStringLiteral("Caja 1")) {
    json::Value r = closedRegister(id, name);
    r["session"] = shiftJson();
    return r;
}

// Gives a JSON array for a single register too, the shape in which the register list is answered.
json::Value list(std::initializer_list<json::Value> items) {
    json::Value a = json::Value::array();
    for (const json::Value& item : items)
        a.push_back(item);
    return a;
}

CashRegisterState registerOf(const json::Value& value) {
    return CashRegisterState::fromJson(value);
}

// Reads the visible rows of a card as "label = value", in order. The card must exist: it is used
// without a null check.
QStringList rowTexts(QWidget* card) {
    QStringList texts;
    for (InfoRow* row : card->findChildren<InfoRow*>())
        texts << row->labelBlock()->text() + QStringLiteral(" = ") + row->valueBlock()->text();
    return texts;
}

// A sale waiting on the device, with no items and a total of 10.00. The key serves both as the
// queue's key and as the idempotency key in the payload, so two sales in one test need different
// keys.
PendingSale pendingOf(qint64 company, const QString& key) {
    json::Value payload = json::Value::object();
    payload["idempotency_key"] = key.toStdString();
    payload["items"] = json::Value::array();
    return PendingSale(key, company, payload, QStringLiteral("10.00"),
                       QStringLiteral("2026-12-31T14:30:00Z"), 0, std::nullopt);
}

} // namespace

// Each test builds its own world through start(), except those that check plain functions or a
// lone widget. The temporary folder lasts as long as the test object and holds the file of the
// sales queue.
class TestCashScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::AccountWorld> world;
    QTemporaryDir folder;

    // Must come before screen(), queue() and every use of the world, and its result has to be
    // checked. The role decides which buttons the page offers; the features are all switched on.
    bool start(const QString& role = QStringLiteral("SELLER"), QSize window = {1280, 900}) {
        world = std::make_unique<fixtures::AccountWorld>();
        fixtures::AccountWorld::Setup setup;
        setup.tenant.role = role;
        setup.tenant.features = QStringLiteral("all");
        setup.window = window;
        const QString file = folder.filePath(QStringLiteral("ventas-pendientes.json"));
        // Every world uses the same file name, so sales left behind by an earlier test would be
        // found again and hold up a close. Removing a file that is not there does no harm.
        QFile::remove(file);
        // The lambda keeps its own copy of the path, because the world may call it after this
        // function has returned.
        setup.queueFile = [file] { return file; };
        return world->start(setup);
    }
    // Shows the cash page over the given registers and waits until its list is visible. The page
    // comes back even if the wait times out, so the tests go on to check the part they need.
    CashScreen* screen(const json::Value& registers) {
        world->server.on("GET", "/cash/registers", Answer::json(200, registers));
        // The open shift is read on its own as well as inside the list. Tests that need other
        // figures replace this answer after the page is up.
        world->server.on("GET", "/cash/4", Answer::json(200, shiftJson()));
        auto* page = new CashScreen(world->container());
        world->setPage(page);
        CurrentShift* current = page->currentShift();
        (void)QTest::qWaitFor([current] {
            return current->asyncView()->showing() ==
                       AsyncView<std::vector<CashRegisterState>>::Showing::data &&
                   current->asyncView()->current()->isVisible();
        });
        return page;
    }
    // Waits for a dialog of type D anywhere below the window and returns it once visible. When the
    // time runs out the result is null, or a dialog that exists but is still hidden. The search is
    // by type, so two open dialogs of one type could not be told apart.
    template <typename D> D* dialog() {
        D* found = nullptr;
        (void)QTest::qWaitFor([&] {
            found = world->window().findChild<D*>();
            return found && found->isVisible();
        });
        return found;
    }
    // Checks that the button can be pressed and then clicks its middle. A failed QVERIFY returns
    // from this helper only: the failure is recorded, but the calling test runs on.
    void click(QWidget* button) {
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Replaces the content by key events, as a user would. QLineEdit emits textEdited for these
    // but not for setText(), so code that reacts to typing runs here. An empty text leaves the
    // field empty, since Backspace has already removed the selection.
    void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // The queue of the current world. The reference must not be kept beyond it.
    SalesQueue& queue() { return world->container().notifier(sales_queue::salesQueueProvider); }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    // Destroys the world after every test or data row and then runs what is pending, so that late
    // events do not reach the next world.
    void cleanup() {
        world.reset();
        QCoreApplication::processEvents();
    }

    // The order of preference is the register picked by hand, the one of the device, the first
    // open one and the first of the list. An id that is not on the list is skipped: picked 9 with
    // device 1 gives 1, and device 7 with nothing open gives 1.
    void picksTheRegisterToShow_data() {
        QTest::addColumn<QList<int>>("open");
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("shown");
        // Registers 1, 2 and 3; 0 stands for none.
        QTest::newRow("picked wins") << QList<int>{3} << 2 << 3 << 2;
        QTest::newRow("picked one gone: the device's") << QList<int>{3} << 9 << 1 << 1;
        QTest::newRow("device's even when another is open") << QList<int>{3} << 0 << 2 << 2;
        QTest::newRow("else the first open") << QList<int>{2, 3} << 0 << 0 << 2;
        QTest::newRow("else the first") << QList<int>{} << 0 << 7 << 1;
    }
    void picksTheRegisterToShow() {
        QFETCH(QList<int>, open);
        QFETCH(int, picked);
        QFETCH(int, device);
        QFETCH(int, shown);
        std::vector<CashRegisterState> registers;
        for (int id = 1; id <= 3; ++id)
            registers.push_back(
                registerOf(open.contains(id) ? openRegister(id) : closedRegister(id)));
        // Turns the 0 of the table into an absent value, because a plain 0 would be passed on as a
        // register id.
        const auto option = [](int id) { return id ? std::optional<qint64>(id) : std::nullopt; };
        const std::optional<CashRegisterState> chosen =
            pickRegister(registers, option(picked), option(device));
        QVERIFY(chosen);
        QCOMPARE(chosen->id(), shown);
        // With no registers there is nothing to choose, even if both preferences are given.
        QVERIFY(!pickRegister({}, 1, 1));
    }

    // The drawer should hold 500.00. The typed text is read with a decimal comma and compared by
    // value, so "500,00" is exact, 480 lacks 20 and 530 leaves 30 over. A lone comma is no number
    // and counts as nothing typed.
    void readsTheCount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("amount");
        QTest::newRow("exact, written with decimals") << "500,00"
                                                      << "Cuadra exacto"
                                                      << "";
        QTest::newRow("money missing") << "480"
                                       << "Falta"
                                       << "Bs 20,00";
        QTest::newRow("money left over") << "530"
                                         << "Sobra"
                                         << "Bs 30,00";
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "";
        QTest::newRow("nothing readable") << ","
                                          << ""
                                          << "";
    }
    void readsTheCount() {
        QFETCH(QString, typed);
        QFETCH(QString, word);
        QFETCH(QString, amount);
        CountBox box;
        // CountBox needs no page or server: it is given the finished check and the currency, and
        // offers the word and the amount to read back.
        box.setCheck(countCheck(QStringLiteral("500.00"), typed), QStringLiteral("BOB"));
        QCOMPARE(box.word(), word);
        QCOMPARE(box.amount(), amount);
        // Without a word the box is also hidden, so an unread count does not leave an empty frame.
        QCOMPARE(box.isVisibleTo(&box) || !box.isHidden(), !word.isEmpty());
    }

    // Two rules, tested in order: the amount must be above zero, then the reason needs at least
    // three characters once the spaces around it are gone. "  ab  " therefore fails although it is
    // six characters long.
    void checksBeforeBooking_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("problem");
        const QString amountProblem = QStringLiteral("El importe debe ser mayor que cero");
        const QString reasonProblem = QStringLiteral("Falta el motivo");
        QTest::newRow("zero") << "0"
                              << "Cambio de billetes" << amountProblem;
        QTest::newRow("empty") << ""
                               << "Cambio de billetes" << amountProblem;
        QTest::newRow("unreadable") << ","
                                    << "Cambio de billetes" << amountProblem;
        // Only one problem is reported at a time, and the amount comes first, as it does in the
        // dialog.
        QTest::newRow("both wrong: the amount first") << "0"
                                                      << "ab" << amountProblem;
        QTest::newRow("two characters") << "50"
                                        << "ab" << reasonProblem;
        QTest::newRow("two inside spaces") << "50"
                                           << "  ab  " << reasonProblem;
        QTest::newRow("three characters") << "50"
                                          << "abc"
                                          << "";
    }
    void checksBeforeBooking() {
        QFETCH(QString, amount);
        QFETCH(QString, reason);
        QFETCH(QString, problem);
        const std::optional<Problem> found = movementProblem(amount, reason);
        // No problem is written as an empty title in the table, so this line covers the accepted
        // row as well.
        QCOMPARE(found ? found->title : QString(), problem);
        if (problem == QLatin1String("Falta el motivo"))
            QCOMPARE(found->description,
                     QStringLiteral("Un movimiento sin explicación es un agujero en el arqueo."));
    }

    // The arguments are the typed count, the number of sales not yet uploaded and whether the user
    // chose to close anyway. That choice lifts the objection about the sales: with it, even 3
    // waiting sales do not stop the close.
    void checksBeforeClosing() {
        QCOMPARE(closeProblem({}, 0, false)->title,
                 QStringLiteral("Cuenta la plata del cajón antes de cerrar"));
        QVERIFY(!closeProblem(QStringLiteral("0"), 0, false)); // an empty drawer is a count
        QCOMPARE(closeProblem(QStringLiteral("480"), 1, false)->title,
                 QStringLiteral("Hay ventas sin subir"));
        QVERIFY(!closeProblem(QStringLiteral("480"), 3, true));
        QCOMPARE(pendingTitle(1), QStringLiteral("1 venta sin subir"));
        QCOMPARE(pendingTitle(3), QStringLiteral("3 ventas sin subir"));
        // A note made only of spaces is left out of the body altogether, while a count of 0 is
        // sent.
        QCOMPARE(dump(closeBody(1, money::toDecimal("0"), QStringLiteral("   "))),
                 QStringLiteral("{\"cash_register_id\":1,\"counted_amount\":0}"));
    }

    // The header, the chips and the closed card by how many registers the company has.
    void showsTheRegisters_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("chips");
        QTest::addColumn<QString>("title");
        // One register needs no chips and is called by its branch in the header. From two on, the
        // header and the closed card name the register, so the user knows which one is meant.
        QTest::newRow("none") << 0 << "Sin cajas" << false << "";
        QTest::newRow("one") << 1 << "Turno de Centro" << false << "La caja está cerrada";
        QTest::newRow("two") << 2 << "Caja 2 · Centro" << true << "«Caja 2» está cerrada";
    }
    void showsTheRegisters() {
        QFETCH(int, count);
        QFETCH(QString, header);
        QFETCH(bool, chips);
        QFETCH(QString, title);
        QVERIFY(start());
        json::Value registers = json::Value::array();
        if (count == 1)
            registers.push_back(closedRegister());
        if (count == 2) {
            registers.push_back(openRegister(1));
            registers.push_back(closedRegister(2, QStringLiteral("Caja 2")));
            // Binds the device to register 2 before the page is built. Otherwise the rule of the
            // first open register would choose number 1, and the closed card expected below would
            // not appear. The file and line make a failure point here.
            QVERIFY(support::awaitOrFail(
                world->container().notifier(device_register::deviceRegisterProvider).set(2),
                __FILE__, __LINE__));
        }
        CurrentShift* current = screen(registers)->currentShift();
        QCOMPARE(current->header()->text(), header);
        QCOMPARE(current->chipRow()->isVisibleTo(current), chips);
        // Without registers there is neither a closed card nor a chip, so the test ends after the
        // empty state.
        if (count == 0) {
            QVERIFY(current->emptyState());
            QVERIFY(support::saveShot(world->window(), QStringLiteral("cash_no_registers.png")));
            QVERIFY(current->emptyState()->findChild<TextBlock*>());
            QCOMPARE(current->emptyState()->findChild<TextBlock*>()->text(),
                     QStringLiteral("Esta empresa todavía no tiene cajas."));
            return;
        }
        QVERIFY(current->closedCard());
        QCOMPARE(current->closedCard()->title()->text(), title);
        if (chips) {
            // The chips follow the order of the list and show each register's own state. The open
            // one tells how much its drawer should hold, taken from the shift's 'expected'.
            const auto found = current->findChildren<RegisterChip*>();
            QCOMPARE(found.size(), 2);
            QCOMPARE(found[0]->stateText(), QStringLiteral("Abierta"));
            QCOMPARE(found[0]->drawerText(), QStringLiteral("Bs 970,50 en el cajón"));
            QCOMPARE(found[1]->stateText(), QStringLiteral("Cerrada"));
            QVERIFY(found[1]->isSelected());
            // Tapping the other register shows its open shift.
            click(found[0]);
            // Retried because the page changes over after the click and may have to wait for the
            // shift's answer.
            QTRY_VERIFY(current->openShift());
            QCOMPARE(current->header()->text(), QStringLiteral("Caja 1 · Centro"));
        }
    }

    void showsTheOpenShift() {
        QVERIFY(start(QStringLiteral("SUPERVISOR")));
        // The list's copy is older than the shift's own answer, which the page shows.
        json::Value stale = openRegister();
        // Only the copy in the list says 900.00; GET /cash/4 still answers 970.50. The two differ
        // so that the test can tell which one is on display.
        stale["session"]["expected"] = "900.00";
        CurrentShift* current = screen(list({stale}))->currentShift();
        QVERIFY(current->openShift());
        OpenShift* open = current->openShift();
        // The older figure may be shown first, so the comparison waits for the shift's own answer
        // to arrive.
        QTRY_COMPARE(open->expectedTile()->valueBlock()->text(), QStringLiteral("Bs 970,50"));
        QVERIFY(open->expectedTile()->captionBlock()->text().startsWith(
            QStringLiteral("Abierta por Pedro Condori · ")));
        QVERIFY(open->advanceButton()->isVisibleTo(open));
        auto* sales = open->findChild<QWidget*>(QStringLiteral("shiftSalesCard"));
        // Methods count in "órdenes", with the singular for 1. Credit sales give a bare number,
        // and payroll with a count of 0 has no row.
        QCOMPARE(rowTexts(sales),
                 (QStringList{"Efectivo · 6 órdenes = Bs 820,50", "Tarjeta · 1 orden = Bs 300,00",
                              "Fiado (a crédito) · 2 = Bs 220,00"}));
        auto* drawer = open->findChild<QWidget*>(QStringLiteral("drawerCard"));
        // Debt payments get a row because there was one. Ingresos and Retiros are signed by their
        // kind, so Ingresos reads "+" even at zero.
        QCOMPARE(rowTexts(drawer),
                 (QStringList{"Fondo de apertura = Bs 200,00", "Efectivo cobrado = Bs 820,50",
                              "Deudas cobradas · 1 = + Bs 50,00", "Ingresos = + Bs 0,00",
                              QStringLiteral("Retiros = \u2212 Bs 100,00"),
                              "Debería haber = Bs 970,50"}));
        auto* movement = open->findChild<QWidget*>(QStringLiteral("movementRow"));
        QVERIFY(movement);
        QCOMPARE(movement->findChild<TextBlock*>(QStringLiteral("movementReason"))->text(),
                 QStringLiteral("Pago del flete"));
        // The caption ends with the time of the movement, which is not compared; only the kind and
        // the person are.
        QVERIFY(movement->findChild<TextBlock*>(QStringLiteral("movementCaption"))
                    ->text()
                    .startsWith(QStringLiteral("Retiro · Pedro Condori · ")));
        QCOMPARE(movement->findChild<TextBlock*>(QStringLiteral("movementAmount"))->text(),
                 QStringLiteral("\u2212 Bs 100,00"));
    }

    // What the sales and drawer cards show for shifts that lack parts.
    void showsWhatAShiftHas_data() {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QStringList>("sales");
        QTest::addColumn<bool>("debtRow");
        // The changes must also clear the credit sales and the debts, or the fixture's own 220.00
        // and 50.00 would still produce rows.
        QTest::newRow("nothing sold")
            << "{'sales_by_method': [], 'sales_credit': {'count': 0, 'total': '0'}, "
               "'debt_collected': '0.00', 'debt_payments_count': 0}"
            << QStringList{} << false;
        // Credit is not mentioned in the changes, so the fixture's 2 sales stay and come before
        // the payroll row. The debt row stays for the same reason.
        QTest::newRow("only credit sales")
            << "{'sales_by_method': [], 'sales_payroll': {'count': 1, 'total': '35.00'}}"
            << QStringList{"Fiado (a crédito) · 2 = Bs 220,00",
                           "Crédito a trabajador · 1 = Bs 35,00"}
            << true;
        // A code without a translation is displayed as it came, with the same wording as a known
        // method.
        QTest::newRow("a method without a label")
            << "{'sales_by_method': [{'payment_method': 'CRYPTO', 'count': 1, 'total': '5'}], "
               "'sales_credit': {'count': 0, 'total': '0'}}"
            << QStringList{"CRYPTO · 1 orden = Bs 5,00"} << true;
    }
    void showsWhatAShiftHas() {
        QFETCH(QString, changes);
        QFETCH(QStringList, sales);
        QFETCH(bool, debtRow);
        // The sections are used without a page, a world or a server, which keeps this test to the
        // step from session to rows.
        ShiftSections sections;
        sections.present(CashSession::fromJson(shiftJson(changes)), QStringLiteral("BOB"));
        auto* card = sections.findChild<QWidget*>(QStringLiteral("shiftSalesCard"));
        QCOMPARE(rowTexts(card), sales);
        // An empty card says so in words. The look at the EmptyState is limited to this case,
        // because with sales there need not be one.
        if (sales.isEmpty())
            QCOMPARE(card->findChild<EmptyState*>()->findChild<TextBlock*>()->text(),
                     QStringLiteral("Todavía no se cobró nada en este turno."));
        const QStringList drawer =
            rowTexts(sections.findChild<QWidget*>(QStringLiteral("drawerCard")));
        // Looks only for the presence of the debt row; its amount is checked in
        // showsTheOpenShift().
        QCOMPARE(drawer.filter(QStringLiteral("Deudas cobradas")).size(), debtRow ? 1 : 0);
    }

    // Last close 150.50 by Ana: the box starts with 150.5; the note shows only for another fund.
    void opensAShift_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("note");
        QTest::addColumn<QString>("body");
        // An empty text here means that the field is left as the dialog filled it. Emptying it by
        // hand is a case of its own, written "<empty>".
        QTest::newRow("the last close")
            << "" << false << "{'cash_register_id': 1, 'opening_amount': 150.5}";
        // "150,50" and the proposed "150.5" are different texts with the same value, so no
        // explanation is asked for.
        QTest::newRow("the same by value")
            << "150,50" << false << "{'cash_register_id': 1, 'opening_amount': 150.5}";
        QTest::newRow("another fund, with why")
            << "100" << true
            << "{'cash_register_id': 1, 'opening_amount': 100, 'opening_notes': 'Se llevó Bs 50 "
               "al banco'}";
        // An emptied field counts as a fund of 0. That differs from 150.50, so the note appears,
        // and the body carries a 0 instead of leaving the amount out.
        QTest::newRow("emptied: 0 differs") << "<empty>" << true
                                            << "{'cash_register_id': 1, 'opening_amount': 0, "
                                               "'opening_notes': 'Se llevó Bs 50 al banco'}";
    }
    void opensAShift() {
        QFETCH(QString, typed);
        QFETCH(bool, note);
        QFETCH(QString, body);
        QVERIFY(start());
        CurrentShift* current = screen(list({closedRegister()}))->currentShift();
        click(current->closedCard()->openButton());
        OpenDialog* open = dialog<OpenDialog>();
        QVERIFY(open);
        QCOMPARE(open->findChild<TextBlock*>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Abrir Caja 1"));
        // The proposed amount is written without the trailing zero of '150.50', while the note
        // under the field shows it formatted as money.
        QCOMPARE(open->amountField()->text(), QStringLiteral("150.5"));
        QCOMPARE(open->amountRow()->labelText(), QStringLiteral("Fondo de apertura (BOB)"));
        QCOMPARE(open->amountRow()->noteText(),
                 QStringLiteral("La última vez cerró con Bs 150,50 (Ana)."));
        // Nobody has changed the fund yet, so there is nothing to explain.
        QVERIFY(!open->noteRow()->isVisibleTo(open));
        if (!typed.isEmpty()) {
            type(open->amountField(), typed == QLatin1String("<empty>") ? QString() : typed);
            QCOMPARE(open->noteRow()->isVisibleTo(open), note);
            if (note)
                open->noteField()->setText(QStringLiteral("Se llevó Bs 50 al banco"));
        }
        // Both answers are set before the click. Opening makes the page read the registers again,
        // and the new list must already show the open shift, or the closed card would stay.
        world->server.on("POST", "/cash/open", Answer::json(201, shiftJson()));
        world->server.on("GET", "/cash/registers", Answer::json(200, list({openRegister()})));
        click(open->actionButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("Caja abierta"));
        QCOMPARE(world->toastDescription(), QStringLiteral("Ya se puede cobrar."));
        const auto posted = world->server.requestsTo("POST", "/cash/open");
        QCOMPARE(posted.size(), 1);
        // The expected text is parsed and dumped again, so quotes and spacing do not matter. What
        // has to agree is the content: the amount as a number, and the notes only when there are
        // some.
        QCOMPARE(dump(posted[0].body), dump(support::parse(body)));
        // Opening a shift also makes this register the device's own, so the page prefers it from
        // now on.
        QCOMPARE(world->container().read(device_register::deviceRegisterProvider),
                 std::optional<qint64>(1));
        QTRY_VERIFY(current->openShift());
    }

    // Without a last close there is nothing to propose or to compare with: the field starts empty,
    // and 80 asks for no explanation although it differs from zero.
    void aRegisterWithoutALastCloseOpensWithZero() {
        QVERIFY(start());
        json::Value fresh = closedRegister();
        fresh["last_close"] = nullptr;
        CurrentShift* current = screen(list({fresh}))->currentShift();
        click(current->closedCard()->openButton());
        OpenDialog* open = dialog<OpenDialog>();
        QCOMPARE(open->amountField()->text(), QString());
        QCOMPARE(open->amountRow()->noteText(), std::nullopt);
        type(open->amountField(), QStringLiteral("80"));
        QVERIFY(!open->noteRow()->isVisibleTo(open));
        // The server's refusal arrives as an answer, so the dialog can show its message and stay
        // open for another try.
        world->server.on("POST", "/cash/open",
                         Answer::json(409, {{"message", "La caja ya tiene un turno abierto."}}));
        QTest::keyClick(open->amountField(), Qt::Key_Return); // Enter opens
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo abrir"));
        QCOMPARE(world->toastDescription(), QStringLiteral("La caja ya tiene un turno abierto."));
        QVERIFY(open->isVisible()); // with what was typed
        QCOMPARE(open->amountField()->text(), QStringLiteral("80"));
        // A refused opening must not bind the device: the register becomes the device's own only
        // after a success.
        QCOMPARE(world->container().read(device_register::deviceRegisterProvider), std::nullopt);
        // An opening fund of exactly zero is allowed; only amounts below it are a problem.
        QVERIFY(!openProblem(money::toDecimal("0")));
        QCOMPARE(openProblem(money::toDecimal("-1"))->title,
                 QStringLiteral("El fondo no puede ser negativo"));
    }

    // Putting money in and taking it out use the same dialog and the same request. The two rows
    // differ in the button, the texts and the type that is sent.
    void booksAMovement_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("toast");
        QTest::newRow("in") << "movementInButton"
                            << "Meter plata al cajón"
                            << "Ej: cambio de billetes"
                            << "Ingreso registrado";
        QTest::newRow("out") << "movementOutButton"
                             << "Sacar plata del cajón"
                             << "Ej: pago del flete"
                             << "Retiro registrado";
    }
    void booksAMovement() {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, placeholder);
        QFETCH(QString, toast);
        QVERIFY(start());
        CurrentShift* current = screen(list({openRegister()}))->currentShift();
        QTRY_VERIFY(current->openShift());
        click(current->openShift()->findChild<AppButton*>(button));
        MovementDialog* movement = dialog<MovementDialog>();
        QVERIFY(movement);
        QCOMPARE(movement->findChild<TextBlock*>(QStringLiteral("dialogTitle"))->text(), title);
        QCOMPARE(movement->reasonField()->placeholderText(), placeholder);
        // Refused before anything is sent.
        QTest::keyClicks(movement->amountField(), QStringLiteral("0"));
        QTest::keyClicks(movement->reasonField(), QStringLiteral("ab"));
        click(movement->actionButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("El importe debe ser mayor que cero"));
        // The first toast is taken away so that the wait for the next one cannot be satisfied by
        // it.
        QVERIFY(world->closeNotice());
        QCOMPARE(world->server.count("POST", "/cash/movements"), 0);

        // Here type() is needed instead of keyClicks(): the fields still hold "0" and "ab", and
        // the new text has to replace them, not follow them.
        type(movement->amountField(), QStringLiteral("1250,5"));
        type(movement->reasonField(), QStringLiteral("  Cambio para la tarde  "));
        world->server.on("POST", "/cash/movements", Answer::json(201, {{"id", 2}}));
        // The same answer serves both rows, also the withdrawal. That suits the test, which wants
        // the server's figure on the tile (970.50 + 1250.50 = 2221.00) and not one worked out on
        // the device.
        const json::Value after = shiftJson("{'expected': '2221.00', 'movement_in': '1250.50'}");
        world->server.on("GET", "/cash/4", Answer::json(200, after));
        // Counted just before the click, because the shift has already been read when the page
        // appeared.
        const int shiftReads = world->server.count("GET", "/cash/4");
        click(movement->actionButton());
        QTRY_COMPARE(world->toast(), toast);
        const auto posted = world->server.requestsTo("POST", "/cash/movements");
        QCOMPARE(posted.size(), 1);
        // From this line on the name means the string and hides the helper type(), so fields can
        // no longer be filled with it in this function.
        const QString type = button == QLatin1String("movementInButton") ? "IN" : "OUT";
        // "1250,5" goes out as the number 1250.5 and the reason without its outer spaces. The body
        // is compared as text, so the order of the keys is part of the check.
        QCOMPARE(dump(posted[0].body),
                 QStringLiteral("{\"cash_register_id\":1,\"type\":\"%1\",\"amount\":1250.5,"
                                "\"reason\":\"Cambio para la tarde\"}")
                     .arg(type));
        // The shift is read again and shows the server's figures.
        QTRY_VERIFY(world->server.count("GET", "/cash/4") > shiftReads);
        QTRY_COMPARE(current->openShift()->expectedTile()->valueBlock()->text(),
                     QStringLiteral("Bs 2.221,00"));
    }

    // A 403 is a definite answer: nothing was booked, so the dialog stays with its content and the
    // user may try again. The next test covers the case where this is not known.
    void aMovementRefusedStaysOpen() {
        QVERIFY(start());
        CurrentShift* current = screen(list({openRegister()}))->currentShift();
        QTRY_VERIFY(current->openShift());
        click(current->openShift()->outButton());
        MovementDialog* movement = dialog<MovementDialog>();
        QTest::keyClicks(movement->amountField(), QStringLiteral("50"));
        QTest::keyClicks(movement->reasonField(), QStringLiteral("Pago"));
        world->server.on("POST", "/cash/movements",
                         Answer::json(403, {{"message", "Tu rol solo permite consultar."}}));
        click(movement->actionButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo registrar"));
        QCOMPARE(world->toastDescription(), QStringLiteral("Tu rol solo permite consultar."));
        QVERIFY(movement->isVisible());
        QCOMPARE(movement->reasonField()->text(), QStringLiteral("Pago"));
    }

    // No answer: the booking may have reached the server, so nothing more is booked until the
    // server answers again.
    void anUnansweredBookingIsNotRetriedBlindly() {
        QVERIFY(start());
        CurrentShift* current = screen(list({openRegister()}))->currentShift();
        QTRY_VERIFY(current->openShift());
        click(current->openShift()->outButton());
        // The dialog is expected to close during the test and may be deleted then. QPointer turns
        // null in that case, where a plain pointer would be left dangling.
        QPointer<MovementDialog> movement = dialog<MovementDialog>();
        QTest::keyClicks(movement->amountField(), QStringLiteral("50"));
        QTest::keyClicks(movement->reasonField(), QStringLiteral("Pago del flete"));
        world->server.on("POST", "/cash/movements", Answer::dropped());
        // The register list goes unanswered too, so the check that follows the lost booking cannot
        // succeed and the page has to stay locked.
        world->server.on("GET", "/cash/registers", Answer::dropped());
        click(movement->actionButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("El servidor no respondió"));
        QVERIFY(world->toastDescription().startsWith(
            QStringLiteral("Puede que el movimiento se haya registrado.")));
        QTRY_VERIFY(!movement || !movement->isVisible());
        // Qt itself sends a request again once when a kept connection drops.
        const int posted = world->server.count("POST", "/cash/movements");
        QTRY_VERIFY(current->unansweredStrip()->isVisibleTo(current));
        QVERIFY(support::saveShot(world->window(), QStringLiteral("cash_unanswered.png")));
        // Everything that would change the drawer is locked, closing included, because a count
        // made now could be compared with an outdated expected amount.
        for (AppButton* button :
             {current->openShift()->inButton(), current->openShift()->outButton(),
              current->openShift()->closeButton()})
            QVERIFY(!button->isEnabled());
        QVERIFY(world->closeNotice());

        // Still no answer: still locked, and said so.
        QTRY_VERIFY(!current->isConfirming());
        QPushButton* again = current->unansweredStrip()->actionButton();
        click(again);
        QTRY_COMPARE(world->toast(), QStringLiteral("Todavía no se puede leer el turno"));
        QVERIFY(!current->openShift()->outButton()->isEnabled());
        QVERIFY(world->closeNotice());

        // The server had booked the withdrawal after all: 100.00 + 50.00 taken out, and 970.50 -
        // 50.00 = 920.50 expected.
        const json::Value booked = shiftJson("{'expected': '920.50', 'movement_out': '150.00'}");
        world->server.on("GET", "/cash/4", Answer::json(200, booked));
        world->server.on("GET", "/cash/registers", Answer::json(200, list({openRegister()})));
        // With both the registers and the shift answered, the strip goes, the buttons work again
        // and the tile shows the server's figure.
        click(again);
        QTRY_VERIFY(!current->unansweredStrip()->isVisibleTo(current));
        QVERIFY(current->openShift()->outButton()->isEnabled());
        QTRY_COMPARE(current->openShift()->expectedTile()->valueBlock()->text(),
                     QStringLiteral("Bs 920,50"));
        QCOMPARE(world->server.count("POST", "/cash/movements"), posted);
    }

    // Paid from this register's drawer, whatever the company's features; the shift then shows
    // the server's new figures.
    void givesAnAdvanceFromTheDrawer() {
        QVERIFY(start(QStringLiteral("SUPERVISOR")));
        world->server.on(
            "GET", "/workers/select-data",
            Answer::json(200, support::parse("[{'id': 5, 'name': 'Rosa Mamani Apaza', "
                                             "'position': 'Cajera', 'branch_id': 1, "
                                             "'available': '60.00', 'is_me': false}]")));
        // Two registers are open and none is picked, so the first one is shown. The advance must
        // therefore name register 1.
        CurrentShift* current = screen(list({openRegister(1), openRegister(2)}))->currentShift();
        QTRY_VERIFY(current->openShift());
        click(current->openShift()->advanceButton());
        advance_dialog::detail::AdvanceDialog* advance =
            dialog<advance_dialog::detail::AdvanceDialog>();
        QVERIFY(advance);
        // The money comes from the drawer of the shift on display, so the dialog offers no choice
        // of source.
        QVERIFY(!advance->sourceSelector());
        // The selector appears only once the list of workers has been answered.
        QTRY_VERIFY(advance->workerSelect());
        support::pickEntry(*world, advance->workerSelect(), 0);
        QTest::keyClicks(advance->amountInput(), QStringLiteral("50"));
        world->server.on("POST", "/workers/5/advances",
                         Answer::json(201, support::parse("{'worker': {'id': 5, 'name': 'Rosa "
                                                          "Mamani Apaza'}, 'amount': '50.00', "
                                                          "'available': '10.00'}")));
        // After 50.00 paid out, the drawer goes from 970.50 to 920.50. The advance shows up as
        // part of 'movement_out'.
        const json::Value after = shiftJson("{'expected': '920.50', 'movement_out': '150.00'}");
        world->server.on("GET", "/cash/4", Answer::json(200, after));
        click(advance->submitButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("Adelanto a Rosa Mamani Apaza"));
        const auto posted = world->server.requestsTo("POST", "/workers/5/advances");
        QCOMPARE(posted.size(), 1);
        // value() with a default gives an empty string or a 0 when the key is missing, so the test
        // fails on the comparison and no exception is thrown.
        QCOMPARE(posted[0].body.value("source", std::string()), std::string("DRAWER"));
        QCOMPARE(posted[0].body.value("cash_register_id", 0), 1);
        QTRY_COMPARE(current->openShift()->expectedTile()->valueBlock()->text(),
                     QStringLiteral("Bs 920,50"));
    }

    void closesAShift_data() {
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("body");
        QTest::newRow("short, explained")
            << "950"
            << "  Vuelto mal dado  "
            << "{\"cash_register_id\":1,\"counted_amount\":950,\"notes\":\"Vuelto mal dado\"}";
        // Zero is a real count and is sent as such; a note of spaces only is dropped from the
        // body.
        QTest::newRow("an empty drawer, no note")
            << "0"
            << "   "
            << "{\"cash_register_id\":1,\"counted_amount\":0}";
    }
    void closesAShift() {
        QFETCH(QString, counted);
        QFETCH(QString, note);
        QFETCH(QString, body);
        QVERIFY(start());
        CurrentShift* current = screen(list({openRegister()}))->currentShift();
        QTRY_VERIFY(current->openShift());
        click(current->openShift()->closeButton());
        CloseDialog* closing = dialog<CloseDialog>();
        QVERIFY(closing);
        QVERIFY(!closing->pendingAlert()->isVisibleTo(closing));
        // The dialog repeats the expected amount so that the count can be compared with it.
        QCOMPARE(
            closing->findChild<InfoRow*>(QStringLiteral("closeExpected"))->valueBlock()->text(),
            QStringLiteral("Bs 970,50"));
        // Pressed with an empty field on purpose: the dialog must refuse and stay open, and the
        // same dialog is then filled in.
        click(closing->actionButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("Cuenta la plata del cajón antes de cerrar"));
        QVERIFY(world->closeNotice());
        QTest::keyClicks(closing->countField(), counted);
        QTest::keyClicks(closing->noteField(), note);
        // The close and the list read after it are both prepared. The list now has the register
        // without a session, which is what brings the closed card back.
        world->server.on("POST", "/cash/close",
                         Answer::json(200, shiftJson("{'status': 'CLOSED'}")));
        json::Value closed = closedRegister();
        // The new last close is the amount just counted, as a server would report it.
        closed["last_close"]["amount"] = counted.toStdString();
        world->server.on("GET", "/cash/registers", Answer::json(200, list({closed})));
        click(closing->actionButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("Caja cerrada"));
        QCOMPARE(world->toastDescription(), QStringLiteral("El arqueo quedó guardado."));
        const auto posted = world->server.requestsTo("POST", "/cash/close");
        QCOMPARE(posted.size(), 1);
        QCOMPARE(dump(posted[0].body), body);
        QTRY_VERIFY(current->closedCard());
    }

    // A sale of another company waiting on this device counts too; the warning follows the
    // queue as it uploads.
    void pendingSalesHoldTheClose() {
        QVERIFY(start());
        // Set before the sale is added, because the queue may try to upload it at once. A 503
        // keeps the sale waiting.
        world->server.on("POST", "/sales", Answer::json(503, {{"message", "Mantenimiento"}}));
        QVERIFY(support::awaitOrFail(queue().add(pendingOf(2, QStringLiteral("k1"))), __FILE__,
                                     __LINE__));
        CurrentShift* current = screen(list({openRegister()}))->currentShift();
        QTRY_VERIFY(current->openShift());
        click(current->openShift()->closeButton());
        CloseDialog* closing = dialog<CloseDialog>();
        QVERIFY(closing->pendingAlert()->isVisibleTo(closing));
        QCOMPARE(closing->pendingStrip()->findChild<TextBlock*>()->text(),
                 QStringLiteral("1 venta sin subir"));
        QTest::keyClicks(closing->countField(), QStringLiteral("970,50"));
        // The count is exact (970,50), so only the waiting sale can be what stops this close.
        QCOMPARE(closing->countBox()->word(), QStringLiteral("Cuadra exacto"));
        click(closing->actionButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("Hay ventas sin subir"));
        QCOMPARE(
            world->toastDescription(),
            QStringLiteral("Esperá a que vuelva el internet, o marcá que querés cerrar igual."));
        QVERIFY(world->closeNotice());
        // Added while the dialog is open: the warning must go from 1 to 2 without opening the
        // dialog again.
        QVERIFY(support::awaitOrFail(queue().add(pendingOf(1, QStringLiteral("k2"))), __FILE__,
                                     __LINE__));
        QTRY_COMPARE(closing->pendingStrip()->findChild<TextBlock*>()->text(),
                     QStringLiteral("2 ventas sin subir"));
        QVERIFY(support::saveShot(world->window(), QStringLiteral("cash_close_pending.png")));

        // Uploaded meanwhile: the warning goes and the close goes ahead.
        world->server.on("POST", "/sales", Answer::json(201, {{"id", 1}}));
        // With a 201 in place the upload empties the queue. The close below then works without
        // touching the switch, and with the count typed earlier.
        QVERIFY(support::awaitOrFail(queue().upload(), __FILE__, __LINE__));
        QTRY_VERIFY(!closing->pendingAlert()->isVisibleTo(closing));
        world->server.on("POST", "/cash/close",
                         Answer::json(200, shiftJson("{'status': 'CLOSED'}")));
        click(closing->actionButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("Caja cerrada"));
    }

    // The other way past the warning: the sale stays in the queue and the user accepts that. The
    // count is short as well, 970.50 - 960 = 10.50, which does not prevent the close.
    void closingAnywayOverPendingSales() {
        QVERIFY(start());
        world->server.on("POST", "/sales", Answer::json(503, {{"message", "Mantenimiento"}}));
        QVERIFY(support::awaitOrFail(queue().add(pendingOf(1, QStringLiteral("k1"))), __FILE__,
                                     __LINE__));
        CurrentShift* current = screen(list({openRegister()}))->currentShift();
        QTRY_VERIFY(current->openShift());
        click(current->openShift()->closeButton());
        CloseDialog* closing = dialog<CloseDialog>();
        QTest::keyClicks(closing->countField(), QStringLiteral("960"));
        QCOMPARE(closing->countBox()->word(), QStringLiteral("Falta"));
        QCOMPARE(closing->countBox()->amount(), QStringLiteral("Bs 10,50"));
        click(closing->closeAnywaySwitch());
        // Confirms that the click really turned the switch on, since otherwise the close would
        // fail with the toast about waiting sales.
        QVERIFY(closing->closeAnywaySwitch()->value());
        world->server.on("POST", "/cash/close",
                         Answer::json(200, shiftJson("{'status': 'CLOSED'}")));
        click(closing->actionButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("Caja cerrada"));
    }

    void theRegistersButtonIsForAdministrators_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("seller") << "SELLER" << false;
        QTest::newRow("supervisor") << "SUPERVISOR" << false;
        QTest::newRow("admin") << "ADMIN" << true;
        QTest::newRow("owner") << "OWNER" << true;
    }
    void theRegistersButtonIsForAdministrators() {
        QFETCH(QString, role);
        QFETCH(bool, shown);
        QVERIFY(start(role));
        CurrentShift* current = screen(list({closedRegister()}))->currentShift();
        // The button exists for every role and only its visibility changes, so it can be asked for
        // without a null check.
        QVERIFY(current->registersButton());
        QCOMPARE(current->registersButton()->isVisible(), shown);
    }

    void closingTheRegistersSheetReadsTheRegistersAgain() {
        QVERIFY(start(QStringLiteral("ADMIN")));
        // Two paths that are easy to mix up: /cash-registers is answered here for the sheet, while
        // /cash/registers is the list of the page and the one being counted.
        world->server.on("GET", "/cash-registers", Answer::json(200, json::Value::array()));
        world->server.on("GET", "/branches/select-data", Answer::json(200, json::Value::array()));
        CurrentShift* current = screen(list({closedRegister()}))->currentShift();
        const int reads = world->server.count("GET", "/cash/registers");
        click(current->registersButton());
        auto* sheet = dialog<registers_sheet::detail::RegistersSheet>();
        QVERIFY(sheet);
        // Opening the sheet must not read the page's list. This pins the later read to the
        // dismissal.
        QCOMPARE(world->server.count("GET", "/cash/registers"), reads);
        // Dismissed through its layer. No register was changed in the sheet, and the list is still
        // read again.
        QVERIFY(layers::Layer::dismissFrom(sheet));
        QTRY_VERIFY(world->server.count("GET", "/cash/registers") > reads);
    }

    // Changing the view removes the previous one, so a CurrentShift pointer kept from before must
    // not be used. The page is asked again after each change.
    void eachViewIsMadeAnew() {
        QVERIFY(start());
        CashScreen* page = screen(list({closedRegister()}));
        page->setViewCode(QStringLiteral("historico"));
        QVERIFY(page->history()->isVisible());
        QVERIFY(!page->currentShift());
        page->setViewCode(QStringLiteral("actual"));
        // The new view starts by loading, so the wait covers both its creation and the arrival of
        // the closed card.
        QTRY_VERIFY(page->currentShift() && page->currentShift()->closedCard());
    }

    // Five views by two themes by two widths make 20 pictures, each with its own file name.
    void gallery_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const char* view : {"closed", "open", "open_dialog", "movement", "close"})
            for (bool dark : {false, true})
                for (int width : {390, 1280})
                    QTest::addRow("%s %s %d", view, dark ? "dark" : "light", width)
                        << QString::fromLatin1(view) << dark << width;
    }
    void gallery() {
        QFETCH(QString, view);
        QFETCH(bool, dark);
        QFETCH(int, width);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        QVERIFY(start(QStringLiteral("SUPERVISOR"), QSize(width, 900)));
        // The opening dialog can only be reached from a closed register; the movement and the
        // close need an open one.
        const bool closed = view == QLatin1String("closed") || view == QLatin1String("open_dialog");
        // A second register in the same state brings the chips into every picture.
        json::Value second = closed ? closedRegister(2, QStringLiteral("Caja 2"))
                                    : openRegister(2, QStringLiteral("Caja 2"));
        CurrentShift* current =
            screen(list({closed ? closedRegister() : openRegister(), second}))->currentShift();
        if (closed)
            QTRY_VERIFY(current->closedCard());
        else
            QTRY_VERIFY(current->openShift());
        if (view == QLatin1String("open_dialog")) {
            click(current->closedCard()->openButton());
            OpenDialog* open = dialog<OpenDialog>();
            // 100 differs from the last close of 150.50, which makes the row for the note visible
            // before it is filled in.
            type(open->amountField(), QStringLiteral("100"));
            open->noteField()->setText(QStringLiteral("Se llevó Bs 50 al banco"));
        }
        if (view == QLatin1String("movement")) {
            click(current->openShift()->outButton());
            MovementDialog* movement = dialog<MovementDialog>();
            QTest::keyClicks(movement->amountField(), QStringLiteral("80"));
            QTest::keyClicks(movement->reasonField(), QStringLiteral("Pago del flete"));
        }
        if (view == QLatin1String("close")) {
            click(current->openShift()->closeButton());
            CloseDialog* closing = dialog<CloseDialog>();
            // 1000 against the expected 970.50 leaves 29.50 over, so the picture shows the count
            // box with a surplus.
            QTest::keyClicks(closing->countField(), QStringLiteral("1000"));
            closing->noteField()->setText(QStringLiteral("Propina del mediodía"));
        }
        QTest::qWait(50);
        QVERIFY(support::saveShot(
            world->window(),
            QStringLiteral("cash_%1_%2_%3.png").arg(view, dark ? "dark" : "light").arg(width)));
        // Back to the light theme, which the other tests take for granted.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }
};

// As the class is declared in this .cpp file, the .moc include that follows must stay and carry
// the file's own name, or the meta-object code for Q_OBJECT is not compiled in.
TENDAL_TEST_MAIN(TestCashScreen)
#include "tst_cash_screen.moc"
