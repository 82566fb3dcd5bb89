// Charging a cart from the wide terminal against the fake server: the exact body of each kind of
// sale, the refusals before anything is sent, the registered and the queued sale with their
// receipts, the failures that keep the cart and its key, the bank-QR branch and the ticket
// printed by itself.
#include "features/pos/cart_bar.h"
#include "features/pos/cart_panel.h"
#include "features/pos/pos_screen.h"
#include "features/pos/qr_dialogs.h"
#include "features/pos/sale_done_sheet.h"
#include "features/pos/terminal.h"
#include "features/pos/terminal_toolbar.h"
#include "platform/connectivity.h"
#include "services/offline/sales_queue.h"
#include "services/pos/cart.h"
#include "services/printing/printer_settings.h"
#include "services/printing/printers.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/inputs/app_button.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

using fixtures::AccountWorld;
using pos_screen::detail::Terminal;
using sale_done_sheet::detail::SaleDoneSheet;
using support::Answer;

namespace {

// What the tenant has unless a row passes its own string. Rows shorten it to change the outcome:
// with INVENTORY alone the body has no cash_register_id, and without QR_PAYMENTS a QR sale is
// posted to "/sales" like the others.
const QString allFeatures =
    QStringLiteral("CASH_REGISTER,INVENTORY,MIXED_PAYMENTS,STAFF,DISCOUNT_CODES,QR_PAYMENTS");

// Used twice, as the server's product list and as the source of the products the tests ring up, so
// both sides agree on ids and prices. The prices keep the sums easy to follow: 50 paid for the
// coffee gives 4.50 back, and the cake's 100 splits into 30 + 70.
json::Value catalog() {
    return support::parse(
        "{'data': [{'id': 1, 'name': 'Café molido', 'code': 'CAF', 'price': '45.50'},"
        " {'id': 2, 'name': 'Torta de chocolate', 'code': 'TOR', 'price': '100.00'}],"
        " 'total': 2, 'page': 1, 'pageCount': 1}");
}

// What the server answers to a booked sale.
json::Value bookedSale(const QString& code, qint64 id, const QString& total) {
    json::Value sale = json::Value::object();
    sale["id"] = id;
    sale["code"] = code.toStdString();
    sale["total"] = total.toStdString();
    return sale;
}

// Sets the cart up for one sale; the cart starts empty with the counter's customer.
using Ring = std::function<void(CartController&, const std::vector<Product>&)>;

// Bodies are compared as this text, so the order of the members counts as well as their values.
QByteArray compact(const json::Value& value) {
    return QByteArray::fromStdString(value.dump());
}

} // namespace

// Lets a Ring travel through a test-data column, which stores its values as QVariant. The macro
// specializes a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Ring)

