// The online orders: what each tray asks and counts, the 30-second refresh of the tray to
// attend only, the card of an order with its next step, and the cancel with its reason.
#include "features/pos/online_orders_screen.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/keyboard.h"
#include "support/manual_timers.h"
#include "support/test_main.h"
#include "widgets/basics/open_link.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/inputs/text_area.h"
#include "widgets/layers/layer.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/item_view.h"
#include "widgets/lists/paginated_list.h"
#include "widgets/sheets/confirm_dialog.h"

#include <QtTest>

#include <memory>

using fixtures::AccountWorld;
using online_orders_screen::Order;
using online_orders_screen::detail::OrderCard;
using support::Answer;

namespace {

// Builds an order as the server would send it, without a sale. The number is 1040 plus the id, so
// id 1 reads as "Pedido #1041" in titles and toasts. The total travels as text: "64.5" has to
// appear on the card as "Bs 64,50".
json::Value orderJson(int id, const char* status, const char* method = "PICKUP") {
    json::Value order = json::Value::object();
    order["id"] = id;
    order["number"] = std::to_string(1040 + id);
    order["customer_name"] = "Valeria Torrez";
    order["customer_phone"] = "+591 712-34 567";
    order["status"] = status;
    order["delivery_method"] = method;
    order["created"] = "2026-12-31T12:40:00-04:00";
    order["total"] = "64.5";
    // One line has no variant or options and the other has both, so theCard can check the short
    // form "3 × Salteña de pollo" and the full one with "(Grande)" and the options after the dot.
    order["lines"] = support::parse(
        "[{'quantity': '3', 'name': 'Salteña de pollo', 'variant': null, 'options': []},"
        " {'quantity': '1', 'name': 'Api morado', 'variant': 'Grande',"
        "  'options': ['Sin azúcar', 'Con canela']}]");
    return order;
}

// The address and its reference are separate fields here, but the card joins them into one text
// with " · ", and puts "Nota: " before the notes.
json::Value delivery(int id, const char* status) {
    json::Value order = orderJson(id, status, "DELIVERY");
    order["address"] = "Av. 6 de Agosto 2450";
    order["address_reference"] = "Edificio azul, piso 3";
    order["notes"] = "Tocar el timbre dos veces.";
    return order;
}

// Takes the order by value, so the caller's own copy stays without a sale. The code is what the
// card's sale button shows, as "Venta V-000093".
json::Value withSale(json::Value order) {
    order["sale"] = support::parse("{'id': 93, 'code': 'V-000093'}");
    return order;
}

// The positions matter as much as the contents: tests open row 0 expecting order 1 with its sale,
// and the gallery opens row 2 for a delivery with an address. Put new orders at the end. The
// number of rows is free to change, as tests compare with attending().size().
std::vector<json::Value> attending() {
    json::Value paidWithoutSale = orderJson(5, "NEW");
    paidWithoutSale["needs_review"] = true;
    paidWithoutSale["review_reason"] = "La caja estaba cerrada.";
    return {withSale(orderJson(1, "NEW")), withSale(orderJson(2, "PREPARING")),
            withSale(delivery(3, "PREPARING")), withSale(delivery(4, "DISPATCHED")),
            paidWithoutSale};
}

// Answers a single page, with page and pageCount both 1, so no further page is announced. The
// counts are passed apart from the orders and need not agree with them, which lets a test change
// the labels while the rows stay the same.
json::Value pageOf(const std::vector<json::Value>& orders, const char* counts) {
    json::Value answer = json::Value::object();
    answer["data"] = json::Value::array();
    for (const json::Value& order : orders)
        answer["data"].push_back(order);
    answer["total"] = orders.size();
    answer["page"] = 1;
    answer["pageCount"] = 1;
    answer["counts"] = support::parse(counts);
    return answer;
}

// All four trays get a number here, although only two may show theirs: 12 and 2 must not turn up
// in the chip labels.
const char* someCounts = "{'activos': 5, 'entregados': 12, 'cancelados': 2, 'sin_pagar': 1}";

// Searches all levels below the widget, and hidden blocks are found too, so a text in this list is
// present but not necessarily visible.
QStringList textsIn(const QWidget* widget) {
    QStringList texts;
    for (const TextBlock* block : widget->findChildren<TextBlock*>())
        texts << block->text();
    return texts;
}

// The order is fixed by this list and not by the layout, and a button the card did not make is a
// null pointer and is skipped. The result therefore proves which buttons exist; their order on
// screen is checked by theCardsButtonsTakeTheKeyboard.
QStringList buttonsOf(const OrderCard* card) {
    QStringList texts;
    for (const AppButton* button :
         {card->advanceButton(), card->phoneButton(), card->saleButton(), card->cancelButton()})
        if (button)
            texts << button->text();
    return texts;
}

} // namespace

