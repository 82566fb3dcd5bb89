/*
 * Opens the advance dialog over an empty page with a fake server behind it, works its controls and
 * checks the bodies posted, the notices shown and the value the dialog closed with. open() builds
 * a new AccountWorld, registers the usual answers, waits for the tenant context and the company,
 * and then starts showInto(), which writes the closing value into the shared outcome. Tests poll
 * that outcome, the server's request list and the world's notices, since all of them change
 * through the event loop. A test that needs another booking answer registers it after open() and
 * before pressing the button.
 */
#include "features/cash/advance_dialog.h"
#include "features/cash/advance_dialog_view.h"
#include "platform/async/detach.h"
#include "services/session/device_register.h"
#include "services/session/session_data_providers.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/cart_page.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/thin_progress_bar.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/amount_input.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/option_item.h"
#include "widgets/inputs/option_selector.h"
#include "widgets/inputs/select_field.h"
#include "widgets/layers/layer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using advance_dialog::AdvanceOptions;
using advance_dialog::detail::AdvanceDialog;
using fixtures::AccountWorld;
using support::Answer;

// Lets an Answer be stored in a QTest data column, as the retry test does. The macro specialises a
// Qt template, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(support::Answer)

namespace {

// The three entries cover the forms a label can take: the user's own entry, another worker with a
// position, and one with an empty position and no is_me or branch_id. List order is not id order,
// so a picked index has to be turned into the right id: index 1 is id 5.
const char* const workers =
    "[{'id': 4, 'name': 'Pedro Condori', 'position': 'Vendedor', 'branch_id': 1,"
    "  'available': '484.50', 'is_me': true},"
    " {'id': 5, 'name': 'Rosa Mamani Apaza', 'position': 'Cajera', 'branch_id': 2,"
    "  'available': '60.00', 'is_me': false},"
    " {'id': 2, 'name': 'Jhonny Quispe Mamani', 'position': '', 'available': '0'}]";

// Matches the id, name and amount of the first list entry, so his bookings go to
// /workers/4/advances whether he was picked or given beforehand.
WorkerOption pedro() {
    return WorkerOption::fromJson(support::parse(
        "{'id': 4, 'name': 'Pedro Condori', 'position': 'Vendedor', 'available': '484.50'}"));
}

// Usual booking answer: 484.50 less 150.50 leaves 334.00. It stays the same whatever amount was
// posted, so the test that reads the success notice registers its own answers.
const json::Value booked = support::parse(
    "{'worker': {'name': 'Pedro Condori'}, 'amount': '150.50', 'available': '334.00'}");

// A JSON value as its text, so a string is told from a number.
QString textOf(const json::Value& value) {
    return QString::fromStdString(value.dump());
}

// What the dialog closed with: unset while open, then its value (none for the cross).
using Outcome = std::shared_ptr<std::optional<std::optional<bool>>>;

// Lives as long as the dialog does. The outcome is taken by value, so the shared cell survives
// even if the fixture has moved on to another one, while the container is a reference and must
// outlive the dialog.
QCoro::Task<void> showInto(QWidget* context, state::Container& container, AdvanceOptions options,
                           Outcome outcome) {
    // The value awaited from this task is itself optional. Storing it sets the outer optional even
    // when the inner one is empty, which is how a dialog closed by the cross differs from one
    // still open.
    QCoro::Task<std::optional<bool>> shown =
        advance_dialog::showAdvanceDialog(context, container, std::move(options));
    *outcome = co_await std::move(shown);
}

} // namespace