class TestPosCheckout : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    // Turns null when the screen is destroyed, so terminal() then gives null and not a dangling
    // pointer.
    QPointer<PosScreen> screen;
    // Shared with the world through its setup, so a test can change the reachability after the
    // page is up.
    std::shared_ptr<connectivity::ManualSource> network;
    // Filled at the end of open(); ring() hands it to the test's steps, so open() has to come
    // first.
    std::vector<Product> products;
    // The dialogs and the printer driver are replaced through global references. These two hold
    // the originals so that cleanup() can put them back after each test.
    pos_screen::QrDialogs realDialogs;
    printers::Driver realDriver;

    // Builds a fresh world and returns true once the page can take a sale, false if the world does
    // not start or a wait runs out. Callers wrap it in QVERIFY, because that macro cannot be used
    // inside a function returning bool. beforePage runs between the server's setup and the
    // creation of the screen, for state that must exist before the page first reads it.
    bool open(const QString& features = allFeatures, bool qrConfigured = true,
              const std::function<void()>& beforePage = {}, QSize window = {1280, 800}) {
        world = std::make_unique<AccountWorld>();
        network = std::make_shared<connectivity::ManualSource>();
        AccountWorld::Setup setup;
        setup.tenant.role = QStringLiteral("SELLER");
        setup.tenant.features = features;
        setup.tenant.qrConfigured = qrConfigured;
        setup.window = window;
        setup.connectivity = network;
        if (!world->start(setup))
            return false;
        // Every answer is registered before the screen is created, because the page asks for its
        // data as it comes up.
        support::FakeServer& server = world->server;
        server.on("GET", "/branches/select-data",
                  Answer::json(200, support::parse("[{'id': 1, 'name': 'Centro'}]")));
        server.on("GET", "/warehouses/select-data",
                  Answer::json(200, support::parse("[{'id': 1, 'name': 'Almacén Centro',"
                                                   " 'is_default': true, 'branch': {'id': 1}}]")));
        // Customer 1 is the walk-in, the one the cart starts with. Customer 2 is there for the
        // credit row, since credit to the counter is refused.
        server.on(
            "GET", "/customers/select-data",
            Answer::json(
                200, support::parse("[{'id': 1, 'name': 'Cliente de mostrador',"
                                    " 'is_walk_in': true}, {'id': 2, 'name': 'María Quispe'}]")));
        // This register belongs to branch 1 and has a session; its own id, 4, is what the expected
        // bodies carry as cash_register_id.
        server.on("GET", "/cash/registers",
                  Answer::json(200, support::parse("[{'id': 4, 'name': 'Caja 1', 'branch':"
                                                   " {'id': 1}, 'session': {'id': 7}}]")));
        server.on("GET", "/products", Answer::json(200, catalog()));
        // The default answer says 45.50 whatever was sold. Tests that check the receipt's total
        // therefore sell one coffee, or replace this answer.
        server.on("POST", "/sales", Answer::json(201, bookedSale("V-101", 101, "45.50")));
        if (beforePage)
            beforePage();
        screen = new PosScreen();
        world->setPage(screen);
        // qWaitFor keeps the event loop running, so the page's requests are answered meanwhile.
        // The terminal is tested first because it may not exist yet.
        if (!QTest::qWaitFor([this] { return terminal() && terminal()->catalog(); }, 5000))
            return false;
        // The counter's customer arrives separately from the catalog. A sale charged before it is
        // set would go out with a null customer_id.
        if (!QTest::qWaitFor([this] { return cart().customerId().has_value(); }, 5000))
            return false;
        // The test object outlives each world, so without this the products of earlier rows would
        // pile up.
        products.clear();
        const json::Value page = catalog();
        for (const json::Value& item : page["data"])
            products.push_back(Product::fromJson(item));
        return true;
    }

    Terminal* terminal() const { return screen ? screen->terminal() : nullptr; }
    // Reads the provider anew and returns by value, so a result kept in a variable is a snapshot
    // that later changes do not touch.
    CartState cart() { return world->container().read(cart::cartProvider); }
    CartController& controller() { return world->container().notifier(cart::cartProvider); }
    SalesQueueState queue() { return world->container().read(sales_queue::salesQueueProvider); }

    void ring(const Ring& how) { how(controller(), products); }

    // Goes through the panel's button, so its enabled state takes part in the test.
    void charge() { terminal()->cartPanel()->chargeButton()->click(); }

    // Tests wait for a request or for the sheet before calling first() or last() on this list, as
    // neither may be used on an empty one.
    QList<support::RecordedRequest> posted() { return world->server.requestsTo("POST", "/sales"); }

    // The narrow layout's panel in the cart sheet, or null.
    pos_screen::CartPanel* sheetPanel() {
        // Both layouts use the same panel class, so the one that is not the terminal's own must
        // belong to the sheet.
        for (auto* panel : world->window().findChildren<pos_screen::CartPanel*>())
            if (panel != terminal()->cartPanel())
                return panel;
        return nullptr;
    }

    // The one sale-done sheet open, or null.
    SaleDoneSheet* doneSheet() { return world->window().findChild<SaleDoneSheet*>(); }

    // The body as sent, its random key written as "KEY".
    static QByteArray withoutKey(const json::Value& body) {
        // The key differs on each run, so it is swapped for a fixed word: "idempotency_key":"ab12"
        // becomes "idempotency_key":"KEY". A body with no key comes back unchanged and then fails
        // to match the expected text.
        QByteArray text = compact(body);
        const QByteArray key = QByteArray::fromStdString(body.value("idempotency_key", ""));
        return key.isEmpty() ? text : text.replace(key, "KEY");
    }

    // Finds the notice's button by object name, presses it and waits for the notice to go, so that
    // a later toast check cannot match the old one. A failed check here returns from this helper
    // only; the calling test is marked as failed but runs on.
    void pressNotice(const char* button) {
        auto* pressed = world->window().findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY2(pressed, button);
        pressed->click();
        QTRY_VERIFY(world->toast().isEmpty());
    }

    // Waits for the sheet both to appear and to go, since it is opened and removed through the
    // event loop. After this the checkout that was waiting on it can finish.
    void closeDoneSheet() {
        QTRY_VERIFY(doneSheet());
        doneSheet()->continueButton()->click();
        QTRY_VERIFY(!doneSheet());
    }