// QTest::addColumn and QFETCH carry values in QVariant, which needs json::Value known as a
// metatype. The macro has to stand at global scope, so it comes after the unnamed namespace is
// closed.
Q_DECLARE_METATYPE(json::Value)

class TestOnlineOrders : public QObject {
    Q_OBJECT
    std::unique_ptr<support::ManualTimers> timers;
    // Declared after the timers so that it is destroyed before them, the same order cleanup()
    // keeps by hand.
    std::unique_ptr<AccountWorld> world;

    // Puts a new world in place of the last one. The assignment builds the new world before it
    // destroys the old, so a test that starts more than one should reset the world in between, as
    // gallery() does.
    bool start(const QString& role = QStringLiteral("OWNER"), QSize window = {390, 844}) {
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.window = window;
        setup.tenant.role = role;
        return world->start(setup);
    }

    // Starts a world as owner and shows the screen in it. It returns without waiting for the first
    // page, so callers must wait with QTRY_COMPARE before they use the rows. Null means the world
    // did not start.
    OnlineOrdersScreen* open(QSize window = {390, 844}, const char* counts = someCounts) {
        if (!start(QStringLiteral("OWNER"), window))
            return nullptr;
        // The answer is registered before the screen is built, so that its first request already
        // finds one.
        world->server.on("GET", "/online-orders", Answer::json(200, pageOf(attending(), counts)));
        auto* screen = new OnlineOrdersScreen(world->container());
        world->setPage(screen);
        return screen;
    }

    // Shows a card alone, without the screen and its list, so a test sees only what the card
    // itself does. Success is counted through changed: the callback keeps the pointer, so the int
    // must live for as long as the card may still call it. Server answers are left to each test,
    // to be registered before the click.
    OrderCard* card(const json::Value& order, int* changed, bool supervisor = true) {
        if (!start())
            return nullptr;
        auto* made = new OrderCard(
            Order::fromJson(order), QStringLiteral("BOB"), supervisor, [changed] { ++*changed; },
            world->container());
        world->setPage(made);
        return made;
    }

    // Counts the list requests of all trays together since the world started, refreshes included.
    // Tests therefore compare with running totals and not with a count per tray.
    int asked() const { return world->server.count("GET", "/online-orders"); }
    // Reads the tray from the newest list request; the text is empty when nothing has been asked
    // yet.
    QString lastTray() const {
        const auto requests = world->server.requestsTo("GET", "/online-orders");
        return requests.isEmpty() ? QString() : requests.last().query.queryItemValue("bandeja");
    }

    // Looked up again at each call, so no test holds a pointer to a closed dialog. The check of
    // world is for cleanup(), which also runs after tests that start no world, such as nextSteps.
    ConfirmDialog* dialog() {
        return world ? world->window().findChild<ConfirmDialog*>() : nullptr;
    }

    // The tray is the position of its chip: 0 activos, 1 entregados, 2 cancelados, 3 sin_pagar.
    // Clicking the real button also takes the chips' own handling into the test.
    void choose(OnlineOrdersScreen* screen, int tray) {
        QTest::mouseClick(screen->chips()->segmentButton(tray), Qt::LeftButton);
    }

private slots:
    // The manual timers must be in place before a screen starts its refresh timer, so they are
    // made ahead of each test and its world.
    void init() { timers = std::make_unique<support::ManualTimers>(); }

