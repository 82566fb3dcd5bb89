/*
 * Drives the payment dialog through its own widgets against a scripted server and checks the
 * posted body, the toasts and the value the dialog closes with. open() builds the world, stores a
 * device register if one is asked for, waits for the company and hands over to show(), which
 * starts the dialog as a detached task and looks up its widget in the window. When the dialog
 * closes, that task writes the result into `outcome`, which the tests poll beside posted(). Each
 * show() replaces `outcome`, so after a second dialog a test reads only the newer result.
 */
#include "features/customers/debt_payment_dialog.h"
#include "platform/async/detach.h"
#include "services/session/device_register.h"
#include "services/session/session_data_providers.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/amount_input.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/option_item.h"
#include "widgets/inputs/payment_method_selector.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using customer_account_screen::detail::PayDialog;
using fixtures::AccountWorld;
using support::Answer;

namespace {

const QString payments = QStringLiteral("/receivables/payments");

// Only the balance varies: the total stays 300.00 even for a balance of 1234.5. The id 41 and the
// code V-000123 come back in the expected bodies, title and toast.
DebtSale saleOwing(const QString& balance) {
    return DebtSale::fromJson(support::parse(
        QStringLiteral("{'id': 41, 'code': 'V-000123', 'total': '300.00', 'paid': '0', "
                       "'balance': '%1'}")
            .arg(balance)));
}

// A body without a key gives an empty text, which the 32-digit pattern in theBodyNamesThePayment()
// then refuses.
QString keyOf(const support::RecordedRequest& request) {
    return QString::fromStdString(request.body.value("idempotency_key", std::string()));
}

// What the dialog closed with: unset while open, then its value (none for the cross).
using Outcome = std::shared_ptr<std::optional<std::optional<bool>>>;

// The sale and the outcome are taken by value so that the coroutine keeps them while the dialog is
// open, long after show() has returned. A dialog that finishes after a later show() still writes
// to its own outcome, not to the newer one.
QCoro::Task<void> showInto(QWidget* context, state::Container& container, DebtSale sale,
                           Outcome outcome) {
    QCoro::Task<std::optional<bool>> shown = customer_account_screen::detail::showPayDialog(
        context, container, std::move(sale), QStringLiteral("BOB"));
    *outcome = co_await std::move(shown);
}

// Keeps the selector's order, because the tests compare whole lists and click items by position.
QStringList labelsOf(const PaymentMethodSelector* selector) {
    QStringList labels;
    for (const OptionItem* item : selector->items())
        labels << item->label();
    return labels;
}

} // namespace