// Tests begin with open(), apart from the one whose worker list has to fail from the start.
class TestAdvanceDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    // open() replaces the cell, so a dialog left over from an earlier test cannot write into the
    // current one.
    Outcome outcome;

    // What a test can vary about the opening, named at the call with designated initialisers. The
    // defaults give a company without features, no preselected worker, no register on the device
    // and a narrow window.
    struct Start {
        QString features = {};
        AdvanceOptions options = {};
        std::optional<qint64> deviceRegister = std::nullopt;
        QString currency = QStringLiteral("BOB");
        QSize window{390, 844};
    };

    // The dialog over an empty page, once the user's context is known.
    AdvanceDialog* open(Start start) {
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.tenant.features = start.features;
        setup.currency = start.currency;
        setup.window = start.window;
        // Failed steps return nullptr, and tests check the pointer before using it. QVERIFY cannot
        // be used here because it returns without a value.
        if (!world->start(setup))
            return nullptr;
        // The routes are in place before the dialog opens, since it may ask for the list as soon
        // as it appears.
        world->server.on("GET", "/workers/select-data", Answer::json(200, support::parse(workers)));
        world->server.on("POST", "/workers/4/advances", Answer::json(201, booked));
        world->server.on("POST", "/workers/5/advances", Answer::json(201, booked));
        if (start.deviceRegister) {
            // Stored and awaited first, so the device's register is already known when the dialog
            // is built.
            QCoro::Task<void> stored = world->container()
                                           .notifier(device_register::deviceRegisterProvider)
                                           .set(*start.deviceRegister);
            if (!support::awaitOrFail(std::move(stored), __FILE__, __LINE__))
                return nullptr;
        }
        auto& container = world->container();
        // Both providers must hold a value first; a dialog opened earlier could be built before
        // the features and the currency of this setup are known.
        if (!QTest::qWaitFor([&] {
                return container.read(session::tenantContextProvider).hasValue() &&
                       container.read(session::currentCompanyProvider).hasValue();
            }))
            return nullptr;
        outcome = std::make_shared<std::optional<std::optional<bool>>>();
        // Detached because showInto() ends when the dialog closes; awaiting it here would keep the
        // test from ever reaching the dialog.
        async::detach(showInto(world->page(), container, start.options, outcome),
                      "the advance dialog");
        AdvanceDialog* shown = nullptr;
        (void)QTest::qWaitFor([&] {
            // The dialog is created asynchronously, so it is looked up again on each round. The
            // result of the wait is dropped because the pointer tells enough: it stays null when
            // no dialog turned up.
            shown = world->window().findChild<AdvanceDialog*>();
            return shown && shown->isVisible();
        });
        return shown;
    }

    // Fills in the worker and keeps the other options as given, so withPedro({.fromDrawerOnly =
    // true}) still carries that flag.
    static AdvanceOptions withPedro(AdvanceOptions options = {}) {
        options.worker = pedro();
        return options;
    }

    // Sets both fields, so leaving out the reason clears it instead of keeping what was there.
    void fill(AdvanceDialog* dialog, const QString& amount, const QString& reason = {}) {
        dialog->amountInput()->setText(amount);
        dialog->reasonInput()->setText(reason);
    }

    // A mouse click and not a call into the dialog, so a disabled button swallows it; the test
    // with a request in flight depends on that.
    void press(AdvanceDialog* dialog) { QTest::mouseClick(dialog->submitButton(), Qt::LeftButton); }

    // Lists the bookings that reached the server for one worker, Pedro by default. Requests that
    // were dropped or left hanging count too, so this measures attempts and not successes.
    QList<support::RecordedRequest> posted(int worker = 4) {
        return world->server.requestsTo("POST", QStringLiteral("/workers/%1/advances").arg(worker));
    }

    // Empty when the body has no key, so a caller can check for presence and value with the same
    // text.
    static QString keyOf(const support::RecordedRequest& request) {
        return QString::fromStdString(request.body.value("idempotency_key", std::string()));
    }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    // Events still queued when the world goes are delivered before the next test builds its own.
    // Restoring the theme here, and not at the end of gallery(), covers a row that fails half way.
    void cleanup() {
        world.reset();
        QCoreApplication::processEvents();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // Where the money comes from decides "source" and whether a register goes along; the key
    // closes every body. `given` and `device` 0: none.
    void theBodySaysWhereTheMoneyComesFrom_data() {
        QTest::addColumn<QString>("features");
        QTest::addColumn<bool>("drawerOnly");
        QTest::addColumn<qint64>("given");
        QTest::addColumn<qint64>("device");
        QTest::addColumn<bool>("pickOutside");
        QTest::addColumn<bool>("choiceShown");
        QTest::addColumn<QString>("body");
        // Without the CASH_REGISTER feature the user has no choice to make, and drawerOnly alone
        // decides. Here it is set, so the given register 9 is sent and the device's 3 is passed
        // over.
        QTest::newRow("drawer only, a company without registers")
            << "" << true << qint64(9) << qint64(3) << false << false
            << "{'amount':'150.5','source':'DRAWER','cash_register_id':9}";
        // The same two registers as in the row above, but the money now counts as outside the
        // drawer, so neither 9 nor 3 may appear in the body.
        QTest::newRow("no registers, not drawer only")
            << "" << false << qint64(9) << qint64(3) << false << false
            << "{'amount':'150.5','source':'OUTSIDE'}";
        // The drawer can be the source with no register known; the field is then left out, not
        // sent as null or 0.
        QTest::newRow("the drawer with no register anywhere")
            << "CASH_REGISTER" << false << qint64(0) << qint64(0) << false << true
            << "{'amount':'150.5','source':'DRAWER'}";
        // Changing the source has to drop the register as well, although both 9 and 3 are
        // available.
        QTest::newRow("switched to outside the drawer")
            << "CASH_REGISTER" << false << qint64(9) << qint64(3) << true << true
            << "{'amount':'150.5','source':'OUTSIDE'}";
        // Nothing was given, so the device's register 3 is used. In the next row 9 was given, and
        // it wins over the same 3.
        QTest::newRow("this device's register")
            << "CASH_REGISTER" << false << qint64(0) << qint64(3) << false << true
            << "{'amount':'150.5','source':'DRAWER','cash_register_id':3}";
        // The company has registers, yet drawerOnly takes the choice away and fixes the source.
        QTest::newRow("the given register before the device's")
            << "CASH_REGISTER" << true << qint64(9) << qint64(3) << false << false
            << "{'amount':'150.5','source':'DRAWER','cash_register_id':9}";
    }
    void theBodySaysWhereTheMoneyComesFrom() {
        QFETCH(QString, features);
        QFETCH(bool, drawerOnly);
        QFETCH(qint64, given);
        QFETCH(qint64, device);
        QFETCH(bool, pickOutside);
        AdvanceOptions options = withPedro({.fromDrawerOnly = drawerOnly});
        if (given)
            options.registerId = given;
        AdvanceDialog* dialog =
            open({.features = features,
                  .options = options,
                  .deviceRegister = device ? std::optional<qint64>(device) : std::nullopt});
        QVERIFY(dialog);
        // The selector is a null pointer when the user is not asked, so the comparison with the
        // column covers both cases.
        QTEST(dialog->sourceSelector() != nullptr, "choiceShown");
        if (dialog->sourceSelector()) {
            // The drawer is chosen from the start whenever the choice is offered; rows that do not
            // pick outside keep it.
            QCOMPARE(dialog->sourceSelector()->value(), std::optional<QString>("DRAWER"));
            const QList<OptionItem*> items = dialog->sourceSelector()->items();
            QCOMPARE(items.size(), 2);
            QCOMPARE(items.at(0)->label(), QStringLiteral("Del cajón de esta caja"));
            QCOMPARE(items.at(1)->label(), QStringLiteral("Por fuera de la caja"));
            if (pickOutside) {
                QTest::mouseClick(items.at(1), Qt::LeftButton);
                QCOMPARE(dialog->sourceSelector()->value(), std::optional<QString>("OUTSIDE"));
            }
        }
        // Typed with a decimal comma and a trailing zero; the body has to carry 150.5.
        fill(dialog, QStringLiteral("150,50"));
        press(dialog);
        QTRY_COMPARE(posted().size(), 1);
        QFETCH(QString, body);
        json::Value expected = support::parse(body);
        // The key differs from one opening to the next, so no row can state it. It is checked not
        // to be empty and then copied into the expected body, which leaves the other fields to be
        // compared exactly.
        const QString key = keyOf(posted().first());
        QVERIFY(!key.isEmpty());
        expected["idempotency_key"] = key.toStdString();
        QCOMPARE(textOf(posted().first().body), textOf(expected));
        // true means booked: after the 201 the dialog closes by itself.
        QTRY_COMPARE(*outcome, std::optional<bool>(true));
    }

    // An amount that is not more than zero is told and sends nothing; one that is goes as the
    // shortest decimal text.
    void theAmountIsChecked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // empty: refused
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("zero with decimals") << "0,00"
                                            << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("a lone separator") << ","
                                          << "";
        // The whole text has to be a number; reading just the leading 12 would book an amount
        // nobody typed.
        QTest::newRow("unreadable") << "12a"
                                    << "";
        QTest::newRow("below zero") << "-5"
                                    << "";
        QTest::newRow("a fraction") << "150,50"
                                    << "150.5";
        QTest::newRow("whole") << "200"
                               << "200";
        // Has to send the same text as plain 200, as zeros after the separator carry no value.
        QTest::newRow("whole with zero decimals") << "200,00"
                                                  << "200";
        QTest::newRow("cents") << "0,05"
                               << "0.05";
    }
    void theAmountIsChecked() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        AdvanceDialog* dialog = open({.options = withPedro()});
        QVERIFY(dialog);
        fill(dialog, typed);
        press(dialog);
        if (sent.isEmpty()) {
            QTRY_COMPARE(world->toast(), QStringLiteral("El importe no es válido"));
            QCOMPARE(world->toastDescription(), QStringLiteral("Por ejemplo: 200 o 150,50"));
            // A request sent in spite of the notice would need a moment to arrive, so an immediate
            // check would prove little.
            QTest::qWait(20);
            QVERIFY(posted().isEmpty());
            // The outer optional is still empty, which means the dialog stayed open for a
            // correction.
            QVERIFY(!outcome->has_value());
            return;
        }
        QTRY_COMPARE(posted().size(), 1);
        // Both sides are dumped to text, so a number 150.5 would not match the expected string
        // "150.5".
        QCOMPARE(textOf(posted().first().body.at("amount")), textOf(sent.toStdString()));
    }

    // The reason goes trimmed, and not at all when nothing is left of it.
    void theReasonIsOptional_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // empty: no key
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("spaces only") << "   "
                                     << "";
        QTest::newRow("padded") << "  pasaje del bus "
                                << "pasaje del bus";
    }
    void theReasonIsOptional() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        AdvanceDialog* dialog = open({.options = withPedro()});
        QVERIFY(dialog);
        QCOMPARE(dialog->reasonInput()->placeholderText(), QStringLiteral("Opcional"));
        fill(dialog, QStringLiteral("20"), typed);
        press(dialog);
        QTRY_COMPARE(posted().size(), 1);
        const json::Value body = posted().first().body;
        // The field itself must be absent when nothing is left after trimming; an empty text in
        // its place would fail here.
        QCOMPARE(body.contains("reason"), !sent.isEmpty());
        if (!sent.isEmpty())
            QCOMPARE(textOf(body.at("reason")), textOf(sent.toStdString()));
    }

    // Without a preselected worker the user picks one from the list, labelled with who they
    // are; nobody picked is told and sends nothing.
    void theUserPicksTheWorker() {
        AdvanceDialog* dialog = open({});
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<TextBlock*>(QStringLiteral("advanceTitle"))->text(),
                 QStringLiteral("Adelanto a un trabajador"));
        QVERIFY(dialog->workerField());
        QCOMPARE(dialog->workerField()->labelText(), QStringLiteral("Trabajador *"));
        // The select is null until the list has arrived, and then it takes the place of the
        // progress line.
        QTRY_VERIFY(dialog->workerSelect());
        QVERIFY(!dialog->workerProgress()->isVisible());
        // A label is put together from what the entry has: the name, a mark for the user's own
        // entry, and the position after a dot. The third worker's position is empty, so no dot may
        // be left hanging.
        QCOMPARE(dialog->workerSelect()->entryLabels(),
                 QStringList({QStringLiteral("Pedro Condori (tú) · Vendedor"),
                              QStringLiteral("Rosa Mamani Apaza · Cajera"),
                              QStringLiteral("Jhonny Quispe Mamani")}));
        QCOMPARE(dialog->workerSelect()->displayText(), QStringLiteral("Elegir"));
        // The line speaks of one worker's remainder, so it stays hidden until somebody is picked.
        QVERIFY(!dialog->availableLine()->isVisible());
        QCOMPARE(world->server.requestsTo("GET", "/workers/select-data").size(), 1);

        fill(dialog, QStringLiteral("50"));
        press(dialog);
        QTRY_COMPARE(world->toast(), QStringLiteral("Elige a quién se le da el adelanto"));
        QVERIFY(world->closeNotice());
        QVERIFY(world->server.requestsTo("POST", "/workers/5/advances").isEmpty());

        // Index 1 is Rosa, id 5, so the booking below has to go to her route and not to Pedro's.
        support::pickEntry(*world, dialog->workerSelect(), 1);
        QCOMPARE(dialog->workerSelect()->displayText(),
                 QStringLiteral("Rosa Mamani Apaza · Cajera"));
        QVERIFY(dialog->availableLine()->isVisible());
        QCOMPARE(dialog->availableLine()->text(), QStringLiteral("Le quedan Bs 60,00 de su tope."));
        // What is left is the server's to enforce.
        fill(dialog, QStringLiteral("500"));
        press(dialog);
        QTRY_COMPARE(posted(5).size(), 1);
        QCOMPARE(textOf(posted(5).first().body.at("amount")), textOf("500"));
    }

    // A list that cannot load leaves the line running in its place, and nobody to book to.
    void aListThatFailsOffersNobody() {
        // Set up by hand because open() registers a good list before it shows the dialog, and here
        // the first request already has to fail.
        world = std::make_unique<AccountWorld>();
        QVERIFY(world->start({}));
        world->server.on("GET", "/workers/select-data", Answer::dropped());
        outcome = std::make_shared<std::optional<std::optional<bool>>>();
        async::detach(showInto(world->page(), world->container(), {}, outcome), "the dialog");
        AdvanceDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = world->window().findChild<AdvanceDialog*>()));
        // The progress line is visible while loading too, so the test waits for the provider's
        // error first. Otherwise the checks below could pass before the failure had happened.
        QTRY_VERIFY(world->container().read(advance_dialog::workerOptionsProvider).hasError());
        QVERIFY(dialog->workerProgress()->isVisible());
        QVERIFY(!dialog->workerSelect());
        fill(dialog, QStringLiteral("50"));
        press(dialog);
        QTRY_COMPARE(world->toast(), QStringLiteral("Elige a quién se le da el adelanto"));
    }

    // A preselected worker is named in the title, with what they have left; no list is asked
    // and the amount takes the keys at once, in the company's currency.
    void aPreselectedWorkerNeedsNoList() {
        AdvanceDialog* dialog = open({.options = withPedro(), .currency = QStringLiteral("USD")});
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<TextBlock*>(QStringLiteral("advanceTitle"))->text(),
                 QStringLiteral("Adelanto a Pedro Condori"));
        QVERIFY(!dialog->workerField());
        QVERIFY(!dialog->workerSelect());
        QVERIFY(dialog->availableLine()->isVisible());
        QCOMPARE(dialog->availableLine()->text(),
                 QStringLiteral("Le quedan USD 484,50 de su tope."));
        QTRY_COMPARE(dialog->amountField()->labelText(), QStringLiteral("Importe (USD) *"));
        QCOMPARE(dialog->amountInput()->placeholderText(), QStringLiteral("0,00"));
        // The cast gives both sides the same pointer type, as the comparison needs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->amountInput()));
        // Gives a stray list request time to reach the server before the count of 0 is read.
        QTest::qWait(20);
        QCOMPARE(world->server.count("GET", "/workers/select-data"), 0);
    }

    // A failed attempt is told and leaves the dialog open; the next one carries the same key,
    // so the server books once even when the first answer was lost.
    void aRetryCarriesTheSameKey_data() {
        QTest::addColumn<Answer>("failure");
        // Qt sends a request again by itself once when a kept connection drops.
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("description");
        // A refusal that carries a message shows that message; with no answer there is none to
        // show, so the next row expects a general text about the connection.
        QTest::newRow("refused") << Answer::json(
                                        422,
                                        support::parse("{'message': 'Pasa su tope de Bs 484,50'}"))
                                 << 1 << "Pasa su tope de Bs 484,50";
        QTest::newRow("no answer")
            << Answer::dropped() << 2
            << "No hay conexión con el servidor. Revisa tu internet e intenta de nuevo.";
    }
    void aRetryCarriesTheSameKey() {
        QFETCH(Answer, failure);
        AdvanceDialog* dialog = open({.options = withPedro()});
        QVERIFY(dialog);
        QFETCH(int, times);
        // once() answers are used up before the standing 201 from open(). The dropped case needs
        // two: with a single one Qt's own second send would get the 201, and the user would see no
        // failure to retry.
        for (int i = 0; i < times; ++i)
            world->server.once("POST", "/workers/4/advances", failure);
        fill(dialog, QStringLiteral("150,50"));
        press(dialog);
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo registrar el adelanto"));
        QTEST(world->toastDescription(), "description");
        // Closed so that the next notice read is not this one.
        QVERIFY(world->closeNotice());
        QVERIFY(dialog->isVisible());
        // After a failure the form has to be usable again, with the button's usual text back and
        // the cancel button enabled.
        QVERIFY(!dialog->isBusy());
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Registrar"));
        QVERIFY(dialog->cancelButton()->isEnabled());
        QVERIFY(!outcome->has_value());

        // Counted and not fixed, as Qt's own repeat may add to the number of attempts.
        const int tried = int(posted().size());
        QVERIFY(tried >= 1);
        press(dialog);
        QTRY_COMPARE(*outcome, std::optional<bool>(true));
        const auto all = posted();
        QVERIFY(all.size() > tried);
        // Covers the failed attempts, any repeat made by Qt and the retry that succeeds: to the
        // server they are one booking.
        for (const auto& request : all)
            QCOMPARE(keyOf(request), keyOf(all.first()));

        // Another opening is another advance.
        async::detach(showInto(world->page(), world->container(), withPedro(), outcome),
                      "the advance dialog");
        AdvanceDialog* again = nullptr;
        QTRY_VERIFY((again = world->window().findChild<AdvanceDialog*>()) && again->isVisible());
        fill(again, QStringLiteral("10"));
        press(again);
        QTRY_COMPARE(posted().size(), all.size() + 1);
        // The key belongs to one opening of the dialog; sharing it between two would make a second
        // real advance look like a repeat of the first.
        QVERIFY(keyOf(posted().last()) != keyOf(all.first()));
    }

    // The success notice reads the answer, and falls back on the worker the dialog knows.
    void theSuccessNoticeReadsTheAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        // The amount 1334 comes without decimals and is shown as 1.334,00, with a dot for
        // thousands and two decimals after a comma.
        QTest::newRow("named by the server")
            << "{'worker': {'name': 'Pedro C.'}, 'amount': '150.50', 'available': '1334'}"
            << "Adelanto a Pedro C."
            << "Bs 150,50 · le quedan Bs 1.334,00 de su tope";
        // Only the name falls back on the dialog's own worker. The amount is still the answer's
        // 20, although 150,50 was typed, and a remainder of 0 is shown, not left out.
        QTest::newRow("no worker in the answer") << "{'amount': '20', 'available': '0'}"
                                                 << "Adelanto a Pedro Condori"
                                                 << "Bs 20,00 · le quedan Bs 0,00 de su tope";
    }
    void theSuccessNoticeReadsTheAnswer() {
        QFETCH(QString, answer);
        AdvanceDialog* dialog = open({.options = withPedro()});
        QVERIFY(dialog);
        // Replaces the answer registered by open(), which is in time because nothing is posted
        // before the press.
        world->server.on("POST", "/workers/4/advances", Answer::json(201, support::parse(answer)));
        fill(dialog, QStringLiteral("150,50"));
        press(dialog);
        QTRY_COMPARE(*outcome, std::optional<bool>(true));
        QTEST(world->toast(), "title");
        QTEST(world->toastDescription(), "description");
        // findChild() finds hidden dialogs as well, so this waits until the dialog is really gone
        // from the window.
        QTRY_VERIFY(!world->window().findChild<AdvanceDialog*>());
    }

    // "Cancelar" closes with false and the cross with nothing.
    void theWaysOutSayDifferentThings() {
        AdvanceDialog* dialog = open({.options = withPedro()});
        QVERIFY(dialog);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(*outcome, std::optional<bool>(false));

        *outcome = std::nullopt;
        // Uses the same cell again; it was emptied just above, so a value found in it later must
        // come from this second dialog.
        async::detach(showInto(world->page(), world->container(), withPedro(), outcome),
                      "the advance dialog");
        QTRY_VERIFY((dialog = world->window().findChild<AdvanceDialog*>()) && dialog->isVisible());
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(outcome->has_value());
        // The outer optional is set and the inner one is empty: closed without an answer, which
        // differs both from false and from still being open.
        QCOMPARE(*outcome, std::optional<std::optional<bool>>(std::optional<bool>()));
        QVERIFY(posted().isEmpty());
    }

    // While the request runs both actions wait, "Registrar" says it is saving and a second
    // press sends nothing more.
    void aBookingInFlightHoldsTheDialog() {
        AdvanceDialog* dialog = open({.options = withPedro()});
        QVERIFY(dialog);
        // The server holds the request without answering, so the dialog stays busy for the rest of
        // the test and the checks do not race against a reply.
        world->server.on("POST", "/workers/4/advances", Answer::hanging());
        fill(dialog, QStringLiteral("30"));
        press(dialog);
        QTRY_VERIFY(dialog->isBusy());
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Guardando…"));
        QVERIFY(!dialog->submitButton()->isEnabled());
        QVERIFY(!dialog->cancelButton()->isEnabled());
        press(dialog);
        // Time for a second request to arrive, had the press on the disabled button sent one.
        QTest::qWait(50);
        QCOMPARE(posted().size(), 1);
    }

    // Two themes, two widths and three views make twelve rows, tagged like list_dark_390.
    void gallery_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (bool dark : {false, true})
            for (int width : {390, 1280})
                for (const char* view : {"list", "preselected", "drawer"})
                    QTest::addRow("%s_%s_%d", view, dark ? "dark" : "light", width)
                        << view << dark << width;
    }
    void gallery() {
        QFETCH(QString, view);
        QFETCH(bool, dark);
        QFETCH(int, width);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        // The narrow width gets a tall window of 390 by 844 and the wide one 1280 by 800.
        Start start{.features = QStringLiteral("CASH_REGISTER"),
                    .window = {width, width < 600 ? 844 : 800}};
        if (view == "preselected")
            start.options = withPedro();
        // Replaces all the options, so no worker is preselected in this view.
        if (view == "drawer")
            start.options = {.registerId = 9, .fromDrawerOnly = true};
        AdvanceDialog* dialog = open(start);
        QVERIFY(dialog);
        // The select exists once the list has loaded. Picking an entry brings the line with the
        // remaining amount into the picture.
        if (view == "list") {
            QTRY_VERIFY(dialog->workerSelect());
            support::pickEntry(*world, dialog->workerSelect(), 0);
        }
        // The drawer view keeps its fields empty, so one picture shows the placeholders.
        if (view != "drawer")
            fill(dialog, QStringLiteral("150,50"), QStringLiteral("Pasaje"));
        // Lets pending loads and repaints finish before the window is grabbed.
        QTest::qWait(400);
        QVERIFY(support::saveShot(world->window(), QStringLiteral("advance_dialog_%1_%2_%3.png")
                                                       .arg(view, dark ? "dark" : "light")
                                                       .arg(width)));
    }
};

TENDAL_TEST_MAIN(TestAdvanceDialog)
#include "tst_advance_dialog.moc"