    // The order matters: an open dialog is finished while its window still exists, then the world
    // goes, and the timers go last because the screen may hold one until it is destroyed. The link
    // opener and the theme outlive the world, so they are put back for the next test.
    void cleanup() {
        if (auto* open = dialog())
            layers::Layer::finishFrom(open);
        QCoreApplication::processEvents();
        world.reset();
        // What the window's end closed hands over its outcome on the next turn of the loop.
        QCoreApplication::processEvents();
        timers.reset();
        // Drops the opener set by callingTheCustomer, which refers to a local list that no longer
        // exists once that test has returned.
        open_link::setOpener({});
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    void eachTrayAsksItsPage_data() {
        QTest::addColumn<int>("chip");
        QTest::addColumn<QString>("tray");
        QTest::addColumn<QString>("empty");
        QTest::newRow("Por atender") << 0 << "activos"
                                     << "No hay pedidos por atender.";
        QTest::newRow("Entregados") << 1 << "entregados"
                                    << "No hay pedidos aquí.";
        QTest::newRow("Cancelados") << 2 << "cancelados"
                                    << "No hay pedidos aquí.";
        QTest::newRow("Sin pagar") << 3 << "sin_pagar"
                                   << "No hay pedidos aquí.";
    }
    void eachTrayAsksItsPage() {
        QFETCH(int, chip);
        QFETCH(QString, tray);
        OnlineOrdersScreen* screen = open();
        QVERIFY(screen);
        QTRY_COMPARE(screen->list()->itemCount(), int(attending().size()));
        // The first tray is already chosen when the screen opens, so its request is the one open()
        // caused. Another tray needs a click and is the second request.
        if (chip != 0) {
            choose(screen, chip);
            QTRY_COMPARE(asked(), 2);
        }
        const auto requests = world->server.requestsTo("GET", "/online-orders");
        // The whole query is compared, so an extra parameter or another order fails too. For chip
        // 3 it must be exactly "bandeja=sin_pagar&page=1".
        QCOMPARE(requests.last().query.toString(), QStringLiteral("bandeja=%1&page=1").arg(tray));
        QCOMPARE(screen->tray(), tray);
        QTEST(online_orders_screen::emptyText(tray), "empty");
    }

    // Only the trays that wait for someone say how many; the labels follow every first page.
    void theChipsCountAfterEachPage() {
        OnlineOrdersScreen* screen = open();
        QVERIFY(screen);
        // Asks the screen for its chips on every call, because the labels change with each page
        // and QTRY_COMPARE repeats the call until they match.
        const auto labels = [&] {
            QStringList texts;
            for (int i = 0; i < screen->chips()->count(); ++i)
                texts << screen->chips()->segmentButton(i)->text();
            return texts;
        };
        QTRY_COMPARE(labels(),
                     (QStringList{"Por atender (5)", "Entregados", "Cancelados", "Sin pagar (1)"}));
        // A count of zero is still a count: sin_pagar 0 must read "Sin pagar (0)". The other two
        // trays are missing from this answer, which must not matter as they show no number.
        world->server.on("GET", "/online-orders",
                         Answer::json(200, pageOf(attending(), "{'activos': 4, 'sin_pagar': 0}")));
        choose(screen, 1);
        QTRY_COMPARE(labels(),
                     (QStringList{"Por atender (4)", "Entregados", "Cancelados", "Sin pagar (0)"}));
        // The new chips still stand on the chosen tray.
        QCOMPARE(screen->chips()->value(), std::optional<QString>(QStringLiteral("entregados")));
        // Here the counts are missing altogether, and then the labels go back to the plain names
        // with no "(0)".
        world->server.on("GET", "/online-orders", Answer::json(200, pageOf({}, "{}")));
        choose(screen, 0);
        QTRY_COMPARE(labels(),
                     (QStringList{"Por atender", "Entregados", "Cancelados", "Sin pagar"}));
    }

    // Every 30 seconds the tray to attend starts over; the other trays stay as they are until
    // the user comes back, which reloads at once.
    void onlyTheTrayToAttendRefreshes() {
        OnlineOrdersScreen* screen = open();
        QVERIFY(screen);
        QTRY_COMPARE(asked(), 1);
        // Exactly one timer of this length may run. fire() sets it off by hand and tells how many
        // it reached, so the test does not wait half a minute.
        QCOMPARE(timers->running(std::chrono::seconds(30)), 1);
        QCOMPARE(timers->fire(std::chrono::seconds(30)), 1);
        QTRY_COMPARE(asked(), 2);
        QCOMPARE(lastTray(), QStringLiteral("activos"));
        // The first load is not counted as a reload, only the refresh is: two requests so far, one
        // reload.
        QCOMPARE(screen->reloadCount(), 1);

        // Two requests were made before the loop and each tray adds one of its own: tray 1 brings
        // the total to 3, tray 3 to 5. The timer fires twice on each tray and must add nothing.
        for (const int tray : {1, 2, 3}) {
            choose(screen, tray);
            QTRY_COMPARE(asked(), 2 + tray);
            timers->fire(std::chrono::seconds(30));
            timers->fire(std::chrono::seconds(30));
            // A repeated check would pass at once here and prove nothing. The pause gives a
            // request sent by mistake time to reach the server before the count is compared.
            QTest::qWait(50);
            QCOMPARE(asked(), 2 + tray);
        }
        QCOMPARE(screen->reloadCount(), 1);
        // Coming back makes request 6 without the timer, and only then does firing it make request
        // 7, which shows that the refresh works again after the pause.
        choose(screen, 0);
        QTRY_COMPARE(asked(), 6);
        QCOMPARE(lastTray(), QStringLiteral("activos"));
        timers->fire(std::chrono::seconds(30));
        QTRY_COMPARE(asked(), 7);

        // Gone with the screen.
        world->setPage(new QWidget);
        QTRY_COMPARE(timers->running(std::chrono::seconds(30)), 0);
    }

    // An empty next means there is no step. In these rows the delivery method changes the outcome
    // only from PREPARING, where a pickup goes straight to DELIVERED and a delivery goes through
    // DISPATCHED.
    void nextSteps_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("label");
        QTest::newRow("new") << "NEW"
                             << "PICKUP"
                             << "PREPARING"
                             << "Empezar a preparar";
        QTest::newRow("new delivery") << "NEW"
                                      << "DELIVERY"
                                      << "PREPARING"
                                      << "Empezar a preparar";
        QTest::newRow("pickup ready") << "PREPARING"
                                      << "PICKUP"
                                      << "DELIVERED"
                                      << "Entregar";
        QTest::newRow("delivery ready") << "PREPARING"
                                        << "DELIVERY"
                                        << "DISPATCHED"
                                        << "Despachar";
        QTest::newRow("dispatched") << "DISPATCHED"
                                    << "DELIVERY"
                                    << "DELIVERED"
                                    << "Entregado";
        QTest::newRow("waiting payment") << "PENDING_PAYMENT"
                                         << "PICKUP"
                                         << ""
                                         << "";
        QTest::newRow("delivered") << "DELIVERED"
                                   << "PICKUP"
                                   << ""
                                   << "";
        QTest::newRow("unknown") << ""
                                 << "PICKUP"
                                 << ""
                                 << "";
    }
    void nextSteps() {
        QFETCH(QString, status);
        QFETCH(QString, method);
        QFETCH(QString, next);
        QFETCH(QString, label);
        const auto step = online_orders_screen::detail::next(status, method);
        QCOMPARE(step.has_value(), !next.isEmpty());
        // Without a step there is nothing to read from the optional, so the label column counts
        // only in rows that have a next status.
        if (step) {
            QCOMPARE(step->status, next);
            QCOMPARE(step->label, label);
        }
    }

