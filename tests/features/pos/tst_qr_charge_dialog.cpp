// The bank QR charge dialog against the fake server, with the clock pinned and its timers stepped
// by hand: the countdown, every way a charge ends and what the checkout gets back, one status
// request at a time, a dialog that cannot be left while the customer may pay, pictures that do
// not decode and a session that ends under it.
#include "core/app_clock.h"
#include "features/pos/qr_charge_dialog.h"
#include "features/pos/qr_dialogs.h"
#include "services/session/session_controller.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/manual_timers.h"
#include "support/picture_files.h"
#include "support/test_main.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/layer.h"

#include <QImage>
#include <QtTest>

#include <chrono>
#include <memory>

using fixtures::AccountWorld;
using pos_screen::QrSale;
using qr_charge_dialog::detail::QrChargeDialog;
using support::Answer;
using namespace std::chrono_literals;

namespace {

// The one reference for time in these tests: expiries are written as offsets from it, and init()
// makes it the current time, so a countdown has an exact expected text.
const QDateTime pinned = QDateTime(QDate(2026, 3, 14), QTime(15, 0), Qt::UTC);

// A QR code as a bank would send it: dark modules of 6 pixels on white.
QString goodPicture() {
    // The picture travels inside a JSON answer, hence Base64 text rather than raw PNG bytes.
    return QString::fromLatin1(
        support::qrCodePng(QStringLiteral("TENDAL-QR|QR-000031|1250.50|BOB"), 6).toBase64());
}

// A charge as the server describes it, with no picture and no sale. Its id 31 is the one in the
// status and cancel paths the tests register. It expires 600 seconds after the pinned time unless
// a test overwrites expires_at.
json::Value charge(const QString& status = QStringLiteral("PENDING")) {
    json::Value value = support::parse("{'id': 31, 'transaction_id': 'QR-000031', 'amount': "
                                       "'1250.5', 'environment': 'TEST', 'sale': null}");
    value["status"] = status.toStdString();
    value["expires_at"] = pinned.addSecs(600).toString(Qt::ISODate).toStdString();
    return value;
}

json::Value pendingWithPicture() {
    json::Value value = charge();
    value["qr_image"] = goodPicture().toStdString();
    return value;
}

// Sent by open() and compared whole with what the server received, so a field added, lost or
// changed on the way is noticed.
json::Value saleBody() {
    return support::parse("{'branch_id': 1, 'warehouse_id': 1, 'customer_id': 1,"
                          " 'items': [{'product_id': 2, 'quantity': 1}]}");
}

// What the checkout would get back. The flag is needed beside the optional because an empty sale
// is a valid result: done with no sale means the dialog ended unpaid, not done means it is still
// open.
struct Outcome {
    bool done = false;
    std::optional<QrSale> sale;
};

// Both parameters are taken by value: the coroutine stays suspended while the dialog is open, long
// after the call that started it returned, and references would dangle. The sale is stored before
// the flag, so whoever sees done may read it.
QCoro::Task<void> keep(QCoro::Task<std::optional<QrSale>> task, std::shared_ptr<Outcome> out) {
    out->sale = co_await std::move(task);
    out->done = true;
}

// Gives "<absent>" for a missing or hidden block as well as for a null root, so a test can tell
// "not shown" from "shown but empty". Visibility is judged relative to the root, so it does not
// depend on the window itself being shown.
QString textOf(const QWidget* root, const char* name) {
    const auto* block = root ? root->findChild<TextBlock*>(QLatin1String(name)) : nullptr;
    return block && block->isVisibleTo(root) ? block->text() : QStringLiteral("<absent>");
}

bool visible(const QWidget* root, const char* name) {
    const auto* widget = root ? root->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    return widget && widget->isVisibleTo(root);
}

} // namespace

// QTest columns of these types need them declared as metatypes, and the macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(json::Value)
Q_DECLARE_METATYPE(support::Answer)

class TestQrChargeDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<app_clock::FixedNow> clock;
    // Built after the clock and before the world, and dropped in the reverse order, so a dialog
    // living in the world never outlasts the timers and the clock it runs on.
    std::unique_ptr<support::ManualTimers> timers;
    std::unique_ptr<AccountWorld> world;
    // Shared with the coroutine in keep(), which writes to it whenever the dialog ends, even if
    // this member already points to a newer one.
    std::shared_ptr<Outcome> outcome;
    // Holds the running charge between the test's steps. Opening again replaces it, so a test that
    // opens several dialogs in the same world ends each one before the next.
    std::optional<QCoro::Task<void>> running;

    // Returns false if the world could not be set up, for the caller to check. Called again within
    // a test to change the window size, after the old world is reset.
    bool start(QSize window = {1280, 800}) {
        world = fixtures::worldOnEmptyPage(window);
        return world != nullptr;
    }

    // Opens the dialog as checkout does, over the page.
    void open(json::Value body = saleBody()) {
        // A fresh outcome for each opening; otherwise the done flag of the charge before would end
        // the wait for this one at once.
        outcome = std::make_shared<Outcome>();
        running.emplace(keep(
            pos_screen::qrDialogs().charge(world->page(), QStringLiteral("BOB"), std::move(body)),
            outcome));
    }

    // Looked up anew on each call rather than kept, since the dialog deletes itself at its end;
    // null then means it is gone.
    QrChargeDialog* dialog() { return world->window().findChild<QrChargeDialog*>(); }
    layers::Layer* layer() { return dialog() ? layers::Layer::of(dialog()) : nullptr; }
    // A layer that is gone counts as leaving too, so !leaving() proves the dialog is still there
    // and not on its way out.
    bool leaving() { return !layer() || layer()->isClosing(); }

    // The phase is a variant with one type per state, such as Creating, Waiting, Review and Ended.
    // With no dialog the answer is false for any of them, so a wait on a phase cannot succeed on a
    // closed dialog.
    template <typename P> bool in() {
        return dialog() && std::holds_alternative<P>(dialog()->phase());
    }

    // Opens it with the server answering `created` and waits for the charge to be watched.
    bool openWaiting(const json::Value& created = pendingWithPicture()) {
        // Sets the creation answer for the rest of the test, so a later retry gets it too unless
        // the test registers another. A wait that runs out gives false, which the caller turns
        // into a failure.
        world->server.on("POST", "/qr-charges", Answer::json(201, created));
        open();
        return QTest::qWaitFor([this] { return in<qr_charge_dialog::detail::Waiting>(); }, 5000);
    }

    int checks() { return int(world->server.requestsTo("GET", "/qr-charges/31").size()); }

    // Poll periods pass until one sends a status request. A period that finds the previous
    // request still out sends none; Qt itself sends a request again once when the connection
    // drops before any answer, so a period may bring two.
    void poll() {
        const int before = checks();
        // The comma expression is evaluated on every try, so each try fires the three-second
        // timers once before counting. The inner parentheses keep the macro from splitting it at
        // the comma. It returns when the request has reached the server, not when its answer has
        // been applied, so callers expecting a change of phase wait for it themselves.
        QTRY_VERIFY((timers->fire(3s), checks() > before));
    }

    AppButton* button(const char* name) {
        return dialog() ? dialog()->findChild<AppButton*>(QLatin1String(name)) : nullptr;
    }

    // Closes the dialog as if it had ended by itself, and waits until it is gone.
    void closeNow() {
        // Waits for the result and for the widget: until the old dialog is deleted, dialog() could
        // still find it in place of the next one.
        layer()->finish();
        QTRY_VERIFY(outcome->done);
        QTRY_VERIFY(!dialog());
    }

    bool shoot(const QString& name) {
        const bool done = support::saveShot(world->window(), name);
        return done;
    }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    void init() {
        // The order matters: the clock and the timers have to be in place before there is a window
        // in which a dialog can start.
        clock = std::make_unique<app_clock::FixedNow>(pinned);
        timers = std::make_unique<support::ManualTimers>();
        QVERIFY(start());
    }
    void cleanup() {
        // A test may end with the dialog still open, as the waiting ones do. It is finished here
        // and its coroutine awaited before the task, the world, the timers and the clock are taken
        // away beneath it.
        if (layer() && !layer()->isClosing())
            layer()->finish();
        if (outcome)
            QTRY_VERIFY(outcome->done);
        running.reset();
        world.reset();
        timers.reset();
        clock.reset();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // The body goes out as checkout built it; a refused creation can be tried again.
    void creationPostsTheBodyAndCanBeTriedAgain() {
        // The refusal is given once; the successful answer registered further down serves the
        // second try.
        world->server.once(
            "POST", "/qr-charges",
            Answer::json(502, support::parse("{'message': 'El banco no responde.'}")));
        open();
        // A creation that fails ends in the same phase as a charge that died later, with the
        // server's message as the detail. No three-second timer may run, as there is no charge to
        // ask about.
        QTRY_VERIFY(in<qr_charge_dialog::detail::Ended>());
        const auto posted = world->server.requestsTo("POST", "/qr-charges");
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.front().body, saleBody());
        QCOMPARE(textOf(dialog(), "qrEndedTitle"), QStringLiteral("El banco no generó el QR"));
        QCOMPARE(textOf(dialog(), "qrEndedDetail"), QStringLiteral("El banco no responde."));
        QCOMPARE(timers->running(3s), 0);

        world->server.on("POST", "/qr-charges", Answer::json(201, pendingWithPicture()));
        button("qrAgain")->click();
        QTRY_VERIFY(in<qr_charge_dialog::detail::Waiting>());
        QCOMPARE(world->server.requestsTo("POST", "/qr-charges").size(), 2);
        // Exactly one poll timer after the retry: a second one would double the status requests.
        QCOMPARE(timers->running(3s), 1);
        // The server's '1250.5' is shown with thousands dot, comma and two decimals.
        QCOMPARE(textOf(dialog(), "qrAmount"), QStringLiteral("Bs 1.250,50"));
    }

    void theCountdownFollowsTheClock_data() {
        QTest::addColumn<json::Value>("expiresAt");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("badge");
        // Expiries are given in seconds from the pinned time. 75 * 60 + 5 gives 75:05, as minutes
        // run past 60 without turning into hours, and 65 gives 01:05, padded to two digits.
        const auto at = [](qint64 seconds) {
            return json::Value(pinned.addSecs(seconds).toString(Qt::ISODate).toStdString());
        };
        QTest::newRow("75 minutes") << at(75 * 60 + 5) << "TEST"
                                    << "Esperando el pago · 75:05" << true;
        QTest::newRow("65 seconds") << at(65) << "PRODUCTION"
                                    << "Esperando el pago · 01:05" << false;
        // The moment of expiry still counts as waiting, at 00:00; one second later the text tells
        // the cashier to cancel and make another.
        QTest::newRow("the last second") << at(0) << "TEST"
                                         << "Esperando el pago · 00:00" << true;
        QTest::newRow("past") << at(-1) << "TEST"
                              << "Venció: anulalo y generá otro" << true;
        // An expiry that is missing or cannot be read does not stop the charge: it is watched the
        // same way, only without a countdown.
        QTest::newRow("no expiry") << json::Value() << "TEST"
                                   << "Esperando el pago…" << true;
        QTest::newRow("unreadable expiry") << json::Value("mañana") << "TEST"
                                           << "Esperando el pago…" << true;
    }
    void theCountdownFollowsTheClock() {
        QFETCH(json::Value, expiresAt);
        QFETCH(QString, environment);
        QFETCH(QString, status);
        QFETCH(bool, badge);
        json::Value created = pendingWithPicture();
        created["expires_at"] = expiresAt;
        created["environment"] = environment.toStdString();
        QVERIFY(openWaiting(created));
        QCOMPARE(textOf(dialog(), "qrStatus"), status);
        // The badge shows for the TEST environment and not for PRODUCTION, so a trial charge is
        // not taken for real money.
        QCOMPARE(visible(dialog(), "qrTestBadge"), badge);
    }

    // The seconds tick by, the expiry passes, and the dialog keeps asking the server.
    void theExpiryPassesWhilePollingGoesOn() {
        json::Value created = pendingWithPicture();
        created["expires_at"] = pinned.addSecs(62).toString(Qt::ISODate).toStdString();
        QVERIFY(openWaiting(created));
        QCOMPARE(textOf(dialog(), "qrStatus"), QStringLiteral("Esperando el pago · 01:02"));
        {
            // A second fixed clock holds only inside this block. Three seconds of the 62 are gone,
            // which leaves 00:59. Moving the clock alone changes nothing on screen; the one-second
            // timer has to fire for the text to be written again, and the count of 1 shows there
            // is a single such timer.
            app_clock::FixedNow later(pinned.addSecs(3));
            QCOMPARE(timers->fire(1s), 1);
            QCOMPARE(textOf(dialog(), "qrStatus"), QStringLiteral("Esperando el pago · 00:59"));
        }
        // Eight seconds past the expiry. This clock stays in force to the end of the test, so all
        // the polling below happens after the local expiry.
        app_clock::FixedNow past(pinned.addSecs(70));
        timers->fire(1s);
        QCOMPARE(textOf(dialog(), "qrStatus"), QStringLiteral("Venció: anulalo y generá otro"));
        world->server.on("GET", "/qr-charges/31", Answer::json(200, created));
        poll();
        poll();
        // The local clock changes only the text. The server still says PENDING, so the charge
        // stays open: a payment may yet be confirmed, and only the server's EXPIRED ends it.
        QVERIFY(in<qr_charge_dialog::detail::Waiting>());
        QVERIFY(!leaving());
        world->server.on("GET", "/qr-charges/31", Answer::json(200, charge("EXPIRED")));
        poll();
        QTRY_VERIFY(in<qr_charge_dialog::detail::Ended>());
        QCOMPARE(textOf(dialog(), "qrEndedTitle"), QStringLiteral("El QR venció sin pago"));
        // An expired charge carries no explanation, so the detail block is hidden rather than left
        // empty.
        QCOMPARE(textOf(dialog(), "qrEndedDetail"), QStringLiteral("<absent>"));
        QVERIFY(visible(dialog(), "qrClose"));
        QVERIFY(visible(dialog(), "qrAgain"));
        QCOMPARE(timers->running(3s), 0);
        // A new charge never shows the old one's code, even when its own picture is missing.
        world->server.on("POST", "/qr-charges", Answer::json(201, charge()));
        button("qrAgain")->click();
        QTRY_VERIFY(in<qr_charge_dialog::detail::Waiting>());
        // The second charge comes without qr_image. Keeping the first picture here would have the
        // customer pay a dead code.
        QVERIFY(!dialog()->findChild<qr_charge_dialog::detail::QrPictureBox*>()->hasPicture());
        QCOMPARE(timers->running(3s), 1);
    }

    void eachEndOfACheck_data() {
        QTest::addColumn<json::Value>("answer");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("code"); // "<none>": no sale comes back
        QTest::addColumn<qint64>("id");
        // A paid charge with its sale closes the dialog by itself and hands the sale to the
        // checkout.
        json::Value paid = charge("PAID");
        paid["sale"] = support::parse("{'id': 88, 'code': 'V-000088'}");
        QTest::newRow("paid with its sale") << paid << "closed"
                                            << ""
                                            << ""
                                            << "V-000088" << 88LL;
        json::Value uncoded = charge("PAID");
        uncoded["sale"] = support::parse("{'id': 89}");
        QTest::newRow("paid, the sale without code") << uncoded << "closed"
                                                     << ""
                                                     << ""
                                                     << "" << 89LL;
        // Paid, but with no sale in the answer: the money is in and nothing is booked. The detail
        // joins the server's reason, a blank line and a fixed text on what happens next; the row
        // after this one shows the sentence used when there is no reason.
        json::Value review = charge("PAID");
        review["review_reason"] = "No hay stock suficiente de Torta.";
        QTest::newRow("paid without sale")
            << review << "review"
            << "El banco confirmó el pago, pero la venta no se registró"
            << "No hay stock suficiente de Torta.\n\nLa plata entró. Queda en «Cobros QR» para "
               "que un supervisor registre la venta o deje escrito qué se hizo."
            << "<none>" << 0LL;
        QTest::newRow("paid without sale or reason")
            << charge("PAID") << "review"
            << "El banco confirmó el pago, pero la venta no se registró"
            << "No se pudo registrar la venta.\n\nLa plata entró. Queda en «Cobros QR» para que "
               "un supervisor registre la venta o deje escrito qué se hizo."
            << "<none>" << 0LL;
        QTest::newRow("expired") << charge("EXPIRED") << "ended"
                                 << "El QR venció sin pago"
                                 << "<absent>"
                                 << "<none>" << 0LL;
        QTest::newRow("cancelled elsewhere") << charge("CANCELLED") << "ended"
                                             << "Cobro anulado"
                                             << "<absent>"
                                             << "<none>" << 0LL;
        json::Value failed = charge("FAILED");
        failed["last_error"] = "Cuenta del comercio bloqueada.";
        QTest::newRow("failed") << failed << "ended"
                                << "El banco no generó el QR"
                                << "Cuenta del comercio bloqueada."
                                << "<none>" << 0LL;
        // A status the dialog does not know ends the charge like FAILED, without a detail, instead
        // of being polled for ever.
        QTest::newRow("unknown status") << charge("REVERSED") << "ended"
                                        << "El banco no generó el QR"
                                        << "<absent>"
                                        << "<none>" << 0LL;
    }
    void eachEndOfACheck() {
        QFETCH(json::Value, answer);
        QFETCH(QString, phase);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QString, code);
        QFETCH(qint64, id);
        QVERIFY(openWaiting());
        world->server.on("GET", "/qr-charges/31", Answer::json(200, answer));
        poll();
        // Nothing is left to click once the dialog has closed itself, so these rows stop here,
        // after making sure that neither the poll nor the countdown timer survives.
        if (phase == u"closed") {
            QTRY_VERIFY(outcome->done);
            QVERIFY(outcome->sale);
            QCOMPARE(outcome->sale->code, code);
            QCOMPARE(outcome->sale->id, id);
            QCOMPARE(timers->running(3s) + timers->running(1s), 0);
            return;
        }
        if (phase == u"review") {
            QTRY_VERIFY(in<qr_charge_dialog::detail::Review>());
            QCOMPARE(textOf(dialog(), "qrReviewHeading"), title);
            QCOMPARE(textOf(dialog(), "qrReviewText"), detail);
            // Cancelling makes no sense once the bank has confirmed the payment, so the button
            // must be gone.
            QVERIFY(!visible(dialog(), "qrCancel"));
        } else {
            QTRY_VERIFY(in<qr_charge_dialog::detail::Ended>());
            QCOMPARE(textOf(dialog(), "qrEndedTitle"), title);
            QCOMPARE(textOf(dialog(), "qrEndedDetail"), detail);
        }
        QCOMPARE(timers->running(3s), 0);
        // Review and Ended have different buttons to leave by, but both give the checkout an empty
        // result, so it does not take the sale as made.
        button(phase == u"review" ? "qrUnderstood" : "qrClose")->click();
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->sale, std::nullopt);
    }

    void failedChecksAreIgnored_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("server error")
            << Answer::json(500, support::parse("{'message': 'Falla del banco'}"));
        QTest::newRow("no connection") << Answer::dropped();
        QTest::newRow("not found") << Answer::json(404, support::parse("{'message': 'No'}"));
    }
    void failedChecksAreIgnored() {
        QFETCH(Answer, answer);
        QVERIFY(openWaiting());
        world->server.on("GET", "/qr-charges/31", answer);
        // Two rounds, because the second proves that the first failure neither stopped the timer
        // nor left its request marked as still out.
        poll();
        poll();
        QVERIFY(in<qr_charge_dialog::detail::Waiting>());
        QCOMPARE(timers->running(3s), 1);
        // A failed check is silent: the next period tries again, and a toast for each would pile
        // up in a bad connection.
        QCOMPARE(world->toast(), QString());
        // The next answer that comes through is applied.
        json::Value paid = charge("PAID");
        paid["sale"] = support::parse("{'id': 90, 'code': 'V-000090'}");
        world->server.on("GET", "/qr-charges/31", Answer::json(200, paid));
        poll();
        QTRY_VERIFY(outcome->done);
        // The extra parentheses keep the comma inside the braces from being read as another macro
        // argument.
        QCOMPARE(outcome->sale, (QrSale{QStringLiteral("V-000090"), 90}));
    }

    // A slow answer is not overtaken by the next period's request.
    void oneCheckAtATime() {
        QVERIFY(openWaiting());
        Answer slow = Answer::json(200, charge());
        // The delay has to outlast the 100 ms wait below, so that the request is still unanswered
        // when the next two periods pass.
        slow.delayMs = 400;
        world->server.on("GET", "/qr-charges/31", slow);
        QCOMPARE(timers->fire(3s), 1);
        QTRY_COMPARE(checks(), 1);
        // The timers are fired directly and not through poll(), which would go on firing until a
        // request came and so hide the skipped periods.
        timers->fire(3s);
        timers->fire(3s);
        QTest::qWait(100);
        QCOMPARE(checks(), 1);
        // Once it is answered the next period asks again.
        QTest::qWait(450);
        // 550 ms of waiting have gone by, more than the 400 ms delay, so the first request is
        // answered and this period may ask again.
        timers->fire(3s);
        QTRY_COMPARE(checks(), 2);
    }

    void cancelling_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("ends"); // "closed", "review", "waiting"
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("toastText");
        QTest::addColumn<QString>("code");
        QTest::newRow("cancelled") << Answer::json(200, charge("CANCELLED")) << "closed"
                                   << "Cobro QR anulado"
                                   << "El QR ya no se puede pagar."
                                   << "<none>";
        // The payment can win the race against the cancellation. The cancel answer then carries
        // the sale, which is returned as usual, with no toast claiming the charge was cancelled.
        json::Value paid = charge("PAID");
        paid["sale"] = support::parse("{'id': 91, 'code': 'V-000091'}");
        QTest::newRow("paid before the cancellation") << Answer::json(200, paid) << "closed"
                                                      << ""
                                                      << ""
                                                      << "V-000091";
        QTest::newRow("paid, its sale not booked") << Answer::json(200, charge("PAID")) << "review"
                                                   << ""
                                                   << ""
                                                   << "<none>";
        QTest::newRow("refused") << Answer::json(
                                        409,
                                        support::parse("{'message': 'El banco no deja anularlo.'}"))
                                 << "waiting"
                                 << "No se pudo anular el cobro"
                                 << "El banco no deja anularlo."
                                 << "<none>";
        // A 200 alone does not mean cancelled: the status in the body decides. As PENDING the
        // customer can still pay, so the dialog stays and says so in its own words, whereas the
        // refusal above shows the server's message.
        QTest::newRow("still pending") << Answer::json(200, charge("PENDING")) << "waiting"
                                       << "No se pudo anular el cobro"
                                       << "El banco sigue esperando el pago. Probá de nuevo."
                                       << "<none>";
    }
    void cancelling() {
        QFETCH(Answer, answer);
        QFETCH(QString, ends);
        QFETCH(QString, toast);
        QFETCH(QString, toastText);
        QFETCH(QString, code);
        QVERIFY(openWaiting());
        Answer slow = answer;
        // Without the delay the answer could arrive before the "Anulando…" state has been looked
        // at.
        slow.delayMs = 150;
        world->server.on("POST", "/qr-charges/31/cancel", slow);
        button("qrCancel")->click();
        QTRY_COMPARE(button("qrCancel")->text(), QStringLiteral("Anulando…"));
        // Disabled while the request is out, so a second click cannot send another cancellation.
        QVERIFY(!button("qrCancel")->isEnabled());
        QTRY_COMPARE(world->server.requestsTo("POST", "/qr-charges/31/cancel").size(), 1);
        if (ends == u"closed") {
            QTRY_VERIFY(outcome->done);
            QCOMPARE(outcome->sale ? outcome->sale->code : QStringLiteral("<none>"), code);
        } else if (ends == u"review") {
            QTRY_VERIFY(in<qr_charge_dialog::detail::Review>());
        } else {
            // After a refusal the button must work again and polling go on with its one timer, or
            // the cashier would be stuck in a dialog that cannot be left.
            QTRY_VERIFY(button("qrCancel")->isEnabled());
            QCOMPARE(button("qrCancel")->text(), QStringLiteral("Anular cobro"));
            QVERIFY(in<qr_charge_dialog::detail::Waiting>());
            QCOMPARE(timers->running(3s), 1);
            QVERIFY(!leaving());
        }
        // For the rows without a toast the expected text is empty.
        QTRY_COMPARE(world->toast(), toast);
        QCOMPARE(world->toastDescription(), toastText);
    }

    // While the customer may pay, nothing but the payment or "Anular cobro" ends it.
    void noWayOutWhileWaiting() {
        QVERIFY(openWaiting());
        // Escape, the Back key, a click near the layer's corner and the mouse's back button are
        // the usual ways to dismiss a layer; here each must be ignored. The close button is tried
        // next by mouse and by keyboard.
        QTest::keyClick(layer(), Qt::Key_Escape);
        QTest::keyClick(layer(), Qt::Key_Back);
        QTest::mouseClick(layer(), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(layer(), Qt::BackButton, {}, QPoint(4, 4));
        auto* x = dialog()->findChild<GlassCloseButton*>();
        QVERIFY(x);
        QTest::mouseClick(x, Qt::LeftButton);
        QTest::keyClick(x, Qt::Key_Space);
        // A close that was only queued would start here, before the check that the dialog is
        // staying.
        QCoreApplication::processEvents();
        QVERIFY(!leaving());
        QVERIFY(!outcome->done);
        QCOMPARE(timers->running(3s), 1);
        // Offline it goes on asking: a payment made meanwhile is still seen.
        world->server.on("GET", "/qr-charges/31", Answer::dropped());
        poll();
        QVERIFY(!leaving());
    }

    // Before the charge exists the dialog may be closed; nothing is watched afterwards.
    void closingWhileCreating() {
        // An answer that never comes holds the dialog in Creating. There is no code to pay yet, so
        // the same Escape that is ignored while waiting closes it here.
        world->server.on("POST", "/qr-charges", Answer::hanging());
        open();
        QTRY_VERIFY(in<qr_charge_dialog::detail::Creating>());
        QVERIFY(visible(dialog(), "qrCreating"));
        QTest::keyClick(layer(), Qt::Key_Escape);
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->sale, std::nullopt);
        QCOMPARE(timers->running(3s) + timers->running(1s), 0);
    }

    void picturesThatDoNotDecode_data() {
        QTest::addColumn<json::Value>("picture");
        QTest::addColumn<bool>("shown");
        // The second row breaks the Base64 text after 40 characters; such line breaks must not
        // spoil a good picture.
        QTest::newRow("a PNG") << json::Value(goodPicture().toStdString()) << true;
        QTest::newRow("with line breaks")
            << json::Value((goodPicture().left(40) + "\n" + goodPicture().mid(40)).toStdString())
            << true;
        QTest::newRow("missing") << json::Value() << false;
        QTest::newRow("not Base64") << json::Value("%%no es base64%%") << false;
        // Valid Base64 of plain text: it decodes to bytes, and only reading them as an image
        // fails.
        QTest::newRow("not a picture")
            << json::Value(QByteArray("hola, banco").toBase64().toStdString()) << false;
        // Four characters past the limit, all of them from the Base64 alphabet, so nothing but the
        // length and what it decodes to can be objected to.
        QTest::newRow("past the size limit")
            << json::Value(std::string(size_t(qr_charge_dialog::detail::maxPictureText + 4), 'A'))
            << false;
        QTest::newRow("declares a huge picture")
            << json::Value(support::pngDecodeBomb(40000).toBase64().toStdString()) << false;
    }
    void picturesThatDoNotDecode() {
        QFETCH(json::Value, picture);
        QFETCH(bool, shown);
        json::Value created = charge();
        created["qr_image"] = picture;
        // The charge is watched even when its picture is unusable, as it already exists at the
        // bank.
        QVERIFY(openWaiting(created));
        auto* box = dialog()->findChild<qr_charge_dialog::detail::QrPictureBox*>();
        QVERIFY(box);
        QCOMPARE(box->hasPicture(), shown);
        // The accessible name tells a screen reader whether there is a code to scan, so it has to
        // follow the picture.
        QCOMPARE(box->accessibleName(), shown ? QStringLiteral("Código QR del cobro")
                                              : QStringLiteral("No llegó la imagen del QR"));
        // A status answer brings the same picture again. It must neither clear a good one nor make
        // a bad one appear.
        world->server.on("GET", "/qr-charges/31", Answer::json(200, created));
        poll();
        QVERIFY(in<qr_charge_dialog::detail::Waiting>());
        QCOMPARE(box->hasPicture(), shown);
    }

    // Signing out, or a session that cannot be renewed, takes a waiting dialog with it.
    void theSessionEndsUnderIt() {
        QVERIFY(openWaiting());
        // The task is kept in a variable while the session ends. The dialog is expected to close
        // without any click, return no sale and stop both timers.
        QCoro::Task<void> ending = world->container().notifier(session::sessionProvider).expired();
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->sale, std::nullopt);
        QCOMPARE(timers->running(3s) + timers->running(1s), 0);
        QTRY_VERIFY(!dialog());
    }

    void screenshots_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screenshots() {
        QFETCH(bool, dark);
        const QString tone = dark ? QStringLiteral("dark") : QStringLiteral("light");
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        // The unanswered request keeps the creating state on screen for the picture.
        world->server.on("POST", "/qr-charges", Answer::hanging());
        open();
        QTRY_VERIFY(in<qr_charge_dialog::detail::Creating>());
        QVERIFY(shoot("qr_charge_creating_" + tone + ".png"));
        closeNow();

        json::Value created = pendingWithPicture();
        // 4505 seconds, so the pictures show a countdown of 75:05.
        created["expires_at"] = pinned.addSecs(75 * 60 + 5).toString(Qt::ISODate).toStdString();
        world->server.on("POST", "/qr-charges", Answer::json(201, created));
        open();
        QTRY_VERIFY(in<qr_charge_dialog::detail::Waiting>());
        QVERIFY(shoot("qr_charge_waiting_" + tone + ".png"));

        world->server.on("GET", "/qr-charges/31", Answer::json(200, charge("EXPIRED")));
        poll();
        QTRY_VERIFY(in<qr_charge_dialog::detail::Ended>());
        QVERIFY(shoot("qr_charge_ended_" + tone + ".png"));
        closeNow();

        // No picture and PRODUCTION, so this one shows the box without a code and no test badge.
        // The EXPIRED answer from the step before is still registered, but it is not asked for,
        // because the timers only move when poll() fires them.
        json::Value bare = charge();
        bare["environment"] = "PRODUCTION";
        QVERIFY(openWaiting(bare));
        // The cancellation is never answered, which holds the disabled button for the picture.
        world->server.on("POST", "/qr-charges/31/cancel", Answer::hanging());
        button("qrCancel")->click();
        QTRY_VERIFY(!button("qrCancel")->isEnabled());
        QVERIFY(shoot("qr_charge_no_picture_cancelling_" + tone + ".png"));
        json::Value review = charge("PAID");
        review["review_reason"] = "No hay stock suficiente de Torta de chocolate: quedan 0.";
        world->server.on("GET", "/qr-charges/31", Answer::json(200, review));
        // Polling goes on while the cancellation is still out, and a confirmed payment seen that
        // way takes the dialog to review.
        poll();
        QTRY_VERIFY(in<qr_charge_dialog::detail::Review>());
        QVERIFY(shoot("qr_charge_review_" + tone + ".png"));
        closeNow();

        // A new world is needed for the narrow window; the clock and the timers stay those of
        // init(). The dialog is left open for cleanup() to close.
        world.reset();
        QVERIFY(start({390, 844}));
        QVERIFY(openWaiting(created));
        QVERIFY(shoot("qr_charge_waiting_narrow_" + tone + ".png"));
    }
};

// The test class is declared in this .cpp, so its moc file is included after it.
TENDAL_TEST_MAIN(TestQrChargeDialog)
#include "tst_qr_charge_dialog.moc"
