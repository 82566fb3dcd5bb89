/*
 * Runs the customer account screen against a scripted server and checks what it shows, what each
 * role may do, and what cancelling, retiring and collecting lead to. A test calls start for a
 * fresh world with a role and window size, then usually page, which scripts the two GET answers,
 * mounts the screen and waits for its data. It then scripts the write it is about, clicks through
 * a dialog or menu, and reads the toast and the request counts. The tests share the world member,
 * which cleanup drops after each row.
 */
#include "features/customers/customer_account_screen.h"
#include "features/customers/debt_payment_dialog.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/feedback/async_view.h"
#include "widgets/feedback/empty_state.h"
#include "widgets/glass/glass_group_button.h"
#include "widgets/glass/glass_icon_button.h"
#include "widgets/glass/glass_more_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/lists/info_row.h"
#include "widgets/lists/section_card.h"
#include "widgets/lists/stat_tile.h"
#include "widgets/sheets/confirm_dialog.h"
#include "widgets/sheets/more_menu_layer.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

using customer_account_screen::Rights;
using support::Answer;

// addColumn and QFETCH carry Rights inside a QVariant, so the type has to be declared before the
// first data table uses it.
Q_DECLARE_METATYPE(Rights)

namespace {

// Changes are laid over the base customer by top-level key: {'email': null} keeps the key with a
// null value and leaves name, document and phone alone. The literals use single quotes, which
// support::parse accepts in place of JSON's double ones.
json::Value customerJson(const QString& changes = QStringLiteral("{}")) {
    json::Value c = support::parse(
        "{'id': 2, 'name': 'María Quispe Mamani', 'document_type': 'CI', 'document': '4567891', "
        "'phone': '70123456', 'email': 'maria.quispe@correo.example', 'is_walk_in': false}");
    c.update(support::parse(changes));
    return c;
}

// Two credit sales: one still owing with two payments, one paid off.
json::Value accountJson(const QString& changes = QStringLiteral("{}")) {
    // The sums have to agree, since tests read several of them: payments of 100.00 and 80.00 make
    // the 180.00 paid, 300.50 less that leaves 120.50, and as the second sale owes 0.00 this is
    // also the whole debt. Payment ids 7 and 8 come back in the DELETE paths.
    json::Value a = support::parse(
        "{'customer': {'id': 2, 'name': 'María Quispe Mamani'}, 'debt': '120.50', 'sales': ["
        "{'id': 31, 'code': 'V-000031', 'issued_at': '2026-12-02T15:20:00Z', "
        "'due_date': '2027-01-01', 'total': '300.50', 'paid': '180.00', 'balance': '120.50', "
        "'branch': {'name': 'Sucursal Centro'}, 'payments': ["
        "{'id': 7, 'amount': '100.00', 'method': 'CASH', 'paid_at': '2026-12-10T14:00:00Z', "
        "'notes': 'Pagó en la tienda', 'created_by': 'Pedro Condori'}, "
        "{'id': 8, 'amount': '80.00', 'method': 'QR_OFFLINE', 'paid_at': '2026-12-20T14:00:00Z', "
        "'created_by': 'Lucía Flores'}]}, "
        "{'id': 28, 'code': 'V-000028', 'issued_at': '2026-11-15T15:20:00Z', 'due_date': null, "
        "'total': '45.00', 'paid': '45.00', 'balance': '0.00', "
        "'branch': {'name': 'Sucursal Centro'}, 'payments': ["
        "{'id': 5, 'amount': '45.00', 'method': 'CRYPTO', 'paid_at': '2026-11-20T14:00:00Z', "
        "'created_by': 'Pedro Condori'}]}]}");
    a.update(support::parse(changes));
    return a;
}

// Keeps the order in which findChildren returns the blocks, so tests can index the result. A null
// name, as in texts(dialog, {}), matches blocks whatever they are called.
QStringList texts(QWidget* root, const QString& name) {
    QStringList found;
    for (TextBlock* block : root->findChildren<TextBlock*>(name))
        found << block->text();
    return found;
}

} // namespace

