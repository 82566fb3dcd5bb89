/*
 * Checks which actions a sale offers to whom, and that correcting the payment, reprinting the
 * ticket and cancelling the sale do their work. offerFor is tested alone on a parsed sale and a
 * role; the other tests start an AccountWorld, serve sale 7 from its fake server and click through
 * the bar, the menu and the dialogs. A test calls start, registers its answers, opens the sale
 * with page and then uses the helpers that need its bar. Request counts and bodies on
 * world->server show whether an action was sent once, held back or followed by a new read of the
 * sale.
 */
#include "features/sales/cancel_dialog.h"
#include "features/sales/sale_actions.h"
#include "features/sales/sale_detail_screen.h"
#include "platform/async/detach.h"
#include "services/printing/printer_settings.h"
#include "services/printing/printers.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/pressable.h"
#include "widgets/basics/tap_surface.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_more_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/option_item.h"
#include "widgets/inputs/payment_method_selector.h"
#include "widgets/inputs/text_area.h"
#include "widgets/layers/layer.h"
#include "widgets/sheets/more_menu_layer.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

using sale_detail_screen::detail::CancelDialog;
using sale_detail_screen::detail::SaleActions;
using sale_detail_screen::detail::SaleOffer;
using sale_detail_screen::detail::SaleView;
using support::Answer;

// Declares the struct to Qt's meta-type system, which the data column in whatIsOffered_data goes
// through.
Q_DECLARE_METATYPE(SaleOffer)

namespace {

// Today's cash sale, paid in cash in a shift still open; cases change what they look at.
json::Value saleJson(const QString& changes = QStringLiteral("{}")) {
    // The figures agree with each other: 5 at 17.00 make the 85.00 of the line, the subtotal and
    // the total.
    json::Value sale = support::parse(
        "{'id': 7, 'code': 'V-000123', 'issued_at': '2026-12-31T14:30:00Z', 'subtotal': '85.00', "
        "'discount': '0', 'total': '85.00', 'payment_term': 'CASH', 'payment_method': 'CASH', "
        "'paid_amount': '100.00', 'status': 'ISSUED', "
        "'branch': {'id': 1, 'name': 'Sucursal Centro'}, "
        "'warehouse': {'id': 2, 'name': 'Almacén principal'}, "
        "'customer': {'id': 3, 'name': 'Carla Mamani'}, 'created_by': 'Ana Quispe', "
        "'cash_session': {'id': 4, 'status': 'OPEN'}, "
        "'items': [{'product_name': 'Salteña de pollo', 'quantity': '5', 'unit_price': '17.00', "
        "'discount': '0', 'total': '85.00'}]}");
    // Lays the changes over the base sale. A nested object is given in full, as in the closed
    // shift, which repeats the id 4 beside its new status.
    sale.update(support::parse(changes));
    return sale;
}

// A sale paid through a bank QR charge. It cannot be corrected, and its cancel dialog carries an
// extra warning.
const QString qrPaid = QStringLiteral(
    "{'payment_method': 'QR', 'qr_charge': {'transaction_id': 'TX-1', 'environment': 'PROD'}}");

// Opens the menu and reads its labels in order. "<closed>" means the menu did not open, which
// keeps that failure apart from the empty list of a menu that opened with nothing in it.
QStringList menuOf(GlassMoreButton* more) {
    QStringList labels;
    QTest::mouseClick(more->button(), Qt::LeftButton, {}, more->button()->rect().center());
    if (!QTest::qWaitFor([more] { return more->isMenuOpen(); }))
        return {QStringLiteral("<closed>")};
    for (TapSurface* entry : more->menu()->findChildren<TapSurface*>(QStringLiteral("menuAction")))
        labels << entry->findChild<TextBlock*>()->text();
    return labels;
}

} // namespace

