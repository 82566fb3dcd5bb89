// The QR charges list: what each chip asks, the strip of payments without sale, the bank
// synchronisation, and resolving a payment without sale once.
#include "features/pos/qr_charges_screen.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/inputs/text_area.h"
#include "widgets/layers/layer.h"
#include "widgets/lists/info_row.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/item_view.h"
#include "widgets/lists/paginated_list.h"
#include "widgets/sheets/confirm_dialog.h"

#include <QtTest>

#include <memory>

using fixtures::AccountWorld;
using qr_charges_screen::detail::ChargeTile;
using support::Answer;

namespace {

// Builds a charge with just the fields shared by all the statuses used here: no payer, sale, error
// or review keys, which the helpers and tests add on top. The transaction code is 1000 plus the
// id, so id 7 gives "QR-1007". The status is passed through as is, which lets a test hand in one
// the screen does not know.
json::Value chargeJson(int id, const char* status, const char* amount) {
    json::Value charge = json::Value::object();
    charge["id"] = id;
    charge["transaction_id"] = "QR-" + std::to_string(1000 + id);
    // TEST makes the card show its "Ambiente" row; tests that set PRODUCTION expect that row to be
    // gone.
    charge["environment"] = "TEST";
    charge["amount"] = amount;
    charge["status"] = status;
    charge["created"] = "2026-12-31T10:15:00-04:00";
    charge["created_by"] = "Carla Rojas";
    charge["branch"] = support::parse("{'name': 'Sucursal Centro'}");
    return charge;
}

// Takes the charge by value and returns the changed copy. These keys stand behind the four rows
// that a paid card has and a failed or expired one lacks: "Pagó", "Cuenta", "Hora del pago" and
// "Se supo por".
json::Value paid(json::Value charge, const char* payer) {
    charge["payer_name"] = payer;
    charge["payer_account"] = "****4321";
    charge["paid_at"] = "2026-12-31T10:17:30-04:00";
    charge["settled_via"] = "AVISO";
    return charge;
}

// A paid charge still waiting for a decision: needs_review is a real boolean and there is no
// "sale" key. The default id 7 is the one in the request paths of the resolution tests, so
// changing it here means changing those paths too.
json::Value withoutSale(int id = 7) {
    json::Value charge = paid(chargeJson(id, "PAID", "185.5"), "María Quispe");
    charge["needs_review"] = true;
    charge["review_reason"] = "La caja del turno ya estaba cerrada.";
    return charge;
}

json::Value withSale(int id = 6) {
    json::Value charge = paid(chargeJson(id, "PAID", "42"), "Juan Flores");
    charge["sale"] = support::parse("{'id': 93, 'code': 'V-000093'}");
    // Replaces the "AVISO" that paid() has just set, so this has to come after that call.
    charge["settled_via"] = "CONSULTA";
    return charge;
}

// One charge of every kind the list shows.
std::vector<json::Value> everyKind() {
    json::Value failed = chargeJson(5, "FAILED", "12");
    failed["last_error"] = "El banco no respondió a tiempo.";
    json::Value expired = chargeJson(4, "EXPIRED", "70");
    expired["last_error"] = "Venció sin pago.";
    // Paid, with a note and a reviewer but without needs_review: a charge whose review is already
    // closed.
    json::Value resolved = paid(chargeJson(3, "PAID", "1250"), "Rosa Mendoza");
    resolved["review_reason"] = "La caja del turno ya estaba cerrada.";
    resolved["review_note"] = "Se devolvió por transferencia.";
    resolved["reviewed_by"] = "Ana Choque";
    resolved["environment"] = "PRODUCTION";
    // The order matters: row 0 must be the charge without sale, with id 7, because
    // aResolutionReloadsTheList opens that row and answers for that id. The gallery opens rows 0
    // and 6, the second being the resolved charge. New kinds should go between those two.
    return {withoutSale(), withSale(), chargeJson(8, "PENDING", "30"),
            failed,        expired,    chargeJson(2, "CANCELLED", "18.9"),
            resolved};
}

// Wraps the charges as a single full page. The pending_review number is independent of the rows:
// open() sends 0 by default although everyKind() holds a charge without sale, so tests on the
// strip exercise the server's count and not a count of the rows.
json::Value pageOf(const std::vector<json::Value>& charges, int pendingReview) {
    json::Value answer = json::Value::object();
    answer["data"] = json::Value::array();
    for (const json::Value& charge : charges)
        answer["data"].push_back(charge);
    answer["total"] = charges.size();
    answer["page"] = 1;
    answer["pageCount"] = 1;
    answer["pending_review"] = pendingReview;
    return answer;
}

QString lastQuery(const support::FakeServer& server) {
    // With no request recorded the result is a readable marker, so a comparison fails with a clear
    // text instead of calling last() on an empty list.
    const QList<support::RecordedRequest> asked = server.requestsTo("GET", "/qr-charges");
    return asked.isEmpty() ? QStringLiteral("<none>") : asked.last().query.toString();
}

// Searches all descendants, hidden ones included. A text missing from the result was therefore not
// built at all, rather than merely hidden.
QStringList textsIn(const QWidget* widget) {
    QStringList texts;
    for (const TextBlock* block : widget->findChildren<TextBlock*>())
        texts << block->text();
    return texts;
}

// The part shared by all the expected queries. They are compared as whole strings, so the order of
// the parameters counts as well as their values.
const QString base = QStringLiteral("page=1&limit=20&sidx=created&sord=DESC");

} // namespace