    // What a card shows and offers, by kind of order and role.
    void theCard_data() {
        // The two lists are checked differently: buttons must match completely, while texts names
        // only those that must be among the texts shown.
        QTest::addColumn<json::Value>("order");
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("new pickup")
            << withSale(orderJson(1, "NEW")) << true
            << QStringList{"Empezar a preparar", "+591 712-34 567", "Venta V-000093", "Cancelar"}
            << QStringList{"Pedido #1041 · Valeria Torrez", "3 × Salteña de pollo",
                           "1 × Api morado (Grande) · Sin azúcar, Con canela", "Bs 64,50"};
        // The same order as in the row above, so the missing "Cancelar" can only come from the
        // role.
        QTest::newRow("seller sees no cancel")
            << withSale(orderJson(1, "NEW")) << false
            << QStringList{"Empezar a preparar", "+591 712-34 567", "Venta V-000093"}
            << QStringList{};
        // A sale that is present but empty must count as no sale, and a missing phone must leave
        // out its button instead of showing an empty one.
        json::Value emptySale = delivery(3, "PREPARING");
        emptySale["sale"] = json::Value::object();
        emptySale.erase("customer_phone");
        QTest::newRow("delivery, empty sale, no phone")
            << emptySale << true << QStringList{"Despachar", "Cancelar"}
            << QStringList{"Av. 6 de Agosto 2450 · Edificio azul, piso 3",
                           "Nota: Tocar el timbre dos veces."};
        // Values of the wrong type or missing must not break the card: a phone sent as a number
        // gives no phone button. An order waiting for payment has no next step but can still be
        // cancelled.
        json::Value waiting = orderJson(6, "PENDING_PAYMENT");
        waiting["customer_phone"] = 71234567; // not a text
        waiting.erase("delivery_method");
        QTest::newRow("waiting for payment")
            << waiting << true << QStringList{"Cancelar"} << QStringList{};
        // Review adds a notice that ends with the server's reason, but it does not hold the order
        // back: the next step is still offered.
        json::Value review = orderJson(5, "NEW");
        review["needs_review"] = true;
        review["review_reason"] = "La caja estaba cerrada.";
        QTest::newRow("paid without sale")
            << review << false << QStringList{"Empezar a preparar", "+591 712-34 567"}
            << QStringList{"Pagado sin venta: se resuelve en «Cobros QR». La caja estaba cerrada."};
        // Finished orders keep the phone button alone, even for a supervisor who could cancel an
        // open one.
        for (const char* status : {"DELIVERED", "CANCELLED", "EXPIRED"})
            QTest::newRow(status) << orderJson(7, status) << true << QStringList{"+591 712-34 567"}
                                  << QStringList{};
    }
    void theCard() {
        QFETCH(json::Value, order);
        QFETCH(bool, supervisor);
        QFETCH(QStringList, texts);
        int changed = 0;
        OrderCard* made = card(order, &changed, supervisor);
        QVERIFY(made);
        QTEST(buttonsOf(made), "buttons");
        const QStringList shown = textsIn(made);
        for (const QString& text : texts)
            QVERIFY2(shown.contains(text), qPrintable(text + " in " + shown.join('|')));
        // This check is meant for the row whose delivery_method was erased: reading the order must
        // fill in a method, since the next step and the subtitle depend on it.
        const Order read = Order::fromJson(order);
        QVERIFY(!read.deliveryMethod.isEmpty());
        QCOMPARE(online_orders_screen::look(read, "BOB").title,
                 QStringLiteral("Pedido #") + read.number + QStringLiteral(" · Valeria Torrez"));
    }