class TestSaleActions : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::AccountWorld> world;
    // init only remembers the driver here and installs no other; a test that prints sets its own,
    // and cleanup puts this one back.
    printers::Driver realDriver;

    // Starts as a seller in a wide window unless told otherwise; the role decides whether
    // cancelling is offered.
    bool start(const QString& role = QStringLiteral("SELLER"), QSize window = {1280, 800}) {
        world = std::make_unique<fixtures::AccountWorld>();
        fixtures::AccountWorld::Setup setup;
        setup.tenant.role = role;
        setup.window = window;
        return world->start(setup);
    }
    // The page over the sale, once its bar stands.
    SaleActions* page(const json::Value& sale) {
        // The answer is registered before the screen exists, because the screen reads the sale
        // from the server.
        world->server.on("GET", "/sales/7", Answer::json(200, sale));
        auto* screen = new SaleDetailScreen(7, world->container());
        world->setPage(screen);
        SaleActions* actions = nullptr;
        // listActions stays null until the sale has been read and the bar built. If the wait runs
        // out, the caller gets null, so each one checks the result before using it.
        QTest::qWaitFor([&] { return (actions = screen->view()->listActions()) != nullptr; });
        return actions;
    }
    GlassMoreButton* moreOf(SaleActions* actions) {
        return actions->findChild<GlassMoreButton*>(QStringLiteral("saleMoreButton"));
    }
    // Opens the menu and clicks the entry with this label. A label that is not there clicks
    // nothing and fails nothing here; the test finds out when the dialog or the print does not
    // come.
    void choose(SaleActions* actions, const QString& label) {
        GlassMoreButton* more = moreOf(actions);
        QTest::mouseClick(more->button(), Qt::LeftButton, {}, more->button()->rect().center());
        // Leaves this helper alone when it fails: the failure is recorded, but the calling test
        // runs on.
        QVERIFY(QTest::qWaitFor([more] { return more->isMenuOpen(); }));
        for (TapSurface* entry :
             more->menu()->findChildren<TapSurface*>(QStringLiteral("menuAction")))
            if (entry->findChild<TextBlock*>()->text() == label)
                QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
    }
    // Waits until the dialog is visible and may be called again for one already open. If the wait
    // runs out, the result can be null or a dialog not yet shown.
    CancelDialog* cancelDialog() {
        CancelDialog* dialog = nullptr;
        QTest::qWaitFor([&] {
            dialog = world->window().findChild<CancelDialog*>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    QWidget* correctionDialog() {
        QWidget* dialog = nullptr;
        QTest::qWaitFor([&] {
            dialog = world->window().findChild<QWidget*>(QStringLiteral("correctPaymentDialog"));
            return dialog && dialog->isVisible();
        });
        return dialog;
    }

private slots:
    // Set once for the whole run; gallery changes the theme and has to put the light one back.
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    void init() { realDriver = printers::driver(); }
    void cleanup() {
        // Put back before the world goes, because the lambda in theReprintIsOneCopy refers to a
        // local list that no longer exists.
        printers::driver() = realDriver;
        world.reset();
        QCoreApplication::processEvents();
    }

    // Correction while the shift is open on a plain cash sale; the reprint unless cancelled;
    // the cancellation from supervisor on.
    void whatIsOffered_data() {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QString>("role");
        QTest::addColumn<SaleOffer>("offer");
        // The three flags stand for correct, reprint and cancel, in that order.
        const SaleOffer sellerAll{true, true, false};
        const SaleOffer reprintOnly{false, true, false};
        QTest::newRow("seller, cash, shift open") << "{}"
                                                  << "SELLER" << sellerAll;
        QTest::newRow("supervisor") << "{}"
                                    << "SUPERVISOR" << SaleOffer{true, true, true};
        QTest::newRow("owner") << "{}"
                               << "OWNER" << SaleOffer{true, true, true};
        // What counts is a sale settled at once with a single plain method, not banknotes: a card
        // payment can be corrected like a cash one.
        QTest::newRow("paid by card") << "{'payment_method': 'CARD'}"
                                      << "SELLER" << sellerAll;
        // A sale on credit keeps the base payment method of CASH, so it is the term alone that
        // rules the correction out here.
        QTest::newRow("credit") << "{'payment_term': 'CREDIT'}"
                                << "SELLER" << reprintOnly;
        QTest::newRow("charged to a worker") << "{'payment_term': 'PAYROLL'}"
                                             << "SELLER" << reprintOnly;
        QTest::newRow("bank QR") << qrPaid << "SELLER" << reprintOnly;
        // The parts, 50 and 35, add up to the total of 85. With two methods there is no single one
        // to correct.
        QTest::newRow("mixed") << "{'payment_method': 'MIXED', 'payment_parts': [{'method': "
                                  "'CASH', 'amount': '50'}, {'method': 'CARD', 'amount': '35'}]}"
                               << "SELLER" << reprintOnly;
        QTest::newRow("offline QR") << "{'payment_method': 'QR_OFFLINE'}"
                                    << "SELLER" << reprintOnly;
        QTest::newRow("shift closed") << "{'cash_session': {'id': 4, 'status': 'CLOSED'}}"
                                      << "SELLER" << reprintOnly;
        // Without a cash session there is no open shift, so this ends like the closed one.
        QTest::newRow("no register") << "{'cash_session': null}"
                                     << "SELLER" << reprintOnly;
        // An empty SaleOffer has all three flags false. The owner is used because that role may
        // otherwise do everything, so the status alone must take the offers away.
        QTest::newRow("cancelled, for the owner") << "{'status': 'CANCELLED'}"
                                                  << "OWNER" << SaleOffer{};
    }
    void whatIsOffered() {
        QFETCH(QString, changes);
        QFETCH(QString, role);
        QFETCH(SaleOffer, offer);
        fixtures::TenantSetup tenant;
        tenant.role = role;
        // Goes through the same JSON reading as a served sale, but needs no world, window or
        // server.
        const SaleDetail detail = SaleDetail::fromJson(saleJson(changes));
        const SaleOffer got =
            sale_detail_screen::detail::offerFor(detail, fixtures::contextOf(tenant));
        // Compared flag by flag, so a failure names the one that is wrong.
        QCOMPARE(got.correct, offer.correct);
        QCOMPARE(got.reprint, offer.reprint);
        QCOMPARE(got.cancel, offer.cancel);
        // Without the user's context nobody may cancel.
        QVERIFY(!sale_detail_screen::detail::offerFor(detail, std::nullopt).cancel);
    }

    // The bar as a seller and a supervisor see it, and the empty menu of a cancelled sale.
    void theBarShowsWhatIsOffered_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("changes");
        QTest::addColumn<bool>("correction");
        // The menu lists the reprint and the cancellation only. The correction has a button of its
        // own, hence the separate column.
        QTest::addColumn<QStringList>("menu");
        QTest::newRow("seller") << "SELLER"
                                << "{}" << true << QStringList{"Imprimir comanda"};
        QTest::newRow("supervisor")
            << "SUPERVISOR"
            << "{}" << true << QStringList{"Imprimir comanda", "Anular venta"};
        QTest::newRow("cancelled") << "OWNER"
                                   << "{'status': 'CANCELLED'}" << false << QStringList();
    }
    void theBarShowsWhatIsOffered() {
        QFETCH(QString, role);
        QFETCH(QString, changes);
        QFETCH(bool, correction);
        QFETCH(QStringList, menu);
        QVERIFY(start(role));
        SaleActions* actions = page(saleJson(changes));
        QVERIFY(actions);
        // The button must not exist at all when the correction is not offered; a hidden one would
        // still be found and fail this check.
        QCOMPARE(actions->findChild<QWidget*>(QStringLiteral("correctPaymentButton")) != nullptr,
                 correction);
        QCOMPARE(menuOf(moreOf(actions)), menu);
    }

    // The method the sale was charged with is left out of the choices: a cash sale lacks
    // "Efectivo" and a card sale lacks "Tarjeta". The question names that method instead.
    void theCorrectionOffersTheOtherMethods_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("asked");
        QTest::newRow("cash") << "CASH" << QStringList{"QR", "Tarjeta", "Transferencia", "Otro"}
                              << "Se cobró como Efectivo. La caja y el arqueo se acomodan solos "
                                 "y la corrección queda anotada.";
        QTest::newRow("card") << "CARD" << QStringList{"Efectivo", "QR", "Transferencia", "Otro"}
                              << "Se cobró como Tarjeta. La caja y el arqueo se acomodan solos y "
                                 "la corrección queda anotada.";
    }
    void theCorrectionOffersTheOtherMethods() {
        QFETCH(QString, method);
        QFETCH(QStringList, offered);
        QFETCH(QString, asked);
        QVERIFY(start());
        SaleActions* actions =
            page(saleJson(QStringLiteral("{'payment_method': '%1'}").arg(method)));
        QVERIFY(actions);
        QTest::mouseClick(actions->findChild<QWidget*>(QStringLiteral("correctPaymentButton")),
                          Qt::LeftButton);
        QWidget* dialog = correctionDialog();
        QVERIFY(dialog);
        QStringList labels;
        for (OptionItem* item : dialog->findChild<PaymentMethodSelector*>()->items())
            labels << item->label();
        QCOMPARE(labels, offered);
        // The texts are gathered and searched as a whole, so their place in the dialog does not
        // matter; on a failure the whole list is printed.
        QStringList texts;
        for (TextBlock* text : dialog->findChildren<TextBlock*>())
            texts << text->text();
        QVERIFY(texts.contains(QStringLiteral("¿Con qué pagó de verdad?")));
        QVERIFY2(texts.contains(asked), qPrintable(texts.join(" | ")));
        // Leaving without a choice must send nothing. The count is taken once the layer is gone,
        // so a request sent on closing would be seen.
        layers::Layer::of(dialog)->dismiss();
        QTRY_VERIFY(!world->layerOpen());
        QCOMPARE(world->server.count("POST", "/sales/7/payment-method"), 0);
    }

    // A choice sends one request; the sale is read again only when the server took it.
    void aCorrectionIsSentAndTold_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("description");
        QTest::newRow("taken") << 200 << "Forma de pago corregida"
                               << "Ahora dice Tarjeta.";
        QTest::newRow("refused") << 409 << "No se pudo corregir"
                                 << "El turno de esa venta ya se cerró.";
    }
    void aCorrectionIsSentAndTold() {
        QFETCH(int, status);
        QFETCH(QString, toast);
        QFETCH(QString, description);
        QVERIFY(start());
        // A refusal carries a message from the server, and that same sentence is expected as the
        // toast's description.
        json::Value answer =
            status == 200 ? json::Value::object()
                          : support::parse("{'message': 'El turno de esa venta ya se cerró.'}");
        world->server.on("POST", "/sales/7/payment-method", Answer::json(status, answer));
        SaleActions* actions = page(saleJson());
        QVERIFY(actions);
        // Taken after the page has read the sale, so a later increase means it was read again.
        const int fetched = world->server.count("GET", "/sales/7");
        QTest::mouseClick(actions->findChild<QWidget*>(QStringLiteral("correctPaymentButton")),
                          Qt::LeftButton);
        QWidget* dialog = correctionDialog();
        QVERIFY(dialog);
        // For a cash sale the choices begin with QR and then Tarjeta, so index 1 is the card. The
        // label is checked before the click in case that order changes.
        OptionItem* card = dialog->findChild<PaymentMethodSelector*>()->items().at(1);
        QCOMPARE(card->label(), QStringLiteral("Tarjeta"));
        QTest::mouseClick(card, Qt::LeftButton);
        QTRY_COMPARE(world->toast(), toast);
        QCOMPARE(world->toastDescription(), description);
        const auto posted = world->server.requestsTo("POST", "/sales/7/payment-method");
        QCOMPARE(posted.size(), qsizetype(1));
        // The body holds the new method and nothing else.
        QCOMPARE(QString::fromStdString(posted.first().body.dump()),
                 QStringLiteral("{\"payment_method\":\"CARD\"}"));
        if (status == 200)
            QTRY_VERIFY(world->server.count("GET", "/sales/7") > fetched);
        else {
            // There is no event to wait for when nothing should happen, so a short pause gives an
            // unwanted read the time to show up in the count.
            QTest::qWait(50);
            QCOMPARE(world->server.count("GET", "/sales/7"), fetched);
        }
    }

    // Fewer than three letters ask for the reason and send nothing; the reason goes trimmed,
    // and a refusal leaves the dialog open with it.
    void cancellingAsksWhyAndTellsTheOutcome() {
        QVERIFY(start(QStringLiteral("SUPERVISOR")));
        // Answers the first request with a refusal; the answer for the second attempt is
        // registered further down.
        world->server.once(
            "POST", "/sales/7/cancel",
            Answer::json(409, support::parse("{'message': 'La venta ya está anulada.'}")));
        SaleActions* actions = page(saleJson());
        QVERIFY(actions);
        choose(actions, QStringLiteral("Anular venta"));
        CancelDialog* dialog = cancelDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<TextBlock*>(QStringLiteral("cancelTitle"))->text(),
                 QStringLiteral("Anular V-000123"));
        // The base sale was paid in cash, so the QR warning is absent;
        // aCancellationInFlightHoldsTheDialog checks the opposite case.
        QVERIFY(!dialog->findChild<QWidget*>(QStringLiteral("cancelQrWarning")));
        // Letters are counted after trimming: three spaces leave nothing, and " a  " leaves one
        // although it is four characters long.
        for (const char* tooShort : {"no", "   ", " a  "}) {
            dialog->reasonField()->setText(QString::fromUtf8(tooShort));
            QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
            QTRY_COMPARE(world->toast(), QStringLiteral("Escribe el motivo de la anulación"));
            // The same toast is expected on each round, so it is closed first; otherwise the next
            // comparison could pass on the old one.
            QVERIFY(world->closeNotice());
        }
        QCOMPARE(world->server.count("POST", "/sales/7/cancel"), 0);

        dialog->reasonField()->setText(QStringLiteral("  se equivocó de cliente "));
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo anular"));
        QCOMPARE(world->toastDescription(), QStringLiteral("La venta ya está anulada."));
        QVERIFY(world->closeNotice());
        QVERIFY(dialog->isVisible());
        // Trimming applies to what is sent, not to the field, which still holds the text as typed.
        QCOMPARE(dialog->reasonField()->text(), QStringLiteral("  se equivocó de cliente "));
        // The dialog has to come back to rest after the refusal, because the second attempt below
        // uses the same button and the same reason.
        QVERIFY(!dialog->isBusy());
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Anular venta"));

        const int fetched = world->server.count("GET", "/sales/7");
        // The cancelled sale is put in place before the click, since the screen reads the sale
        // again as soon as the cancellation succeeds.
        world->server.on(
            "GET", "/sales/7",
            Answer::json(200, saleJson(QStringLiteral("{'status': 'CANCELLED', 'cancel_reason': "
                                                      "'se equivocó de cliente'}"))));
        world->server.on("POST", "/sales/7/cancel", Answer::json(200, json::Value::object()));
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(world->toast(), QStringLiteral("Venta V-000123 anulada"));
        QCOMPARE(world->toastDescription(), QStringLiteral("La mercadería volvió al almacén."));
        const auto posted = world->server.requestsTo("POST", "/sales/7/cancel");
        // One refused and one accepted. The three short reasons sent nothing, so they are not
        // among them.
        QCOMPARE(posted.size(), qsizetype(2));
        QCOMPARE(QString::fromStdString(posted.last().body.dump()),
                 QStringLiteral("{\"reason\":\"se equivocó de cliente\"}"));
        // Waits for the dialog to be destroyed, not merely hidden.
        QTRY_VERIFY(!world->window().findChild<CancelDialog*>());
        // The same bar is asked for its offer below, so the new read has to update it in place and
        // not replace it.
        QTRY_VERIFY(world->server.count("GET", "/sales/7") > fetched);
        // The cancelled sale offers nothing more.
        QTRY_COMPARE(actions->offer(), SaleOffer{});
    }

    // While the request runs both buttons wait and the dialog stays.
    void aCancellationInFlightHoldsTheDialog() {
        QVERIFY(start(QStringLiteral("OWNER")));
        // The answer never comes, so the dialog stays in its busy state for as long as the test
        // looks at it.
        world->server.on("POST", "/sales/7/cancel", Answer::hanging());
        SaleActions* actions = page(saleJson(qrPaid));
        QVERIFY(actions);
        choose(actions, QStringLiteral("Anular venta"));
        CancelDialog* dialog = cancelDialog();
        QVERIFY(dialog);
        // The sale was paid by bank QR, so the dialog warns about it.
        QVERIFY(dialog->findChild<QWidget*>(QStringLiteral("cancelQrWarning")));
        dialog->reasonField()->setText(QStringLiteral("devolvió todo"));
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(dialog->isBusy());
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Anulando…"));
        QVERIFY(!dialog->submitButton()->isEnabled());
        QVERIFY(!dialog->cancelButton()->isEnabled());
        // While busy the layer refuses to close and says so by returning false.
        QVERIFY(!layers::Layer::of(dialog)->dismiss());
        // A second click while the first request hangs; the pause gives a second request time to
        // arrive before the count.
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(world->server.count("POST", "/sales/7/cancel"), 1);
    }

    // One copy, whatever the counter's setting says.
    void theReprintIsOneCopy() {
        QVERIFY(start());
        auto& settings = world->container().notifier(printer_settings::printerSettingsProvider);
        // Set to two, so a single copy can only come from the reprint asking for one itself.
        AWAIT_VOID(settings.setCopies(2));
        AWAIT_VOID(settings.choose(QStringLiteral("AA:BB"), QStringLiteral("Cocina")));
        QList<QByteArray> sent;
        // Refers to the local list, so it must not be called after the test; cleanup takes it out
        // again.
        printers::driver() = [&sent](PrinterSettings, QByteArray bytes) -> QCoro::Task<void> {
            sent << bytes;
            co_return;
        };
        SaleActions* actions = page(saleJson());
        QVERIFY(actions);
        choose(actions, QStringLiteral("Imprimir comanda"));
        QTRY_COMPARE(sent.size(), 1);
        // The heading is printed once per copy, so its count is the number of copies.
        QCOMPARE(sent.first().count("COMANDA"), 1);
        QVERIFY(sent.first().contains("Venta V-000123"));
        // The ñ leaves as the single byte 0xA4. The literal is split because a hex escape takes in
        // every hex digit that follows, and the next letter, a, is one.
        QVERIFY(sent.first().contains("Salte\xa4"
                                      "a de pollo"));
        // A print that works is silent.
        QCOMPARE(world->toast(), QString());
    }

    // The sheet's bar stands beside the close button once the sale is read.
    void theSheetCarriesTheBar() {
        QVERIFY(start(QStringLiteral("SUPERVISOR"), {390, 844}));
        world->server.on("GET", "/sales/7", Answer::json(200, saleJson()));
        // Detached, so the test can look at the sheet while it is open.
        async::detach(sale_detail_screen::showSaleSheet(world->page(), 7), "the sale sheet");
        QWidget* sheet = nullptr;
        QTRY_VERIFY((sheet = world->window().findChild<QWidget*>(QStringLiteral("saleSheet"))));
        QTRY_VERIFY(sheet->findChild<SaleActions*>());
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(sheet->findChild<SaleActions*>()->offer(), (SaleOffer{true, true, true}));
    }

    void gallery_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // Two themes, two widths and four views make 16 rows, named like "cancel_dark_390".
        for (bool dark : {false, true})
            for (int width : {390, 1280})
                for (const char* view : {"page", "sheet", "cancel", "correct"})
                    QTest::addRow("%s_%s_%d", view, dark ? "dark" : "light", width)
                        << view << dark << width;
    }
    void gallery() {
        QFETCH(QString, view);
        QFETCH(bool, dark);
        QFETCH(int, width);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        // The narrow window takes the phone height of 844 and the wide one 800. A supervisor is
        // used because a seller has no cancellation to show.
        QVERIFY(start(QStringLiteral("SUPERVISOR"), {width, width < 600 ? 844 : 800}));
        // The cancel view uses the QR sale so that its warning is in the picture.
        const json::Value sale = saleJson(view == "cancel" ? qrPaid : QStringLiteral("{}"));
        // The sheet opens over the world's own page, so its answer is registered here; the other
        // views get theirs from page().
        if (view == "sheet") {
            world->server.on("GET", "/sales/7", Answer::json(200, sale));
            async::detach(sale_detail_screen::showSaleSheet(world->page(), 7), "the sale sheet");
            QTRY_VERIFY(world->window().findChild<SaleActions*>());
        } else {
            SaleActions* actions = page(sale);
            QVERIFY(actions);
            if (view == "cancel") {
                choose(actions, QStringLiteral("Anular venta"));
                // Checked before the next line uses it; the second call finds the same open dialog
                // at once.
                QVERIFY(cancelDialog());
                cancelDialog()->reasonField()->setText(QStringLiteral("el cliente devolvió todo"));
            }
            if (view == "correct") {
                QTest::mouseClick(
                    actions->findChild<QWidget*>(QStringLiteral("correctPaymentButton")),
                    Qt::LeftButton);
                QVERIFY(correctionDialog());
            }
        }
        // Lets the window settle before it is saved.
        QTest::qWait(50);
        QVERIFY(support::saveShot(world->window(), QStringLiteral("sale_actions_%1_%2_%3.png")
                                                       .arg(view, dark ? "dark" : "light")
                                                       .arg(width)));
        // The theme outlasts the world, so the light one is put back for what runs next.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }
};

TENDAL_TEST_MAIN(TestSaleActions)
#include "tst_sale_actions.moc"