class TestCustomerAccount : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::AccountWorld> world;

    // Replaces any earlier world, so no scripted answer or request count carries over. The role
    // has to be settled here, before the screen is built, and callers wrap the result in QVERIFY.
    bool start(const QString& role = QStringLiteral("SELLER"), QSize window = {1280, 900}) {
        world = std::make_unique<fixtures::AccountWorld>();
        fixtures::AccountWorld::Setup setup;
        setup.tenant.role = role;
        setup.window = window;
        return world->start(setup);
    }
    // The id 2 has to stay the same in the constructor, both paths and the JSON. A counter
    // customer can't go through here: the account view stays hidden for one, so the wait would run
    // to its timeout.
    CustomerAccountScreen* page(const json::Value& customer = customerJson(),
                                const json::Value& account = accountJson()) {
        world->server.on("GET", "/customers/2", Answer::json(200, customer));
        world->server.on("GET", "/receivables/customers/2", Answer::json(200, account));
        auto* screen = new CustomerAccountScreen(2, world->container());
        world->setPage(screen);
        (void)QTest::qWaitFor([screen] {
            // The view may not exist yet on the first polls, hence the null check. The result of
            // the wait is dropped: after a timeout the screen is returned as it stands, and
            // failing is left to the caller's checks.
            return screen->accountView() &&
                   screen->accountView()->showing() == AsyncView<CustomerAccount>::Showing::data &&
                   screen->accountView()->isVisible();
        });
        return screen;
    }
    // Polls the window, as the dialog may open some time after the click. Returns null if none
    // turned up before the timeout, or a hidden one if it was found but not shown.
    ConfirmDialog* confirmDialog() {
        ConfirmDialog* dialog = nullptr;
        (void)QTest::qWaitFor([&] {
            dialog = world->window().findChild<ConfirmDialog*>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    // QVERIFY returns from this helper only. With a null button the test is marked as failed and
    // no click is made, but the calling test goes on to its next line.
    void click(QWidget* button) {
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    // Runs after each data row too. The world goes first, then events still queued are delivered,
    // so they don't spill into the next row.
    void cleanup() {
        world.reset();
        QCoreApplication::processEvents();
    }

    void rightsByRole_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("walkIn");
        QTest::addColumn<Rights>("rights");
        QTest::newRow("viewer") << "VIEWER" << false << Rights{};
        QTest::newRow("seller") << "SELLER" << false << Rights{.edit = true};
        QTest::newRow("supervisor")
            << "SUPERVISOR" << false << Rights{.edit = true, .cancelPayments = true};
        QTest::newRow("administrator")
            << "ADMIN" << false << Rights{.edit = true, .retire = true, .cancelPayments = true};
        // For the counter customer even an administrator loses edit and retire; cancelling
        // payments is the one right left.
        QTest::newRow("administrator, counter customer")
            << "ADMIN" << true << Rights{.cancelPayments = true};
    }
    void rightsByRole() {
        QFETCH(QString, role);
        QFETCH(bool, walkIn);
        QFETCH(Rights, rights);
        const Customer customer = Customer::fromJson(
            customerJson(walkIn ? QStringLiteral("{'is_walk_in': true}") : QStringLiteral("{}")));
        QCOMPARE(customer_account_screen::rightsFor(fixtures::contextOf({.role = role}), customer),
                 rights);
        QCOMPARE(customer_account_screen::rightsFor(std::nullopt, customer), Rights{});
    }

    // What the page shows of María's account, and the actions each role gets on it.
    void showsTheAccount_data() {
        QTest::addColumn<QString>("role");
        QTest::newRow("viewer") << "VIEWER";
        QTest::newRow("supervisor") << "SUPERVISOR";
        QTest::newRow("administrator") << "ADMIN";
    }
    void showsTheAccount() {
        QFETCH(QString, role);
        QVERIFY(start(role));
        CustomerAccountScreen* screen = page();
        QVERIFY(screen->accountView());
        QCOMPARE(texts(screen, QStringLiteral("customerName")),
                 QStringList{QStringLiteral("María Quispe Mamani")});
        QCOMPARE(texts(screen, QStringLiteral("customerHint")),
                 QStringList{QStringLiteral("CI 4567891 · 70123456")});
        // The document and phone already stand in the hint, so the card is left with the e-mail.
        // Without an e-mail there is no card, as aCustomerUpToDate checks.
        auto* info = screen->findChild<SectionCard*>(QStringLiteral("customerInfo"));
        QVERIFY(info);
        QCOMPARE(info->findChildren<InfoRow*>().size(), 1); // the e-mail only
        auto* tile = screen->findChild<StatTile*>(QStringLiteral("debtTile"));
        QCOMPARE(tile->valueBlock()->text(), QStringLiteral("Bs 120,50"));
        QVERIFY(!tile->captionBlock() || tile->captionBlock()->text().isEmpty());
        const auto cards = screen->findChildren<SectionCard*>(QStringLiteral("creditSaleCard"));
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0]->titleBlock()->text(), QStringLiteral("V-000031"));
        // Issue day, branch, then the due date if there is one: the second sale has a null
        // due_date, so its line ends at the branch. At 15:20 UTC the day is the same for offsets
        // from -12 to +8.
        QCOMPARE(cards[0]->subtitleBlock()->text(),
                 QStringLiteral("02/12/2026 · Sucursal Centro · vence 01/01/2027"));
        QCOMPARE(cards[1]->subtitleBlock()->text(), QStringLiteral("15/11/2026 · Sucursal Centro"));
        // Only a sale that still owes can be collected, whatever the role.
        QCOMPARE(cards[0]->findChildren<AppButton*>(QStringLiteral("collectButton")).size(), 1);
        QCOMPARE(cards[1]->findChildren<AppButton*>(QStringLiteral("collectButton")).size(), 0);
        const QStringList captions = texts(screen, QStringLiteral("paymentCaption"));
        QCOMPARE(captions.size(), 3);
        QVERIFY(
            captions[0].contains(QStringLiteral(" · Efectivo · Pedro Condori\nPagó en la tienda")));
        QVERIFY(captions[1].contains(QStringLiteral(" · QR sin conexión · Lucía Flores")));
        QVERIFY(captions[2].contains(QStringLiteral(" · CRYPTO · ")));

        // True for the administrator as well. One flag can stand for both editing and cancelling
        // only because SELLER has no row here: a seller may edit but not cancel, so adding that
        // row means splitting the flag.
        const bool supervisor = role != QLatin1String("VIEWER");
        QCOMPARE(
            screen->findChildren<GlassIconButton*>(QStringLiteral("cancelPaymentButton")).size(),
            supervisor ? 3 : 0);
        QCOMPARE(screen->findChild<GlassGroupButton*>(QStringLiteral("editCustomerButton")) !=
                     nullptr,
                 supervisor);
        QCOMPARE(screen->findChild<GlassMoreButton*>(QStringLiteral("customerMoreButton")) !=
                     nullptr,
                 role == QLatin1String("ADMIN"));
    }

    void aCustomerUpToDate() {
        QVERIFY(start());
        CustomerAccountScreen* screen =
            page(customerJson("{'email': null}"),
                 support::parse("{'customer': {'id': 2}, 'debt': '0', 'sales': []}"));
        auto* tile = screen->findChild<StatTile*>(QStringLiteral("debtTile"));
        QVERIFY(tile);
        QCOMPARE(tile->captionBlock()->text(), QStringLiteral("Está al día."));
        QVERIFY(!screen->findChild<SectionCard*>(QStringLiteral("customerInfo")));
        auto* empty = screen->findChild<EmptyState*>(QStringLiteral("noCreditSales"));
        QVERIFY(empty);
        QCOMPARE(empty->messageBlock()->text(), QStringLiteral("Nunca se le fió nada."));
    }

    void theCounterCustomer() {
        QVERIFY(start(QStringLiteral("ADMIN")));
        // Built by hand instead of through page, whose wait needs a visible account view.
        auto* screen = new CustomerAccountScreen(2, world->container());
        world->server.on("GET", "/customers/2",
                         Answer::json(200, customerJson("{'is_walk_in': true, 'email': null}")));
        world->server.on("GET", "/receivables/customers/2", Answer::json(200, accountJson()));
        world->setPage(screen);
        AlertStrip* alert = nullptr;
        // The strip tells that the customer has loaded, so the buttons missing below are due to
        // the walk-in flag and not to an unfinished load. The lookup is repeated on each poll.
        QTRY_VERIFY((alert = screen->findChild<AlertStrip*>(QStringLiteral("walkInAlert"))));
        QVERIFY(!screen->findChild<GlassGroupButton*>(QStringLiteral("editCustomerButton")));
        QVERIFY(!screen->findChild<GlassMoreButton*>(QStringLiteral("customerMoreButton")));
        QTRY_COMPARE(world->server.count("GET", "/receivables/customers/2"), 1);
        // Asked for, yet never shown: nobody is given credit at the counter.
        QVERIFY(screen->accountView());
        // isVisibleTo asks whether the view is hidden within the screen, so the answer does not
        // depend on the window being shown.
        QVERIFY(!screen->accountView()->isVisibleTo(screen));
    }

    void cancelsAPayment() {
        QVERIFY(start(QStringLiteral("SUPERVISOR")));
        CustomerAccountScreen* screen = page();
        world->server.on("DELETE", "/receivables/payments/7", Answer::json(204, nullptr));
        // Taken before the click, because the test asks for more reads than the first load made,
        // not for a fixed number.
        const int reads = world->server.count("GET", "/receivables/customers/2");
        // Index 0 is payment 7, worth 100.00, which fixes both the amount in the dialog and the
        // DELETE path.
        click(screen->findChildren<GlassIconButton*>(QStringLiteral("cancelPaymentButton"))[0]);
        ConfirmDialog* dialog = confirmDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<TextBlock*>());
        QVERIFY(texts(dialog, {})
                    .contains(QStringLiteral("El pago de Bs 100,00 queda anulado y la deuda "
                                             "vuelve. El recibo que se entregó sigue "
                                             "existiendo en el historial.")));
        click(dialog->confirmButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("Pago anulado"));
        QCOMPARE(world->toastDescription(),
                 QStringLiteral("La deuda volvió a la cuenta del cliente."));
        QCOMPARE(world->server.count("DELETE", "/receivables/payments/7"), 1);
        QTRY_VERIFY(world->server.count("GET", "/receivables/customers/2") > reads);
    }

    void aRefusedCancellationChangesNothing() {
        QVERIFY(start(QStringLiteral("SUPERVISOR")));
        CustomerAccountScreen* screen = page();
        world->server.on(
            "DELETE", "/receivables/payments/8",
            Answer::json(403, {{"message", "Solo un supervisor puede anular pagos."}}));
        // Index 1 is payment 8, the path scripted above with a 403. The message in that answer
        // becomes the toast's description word for word.
        click(screen->findChildren<GlassIconButton*>(QStringLiteral("cancelPaymentButton"))[1]);
        click(confirmDialog()->confirmButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo anular el pago"));
        QCOMPARE(world->toastDescription(),
                 QStringLiteral("Solo un supervisor puede anular pagos."));
    }

    void retiresTheCustomer() {
        QVERIFY(start(QStringLiteral("ADMIN")));
        CustomerAccountScreen* screen = page();
        world->server.on("DELETE", "/customers/2", Answer::json(204, nullptr));
        GlassMoreButton* more =
            screen->findChild<GlassMoreButton*>(QStringLiteral("customerMoreButton"));
        QVERIFY(more);
        click(more->button());
        QTRY_VERIFY(more->isMenuOpen());
        TapSurface* entry = nullptr;
        // The entry is picked by its label because the menu actions share one object name. With no
        // match it stays null and click fails the test.
        for (TapSurface* action :
             more->menu()->findChildren<TapSurface*>(QStringLiteral("menuAction")))
            if (action->findChild<TextBlock*>()->text() == QLatin1String("Dar de baja"))
                entry = action;
        click(entry);
        ConfirmDialog* dialog = confirmDialog();
        QVERIFY(dialog);
        QVERIFY(texts(dialog, {}).contains(QStringLiteral("Dar de baja a María Quispe Mamani")));
        click(dialog->confirmButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("Cliente dado de baja"));
        QCOMPARE(world->server.count("DELETE", "/customers/2"), 1);
    }

    void collectsASale() {
        QVERIFY(start());
        CustomerAccountScreen* screen = page();
        const int reads = world->server.count("GET", "/receivables/customers/2");
        click(screen->findChild<AppButton*>(QStringLiteral("collectButton")));
        customer_account_screen::detail::PayDialog* dialog = nullptr;
        QTRY_VERIFY(
            (dialog = world->window().findChild<customer_account_screen::detail::PayDialog*>()) &&
            dialog->isVisible());
        world->server.on("POST", "/receivables/payments", Answer::json(201, {{"id", 9}}));
        AppButton* submit = nullptr;
        for (AppButton* button : dialog->findChildren<AppButton*>())
            if (button->text() == QLatin1String("Registrar cobro"))
                submit = button;
        // Nothing is typed into the dialog, so the 120.50 in the toast is the amount it opened
        // with, the sale's full balance. The answer carries just an id and can't be its source.
        click(submit);
        QTRY_COMPARE(world->toast(), QStringLiteral("Cobro registrado"));
        QCOMPARE(world->toastDescription(), QStringLiteral("Bs 120,50 de V-000031"));
        QTRY_VERIFY(world->server.count("GET", "/receivables/customers/2") > reads);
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
        // An administrator gets the edit, more and cancel buttons, so the shots show them all. The
        // theme is set first, so the widgets are built under it.
        QVERIFY(start(QStringLiteral("ADMIN"), QSize(width, 900)));
        page();
        QTest::qWait(50);
        QVERIFY(support::saveShot(
            world->window(),
            QStringLiteral("customer_account_%1_%2.png").arg(dark ? "dark" : "light").arg(width)));
        // initTestCase does not run again and cleanup leaves the theme alone, so the light one is
        // put back here.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }
};

TENDAL_TEST_MAIN(TestCustomerAccount)
#include "tst_customer_account.moc"