    // The subtitle joins status, method and date with " · ". A missing method reads as pickup, a
    // status without a known label is shown as it came, and a missing status leaves its place
    // empty, so that text begins with the separator.
    void subtitles_data() {
        QTest::addColumn<json::Value>("order");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("pickup") << orderJson(1, "NEW")
                                << "Nuevo · Recoge en el local · 31/12/2026, 12:40 p. m.";
        QTest::newRow("delivery") << delivery(1, "DISPATCHED")
                                  << "Despachado · A domicilio · 31/12/2026, 12:40 p. m.";
        json::Value bare = orderJson(1, "NEW");
        bare.erase("status");
        bare.erase("delivery_method");
        QTest::newRow("status and method missing")
            << bare << " · Recoge en el local · 31/12/2026, 12:40 p. m.";
        QTest::newRow("unknown status")
            << orderJson(1, "ON_HOLD") << "ON_HOLD · Recoge en el local · 31/12/2026, 12:40 p. m.";
        QTest::newRow("expired")
            << orderJson(1, "EXPIRED")
            << "Venció sin pagar · Recoge en el local · 31/12/2026, 12:40 p. m.";
    }
    void subtitles() {
        QFETCH(json::Value, order);
        QTEST(online_orders_screen::subtitle(Order::fromJson(order)), "subtitle");
    }