// Lets json::Value be stored in a QVariant, which is how the test tables of badges and theCard
// carry their charges. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(json::Value)

class TestQrChargesScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;

    // The new world is fully built before the assignment destroys the previous one, so a test that
    // opens several in a row must reset world itself first, as gallery does.
    bool start(QSize window = {390, 844}) {
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.window = window;
        return world->start(setup);
    }

    // Returns null when the world does not start, because QVERIFY can only leave a function that
    // returns void; each caller checks the pointer instead.
    QrChargesScreen* open(int pendingReview = 0, std::vector<json::Value> charges = everyKind(),
                          QSize window = {390, 844}) {
        if (!start(window))
            return nullptr;
        // Registered before the screen is created, so that its first load already finds an answer.
        world->server.on("GET", "/qr-charges", Answer::json(200, pageOf(charges, pendingReview)));
        auto* screen = new QrChargesScreen(world->container());
        world->setPage(screen);
        return screen;
    }

    // Shows one card by itself, without the list around it. The counter behind the pointer goes up
    // each time the card reports a change, so a test can tell a resolution (1) from a refusal (0).
    ChargeTile* tile(const json::Value& charge, int* changed) {
        if (!start())
            return nullptr;
        auto* card = new ChargeTile(
            QrCharge::fromJson(charge), QStringLiteral("BOB"), [changed] { ++*changed; },
            world->container());
        world->setPage(card);
        return card;
    }

    // Long enough to press again while the request is out.
    void answerSlowly(const QString& path, json::Value body) {
        Answer slow = Answer::json(200, std::move(body));
        // The 300 ms hold the answer back while a test checks the busy state, and stay far below
        // the five seconds that the QTRY macros wait by default.
        slow.delayMs = 300;
        world->server.on("POST", path, slow);
    }

    // Looks the dialog up anew on each call, so callers do not keep a pointer to one that has
    // closed. The check on world is needed because cleanup() also runs after tests that never
    // create one, such as syncTexts.
    ConfirmDialog* dialog() {
        return world ? world->window().findChild<ConfirmDialog*>() : nullptr;
    }