// Each data row gets a new world from open(). A second dialog inside one test comes from show(),
// which keeps the world with its answers and the requests recorded so far.
class TestDebtPaymentDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    // Null until the first show(), so it may be read only after open() has returned a dialog.
    Outcome outcome;

    // A test names only what differs, as in open({.balance = balance}). Designated initialisers
    // must follow the order of declaration, so moving a field here can break the calls that name
    // several.
    struct Start {
        // The amount rows lean on this default: 120,50 is the most that can be paid and 120,51 is
        // refused.
        QString balance = QStringLiteral("120.50");
        QStringList methods = {};
        // The company's data cannot load.
        bool companyLost = false;
        std::optional<qint64> deviceRegister = std::nullopt;
        QSize window{390, 844};
    };

    // The dialog over an empty page, once the company is known.
    PayDialog* open(Start start) {
        // Returns null when the world does not start, the register cannot be stored or the company
        // never settles, so each test checks the pointer before using it.
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.paymentMethods = start.methods;
        if (start.companyLost)
            setup.companiesUnreachable = {1};
        setup.window = start.window;
        if (!world->start(setup))
            return nullptr;
        // Payments succeed unless a test registers another answer after open().
        world->server.on("POST", payments, Answer::json(201, support::parse("{'id': 7}")));
        if (start.deviceRegister) {
            // The store is awaited to its end, so the register is in place before the dialog opens
            // and builds a payment.
            QCoro::Task<void> stored = world->container()
                                           .notifier(device_register::deviceRegisterProvider)
                                           .set(*start.deviceRegister);
            if (!support::awaitOrFail(std::move(stored), __FILE__, __LINE__))
                return nullptr;
        }
        auto& container = world->container();
        // An error counts as settled too: with companyLost no value ever comes, and waiting for
        // one alone would run into the timeout.
        if (!QTest::qWaitFor([&] {
                const auto company = container.read(session::currentCompanyProvider);
                return company.hasValue() || company.hasError();
            }))
            return nullptr;
        return show(saleOwing(start.balance));
    }

    PayDialog* show(DebtSale sale) {
        outcome = std::make_shared<std::optional<std::optional<bool>>>();
        // The task ends only when the dialog closes, so it is detached; awaiting it here would
        // leave the test no chance to press anything.
        async::detach(showInto(world->page(), world->container(), std::move(sale), outcome),
                      "the payment dialog");
        PayDialog* shown = nullptr;
        (void)QTest::qWaitFor([&] {
            // A dialog opened earlier in the test may still be under the window, so the last one
            // found is taken and the wait goes on until it is visible.
            const auto all = world->window().findChildren<PayDialog*>();
            shown = all.isEmpty() ? nullptr : all.last();
            return shown && shown->isVisible();
        });
        return shown;
    }

    // A real click and not a call to a slot, so a disabled button ignores it.
    // aPaymentInFlightHoldsTheButtons() depends on that.
    void press(PayDialog* dialog) { QTest::mouseClick(dialog->submitButton(), Qt::LeftButton); }

    // Holds what reached the server in this world whatever the answer was, dropped and hanging
    // ones included, and adds up over the dialogs of one test.
    QList<support::RecordedRequest> posted() const {
        return world->server.requestsTo("POST", payments);
    }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    // Light is set again here and not at the end of gallery(), so a dark row that fails halfway
    // does not pass its theme on.
    void cleanup() {
        world.reset();
        QCoreApplication::processEvents();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // The field offers the whole balance as the user types it, the line above as money reads.
    void itOpensOnTheBalance_data() {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("line");
        // The balance may come with one decimal or none and is filled up to two: 80 reads 80,00.
        // Only the line groups thousands, so 1234.5 is 1234,50 in the field and 1.234,50 above it.
        QTest::newRow("one decimal") << "120.5"
                                     << "120,50"
                                     << "Saldo: Bs 120,50";
        QTest::newRow("thousands") << "1234.5"
                                   << "1234,50"
                                   << "Saldo: Bs 1.234,50";
        QTest::newRow("whole") << "80"
                               << "80,00"
                               << "Saldo: Bs 80,00";
    }
    void itOpensOnTheBalance() {
        QFETCH(QString, balance);
        PayDialog* dialog = open({.balance = balance});
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLine()->text(), QStringLiteral("Cobrar V-000123"));
        // QTEST compares with the data column of that name, which is why "field" and "line" are
        // not fetched first.
        QTEST(dialog->amountInput()->text(), "field");
        QTEST(dialog->balanceLine()->text(), "line");
        QCOMPARE(dialog->amountInput()->placeholderText(), QStringLiteral("0,00"));
        QCOMPARE(dialog->noteInput()->placeholderText(), QStringLiteral("Opcional"));
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Registrar cobro"));
        // Focus can arrive a little after the dialog is visible, so it is polled. The cast gives
        // both sides the one type QCOMPARE needs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->amountInput()));
    }

    // Nothing, nothing to pay or more than is owed is told and sends nothing; anything up to
    // the whole balance goes as a text with two decimals.
    void theAmountIsChecked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");        // empty: refused
        QTest::addColumn<QString>("title");       // the refusal
        QTest::addColumn<QString>("description"); // the refusal's
        // Empty, zero and unreadable amounts share this title and have no description; only an
        // amount above the balance gets a second line.
        const QString nothing = QStringLiteral("Escribe cuánto paga");
        QTest::newRow("empty") << ""
                               << "" << nothing << "";
        QTest::newRow("zero") << "0"
                              << "" << nothing << "";
        QTest::newRow("zero with decimals") << "0,00"
                                            << "" << nothing << "";
        QTest::newRow("unreadable") << "12a"
                                    << "" << nothing << "";
        QTest::newRow("a cent more than owed") << "120,51"
                                               << ""
                                               << "No puede pagar más de lo que debe"
                                               << "El saldo es Bs 120,50.";
        // The limit is inclusive: one cent less than the refused row above, and it goes through.
        QTest::newRow("all that is owed") << "120,50"
                                          << "120.50"
                                          << ""
                                          << "";
        QTest::newRow("whole") << "50"
                               << "50.00"
                               << ""
                               << "";
        QTest::newRow("cents") << "0,05"
                               << "0.05"
                               << ""
                               << "";
        // The spaces go, the comma becomes a point and the second decimal is added, so " 7,5 " is
        // sent as 7.50.
        QTest::newRow("padded") << " 7,5 "
                                << "7.50"
                                << ""
                                << "";
    }
    void theAmountIsChecked() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        PayDialog* dialog = open({});
        QVERIFY(dialog);
        // Replaces the balance the field opened with, so the "empty" row really submits an empty
        // field.
        dialog->amountInput()->setText(typed);
        press(dialog);
        if (sent.isEmpty()) {
            QTRY_VERIFY(!world->toast().isEmpty());
            QTEST(world->toast(), "title");
            QTEST(world->toastDescription(), "description");
            // The toast alone does not prove that nothing was sent; a stray request gets 20 ms to
            // reach the server before the count.
            QTest::qWait(20);
            QVERIFY(posted().isEmpty());
            QVERIFY(!outcome->has_value());
            QVERIFY(dialog->isVisible());
            return;
        }
        QTRY_COMPARE(posted().size(), 1);
        // Both sides are dumped as JSON, quotes included, so an amount sent as a number would fail
        // against the text "50.00".
        QCOMPARE(support::dump(posted().first().body.at("amount")),
                 support::dump(sent.toStdString()));
        QTRY_COMPARE(*outcome, std::optional<bool>(true));
    }

    // The body in its order; the register is this device's and the note goes trimmed, each
    // left out when there is none. `device` 0: no register chosen.
    void theBodyNamesThePayment_data() {
        QTest::addColumn<qint64>("device");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("body");
        // The expected bodies leave out the idempotency key, which the test reads from the request
        // and puts in its place.
        QTest::newRow("this device's register")
            << qint64(3) << ""
            << "{'sale_id':41,'amount':'50.00','method':'CASH','cash_register_id':3}";
        QTest::newRow("no register chosen") << qint64(0) << ""
                                            << "{'sale_id':41,'amount':'50.00','method':'CASH'}";
        QTest::newRow("a padded note")
            << qint64(3) << "  abono de marzo "
            << "{'sale_id':41,'amount':'50.00','method':'CASH','cash_register_id':3,"
               "'notes':'abono de marzo'}";
        QTest::newRow("a note of spaces")
            << qint64(3) << "   "
            << "{'sale_id':41,'amount':'50.00','method':'CASH','cash_register_id':3}";
    }
    void theBodyNamesThePayment() {
        QFETCH(qint64, device);
        QFETCH(QString, note);
        QFETCH(QString, body);
        // Turns 0 into no value, so open() skips the store and the body must come without
        // cash_register_id.
        PayDialog* dialog =
            open({.deviceRegister = device ? std::optional<qint64>(device) : std::nullopt});
        QVERIFY(dialog);
        dialog->amountInput()->setText(QStringLiteral("50"));
        dialog->noteInput()->setText(note);
        press(dialog);
        QTRY_COMPARE(posted().size(), 1);
        const json::Value sent = posted().first().body;
        const QString key = keyOf(posted().first());
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(key).hasMatch(),
                 qPrintable(key));
        // The key stands fourth, after the method.
        json::Value expected = json::Value::object();
        const json::Value written = support::parse(body);
        // Copies the expected fields one by one and slips the key in after "method", giving
        // sale_id, amount, method, key and then the register and note where present. The key's own
        // shape was checked above, so using the sent one here hides nothing.
        for (const auto& [name, value] : written.items()) {
            expected[name] = value;
            if (name == "method")
                expected["idempotency_key"] = key.toStdString();
        }
        QCOMPARE(support::dump(sent), support::dump(expected));
        QTRY_COMPARE(*outcome, std::optional<bool>(true));
        // Read without a wait: the toast has to be up by the time the dialog's result is.
        QCOMPARE(world->toast(), QStringLiteral("Cobro registrado"));
        QCOMPARE(world->toastDescription(), QStringLiteral("Bs 50,00 de V-000123"));
        // The result can arrive before the widget is gone, so its removal is polled.
        QTRY_VERIFY(!world->window().findChild<PayDialog*>());
    }

    // The company's methods in its order, less the two a debt cannot be paid with; the choice
    // starts on cash, else on the first method offered, and that is what is sent.
    void theMethodsAreTheCompanys_data() {
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<int>("pick"); // -1: none
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("sent");
        // QR_OFFLINE and MIXED are the two left out, so of three methods only cash remains.
        QTest::newRow("cash and what cannot pay a debt")
            << QStringList{"CASH", "QR_OFFLINE", "MIXED"} << false << -1 << QStringList{"Efectivo"}
            << "CASH";
        // MIXED stands first but is not offered, so the choice starts on CARD, the first that is.
        QTest::newRow("no cash") << QStringList{"MIXED", "CARD", "QR"} << false << -1
                                 << QStringList{"Tarjeta", "QR"} << "CARD";
        QTest::newRow("cash not first")
            << QStringList{"QR", "CASH"} << false << -1 << QStringList{"QR", "Efectivo"} << "CASH";
        // The pick is a position among the offered items: 2 is Tarjeta, sent as CARD.
        QTest::newRow("another one picked") << QStringList{"CASH", "QR", "CARD"} << false << 2
                                            << QStringList{"Efectivo", "QR", "Tarjeta"} << "CARD";
        // The world is set up with CARD only, but the company's data never loads, so the dialog
        // falls back to five methods and starts on cash.
        QTest::newRow("the company unknown")
            << QStringList{"CARD"} << true << -1
            << QStringList{"Efectivo", "QR", "Tarjeta", "Transferencia", "Otro"} << "CASH";
    }
    void theMethodsAreTheCompanys() {
        QFETCH(QStringList, methods);
        QFETCH(bool, lost);
        QFETCH(int, pick);
        QFETCH(QString, sent);
        PayDialog* dialog = open({.methods = methods, .companyLost = lost});
        QVERIFY(dialog);
        QFETCH(QStringList, labels);
        QTRY_COMPARE(labelsOf(dialog->methodSelector()), labels);
        if (pick >= 0) {
            QTest::mouseClick(dialog->methodSelector()->items().at(pick), Qt::LeftButton);
        } else {
            // The starting choice is checked only where nothing was picked, before the press, so
            // it cannot be confused with a later change.
            QCOMPARE(dialog->methodSelector()->value(), std::optional<QString>(sent));
        }
        QCOMPARE(dialog->method(), sent);
        press(dialog);
        QTRY_COMPARE(posted().size(), 1);
        QCOMPARE(support::dump(posted().first().body.at("method")),
                 support::dump(sent.toStdString()));
    }

    // After an answer that never came, the payment may have been booked: the dialog stays
    // with the request as it was sent, locked, and the retry carries the same key. A new
    // opening is a new payment.
    void aLostAnswerKeepsTheRequest() {
        PayDialog* dialog = open({.methods = {"CASH", "QR"}});
        QVERIFY(dialog);
        bool lose = true;
        // `lose` is captured by reference, so setting it to false further down turns the same
        // handler from dropping requests to answering 201.
        world->server.on("POST", payments, [&lose](const support::RecordedRequest&) {
            return lose ? Answer::dropped() : Answer::json(201, json::Value::object());
        });
        dialog->amountInput()->setText(QStringLiteral("50"));
        // QR is not the starting choice, so finding it again after the failure shows that the
        // user's pick was kept.
        QTest::mouseClick(dialog->methodSelector()->items().at(1), Qt::LeftButton);
        dialog->noteInput()->setText(QStringLiteral("abono"));
        press(dialog);
        QTRY_COMPARE(world->toast(), QStringLiteral("No hay conexión"));
        QCOMPARE(world->toastDescription(),
                 QStringLiteral("No sabemos si el cobro llegó. Volvé a tocar «Registrar cobro» "
                                "cuando vuelva el internet: no se cobra dos veces."));
        QVERIFY(world->closeNotice());
        QVERIFY(dialog->isVisible());
        QVERIFY(!outcome->has_value());
        // The sending is over and both buttons work again, yet the fields stay locked: a changed
        // amount under the same key would no longer be the payment that may already be booked.
        QVERIFY(!dialog->isSubmitting());
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Registrar cobro"));
        QVERIFY(dialog->submitButton()->isEnabled());
        QVERIFY(dialog->cancelButton()->isEnabled());
        QVERIFY(!dialog->amountInput()->isEnabled());
        QVERIFY(!dialog->methodSelector()->isEnabled());
        QVERIFY(!dialog->noteInput()->isEnabled());
        // Typing and clicking on the locked inputs must change nothing: the amount stays 50 and
        // the method QR.
        QTest::keyClicks(dialog->amountInput(), QStringLiteral("9"));
        QTest::mouseClick(dialog->methodSelector()->items().at(0), Qt::LeftButton);
        QCOMPARE(dialog->amountInput()->text(), QStringLiteral("50"));
        QCOMPARE(dialog->method(), QStringLiteral("QR"));

        // The number of tries before the toast is not fixed here, so the retry is counted from
        // whatever it was.
        const qsizetype tried = posted().size();
        QVERIFY(tried >= 1);
        lose = false;
        press(dialog);
        QTRY_COMPARE(*outcome, std::optional<bool>(true));
        const auto all = posted();
        QCOMPARE(all.size(), tried + 1);
        // Whole bodies are compared, key included, so each try has to be the same payment with the
        // same amount, method and note.
        for (const auto& request : all)
            QCOMPARE(support::dump(request.body), support::dump(all.first().body));

        // Same world, new dialog: its fields are open and its key differs, so the server can tell
        // it from the payment before.
        PayDialog* again = show(saleOwing(QStringLiteral("70")));
        QVERIFY(again);
        QVERIFY(again->amountInput()->isEnabled());
        press(again);
        QTRY_COMPARE(posted().size(), all.size() + 1);
        QVERIFY(keyOf(posted().last()) != keyOf(all.first()));
    }

    // A refusal tells the server's reason and leaves the dialog as it was, open to edits.
    void aRefusalIsTold() {
        PayDialog* dialog = open({});
        QVERIFY(dialog);
        // Only the first request gets this refusal; the second press meets the 201 registered by
        // open().
        world->server.once(
            "POST", payments,
            Answer::json(422, support::parse("{'message': 'La venta ya no tiene saldo'}")));
        press(dialog);
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo cobrar"));
        QCOMPARE(world->toastDescription(), QStringLiteral("La venta ya no tiene saldo"));
        QVERIFY(world->closeNotice());
        QVERIFY(dialog->isVisible());
        QVERIFY(!outcome->has_value());
        // Unlike after a lost answer, the server has spoken and nothing is in doubt, so the fields
        // stay open to edits.
        QVERIFY(dialog->amountInput()->isEnabled());
        QVERIFY(dialog->methodSelector()->isEnabled());
        QCOMPARE(dialog->amountInput()->text(), QStringLiteral("120,50"));
        press(dialog);
        QTRY_COMPARE(*outcome, std::optional<bool>(true));
        // Nothing was edited between the two presses, and the key stays the same.
        QCOMPARE(keyOf(posted().last()), keyOf(posted().first()));
    }

    // Enter in the amount sends nothing: a payment goes only from its button.
    void enterDoesNotSubmit() {
        PayDialog* dialog = open({});
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->amountInput()->hasFocus());
        // Return and the keypad's Enter are different keys in Qt, so both are tried.
        QTest::keyClick(dialog->amountInput(), Qt::Key_Return);
        QTest::keyClick(dialog->amountInput(), Qt::Key_Enter);
        QTest::qWait(50);
        QVERIFY(posted().isEmpty());
        QCOMPARE(world->toast(), QString());
        QVERIFY(dialog->isVisible());
    }

    // While the request runs both buttons wait and "Registrar cobro" says it is registering; a
    // second press sends nothing more.
    void aPaymentInFlightHoldsTheButtons() {
        PayDialog* dialog = open({});
        QVERIFY(dialog);
        // No answer ever comes, which holds the dialog in its submitting state for the rest of the
        // test.
        world->server.on("POST", payments, Answer::hanging());
        press(dialog);
        QTRY_VERIFY(dialog->isSubmitting());
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Registrando…"));
        QVERIFY(!dialog->submitButton()->isEnabled());
        QVERIFY(!dialog->cancelButton()->isEnabled());
        press(dialog);
        QTest::qWait(50);
        QCOMPARE(posted().size(), 1);
    }

    // "Cancelar" closes with false and the cross with nothing; an answer that comes after the
    // dialog went tells nothing.
    void theWaysOutSayDifferentThings() {
        PayDialog* dialog = open({});
        QVERIFY(dialog);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(*outcome, std::optional<bool>(false));

        dialog = show(saleOwing(QStringLiteral("120.50")));
        QVERIFY(dialog);
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(outcome->has_value());
        // The outer optional is set and the inner one empty: closed, but with neither true nor
        // false.
        QCOMPARE(*outcome, std::optional<std::optional<bool>>(std::optional<bool>()));
        QVERIFY(posted().isEmpty());

        // The 150 ms leave time to close the dialog while the request runs, and the 300 ms wait
        // below outlasts them, so the answer arrives with the dialog gone.
        Answer late = Answer::json(201, json::Value::object());
        late.delayMs = 150;
        world->server.on("POST", payments, late);
        dialog = show(saleOwing(QStringLiteral("120.50")));
        QVERIFY(dialog);
        press(dialog);
        QTRY_VERIFY(dialog->isSubmitting());
        // The cross still works during a request, when "Cancelar" is disabled. It does not take
        // the payment back: the request is counted below.
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(outcome->has_value());
        QCOMPARE(*outcome, std::optional<std::optional<bool>>(std::optional<bool>()));
        QTRY_COMPARE(posted().size(), 1);
        QTest::qWait(300);
        QCOMPARE(world->toast(), QString());
    }

    // Two themes, two widths and two views make eight rows, named like open_light_390.
    void gallery_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (bool dark : {false, true})
            for (int width : {390, 1280})
                for (const char* view : {"open", "locked"})
                    QTest::addRow("%s_%s_%d", view, dark ? "dark" : "light", width)
                        << view << dark << width;
    }
    void gallery() {
        QFETCH(QString, view);
        QFETCH(bool, dark);
        QFETCH(int, width);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        // 1234.5 brings the thousands point into the picture. The narrow window is 844 high and
        // the wide one 800.
        PayDialog* dialog = open({.balance = QStringLiteral("1234.5"),
                                  .methods = {"CASH", "QR", "CARD", "BANK_TRANSFER", "OTHER"},
                                  .window = {width, width < 600 ? 844 : 800}});
        QVERIFY(dialog);
        dialog->noteInput()->setText(QStringLiteral("Abono de marzo"));
        // The locked view is reached as a user would reach it, by a lost answer; the notice is
        // closed first so that the picture shows the dialog without it.
        if (view == "locked") {
            world->server.on("POST", payments, Answer::dropped());
            press(dialog);
            QTRY_COMPARE(world->toast(), QStringLiteral("No hay conexión"));
            QVERIFY(world->closeNotice());
        }
        QTest::qWait(400);
        // The view, theme and width go into the name, as in
        // debt_payment_dialog_locked_dark_390.png, so no row overwrites another's picture.
        QVERIFY(
            support::saveShot(world->window(), QStringLiteral("debt_payment_dialog_%1_%2_%3.png")
                                                   .arg(view, dark ? "dark" : "light")
                                                   .arg(width)));
    }
};

TENDAL_TEST_MAIN(TestDebtPaymentDialog)
#include "tst_debt_payment_dialog.moc"