    // The plus at the front is kept along with the digits, and everything else is dropped wherever
    // it stands. From "1;javascript:alert(1)" only the two ones remain, which gives "tel:11".
    void phoneLinksKeepOnlyDigits_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("link");
        QTest::newRow("spaced") << "+591 712-34 567"
                                << "tel:+59171234567";
        QTest::newRow("letters and brackets") << "(2) 241-9988 int. 4"
                                              << "tel:224199884";
        QTest::newRow("a scheme smuggled in") << "1;javascript:alert(1)"
                                              << "tel:11";
    }
    void phoneLinksKeepOnlyDigits() {
        QFETCH(QString, phone);
        QTEST(online_orders_screen::phoneLink(phone).toString(), "link");
    }

    // The phone button goes through the URL opener with the cleaned number.
    void callingTheCustomer() {
        int changed = 0;
        OrderCard* made = card(orderJson(1, "NEW"), &changed);
        QVERIFY(made);
        QList<QUrl> opened;
        // Catches the link instead of handing it to the system, so no phone application is started
        // by the test.
        open_link::setOpener([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        QTest::mouseClick(made->phoneButton(), Qt::LeftButton);
        QTRY_COMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("tel:+59171234567"))}));
    }

    // The toast names the state reached and not the action on the button: "Despachar" is pressed
    // and "Despachado" is reported. Id 3 gives number 1043.
    void advancing_data() {
        QTest::addColumn<json::Value>("order");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("toast");
        QTest::newRow("pickup straight to delivered") << orderJson(2, "PREPARING") << "DELIVERED"
                                                      << "Pedido #1042: Entregado";
        QTest::newRow("delivery dispatched") << delivery(3, "PREPARING") << "DISPATCHED"
                                             << "Pedido #1043: Despachado";
    }
    void advancing() {
        QFETCH(json::Value, order);
        QFETCH(QString, sent);
        int changed = 0;
        OrderCard* made = card(order, &changed);
        QVERIFY(made);
        const QString path = QStringLiteral("/online-orders/%1/status").arg(made->order().id);
        // The answer still carries the old status PREPARING, so the toast expected below cannot
        // come from the status in the answer.
        Answer slow = Answer::json(200, order);
        // The delay keeps the request on its way during the second click. An immediate answer
        // could enable the button again and hide whether a double click is held back.
        slow.delayMs = 200;
        world->server.on("PATCH", path, slow);
        QTest::mouseClick(made->advanceButton(), Qt::LeftButton);
        QVERIFY(!made->advanceButton()->isEnabled());
        // The button is disabled by now, so this click must do nothing; the count of one PATCH
        // below confirms it.
        QTest::mouseClick(made->advanceButton(), Qt::LeftButton);
        QTRY_VERIFY(!world->toast().isEmpty());
        QTEST(world->toast(), "toast");
        QCOMPARE(world->server.count("PATCH", path), 1);
        const json::Value body = world->server.requestsTo("PATCH", path).first().body;
        // A body without a status reads as empty text here and fails the comparison instead of
        // throwing.
        QCOMPARE(QString::fromStdString(body.value("status", std::string())), sent);
        QCOMPARE(changed, 1);
    }

    // The title of the toast is the app's own, and the server's message becomes its description.
    // The list must not be told of a change that did not happen, and the button works again so the
    // user can retry.
    void aRefusedAdvanceSaysWhy() {
        int changed = 0;
        OrderCard* made = card(orderJson(1, "NEW"), &changed);
        QVERIFY(made);
        world->server.on("PATCH", "/online-orders/1/status",
                         Answer::json(409, support::parse("{'message': 'El pedido ya cambió.'}")));
        QTest::mouseClick(made->advanceButton(), Qt::LeftButton);
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo actualizar"));
        QCOMPARE(world->toastDescription(), QStringLiteral("El pedido ya cambió."));
        QCOMPARE(changed, 0);
        QVERIFY(made->advanceButton()->isEnabled());
    }

    // The reason needs three characters after trimming. "  ok \n" has six as typed but two once
    // trimmed, so it is refused, while "ya." just passes. What is sent is the trimmed text.
    void cancelReasons_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // "" nothing
        QTest::newRow("two characters") << "ok" << QString();
        QTest::newRow("blanks around two") << "  ok \n" << QString();
        QTest::newRow("three") << "ya."
                               << "ya.";
        QTest::newRow("trimmed") << "  El cliente no vino.\n"
                                 << "El cliente no vino.";
    }
    void cancelReasons() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        int changed = 0;
        OrderCard* made = card(orderJson(1, "NEW"), &changed);
        QVERIFY(made);
        world->server.on("POST", "/online-orders/1/cancel",
                         Answer::json(200, orderJson(1, "CANCELLED")));
        QTest::mouseClick(made->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        const QStringList texts = textsIn(dialog());
        QVERIFY2(texts.contains(QStringLiteral("Cancelar el pedido #1041")),
                 qPrintable(texts.join('|')));
        QVERIFY(texts.contains(
            QStringLiteral("Si ya estaba pagado, se anula su venta y el stock vuelve.")));
        // Two buttons speak of cancelling: the dialog's cancelButton() only goes back, and its
        // confirmButton() is the one that cancels the order.
        QCOMPARE(dialog()->cancelButton()->text(), QStringLiteral("Volver"));
        QCOMPARE(dialog()->confirmButton()->text(), QStringLiteral("Cancelar pedido"));
        dialog()->textField()->setText(typed);
        QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
        // With too short a reason the confirm sends no request and leaves the order's cancel
        // button usable, so the user can start again.
        if (sent.isEmpty()) {
            QTRY_COMPARE(world->toast(), QStringLiteral("Escribe el motivo"));
            QCOMPARE(world->server.count("POST", "/online-orders/1/cancel"), 0);
            QCOMPARE(changed, 0);
            QVERIFY(made->cancelButton()->isEnabled());
            return;
        }
        QTRY_COMPARE(world->toast(), QStringLiteral("Pedido #1041 cancelado"));
        const json::Value body =
            world->server.requestsTo("POST", "/online-orders/1/cancel").first().body;
        QCOMPARE(QString::fromStdString(body.value("reason", std::string())), sent);
        QCOMPARE(changed, 1);
    }

    void backSendsNothing() {
        int changed = 0;
        OrderCard* made = card(orderJson(1, "NEW"), &changed);
        QVERIFY(made);
        QTest::mouseClick(made->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        // A valid reason is typed first, so that only the choice of "Volver" can be what stops the
        // request.
        dialog()->textField()->setText(QStringLiteral("El cliente no vino."));
        QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(made->cancelButton()->isEnabled());
        QCOMPARE(world->server.count("POST", "/online-orders/1/cancel"), 0);
        // Going back is silent, unlike confirming with too short a reason, which shows a toast.
        QCOMPARE(world->toast(), QString());
    }

    // A refusal by the server arrives after the dialog's own check has passed, so the reason typed
    // here has to be a valid one. The callback must stay uncalled.
    void aRefusedCancelSaysWhy() {
        int changed = 0;
        OrderCard* made = card(orderJson(1, "NEW"), &changed);
        QVERIFY(made);
        world->server.on("POST", "/online-orders/1/cancel",
                         Answer::json(403, support::parse("{'message': 'No tienes permiso.'}")));
        QTest::mouseClick(made->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        dialog()->textField()->setText(QStringLiteral("El cliente no vino."));
        QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo cancelar"));
        QCOMPARE(world->toastDescription(), QStringLiteral("No tienes permiso."));
        QCOMPARE(changed, 0);
    }

    // An item opens its card; an advance there closes it and starts the list over.
    void anAdvanceReloadsTheList() {
        OnlineOrdersScreen* screen = open();
        QVERIFY(screen);
        QTRY_COMPARE(screen->list()->itemCount(), int(attending().size()));
        world->server.on("PATCH", "/online-orders/1/status",
                         Answer::json(200, orderJson(1, "PREPARING")));
        // Row 0 is order 1, the one whose PATCH answer was registered above. The signal is emitted
        // directly in place of a user's double click or key.
        emit screen->list()->view()->itemActivated(screen->list()->itemModel()->index(0));
        OrderCard* made = nullptr;
        // The assignment sits inside the condition, so each try looks the card up again and keeps
        // the pointer once it is found. The extra parentheses mark it as intended.
        QTRY_VERIFY((made = world->window().findChild<OrderCard*>()));
        // The screen decides here whether the user is a supervisor: the world was started as
        // OWNER, so the card it opens must offer the cancel.
        QVERIFY(made->cancelButton());
        QTest::mouseClick(made->advanceButton(), Qt::LeftButton);
        // The first load and the one after the advance make two requests. The timer is never fired
        // in this test, so the second can only come from the card's callback.
        QTRY_COMPARE(asked(), 2);
        QTRY_VERIFY(!world->window().findChild<OrderCard*>());
        QCOMPARE(screen->reloadCount(), 1);
    }

    // Inside the open card Tab goes through its buttons in the order they stand.
    void theCardsButtonsTakeTheKeyboard() {
        OnlineOrdersScreen* screen = open();
        QVERIFY(screen);
        QTRY_COMPARE(screen->list()->itemCount(), int(attending().size()));
        emit screen->list()->view()->itemActivated(screen->list()->itemModel()->index(0));
        OrderCard* made = nullptr;
        QTRY_VERIFY((made = world->window().findChild<OrderCard*>()));
        // Gives the newly opened card time to settle before the focus is placed on it.
        QTest::qWait(400);
        made->advanceButton()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(made->advanceButton()->hasFocus());
        const QStringList walk = support::describeAll(support::tabWalk());
        const QStringList buttons{"Empezar a preparar", "+591 712-34 567", "Venta V-000093",
                                  "Cancelar"};
        // The walk begins at the focused button, and only its first four stops are compared; what
        // follows them is left open. A shorter walk gives a shorter list and fails the comparison.
        QVERIFY2(walk.mid(0, buttons.size()) == buttons, qPrintable(walk.join('|')));
    }

    // Two tones by two widths make four rounds, each with one picture of the list and two of a
    // card, twelve in all. The pictures are only saved here, not compared.
    void gallery() {
        for (const theme::Brightness brightness :
             {theme::Brightness::light, theme::Brightness::dark}) {
            for (const int width : {390, 1280}) {
                // The theme is applied before the screen is built, so that everything in the
                // picture starts out in the right tone.
                theme::applyTheme(theme::appTheme(brightness));
                OnlineOrdersScreen* screen = open(QSize(width, 900));
                QVERIFY(screen);
                QTRY_COMPARE(screen->list()->itemCount(), int(attending().size()));
                QTRY_COMPARE(screen->counts().value("activos"), 5);
                QTest::qWait(50);
                const QString tone = brightness == theme::Brightness::dark
                                         ? QStringLiteral("dark")
                                         : QStringLiteral("light");
                QVERIFY(support::saveShot(
                    world->window(),
                    QStringLiteral("online-orders-%1-%2.png").arg(tone).arg(width)));
                // Row 0 is a new pickup and row 2 a delivery with address and notes, so both
                // shapes of the card are pictured.
                for (const int row : {0, 2}) {
                    emit screen->list()->view()->itemActivated(
                        screen->list()->itemModel()->index(row));
                    QTRY_VERIFY(world->window().findChild<OrderCard*>());
                    QTest::qWait(400);
                    QVERIFY(support::saveShot(world->window(),
                                              QStringLiteral("online-order-card-%1-%2-%3.png")
                                                  .arg(row)
                                                  .arg(tone)
                                                  .arg(width)));
                    layers::Layer::finishFrom(world->window().findChild<OrderCard*>());
                    // The old card must be gone before the next row opens, or the search would
                    // find it again and the picture could show the wrong order.
                    QTRY_VERIFY(!world->window().findChild<OrderCard*>());
                }
                // Ends this round's world before open() builds the next one, so that two are not
                // alive at once.
                world.reset();
            }
        }
    }
};

// The test class is defined in a .cpp file, so its moc code has to be included after it; without
// that the Q_OBJECT parts would have no definition at link time.
TENDAL_TEST_MAIN(TestOnlineOrders)
#include "tst_online_orders.moc"