private slots:
    void initTestCase() {
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
        // Taken once, before any test installs a fake.
        realDialogs = pos_screen::qrDialogs();
        realDriver = printers::driver();
    }
    void cleanup() {
        // A sheet still open would keep its waiting checkout past the world.
        if (world && doneSheet()) {
            doneSheet()->continueButton()->click();
            QTRY_VERIFY(!doneSheet());
        }
        // The fakes hold references to local variables of the test that installed them, and those
        // are gone by now. Putting the originals back keeps the next test from calling into them.
        world.reset();
        pos_screen::qrDialogs() = realDialogs;
        printers::driver() = realDriver;
    }

    void theBodyOfEachKindOfSale_data() {
        QTest::addColumn<QString>("features");
        QTest::addColumn<bool>("online");
        QTest::addColumn<Ring>("how");
        QTest::addColumn<QByteArray>("body");
        // The expected bodies are joined from these pieces in the order the members are sent. The
        // first piece opens the brace and each row's last one closes it, so a piece in another
        // position makes the row fail.
        const QByteArray place = R"({"branch_id":1,"warehouse_id":1,"cash_register_id":4,)";
        const QByteArray coffee = R"("items":[{"product_id":1,"quantity":1}],)";
        const QByteArray cake = R"("items":[{"product_id":2,"quantity":1}],)";
        const QByteArray key = R"("idempotency_key":"KEY",)";
        // Adds the product at the given index and then runs the extra steps, if there are any; a
        // default-constructed Ring tests as false. Both are captured by value because the row is
        // used after this function has returned.
        const auto one = [](int index, Ring more = {}) {
            return Ring([index, more](CartController& cart, const std::vector<Product>& shop) {
                cart.add(shop[size_t(index)]);
                if (more)
                    more(cart, shop);
            });
        };
        // With no cash typed there is no paid_amount in the body, and so no change on the receipt.
        QTest::newRow("cash, nothing typed")
            << allFeatures << true << one(0)
            << place + R"("customer_id":1,)" + coffee + key +
                   R"("payment_term":"CASH","payment_method":"CASH"})";
        // The typed text "50" is sent as a number.
        QTest::newRow("cash, 50 typed")
            << allFeatures << true
            << one(0, [](CartController& cart, auto&) { cart.setPaid("50"); })
            << place + R"("customer_id":1,)" + coffee + key +
                   R"("payment_term":"CASH","payment_method":"CASH","paid_amount":50})";
        // The parts add up to the cake's 100. The 50 paid is cash handed over for the cash part of
        // 30, so it goes out as paid_amount next to the two parts and is not a third one.
        QTest::newRow("mixed 30 + 70, 50 paid")
            << allFeatures << true
            << one(1,
                   [](CartController& cart, auto&) {
                       cart.startMixed({"CASH", "CARD"});
                       cart.setPart("CASH", "30");
                       cart.setPart("CARD", "70");
                       cart.setPaid("50");
                   })
            << place + R"("customer_id":1,)" + cake +
                   R"("payments":[{"method":"CASH","amount":30},{"method":"CARD","amount":70}],)" +
                   key + R"("payment_term":"CASH","payment_method":"MIXED","paid_amount":50})";
        // The 50 typed while the term was still cash must not reach the body. The customer has to
        // change too, because credit to the counter is refused.
        QTest::newRow("credit, cash typed before")
            << allFeatures << true
            << one(0,
                   [](CartController& cart, auto&) {
                       cart.setPaid("50");
                       cart.setCustomer(2, "María Quispe", false);
                       cart.setPaymentTerm("CREDIT");
                   })
            << place + R"("customer_id":2,)" + coffee + key +
                   R"("payment_term":"CREDIT","payment_method":"CASH"})";
        // The worker goes in worker_id while customer_id stays with the counter and payment_method
        // stays CASH. The typed 50 is dropped here too.
        QTest::newRow("payroll")
            << allFeatures << true
            << one(0,
                   [](CartController& cart, auto&) {
                       cart.setPaid("50");
                       cart.setPaymentTerm("PAYROLL");
                       cart.setWorker(3, "Juan Mamani");
                   })
            << place + R"("customer_id":1,)" + coffee + key +
                   R"("payment_term":"PAYROLL","payment_method":"CASH","worker_id":3})";
        // A code takes the place of the manual discount: neither the typed 3 nor the code's own
        // amount of 5 is sent, just the code.
        QTest::newRow("discount code")
            << allFeatures << true
            << one(0,
                   [](CartController& cart, auto&) {
                       cart.setDiscount("3");
                       cart.setDiscountCode("MENOS5", money::toDecimal("5"));
                   })
            << QByteArray(R"({"branch_id":1,"warehouse_id":1,"cash_register_id":4,)") +
                   R"("discount_code":"MENOS5",)" + R"("customer_id":1,)" + coffee + key +
                   R"("payment_term":"CASH","payment_method":"CASH"})";
        // The decimal comma is understood, so "5,5" goes out as 5.5, and the notes lose the blanks
        // and the line break around them.
        QTest::newRow("manual discount and notes")
            << allFeatures << true
            << one(0,
                   [](CartController& cart, auto&) {
                       cart.setDiscount("5,5");
                       cart.setNotes("  sin azúcar \n");
                   })
            << place + R"("customer_id":1,)" + coffee + R"("discount":5.5,"notes":"sin azúcar",)" +
                   key + R"("payment_term":"CASH","payment_method":"CASH"})";
        // A discount of zero is left out, giving the same body as when nothing is typed.
        QTest::newRow("manual discount of 0")
            << allFeatures << true
            << one(0, [](CartController& cart, auto&) { cart.setDiscount("0"); })
            << place + R"("customer_id":1,)" + coffee + key +
                   R"("payment_term":"CASH","payment_method":"CASH"})";
        // The fake server still has a register to offer, but without the CASH_REGISTER feature
        // none is put in the body.
        QTest::newRow("no registers")
            << QStringLiteral("INVENTORY") << true << one(0)
            << QByteArray(R"({"branch_id":1,"warehouse_id":1,"customer_id":1,)") + coffee + key +
                   R"("payment_term":"CASH","payment_method":"CASH"})";
        // clear() also drops the customer. The member is then sent as null, not left out, and a
        // cash sale without a customer is accepted.
        QTest::newRow("no customer")
            << allFeatures << true << Ring([](CartController& cart, auto& shop) {
                   cart.clear();
                   cart.add(shop[0]);
               })
            << place + R"("customer_id":null,)" + coffee + key +
                   R"("payment_term":"CASH","payment_method":"CASH"})";
        // With no connection the bank dialog is skipped and the sale goes to "/sales" with QR as
        // its method, without paid_amount.
        QTest::newRow("QR while offline")
            << allFeatures << false
            << one(0, [](CartController& cart, auto&) { cart.setPaymentMethod("QR"); })
            << place + R"("customer_id":1,)" + coffee + key +
                   R"("payment_term":"CASH","payment_method":"QR"})";
        // Same result as the offline row, but here it is the missing QR_PAYMENTS feature that
        // skips the dialog.
        QTest::newRow("QR without the feature")
            << QStringLiteral("CASH_REGISTER,INVENTORY") << true
            << one(0, [](CartController& cart, auto&) { cart.setPaymentMethod("QR"); })
            << place + R"("customer_id":1,)" + coffee + key +
                   R"("payment_term":"CASH","payment_method":"QR"})";
        // The cash typed before switching to card is not the card's business.
        QTest::newRow("card with 40 left in the paid field")
            << allFeatures << true
            << one(0,
                   [](CartController& cart, auto&) {
                       // 40 is less than the 45.50 total, so if it still counted as cash the sale
                       // would be refused as short, not merely sent with one member too many.
                       cart.setPaid("40");
                       cart.setPaymentMethod("CARD");
                   })
            << place + R"("customer_id":1,)" + coffee + key +
                   R"("payment_term":"CASH","payment_method":"CARD"})";
    }
    void theBodyOfEachKindOfSale() {
        QFETCH(QString, features);
        QFETCH(bool, online);
        QFETCH(Ring, how);
        QFETCH(QByteArray, body);
        QVERIFY(open(features));
        // Pushed after the page has loaded. It changes what the app believes about the network;
        // the fake server goes on answering, so the sale can still be posted and booked.
        if (!online)
            network->push(connectivity::Reachability::Disconnected);
        ring(how);
        charge();
        QTRY_COMPARE(posted().size(), 1);
        const json::Value sent = posted().first().body;
        QCOMPARE(withoutKey(sent), body);
        QVERIFY(!QByteArray::fromStdString(sent.value("idempotency_key", "")).isEmpty());
        // Change is given exactly from the cash that was sent.
        QTRY_VERIFY(doneSheet());
        QCOMPARE(doneSheet()->receipt().change.has_value(), sent.contains("paid_amount"));
        closeDoneSheet();
        QVERIFY(cart().isEmpty());
    }

    void refusalsSendNothing_data() {
        QTest::addColumn<Ring>("how");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("empty cart")
            << Ring([](CartController&, auto&) {}) << "Agrega al menos un producto"
            << "";
        QTest::newRow("payroll without worker") << Ring([](CartController& cart, auto& shop) {
            cart.add(shop[0]);
            cart.setPaymentTerm("PAYROLL");
        }) << "Elige a qué trabajador se le carga"
                                                << "";
        // The cart keeps the walk-in customer it started with, and that is what makes this credit
        // sale invalid.
        QTest::newRow("credit to the counter")
            << Ring([](CartController& cart, auto& shop) {
                   cart.add(shop[0]);
                   cart.setPaymentTerm("CREDIT");
               })
            << "Elegí a quién le fías"
            << "Una venta a crédito no puede ir a nombre del cliente de mostrador.";
        // 30 + 60 = 90 against the cake's 100. The message writes both amounts with a decimal
        // comma.
        QTest::newRow("parts short of the total") << Ring([](CartController& cart, auto& shop) {
            cart.add(shop[1]);
            cart.startMixed({"CASH", "CARD"});
            cart.setPart("CASH", "30");
            cart.setPart("CARD", "60");
        }) << "Las partes no suman el total"
                                                  << "Suman Bs 90,00 y la venta es de Bs 100,00.";
        QTest::newRow("cash short of the total") << Ring([](CartController& cart, auto& shop) {
            cart.add(shop[0]);
            cart.setPaid("40");
        }) << "Falta plata"
                                                 << "Paga Bs 40,00 y el total es Bs 45,50.";
        // The parts do add up, 30 + 70 = 100, so the check on their sum passes. What fails is the
        // cash: 20 is compared with the cash part of 30, not with the whole total.
        QTest::newRow("cash short of the cash part") << Ring([](CartController& cart, auto& shop) {
            cart.add(shop[1]);
            cart.startMixed({"CASH", "CARD"});
            cart.setPart("CASH", "30");
            cart.setPart("CARD", "70");
            cart.setPaid("20");
        }) << "Falta plata"
                                                     << "Paga Bs 20,00 y en efectivo van Bs 30,00.";
    }
    void refusalsSendNothing() {
        QFETCH(Ring, how);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QVERIFY(open());
        ring(how);
        // A snapshot to show below that a refusal changes nothing in the cart.
        const CartState before = cart();
        // The panel greys most of these out; checkout refuses them all the same.
        terminal()->cartPanel()->chargeButton()->setEnabled(true);
        charge();
        QTRY_COMPARE(world->toast(), title);
        QCOMPARE(world->toastDescription(), description);
        pressNotice("noticeAccept");
        // Checked after the notice has been accepted, so a sale posted at that moment would be
        // noticed too.
        QCOMPARE(posted().size(), 0);
        QCOMPARE(cart(), before);
        QVERIFY(!doneSheet());
    }

    // The sheet shows the server's code and total, the change from what was paid; the cart
    // starts again with the counter's customer, the stock is asked for again and the reader
    // types into the field after the sheet closes.
    void aRegisteredSaleShowsItsReceipt() {
        QVERIFY(open());
        ring([](CartController& cart, auto& shop) {
            cart.add(shop[0]);
            cart.setPaid("50");
        });
        // Counted before charging, so that a higher number afterwards can only come from a new
        // request.
        const int catalogAsks = world->server.count("GET", "/products");
        charge();
        QTRY_VERIFY(doneSheet());
        const SaleReceipt& receipt = doneSheet()->receipt();
        QCOMPARE(receipt.code, std::optional<QString>("V-101"));
        QCOMPARE(receipt.saleId, std::optional<qint64>(101));
        QCOMPARE(receipt.total, money::toDecimal("45.50"));
        // 50 paid less the total of 45.50.
        QCOMPARE(receipt.change, std::optional(money::toDecimal("4.50")));
        QCOMPARE(receipt.method, QStringLiteral("CASH"));
        QVERIFY(!receipt.queued);
        // A sale to the counter's customer names nobody on the receipt.
        QCOMPARE(receipt.customer, std::nullopt);
        QCOMPARE(receipt.comanda.code, std::optional<QString>("V-101"));
        QVERIFY(cart().isEmpty());
        QCOMPARE(cart().customerId(), std::optional<qint64>(1));
        // The key goes with the finished sale. If it stayed, the next sale would be posted under
        // the key of this one.
        QCOMPARE(cart().idempotencyKey(), std::nullopt);
        // The new request is made asynchronously, so it is waited for and not read at once.
        QTRY_VERIFY(world->server.count("GET", "/products") > catalogAsks);
        QVERIFY(!terminal()->busy());
        QVERIFY(support::saveShot(world->window(), "pos_checkout_registered.png"));
        closeDoneSheet();
        QTRY_VERIFY(terminal()->toolbar()->search()->box()->hasFocus());
    }

    // On a narrow screen the cart's sheet makes way for the sale-done sheet.
    void aNarrowSaleClosesTheCartSheet() {
        // 390 pixels wide selects the narrow layout, where the cart is reached through its bar.
        QVERIFY(open(allFeatures, true, {}, {390, 844}));
        ring([](CartController& cart, auto& shop) { cart.add(shop[0]); });
        terminal()->cartBar()->click();
        QTRY_VERIFY(sheetPanel());
        // The panel can exist before its sheet is on screen, so the button is waited for before it
        // is pressed.
        QTRY_VERIFY(sheetPanel()->chargeButton()->isVisible());
        sheetPanel()->chargeButton()->click();
        QTRY_VERIFY(doneSheet());
        QTRY_VERIFY(!sheetPanel());
        QVERIFY(support::saveShot(world->window(), "pos_checkout_narrow.png"));
        closeDoneSheet();
        QTRY_VERIFY(terminal()->toolbar()->search()->box()->hasFocus());
        // Neither of the two sheets may leave a layer open over the page.
        QVERIFY(!world->layerOpen());
    }

    // The receipt gives the payment term as its method, although the body says CASH, and puts the
    // worker's name where the customer's would be. The sheet is left open here and cleanup()
    // closes it.
    void aPayrollReceiptNamesTheWorker() {
        QVERIFY(open());
        ring([](CartController& cart, auto& shop) {
            cart.add(shop[0]);
            cart.setPaymentTerm("PAYROLL");
            cart.setWorker(3, "Juan Mamani");
        });
        charge();
        QTRY_VERIFY(doneSheet());
        QCOMPARE(doneSheet()->receipt().method, QStringLiteral("PAYROLL"));
        QCOMPARE(doneSheet()->receipt().customer, std::optional<QString>("Juan Mamani"));
        QCOMPARE(doneSheet()->receipt().change, std::nullopt);
    }

    // No answer at all: the sale waits in the queue under the key it was posted with, and the
    // receipt gives the same change as a registered one would.
    void aLostAnswerQueuesTheSale() {
        QVERIFY(open());
        // Replaces the default answer for the rest of the test, so every attempt to post loses its
        // reply.
        world->server.on("POST", "/sales", Answer::dropped());
        // The stored queue is read asynchronously; the sale is charged only after that, so the
        // test starts from a known list.
        QTRY_VERIFY(queue().loaded);
        ring([](CartController& cart, auto& shop) {
            cart.add(shop[1]);
            cart.startMixed({"CASH", "CARD"});
            cart.setPart("CASH", "30");
            cart.setPart("CARD", "70");
            cart.setPaid("50");
        });
        const int catalogAsks = world->server.count("GET", "/products");
        charge();
        QTRY_VERIFY(doneSheet());
        const SaleReceipt& receipt = doneSheet()->receipt();
        QVERIFY(receipt.queued);
        QCOMPARE(receipt.code, std::nullopt);
        // There is no answer to take a total from, so this one comes from the cart.
        QCOMPARE(receipt.total, money::toDecimal("100"));
        // 50 paid less the cash part of 30; the 70 on the card does not enter into it.
        QCOMPARE(receipt.change, std::optional(money::toDecimal("20")));
        QCOMPARE(receipt.method, QStringLiteral("MIXED"));
        QCOMPARE(receipt.comanda.code, std::nullopt);
        QCOMPARE(queue().sales.size(), 1);
        const PendingSale pending = queue().sales.first();
        const json::Value sent = posted().last().body;
        // Both the key and the whole body must equal what was posted. The server may have booked
        // the sale before its answer was lost, and the same key is what lets a later attempt be
        // recognized as that sale.
        QCOMPARE(pending.key(), QString::fromStdString(sent["idempotency_key"]));
        QCOMPARE(compact(pending.payload()), compact(sent));
        // The total is kept as text without the price's trailing zeros: "100", not "100.00".
        QCOMPARE(pending.total(), QStringLiteral("100"));
        QCOMPARE(pending.organizationId(), std::optional<qint64>(1));
        // The final Z marks the time of the charge as UTC.
        QVERIFY(pending.chargedAt().endsWith('Z'));
        QVERIFY(cart().isEmpty());
        // A queued sale does not ask for the products again, unlike a registered one.
        QCOMPARE(world->server.count("GET", "/products"), catalogAsks);
        QVERIFY(support::saveShot(world->window(), "pos_checkout_queued.png"));
    }

    // A server's refusal keeps the cart and its key: the second press books the same sale.
    void aRejectedSaleKeepsItsKey() {
        QVERIFY(open());
        // Holds for one request only, so the second press meets the default answer and succeeds.
        world->server.once(
            "POST", "/sales",
            Answer::json(500, support::parse("{'message': 'Error interno del servidor'}")));
        ring([](CartController& cart, auto& shop) { cart.add(shop[0]); });
        charge();
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo cobrar"));
        QVERIFY(!world->toastDescription().isEmpty());
        pressNotice("noticeAccept");
        QCOMPARE(cart().lines().size(), size_t(1));
        QVERIFY(!terminal()->busy());
        // The key is read from the first request and compared with the cart's, then with the last
        // request's, which ties both attempts to one sale.
        const QString key = QString::fromStdString(posted().first().body["idempotency_key"]);
        QCOMPARE(cart().idempotencyKey(), std::optional(key));
        charge();
        QTRY_VERIFY(doneSheet());
        QCOMPARE(posted().size(), 2);
        QCOMPARE(QString::fromStdString(posted().last().body["idempotency_key"]), key);
    }

    // A queue that cannot be written keeps the sale in the cart, to be charged again.
    void aQueueThatCannotStoreKeepsTheCart() {
        QVERIFY(open());
        // An ordinary file is created and then used below as if it were a folder. No file can be
        // made under such a path, so writing the queue fails on any system.
        QFile blocker(world->queueFile() + ".bloqueo");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        world->setQueueFile(blocker.fileName() + "/ventas-pendientes.json");
        // The lost answer sends the sale on to the queue, which is the step that has to fail.
        world->server.on("POST", "/sales", Answer::dropped());
        QTRY_VERIFY(queue().loaded);
        ring([](CartController& cart, auto& shop) { cart.add(shop[0]); });
        charge();
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo guardar la venta"));
        QVERIFY(!world->toastDescription().isEmpty());
        pressNotice("noticeAccept");
        QCOMPARE(cart().lines().size(), size_t(1));
        // The key stays with the cart because this sale, too, may already have reached the server.
        QVERIFY(cart().idempotencyKey().has_value());
        QVERIFY(queue().sales.isEmpty());
        QVERIFY(!terminal()->busy());
        QVERIFY(!doneSheet());
    }

    // While the sale is on its way the button cannot send it again.
    void theButtonWaitsForTheServer() {
        QVERIFY(open());
        // The request stays open without an answer, which holds the terminal busy for as long as
        // the test needs.
        world->server.on("POST", "/sales", Answer::hanging());
        ring([](CartController& cart, auto& shop) { cart.add(shop[0]); });
        charge();
        QTRY_VERIFY(terminal()->busy());
        QVERIFY(!terminal()->cartPanel()->chargeButton()->isEnabled());
        charge();
        // There is no event to wait for when nothing should happen, so a second request is given a
        // moment to arrive before the count.
        QTest::qWait(50);
        QCOMPARE(posted().size(), 1);
    }

    // Bank QR is charged by its dialog, which books the sale: "/sales" is not called. A closed
    // dialog leaves the cart as it was.
    void bankQrGoesThroughItsDialog_data() {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("mixed");
        QTest::newRow("paid") << true << false;
        QTest::newRow("closed") << false << false;
        QTest::newRow("mixed with a QR part") << true << true;
    }
    void bankQrGoesThroughItsDialog() {
        QFETCH(bool, paid);
        QFETCH(bool, mixed);
        QVERIFY(open());
        std::optional<json::Value> given;
        // Stands in for the dialog: it keeps the body it is given and finishes at once, with a
        // booked sale if paid or with nothing if closed.
        pos_screen::qrDialogs().charge =
            [&given, paid](QWidget*, QString,
                           json::Value body) -> QCoro::Task<std::optional<pos_screen::QrSale>> {
            given = body;
            co_return paid ? std::optional(pos_screen::QrSale{"V-7", 7}) : std::nullopt;
        };
        ring([mixed](CartController& cart, auto& shop) {
            cart.add(shop[1]);
            // With QR alone no cash is involved. The mixed case adds 30 in cash, with 50 handed
            // over for it, which is why paid_amount is expected there and not here.
            if (!mixed) {
                cart.setPaymentMethod("QR");
                return;
            }
            cart.startMixed({"CASH", "QR"});
            cart.setPart("CASH", "30");
            cart.setPart("QR", "70");
            cart.setPaid("50");
        });
        const CartState before = cart();
        charge();
        QTRY_VERIFY(given.has_value());
        // The dialog's body carries no key, unlike the ones posted to "/sales".
        QVERIFY(!given->contains("idempotency_key"));
        QCOMPARE(given->contains("paid_amount"), mixed);
        if (!paid) {
            // Gives a wrongly opened sheet time to show before its absence is checked.
            QTest::qWait(20);
            QVERIFY(!doneSheet());
            QCOMPARE(cart(), before);
        } else {
            QTRY_VERIFY(doneSheet());
            QCOMPARE(doneSheet()->receipt().code, std::optional<QString>("V-7"));
            QCOMPARE(doneSheet()->receipt().method, mixed ? QStringLiteral("MIXED") : "QR");
            // No change is shown for a sale booked by the dialog, not even in the mixed row with
            // its 50 typed.
            QCOMPARE(doneSheet()->receipt().change, std::nullopt);
            QVERIFY(cart().isEmpty());
        }
        QCOMPARE(posted().size(), 0);
    }

    void offlineQrWaitsForTheSeller_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("not confirmed") << false;
    }
    void offlineQrWaitsForTheSeller() {
        QFETCH(bool, confirmed);
        QVERIFY(open());
        std::optional<money::Decimal> shown;
        // Stands in for the seller's answer and records the total that was shown. The sale is
        // posted only if the answer is true; otherwise the cart keeps its line.
        pos_screen::qrDialogs().confirmOffline =
            [&shown, confirmed](QWidget*, QString, money::Decimal total) -> QCoro::Task<bool> {
            shown = total;
            co_return confirmed;
        };
        ring([](CartController& cart, auto& shop) {
            cart.add(shop[0]);
            cart.setPaymentMethod("QR_OFFLINE");
        });
        charge();
        QTRY_COMPARE(shown, std::optional(money::toDecimal("45.50")));
        if (confirmed) {
            QTRY_COMPARE(posted().size(), 1);
            QCOMPARE(QString::fromStdString(posted().first().body["payment_method"]),
                     QStringLiteral("QR_OFFLINE"));
        } else {
            // A short wait, so that a sale posted in spite of the refusal would be counted.
            QTest::qWait(20);
            QCOMPARE(posted().size(), 0);
            QCOMPARE(cart().lines().size(), size_t(1));
        }
    }

    // A chosen printer with printing by itself gets the ticket of every sale, in its copies;
    // one that fails says so and the sale stays done.
    void theTicketPrintsByItself_data() {
        // 0 prints, 1 throws the printer's own exception and 2 throws an unrelated one. The second
        // column is the description expected under the notice.
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("told");
        QTest::newRow("printed") << 0 << QString();
        // The exception's two texts are joined into one description, with a full stop and a space
        // between them.
        QTest::newRow("printer fails")
            << 1 << QStringLiteral("El Bluetooth está apagado. Préndelo y vuelve a intentar.");
        // For any other exception the seller reads a general text; the exception's own message is
        // not shown.
        QTest::newRow("something else fails")
            << 2 << QStringLiteral("Algo falló al imprimir. Vuelve a intentar.");
    }
    void theTicketPrintsByItself() {
        QFETCH(int, failure);
        QFETCH(QString, told);
        QList<QByteArray> sent;
        printers::driver() = [&sent, failure](PrinterSettings,
                                              QByteArray bytes) -> QCoro::Task<void> {
            // Recorded before any throw, so the checks on the bytes hold for the failing rows as
            // well.
            sent << bytes;
            if (failure == 1)
                throw PrinterException(QStringLiteral("El Bluetooth está apagado"),
                                       QStringLiteral("Préndelo y vuelve a intentar."));
            if (failure == 2)
                throw std::runtime_error("bad_alloc somewhere");
            // Makes the lambda a coroutine, so the throws above are carried by its task to whoever
            // awaits it and do not escape from the call itself.
            co_return;
        };
        // The printer is chosen before the screen exists, so the settings are in place when the
        // page first needs them. A failed check inside the lambda leaves only the lambda.
        QVERIFY(open(allFeatures, true, [this] {
            auto prefs = world->container().read(preferences::preferencesProvider);
            QVERIFY(support::awaitOrFail(
                prefs->setString(PrinterSettingsController::deviceIdKey, "AA:BB"), __FILE__,
                __LINE__));
            QVERIFY(support::awaitOrFail(prefs->setInt(PrinterSettingsController::copiesKey, 2),
                                         __FILE__, __LINE__));
        }));
        ring([](CartController& cart, auto& shop) { cart.add(shop[0]); });
        charge();
        QTRY_COMPARE(sent.size(), 1);
        // Both copies travel in one call to the driver, so the single entry in the list holds the
        // heading twice.
        QCOMPARE(sent.first().count("COMANDA"), 2);
        QVERIFY(sent.first().contains("Venta V-101"));
        if (failure) {
            QTRY_COMPARE(world->toast(), QStringLiteral("No se imprimió la comanda"));
            QCOMPARE(world->toastDescription(), told);
        }
        // Holds for all three rows: a failed print neither hides the receipt nor brings the cart
        // back.
        QTRY_VERIFY(doneSheet());
        QVERIFY(cart().isEmpty());
    }
};

// The class with Q_OBJECT is declared in a source file, so the file that moc generates for it has
// to be included after it.
TENDAL_TEST_MAIN(TestPosCheckout)
#include "tst_pos_checkout.moc"