private slots:
    // Qt Test runs this after each test function and each data row, also when one failed halfway.
    // An open dialog is finished and the pending events are delivered while the world still
    // exists; only then is it destroyed.
    void cleanup() {
        if (auto* open = dialog())
            layers::Layer::finishFrom(open);
        QCoreApplication::processEvents();
        world.reset();
        // The gallery switches to the dark theme, which would otherwise stay on for whatever runs
        // next.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    void eachChipAsksItsQuery_data() {
        QTest::addColumn<int>("chip");
        QTest::addColumn<QString>("query");
        QTest::newRow("Todos") << 0 << base;
        QTest::newRow("Sin venta") << 1 << base + QStringLiteral("&pending_review=true");
        QTest::newRow("Pagados") << 2 << base + QStringLiteral("&status=PAID");
        QTest::newRow("Esperando") << 3 << base + QStringLiteral("&status=PENDING");
        QTest::newRow("Vencidos") << 4 << base + QStringLiteral("&status=EXPIRED");
        QTest::newRow("Anulados") << 5 << base + QStringLiteral("&status=CANCELLED");
    }
    void eachChipAsksItsQuery() {
        QFETCH(int, chip);
        QrChargesScreen* screen = open();
        QVERIFY(screen);
        // The first load has to be over before a chip is pressed, so that the second request
        // counted below can be put down to the press.
        QTRY_COMPARE(screen->list()->itemCount(), int(everyKind().size()));
        auto* chips = screen->findChild<ChoiceChips<qr_charges_screen::Filter>*>(
            QStringLiteral("qrChargesFilter"));
        QVERIFY(chips);
        const QStringList labels{"Todos",     "Sin venta", "Pagados",
                                 "Esperando", "Vencidos",  "Anulados"};
        // Ties the positions in the data table to their labels: if the chips were reordered, the
        // test fails here with the label and not later with a puzzling query.
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(qr_charges_screen::chips().at(i).second, labels.at(i));
        // Chip 0 is the choice at opening, so it is not pressed and the query checked is the one
        // of the first load.
        if (chip != 0) {
            QTest::mouseClick(chips->segmentButton(chip), Qt::LeftButton);
            QTRY_COMPARE(world->server.count("GET", "/qr-charges"), 2);
        }
        // QTEST compares with the named column of the current data row, so that column needs no
        // QFETCH.
        QTEST(lastQuery(world->server), "query");
    }

    // An empty title stands for "no strip at all". The row with one payment pins the singular, "1
    // pago", against "3 pagos".
    void theStripCountsPaymentsWithoutSale_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("one") << 1 << QStringLiteral("1 pago sin venta");
        QTest::newRow("three") << 3 << QStringLiteral("3 pagos sin venta");
    }
    void theStripCountsPaymentsWithoutSale() {
        QFETCH(int, count);
        QFETCH(QString, title);
        QrChargesScreen* screen = open(count);
        QVERIFY(screen);
        // QCOMPARE wants the same type on both sides, hence the cast of the int column to qint64.
        QTRY_COMPARE(screen->pendingReview(), qint64(count));
        auto* strip = screen->findChild<AlertStrip*>(QStringLiteral("qrChargesPending"));
        if (title.isEmpty()) {
            QVERIFY(!strip);
            return;
        }
        QVERIFY(strip);
        // On failure this prints all the texts found in the strip, joined by "|", which shows a
        // wrong plural at once.
        QVERIFY2(textsIn(strip).contains(title), qPrintable(textsIn(strip).join('|')));
        QVERIFY(textsIn(strip).contains(QStringLiteral(
            "El banco confirmó, pero la venta no se registró. Hay que resolverlos.")));
        QCOMPARE(strip->actionButton()->text(), QStringLiteral("Ver"));
    }

    // "Ver" keeps the chosen status: no chip stands for the pair, so none shows as chosen.
    void seeKeepsTheStatus() {
        QrChargesScreen* screen = open(2);
        QVERIFY(screen);
        auto* chips = screen->findChild<ChoiceChips<qr_charges_screen::Filter>*>(
            QStringLiteral("qrChargesFilter"));
        // Position 3 is "Esperando". Starting from a status other than the default is what makes
        // it visible that "Ver" adds its condition to the filter instead of replacing it.
        QTest::mouseClick(chips->segmentButton(3), Qt::LeftButton);
        QTRY_COMPARE(lastQuery(world->server), base + QStringLiteral("&status=PENDING"));
        AlertStrip* strip = nullptr;
        // The lookup is repeated on each try, since the strip may not be there yet while the list
        // loads. The double parentheses mark the assignment inside the condition as intended.
        QTRY_VERIFY((strip = screen->findChild<AlertStrip*>(QStringLiteral("qrChargesPending"))));
        QTest::mouseClick(strip->actionButton(), Qt::LeftButton);
        QTRY_COMPARE(lastQuery(world->server),
                     base + QStringLiteral("&status=PENDING&pending_review=true"));
        QVERIFY(!chips->value());
        // The text for an empty list depends on the filter: with pending_review on, no rows is
        // good news, while the default filter says that there are no charges yet.
        QCOMPARE(qr_charges_screen::emptyText(screen->filter()),
                 QStringLiteral("No hay pagos sin venta. Todo resuelto."));
        QCOMPARE(qr_charges_screen::emptyText({}), QStringLiteral("Todavía no hay cobros QR."));
    }

    // The title depends on "settled" and the description on "checked". With 1 and 5 the title is
    // singular and the description plural; with 0 settled the title changes altogether. Missing
    // keys count as 0.
    void syncTexts_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("one of five") << "{'settled': 1, 'checked': 5}"
                                     << "1 cobro al día"
                                     << "Se revisaron 5 cobros con el banco.";
        QTest::newRow("two") << "{'settled': 2, 'checked': 2}"
                             << "2 cobros al día"
                             << "Se revisaron 2 cobros con el banco.";
        QTest::newRow("nothing new") << "{'settled': 0, 'checked': 3}"
                                     << "Todo estaba al día"
                                     << "Se revisaron 3 cobros con el banco.";
        QTest::newRow("keys missing") << "{}"
                                      << "Todo estaba al día"
                                      << "Se revisaron 0 cobros con el banco.";
    }
    void syncTexts() {
        QFETCH(QString, answer);
        // Calls the function that builds the toast directly, so these rows need neither a server
        // nor a window.
        const qr_charges_screen::Toast toast =
            qr_charges_screen::syncToast(support::parse(answer.toStdString().c_str()));
        QTEST(toast.title, "title");
        QTEST(toast.description, "description");
    }

    // While the bank is asked the button waits and takes no second press; the answer reloads.
    void syncingWaitsThenReloads() {
        QrChargesScreen* screen = open();
        QVERIFY(screen);
        QTRY_COMPARE(screen->list()->itemCount(), int(everyKind().size()));
        answerSlowly("/qr-charges/sync", support::parse("{'settled': 1, 'checked': 4}"));
        auto* sync = screen->findChild<AppButton*>(QStringLiteral("qrChargesSync"));
        QCOMPARE(sync->text(), QStringLiteral("Sincronizar con el banco"));
        QTest::mouseClick(sync, Qt::LeftButton);
        // No waiting here: mouseClick delivers the press before it returns, so the screen must
        // already be busy by now.
        QVERIFY(screen->syncing());
        QVERIFY(sync->isBusy() && !sync->isEnabled());
        // This press lands on the disabled button; the count of one POST below shows that it sent
        // nothing.
        QTest::mouseClick(sync, Qt::LeftButton);
        QTRY_COMPARE(world->toast(), QStringLiteral("1 cobro al día"));
        QCOMPARE(world->toastDescription(), QStringLiteral("Se revisaron 4 cobros con el banco."));
        QCOMPARE(world->server.count("POST", "/qr-charges/sync"), 1);
        // One GET from opening the screen and one from the reload after the answer.
        QTRY_COMPARE(world->server.count("GET", "/qr-charges"), 2);
        QVERIFY(!screen->syncing() && sync->isEnabled());
    }

    void aFailedSyncSaysSo() {
        QrChargesScreen* screen = open();
        QVERIFY(screen);
        auto* sync = screen->findChild<AppButton*>(QStringLiteral("qrChargesSync"));
        // The server's message becomes the description, while the title is the screen's own. After
        // the failure the button works again and the list is not reloaded, so the count of GETs
        // stays at 1.
        world->server.on("POST", "/qr-charges/sync",
                         Answer::json(502, support::parse("{'message': 'El banco no responde.'}")));
        QTest::mouseClick(sync, Qt::LeftButton);
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo sincronizar"));
        QCOMPARE(world->toastDescription(), QStringLiteral("El banco no responde."));
        QVERIFY(sync->isEnabled());
        QCOMPARE(world->server.count("GET", "/qr-charges"), 1);
    }

    void badges_data() {
        QTest::addColumn<json::Value>("charge");
        QTest::addColumn<QString>("badge");
        // Kept as an int, so that the enum needs no metatype of its own to be a test column.
        QTest::addColumn<int>("variant");
        QTest::newRow("without sale")
            << withoutSale() << "Sin venta" << int(Badge::Variant::warning);
        QTest::newRow("with sale") << withSale() << "Pagado" << int(Badge::Variant::primary);
        QTest::newRow("pending") << chargeJson(1, "PENDING", "1") << "Esperando"
                                 << int(Badge::Variant::outline);
        QTest::newRow("failed") << chargeJson(1, "FAILED", "1") << "Falló"
                                << int(Badge::Variant::destructive);
        QTest::newRow("cancelled")
            << chargeJson(1, "CANCELLED", "1") << "Anulado" << int(Badge::Variant::secondary);
        QTest::newRow("expired") << chargeJson(1, "EXPIRED", "1") << "Vencido"
                                 << int(Badge::Variant::secondary);
        // A status without a label of its own is shown as it came, in the secondary style, rather
        // than hidden or mistaken for another.
        QTest::newRow("unknown") << chargeJson(1, "REFUNDED", "1") << "REFUNDED"
                                 << int(Badge::Variant::secondary);
        // Only a real true asks for a review.
        json::Value loose = withoutSale();
        // The text "true" is not the boolean, so the charge counts as an ordinary paid one:
        // "Pagado" and not "Sin venta".
        loose["needs_review"] = "true";
        QTest::newRow("needs review as text") << loose << "Pagado" << int(Badge::Variant::primary);
    }
    void badges() {
        QFETCH(json::Value, charge);
        const auto badge = qr_charges_screen::badgeOf(QrCharge::fromJson(charge));
        QTEST(badge.text, "badge");
        QTEST(int(badge.variant), "variant");
    }

    // What the card shows besides its badge, by kind of charge.
    void theCard_data() {
        QTest::addColumn<json::Value>("charge");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("link");   // "" none, "+…" enabled, "-…" disabled
        QTest::addColumn<QString>("notice"); // a text under the rows
        QTest::addColumn<bool>("actions");
        QTest::newRow("with sale")
            << withSale() << QStringList{"Pagó",        "Cuenta",      "Hora del pago",
                                         "Se supo por", "Transacción", "Ambiente"}
            << "+Venta V-000093" << QString() << false;
        // Without an id the sale's code is still shown, but its button is disabled.
        json::Value codeOnly = withSale();
        codeOnly["sale"].erase("id");
        QTest::newRow("sale code without id")
            << codeOnly << QStringList{"Pagó",        "Cuenta",      "Hora del pago",
                                       "Se supo por", "Transacción", "Ambiente"}
            << "-Venta V-000093" << QString() << false;
        // The one kind that offers the two actions, and it also gives the reason why the payment
        // has no sale.
        QTest::newRow("without sale")
            << withoutSale() << QStringList{"Pagó",        "Cuenta",      "Hora del pago",
                                            "Se supo por", "Transacción", "Ambiente"}
            << QString() << "Por qué quedó sin venta: La caja del turno ya estaba cerrada." << true;
        json::Value failed = chargeJson(5, "FAILED", "12");
        failed["last_error"] = "El banco no respondió a tiempo.";
        failed["environment"] = "PRODUCTION";
        QTest::newRow("failed") << failed << QStringList{"Transacción"} << QString()
                                << "El banco no respondió a tiempo." << false;
        // A failed charge shows its last_error and an expired one does not, although both carry
        // the key.
        json::Value expired = chargeJson(4, "EXPIRED", "70");
        expired["last_error"] = "Venció sin pago.";
        QTest::newRow("expired hides its error")
            << expired << QStringList{"Transacción", "Ambiente"} << QString() << QString() << false;
        // Built from a charge with sale by removing the sale, so needs_review was never set: the
        // card shows the note but no actions. With no reviewed_by, a dash takes the reviewer's
        // place.
        json::Value resolved = withSale();
        resolved.erase("sale");
        resolved["review_note"] = "Se devolvió.";
        QTest::newRow("noted, reviewer unknown")
            << resolved << QStringList{"Pagó",        "Cuenta",      "Hora del pago",
                                       "Se supo por", "Transacción", "Ambiente"}
            << QString() << "Resuelto por —: Se devolvió." << false;
    }
    void theCard() {
        QFETCH(json::Value, charge);
        QFETCH(QStringList, rows);
        QFETCH(QString, link);
        QFETCH(QString, notice);
        QFETCH(bool, actions);
        int changed = 0;
        ChargeTile* card = tile(charge, &changed);
        QVERIFY(card);
        QStringList labels;
        for (const InfoRow* row : card->findChildren<InfoRow*>())
            labels << row->labelBlock()->text();
        // Compares the whole list, so a missing row, an extra one or a changed order fails alike.
        QCOMPARE(labels, rows);
        if (link.isEmpty()) {
            QVERIFY(!card->saleButton());
        } else {
            QVERIFY(card->saleButton());
            // The first character is the sign that tells enabled from disabled, so "+Venta
            // V-000093" is compared as "Venta V-000093".
            QCOMPARE(card->saleButton()->text(), link.mid(1));
            QCOMPARE(card->saleButton()->isEnabled(), link.startsWith('+'));
        }
        const QStringList texts = textsIn(card);
        if (!notice.isEmpty())
            QVERIFY2(texts.contains(notice), qPrintable(texts.join('|')));
        // An empty notice is not compared above, so the hidden error of the expired charge gets
        // this check of its own; in the other rows it holds trivially.
        QVERIFY(!texts.contains(QStringLiteral("Venció sin pago.")));
        QCOMPARE(card->registerButton() != nullptr, actions);
        QCOMPARE(card->reviewButton() != nullptr, actions);
        if (actions) {
            QCOMPARE(card->registerButton()->text(), QStringLiteral("Registrar la venta"));
            QCOMPARE(card->reviewButton()->text(), QStringLiteral("Anotar qué se hizo"));
        }
    }

    // A second press while the first request runs sends nothing: the sale is booked once.
    void registeringTheSaleRunsOnce() {
        int changed = 0;
        ChargeTile* card = tile(withoutSale(7), &changed);
        QVERIFY(card);
        answerSlowly("/qr-charges/7/register-sale", withSale(7));
        QTest::mouseClick(card->registerButton(), Qt::LeftButton);
        // Both buttons are locked, not just the pressed one: the sale and the note are two ways to
        // resolve the same payment and must not run side by side.
        QVERIFY(!card->registerButton()->isEnabled());
        QVERIFY(!card->reviewButton()->isEnabled());
        QTest::mouseClick(card->registerButton(), Qt::LeftButton);
        // The keyboard reaches a button by another way than the mouse, so the lock is tried with
        // both.
        QTest::keyClick(card->registerButton(), Qt::Key_Space);
        QTest::mouseClick(card->reviewButton(), Qt::LeftButton);
        QTRY_COMPARE(world->toast(), QStringLiteral("Venta registrada"));
        QCOMPARE(world->toastDescription(), QStringLiteral("El pago ya tiene su venta."));
        QCOMPARE(world->server.count("POST", "/qr-charges/7/register-sale"), 1);
        // The charge is named by the path alone; the request carries no body.
        QVERIFY(
            world->server.requestsTo("POST", "/qr-charges/7/register-sale").first().body.is_null());
        // The press on the review button during the request must not have opened its dialog, not
        // even later.
        QVERIFY(!dialog());
        QCOMPARE(changed, 1);
    }

    void aRefusedRegistrationSaysWhy() {
        int changed = 0;
        ChargeTile* card = tile(withoutSale(7), &changed);
        QVERIFY(card);
        // A refusal leaves the payment unresolved: the reason is shown, the change is not reported
        // and both buttons come back for another try.
        world->server.on(
            "POST", "/qr-charges/7/register-sale",
            Answer::json(422, support::parse("{'message': 'No hay stock suficiente de Café.'}")));
        QTest::mouseClick(card->registerButton(), Qt::LeftButton);
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo registrar la venta"));
        QCOMPARE(world->toastDescription(), QStringLiteral("No hay stock suficiente de Café."));
        QCOMPARE(changed, 0);
        QVERIFY(card->registerButton()->isEnabled() && card->reviewButton()->isEnabled());
    }

    // The minimum is three characters, counted after trimming: "   ok \n" becomes "ok" and is
    // refused. "sí." passes with exactly three; it takes four bytes in UTF-8, so the row with "ok"
    // and this one together mark the limit.
    void reviewNotes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // "" nothing
        QTest::newRow("two characters") << "ok" << QString();
        QTest::newRow("blanks around two") << "   ok \n" << QString();
        QTest::newRow("three characters") << "sí."
                                          << "sí.";
        QTest::newRow("trimmed") << "  Se devolvió por transferencia.\n"
                                 << "Se devolvió por transferencia.";
    }
    void reviewNotes() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        int changed = 0;
        ChargeTile* card = tile(withoutSale(7), &changed);
        QVERIFY(card);
        answerSlowly("/qr-charges/7/review", withSale(7));
        QTest::mouseClick(card->reviewButton(), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        QVERIFY(textsIn(dialog()).contains(QStringLiteral("¿Qué se hizo con este pago?")));
        // The amount arrives as "185.5" and is shown with a decimal comma and two places; the
        // currency code BOB appears as "Bs".
        QVERIFY(textsIn(dialog()).contains(QStringLiteral("Bs 185,50 · María Quispe")));
        QCOMPARE(dialog()->textField()->placeholderText(),
                 QStringLiteral("Ej: se le devolvió la plata por transferencia."));
        dialog()->textField()->setText(typed);
        QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
        // A note that is too short stops before the server: a toast, no POST, and the card free to
        // try again.
        if (sent.isEmpty()) {
            QTRY_COMPARE(world->toast(), QStringLiteral("Escribe qué se hizo con este pago."));
            QCOMPARE(world->server.count("POST", "/qr-charges/7/review"), 0);
            QVERIFY(card->reviewButton()->isEnabled());
            return;
        }
        // While the note is on its way the card takes no other resolution.
        QTRY_COMPARE(world->server.count("POST", "/qr-charges/7/review"), 1);
        // The request has reached the server, but its answer is held for 300 ms, so the card is
        // caught in between.
        QVERIFY(!card->registerButton()->isEnabled() && !card->reviewButton()->isEnabled());
        QTest::mouseClick(card->registerButton(), Qt::LeftButton);
        QTRY_COMPARE(world->toast(), QStringLiteral("Quedó anotado"));
        // Checked after the note's answer has arrived, so a registration sent by the press above
        // would have had time to show up.
        QCOMPARE(world->server.count("POST", "/qr-charges/7/register-sale"), 0);
        const json::Value body =
            world->server.requestsTo("POST", "/qr-charges/7/review").first().body;
        // A missing note reads as an empty text and fails the comparison, since sent is not empty
        // at this point.
        QCOMPARE(QString::fromStdString(body.value("note", std::string())), sent);
        QCOMPARE(changed, 1);
    }

    void aCancelledNoteSendsNothing() {
        int changed = 0;
        ChargeTile* card = tile(withoutSale(7), &changed);
        QVERIFY(card);
        QTest::mouseClick(card->reviewButton(), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        // The text is long enough to be accepted, so cancelling is the only thing that can keep it
        // from being sent.
        dialog()->textField()->setText(QStringLiteral("Se devolvió."));
        QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(card->reviewButton()->isEnabled());
        QCOMPARE(world->server.count("POST", "/qr-charges/7/review"), 0);
        // Cancelling is not an error, so no toast appears either.
        QCOMPARE(world->toast(), QString());
    }

    // An item opens its card; a resolution there closes it and reloads the list.
    void aResolutionReloadsTheList() {
        QrChargesScreen* screen = open(1);
        QVERIFY(screen);
        QTRY_COMPARE(screen->list()->itemCount(), int(everyKind().size()));
        world->server.on("POST", "/qr-charges/7/register-sale", Answer::json(200, withSale(7)));
        // Emits the view's signal directly instead of clicking on a row, which keeps the test free
        // of row positions on the screen. Index 0 is the charge with id 7, which the answer above
        // expects.
        emit screen->list()->view()->itemActivated(screen->list()->itemModel()->index(0));
        ChargeTile* card = nullptr;
        // Searches from the window and not from the screen, so the card is found wherever in the
        // window it is shown.
        QTRY_VERIFY((card = world->window().findChild<ChargeTile*>()));
        QTest::mouseClick(card->registerButton(), Qt::LeftButton);
        QTRY_COMPARE(world->server.count("GET", "/qr-charges"), 2);
        QTRY_VERIFY(!world->window().findChild<ChargeTile*>());
    }

    // Takes twelve pictures: two themes by two widths, each with the list and two cards. The
    // narrow width is that of a phone and the wide one that of a desktop.
    void gallery() {
        for (const theme::Brightness brightness :
             {theme::Brightness::light, theme::Brightness::dark}) {
            for (const int width : {390, 1280}) {
                // Applied before the screen is built, so its widgets are created under the theme
                // being pictured.
                theme::applyTheme(theme::appTheme(brightness));
                QrChargesScreen* screen = open(1, everyKind(), QSize(width, 900));
                QVERIFY(screen);
                QTRY_COMPARE(screen->list()->itemCount(), int(everyKind().size()));
                QTRY_VERIFY(screen->findChild<AlertStrip*>(QStringLiteral("qrChargesPending")));
                QTest::qWait(50);
                const QString tone = brightness == theme::Brightness::dark
                                         ? QStringLiteral("dark")
                                         : QStringLiteral("light");
                QVERIFY(support::saveShot(
                    world->window(), QStringLiteral("qr-charges-%1-%2.png").arg(tone).arg(width)));
                // Row 0 is the charge without sale, with its actions; row 6 is the resolved one,
                // with its note.
                for (const int row : {0, 6}) {
                    emit screen->list()->view()->itemActivated(
                        screen->list()->itemModel()->index(row));
                    QTRY_VERIFY(world->window().findChild<ChargeTile*>());
                    // Gives the card time to settle, so that the picture does not catch it while
                    // it is still opening.
                    QTest::qWait(400);
                    QVERIFY(support::saveShot(world->window(),
                                              QStringLiteral("qr-charge-card-%1-%2-%3.png")
                                                  .arg(row)
                                                  .arg(tone)
                                                  .arg(width)));
                    layers::Layer::finishFrom(world->window().findChild<ChargeTile*>());
                    // The card must be gone before the next row opens, or findChild could return
                    // the old one and the wrong card would be pictured.
                    QTRY_VERIFY(!world->window().findChild<ChargeTile*>());
                }
                // Destroys this world before open() builds the next, so that two never exist at
                // once.
                world.reset();
            }
        }
    }
};

TENDAL_TEST_MAIN(TestQrChargesScreen)
#include "tst_qr_charges_screen.moc"
