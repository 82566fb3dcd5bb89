/*
 * Drives the point-of-sale page as a seller would, against a fake server. A test describes a Shop;
 * open() starts a world from it, registers the server's answers, shows the page and waits for its
 * catalog. The test then types, taps or clicks and reads the outcome from the terminal, the cart,
 * the notices and the requests the server recorded. World, page and search answers are members
 * shared by the helpers, so the ones that reach into the terminal work only after open() has
 * succeeded. Much of the outcome comes through the event loop, which is why checks retry, and why
 * a check that nothing happened waits first.
 */
#include "features/pos/cart_bar.h"
#include "features/pos/catalog_grid.h"
#include "features/pos/open_cash_prompt.h"
#include "features/pos/pos_order_editor.h"
#include "features/pos/pos_screen.h"
#include "features/pos/terminal.h"
#include "features/pos/terminal_toolbar.h"
#include "features/pos/variant_picker.h"
#include "features/shell/gate/coming_soon.h"
#include "platform/barcode_scanner.h"
#include "platform/router/router.h"
#include "services/pos/cart.h"
#include "services/session/device_register.h"
#include "services/session/organization_controller.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/lists/arrangeable_product_grid.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/item_view.h"
#include "widgets/lists/list_row.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using fixtures::AccountWorld;
using pos_screen::detail::Catalog;
using pos_screen::detail::Terminal;
using support::Answer;

namespace {

// A shop of two branches: Centro sells from its own warehouse and from one Miraflores shares
// with it; Centro has an open register and a closed one.
struct Shop {
    // The defaults are a seller bound to no branch, with the cash register feature on; a test
    // changes only the fields it is about.
    QString role = QStringLiteral("SELLER");
    QString features = QStringLiteral("CASH_REGISTER,INVENTORY");
    std::optional<qint64> ownBranch;
    // The JSON is written with single quotes, which support::parse() accepts.
    QString branches = "[{'id': 1, 'name': 'Sucursal Centro', 'is_default': true},"
                       " {'id': 2, 'name': 'Sucursal Miraflores'}]";
    // Warehouses 3 and 5 both belong to branch 2, but only 5 is shared with branch 1. Centro can
    // therefore pick between 1 and 5, and Miraflores starts from 3, its default.
    QString warehouses =
        "[{'id': 1, 'name': 'Almacén Centro', 'is_default': true, 'branch': {'id': 1}},"
        " {'id': 3, 'name': 'Almacén Miraflores', 'is_default': true, 'branch': {'id': 2}},"
        " {'id': 5, 'name': 'Bodega La Ceja', 'branch': {'id': 2},"
        "  'shares': [{'branch': {'id': 1}}]}]";
    // A register is open when it carries a session: 1 and 2 are, 4 is not.
    QString registers = "[{'id': 1, 'name': 'Caja 1', 'branch': {'id': 1}, 'session': {'id': 7}},"
                        " {'id': 4, 'name': 'Caja 2', 'branch': {'id': 1}},"
                        " {'id': 2, 'name': 'Caja Miraflores', 'branch': {'id': 2},"
                        "  'session': {'id': 8}}]";
    QString customers = "[{'id': 1, 'name': 'Cliente de mostrador', 'is_walk_in': true},"
                        " {'id': 2, 'name': 'María Quispe'}]";
    // More than the page holds: codes not in it are looked up on the server.
    int catalogTotal = 0;
    // Narrow by default; the terminal turns wide from a width of 760.
    QSize window{390, 844};
    // Every Shop gets its own source. It is shared with the world, so a test can push a connection
    // state through the handle it keeps.
    std::shared_ptr<connectivity::ManualSource> network =
        std::make_shared<connectivity::ManualSource>();
};

// The last argument is pasted in as raw members. The three texts go through one arg() call, so a
// percent sign followed by a digit inside one of them is not taken for a place to fill.
QString productJson(int id, const QString& name, const QString& code, const QString& extra) {
    return QStringLiteral("{'id': %1, 'name': '%2', 'code': '%3', %4}")
        .arg(id)
        .arg(name, code, extra);
}

// The catalog of a warehouse: its stock differs from one to the other.
json::Value catalogPage(qint64 warehouse, int total) {
    // Only the coffee's stock depends on the warehouse: 24 in warehouse 1 and 3 in any other,
    // which is how a test tells whose catalog is loaded.
    const QString stock = warehouse == 1 ? "24" : "3";
    // The order matters: tests address cards by row, so coffee is row 0, sugar row 2 and milk row
    // 3. Each product brings its own case: a barcode, variants with one disabled, decimal
    // quantities, no stock left, a service without stock or category, and optional extras.
    const QStringList products{
        productJson(1, "Café en grano", "CAF-500",
                    "'barcode': '7770001000017', 'brand': 'Yungas Altos', 'price': '45.00',"
                    " 'tracks_stock': true, 'min_stock': '5', 'stock': '" +
                        stock + "', 'category': {'name': 'Abarrotes', 'color': '#F59E0B'}"),
        productJson(2, "Polera de algodón", "POL-001",
                    "'price': '80.00', 'tracks_stock': true, 'stock': '30',"
                    " 'option_name': 'Talla', 'category': {'name': 'Ropa', 'color': '#6366F1'},"
                    " 'variants': [{'id': 1, 'name': 'S', 'price_delta': '0'},"
                    " {'id': 2, 'name': 'M', 'price_delta': '0', 'is_default': true},"
                    " {'id': 3, 'name': 'L', 'price_delta': '5.00'},"
                    " {'id': 4, 'name': 'XL', 'enabled': false}]"),
        productJson(3, "Azúcar blanca", "AZU-KG",
                    "'price': '8.50', 'tracks_stock': true, 'stock': '50.5', 'min_stock': '60',"
                    " 'unit': {'symbol': 'kg', 'allows_decimals': true},"
                    " 'category': {'name': 'Abarrotes', 'color': '#F59E0B'}"),
        productJson(4, "Leche entera 1 L", "LEC-1L",
                    "'price': '7.00', 'tracks_stock': true, 'stock': '0',"
                    " 'category': {'name': 'Abarrotes', 'color': '#F59E0B'}"),
        productJson(5, "Envío a domicilio", "ENV", "'kind': 'SERVICE', 'price': '15.00'"),
        productJson(6, "Canasta de regalo", "CAN-REG",
                    "'price': '120.00', 'tracks_stock': true, 'stock': '6',"
                    " 'category': {'name': 'Regalos', 'color': '#EC4899'},"
                    " 'modifier_groups': [{'min_select': 0, 'max_select': 3, 'group': {'id': 1,"
                    " 'name': 'Envoltura', 'options': [{'id': 1, 'name': 'Papel de regalo',"
                    " 'price_delta': '5.00', 'position': 1}, {'id': 2, 'name': 'Moño',"
                    " 'price_delta': '3.00', 'position': 2}]}}]"),
    };
    json::Value page = json::Value::object();
    page["data"] = json::Value::array();
    for (const QString& product : products)
        page["data"].push_back(support::parse(product));
    // A total of 0 reports the real count, 6, which marks the catalog as complete. With 150 the
    // page still carries 6 products, so the terminal has to see that it does not hold them all.
    page["total"] = total ? total : int(products.size());
    page["page"] = 1;
    page["pageCount"] = 1;
    return page;
}

// The total is the number of products given, so these pages are complete.
json::Value pageOf(const QString& products) {
    json::Value page = json::Value::object();
    page["data"] = support::parse(products);
    page["total"] = page["data"].size();
    page["page"] = 1;
    page["pageCount"] = 1;
    return page;
}

// Decoded, so that the tests compare plain text.
QString queryOf(const support::RecordedRequest& request) {
    return request.query.toString(QUrl::FullyDecoded);
}

// The catalog load and the text search go to the same path; only the "search" parameter tells them
// apart.
QList<support::RecordedRequest> searches(const support::FakeServer& server) {
    QList<support::RecordedRequest> found;
    for (const auto& request : server.requestsTo("GET", "/products"))
        if (request.query.hasQueryItem(QStringLiteral("search")))
            found << request;
    return found;
}

// The names in the order of the grid, after category and search have been applied.
QStringList namesIn(const Catalog* grid) {
    QStringList names;
    for (const Product& product : grid->shown())
        names << product.name();
    return names;
}

} // namespace

class TestPosScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    // Becomes null when the page is deleted, so terminal() gives null then and not a pointer to a
    // dead page.
    QPointer<PosScreen> screen;
    // Answers of the server search, by the text asked for; none: an empty page.
    QMap<QString, Answer> found;

    // Gives null when the world does not start or no catalog arrives within five seconds, so
    // callers check the result before using grid() or the field.
    PosScreen* open(const Shop& shop) {
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.tenant.role = shop.role;
        setup.tenant.features = shop.features;
        setup.tenant.branchId = shop.ownBranch;
        setup.window = shop.window;
        setup.connectivity = shop.network;
        if (!world->start(setup))
            return nullptr;
        support::FakeServer& server = world->server;
        // The answers are registered before the page is built, so they are in place for its first
        // requests.
        server.on("GET", "/branches/select-data", Answer::json(200, support::parse(shop.branches)));
        server.on("GET", "/warehouses/select-data",
                  Answer::json(200, support::parse(shop.warehouses)));
        server.on("GET", "/customers/select-data",
                  Answer::json(200, support::parse(shop.customers)));
        server.on("GET", "/cash/registers", Answer::json(200, support::parse(shop.registers)));
        // Copied, since the handler stays with the server after the caller's Shop may be gone.
        const int total = shop.catalogTotal;
        server.on("GET", "/products", [this, total](const support::RecordedRequest& request) {
            const QString search = request.query.queryItemValue(QStringLiteral("search"));
            // Looked up at each request, so a test can add an answer to the map after open(). A
            // text without one gets an empty page, not an error.
            if (!search.isEmpty())
                return found.value(search, Answer::json(200, pageOf("[]")));
            return Answer::json(
                200, catalogPage(request.query.queryItemValue("warehouse_id").toLongLong(), total));
        });
        screen = new PosScreen();
        world->setPage(screen);
        // The page being there is not enough: the terminal appears once there is something to sell
        // from, and its catalog once the products have come.
        if (!QTest::qWaitFor([this] { return terminal() && terminal()->catalog(); }, 5000))
            return nullptr;
        // One more turn of the event loop, for what the catalog's arrival has queued.
        QTest::qWait(0);
        return screen;
    }

    // Null while the page has no terminal. The two helpers below do not check for that, so they
    // are for use after open().
    Terminal* terminal() const { return screen ? screen->terminal() : nullptr; }
    Catalog* grid() const { return terminal()->catalog(); }
    QLineEdit* scanField() const { return terminal()->toolbar()->search()->box(); }
    // A copy of the state at this moment: it has to be read again after each action, as the
    // retrying checks do.
    CartState cart() { return world->container().read(cart::cartProvider); }

    // Clicks the first card with that name. The position in shown() is used as the model's row, so
    // the two must keep the same order. Nothing is scrolled, so the card has to be in view.
    void tapCard(const QString& name) {
        const std::vector<Product> shown = grid()->shown();
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].name() == name) {
                ItemView* view = grid()->view();
                // visualRect() answers in the viewport's coordinates, so the click goes to the
                // viewport and not to the view.
                const QRect cell = view->visualRect(view->model()->index(int(i), 0));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                return;
            }
        // QFAIL records the failure and returns from this helper only; the calling test goes on to
        // its next line.
        QFAIL(qPrintable("no card " + name));
    }

    // Adds to what the field already holds; tests clear it first when they need a fresh text.
    void type(const QString& text) {
        scanField()->setFocus();
        QTest::keyClicks(scanField(), text);
    }

    // A barcode reader acts as a keyboard: it types the code and ends it with Enter.
    void scan(const QString& code) {
        type(code);
        QTest::keyClick(scanField(), Qt::Key_Return);
    }

    // Closes the notice on screen with the button of that name.
    void pressNotice(const char* button) {
        // The name is the object name: "noticeAccept" closes the notice, while "noticeAction" is
        // its offer, when it has one.
        auto* pressed = world->window().findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY2(pressed, button);
        pressed->click();
        // Waits until the notice is gone, because the scan field does not take the keyboard back
        // while one is up.
        QTRY_VERIFY(world->toast().isEmpty());
    }

    bool saveShot(const QString& name) { return support::saveShot(world->window(), name); }

private slots:
    // The theme's style sheet gives the controls their sizes.
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    // open() leaves the search answers alone, so they are emptied here; otherwise one test's
    // answers would serve the next.
    void init() { found.clear(); }
    // Drops the world before the next test starts, and puts back the light theme, which gallery()
    // leaves dark.
    void cleanup() {
        world.reset();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // A seller bound to a branch sells from it, its warehouse and the register kept open; the
    // cart starts with the counter's customer.
    void theTerminalStartsWhereTheUserSells() {
        Shop shop;
        shop.ownBranch = 1;
        QVERIFY(open(shop));
        QCOMPARE(terminal()->branchId(), qint64(1));
        QCOMPARE(terminal()->warehouseId(), qint64(1));
        // Of Centro's two registers, 1 is the one with a session.
        QCOMPARE(terminal()->registerId(), std::optional<qint64>(1));
        // A computer reads codes with a reader in the field: no camera is offered, and the
        // field has the keyboard from the start.
        QVERIFY(!terminal()->toolbar()->scanButton()->isVisibleTo(terminal()));
        world->window().activateWindow();
        QTRY_VERIFY(scanField()->hasFocus());
        // The customers arrive by their own request, so this waits; the name and the walk-in mark
        // are read once the id is there.
        QTRY_COMPARE(cart().customerId(), std::optional<qint64>(1));
        QCOMPARE(cart().customerName(), std::optional<QString>("Cliente de mostrador"));
        QVERIFY(cart().customerIsWalkIn());
        const auto asked = world->server.requestsTo("GET", "/products");
        // One request only: the warehouse must be settled before the catalog is asked for, or a
        // load for another one would show up here.
        QCOMPARE(asked.size(), 1);
        // A load asks for up to 100 products. A reported total above what came back is what makes
        // a catalog incomplete.
        QCOMPARE(queryOf(asked.first()),
                 QStringLiteral("limit=100&enabled=true&sidx=pos_position&warehouse_id=1"));
    }

    void aCartWithACustomerKeepsIt() {
        Shop shop;
        // The cart is the container's: set before the page opens again, as a sale begun earlier.
        QVERIFY(open(shop));
        // Customer 2 is not the walk-in one, so a default put in its place would show.
        world->container().notifier(cart::cartProvider).setCustomer(2, "María Quispe", false);
        // The blank page takes the first screen's place, so the second one starts anew while the
        // container and its cart stay.
        world->setPage(new QWidget);
        screen = new PosScreen();
        world->setPage(screen);
        QTRY_VERIFY(terminal() && terminal()->catalog());
        // Gives a default customer time to be set wrongly; checked at once, the id would pass
        // before anything could replace it.
        QTest::qWait(10);
        QCOMPARE(cart().customerId(), std::optional<qint64>(2));
    }

    // Lacking one of the two is enough: a warehouse without a listed branch, or a branch whose
    // only warehouse does not allow sales.
    void nothingToSellFrom_data() {
        QTest::addColumn<QString>("branches");
        QTest::addColumn<QString>("warehouses");
        QTest::newRow("no branch") << "[]"
                                   << "[{'id': 1, 'branch': {'id': 1}}]";
        QTest::newRow("no selling warehouse") << "[{'id': 1, 'name': 'Centro'}]"
                                              << "[{'id': 2, 'allows_sales': false}]";
    }
    void nothingToSellFrom() {
        QFETCH(QString, branches);
        QFETCH(QString, warehouses);
        // Sets the world up by itself, because open() waits for a catalog that must not come here.
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        QVERIFY(world->start(setup));
        world->server.on("GET", "/branches/select-data",
                         Answer::json(200, support::parse(branches)));
        world->server.on("GET", "/warehouses/select-data",
                         Answer::json(200, support::parse(warehouses)));
        world->server.on("GET", "/customers/select-data", Answer::json(200, json::Value::array()));
        screen = new PosScreen();
        world->setPage(screen);
        QTRY_VERIFY(screen->nothingToSellFrom());
        QCOMPARE(screen->nothingToSellFrom()->text(),
                 QStringLiteral("Para vender hace falta una sucursal con su almacén."));
        QVERIFY(!terminal());
        // Without a warehouse there is nothing to ask the products of, so no request may go out.
        QCOMPARE(world->server.count("GET", "/products"), 0);
    }

    // Branch and warehouse are offered only to users bound to no branch, and only when there is
    // something to choose; the branch's name stands in otherwise.
    void theToolbarOffersWhatThereIsToChoose_data() {
        // 0 stands for a user bound to no branch and becomes an empty optional in the test.
        QTest::addColumn<int>("own");
        QTest::addColumn<QString>("branches");
        QTest::addColumn<QString>("warehouses");
        QTest::addColumn<QString>("shown");
        const QString two = "[{'id': 1, 'name': 'Centro', 'is_default': true},"
                            " {'id': 2, 'name': 'Miraflores'}]";
        const QString one = "[{'id': 1, 'name': 'Centro'}]";
        // The second warehouse belongs to branch 2 but is shared with branch 1, which gives branch
        // 1 a choice of two.
        const QString shared = "[{'id': 1, 'name': 'Propio', 'branch': {'id': 1}},"
                               " {'id': 5, 'name': 'Compartido', 'branch': {'id': 2},"
                               "  'shares': [{'branch': {'id': 1}}]}]";
        const QString single = "[{'id': 1, 'name': 'Propio', 'branch': {'id': 1}}]";
        QTest::newRow("one of each") << 0 << one << single << "name Centro";
        QTest::newRow("two warehouses, one branch") << 0 << one << shared << "warehouse";
        // Only the branch is offered: the warehouse list has a single entry, so there is nothing
        // to choose in it.
        QTest::newRow("two branches") << 0 << two << single << "branch";
        QTest::newRow("both") << 0 << two << shared << "branch warehouse";
        QTest::newRow("bound to a branch") << 1 << two << shared << "name Centro, own";
        // The default branch stands in for one not listed, and is not called the user's.
        QTest::newRow("bound to a branch not listed") << 7 << two << shared << "name Centro";
    }
    void theToolbarOffersWhatThereIsToChoose() {
        QFETCH(int, own);
        Shop shop;
        // Leaves the cash register out, so the register selector must be absent in each row.
        shop.features = QStringLiteral("INVENTORY");
        shop.ownBranch = own ? std::optional<qint64>(own) : std::nullopt;
        QFETCH(QString, branches);
        QFETCH(QString, warehouses);
        shop.branches = branches;
        shop.warehouses = warehouses;
        QVERIFY(open(shop));
        const pos_screen::detail::Toolbar* bar = terminal()->toolbar();
        // What can be seen is joined into one text to compare: "branch warehouse" when both
        // selectors show, or "name Centro, own" when the label stands in with its badge.
        // isVisibleTo() asks about the control within the toolbar, whatever the state of the
        // window.
        QStringList shown;
        if (bar->branchSelect()->isVisibleTo(bar))
            shown << "branch";
        if (bar->warehouseSelect()->isVisibleTo(bar))
            shown << "warehouse";
        if (bar->branchLabel()->isVisibleTo(bar))
            shown << "name " + bar->branchLabel()->text() +
                         (bar->ownBranchBadge()->isVisibleTo(bar) ? ", own" : "");
        QVERIFY(!bar->registerSelect()->isVisibleTo(bar));
        QTEST(shown.join(' '), "shown");
    }

    // Closed registers say so; a choice is this device's register from then on.
    void aChosenRegisterIsRemembered() {
        Shop shop;
        QVERIFY(open(shop));
        pos_screen::detail::MiniSelect* select = terminal()->toolbar()->registerSelect();
        QVERIFY(select->isVisibleTo(terminal()));
        // Only the registers of branch 1 are listed, and the one without a session gets
        // "(cerrada)" after its name.
        QCOMPARE(select->options(),
                 (pos_screen::detail::MiniSelect::Options{{1, "Caja 1"}, {4, "Caja 2 (cerrada)"}}));
        QCOMPARE(select->text(), QStringLiteral("Caja 1"));
        select->click();
        QTRY_VERIFY(world->layerOpen());
        ListRow* closed = nullptr;
        // Rows are told apart by their option id and not by their text, which carries the closed
        // mark.
        for (ListRow* row : world->window().findChildren<ListRow*>("miniSelectRow"))
            if (row->property("optionId").toLongLong() == 4)
                closed = row;
        QVERIFY(closed);
        QTest::mouseClick(closed, Qt::LeftButton);
        QTRY_COMPARE(terminal()->registerId(), std::optional<qint64>(4));
        // The choice is kept in two places, the provider and the device's preferences, and both
        // must hold 4.
        QTRY_COMPARE(world->container().read(device_register::deviceRegisterProvider),
                     std::optional<qint64>(4));
        QCOMPARE(world->prefs->getInt(QStringLiteral("pos_register_1")), std::optional<qint64>(4));

        // A closed register leaves nothing to sell with until a shift opens.
        QVERIFY(terminal()->registerClosed());
        // The prompt takes the place of the catalog and the cart bar together, so nothing can be
        // added while the register is closed.
        QTRY_VERIFY(terminal()->registerPrompt()->isVisible());
        QVERIFY(!terminal()->catalogView()->isVisible());
        QVERIFY(!terminal()->cartBar()->isVisible());
        QCOMPARE(terminal()->registerPrompt()->title()->text(),
                 QStringLiteral("«Caja 2» está cerrada"));
        QVERIFY(saveShot(QStringLiteral("pos-register-closed-light-390.png")));
        // The prompt does not open a shift itself: its button leads to the cash page.
        QTest::mouseClick(terminal()->registerPrompt()->openButton(), Qt::LeftButton);
        QTRY_COMPARE(world->router().location().path(), QStringLiteral("/dashboard/caja"));
    }

    // Without a register for the branch the prompt names none.
    void noRegisterForTheBranch() {
        Shop shop;
        // The only register belongs to branch 2 while the terminal starts in branch 1, so there is
        // none to pick, even though that one is open.
        shop.registers = "[{'id': 2, 'name': 'Caja Miraflores', 'branch': {'id': 2},"
                         " 'session': {'id': 8}}]";
        QVERIFY(open(shop));
        QCOMPARE(terminal()->registerId(), std::nullopt);
        QTRY_VERIFY(terminal()->registerPrompt()->isVisible());
        QCOMPARE(terminal()->registerPrompt()->title()->text(),
                 QStringLiteral("La caja está cerrada"));
    }

    // Another branch brings its own warehouse and register; the search is not repeated.
    void aBranchChangeTakesItsWarehouseAndRegister() {
        Shop shop;
        shop.role = QStringLiteral("OWNER");
        QVERIFY(open(shop));
        // Two characters are enough to reach the server, so one search is on record before the
        // branch changes.
        type(QStringLiteral("ca"));
        QTRY_COMPARE(searches(world->server).size(), 1);
        QCOMPARE(terminal()->warehouseId(), qint64(1));
        pos_screen::detail::MiniSelect* branch = terminal()->toolbar()->branchSelect();
        QVERIFY(branch->isVisibleTo(terminal()));
        branch->click();
        QTRY_VERIFY(world->layerOpen());
        for (ListRow* row : world->window().findChildren<ListRow*>("miniSelectRow"))
            if (row->property("optionId").toLongLong() == 2)
                QTest::mouseClick(row, Qt::LeftButton);
        QTRY_COMPARE(terminal()->branchId(), qint64(2));
        // Branch 2 has two warehouses; 3 is taken because it is the default one. Register 2 comes
        // along, as 1 belongs to Centro.
        QCOMPARE(terminal()->warehouseId(), qint64(3));
        QCOMPARE(terminal()->registerId(), std::optional<qint64>(2));
        QTRY_COMPARE(world->server.requestsTo("GET", "/products")
                         .last()
                         .query.queryItemValue("warehouse_id"),
                     QStringLiteral("3"));
        // Time for a repeated search to go out, so that the count of 1 means none did.
        QTest::qWait(300);
        QCOMPARE(searches(world->server).size(), 1);
    }

    // Another warehouse brings its catalog, and the search is asked again for its stock.
    void aWarehouseChangeSearchesAgain() {
        Shop shop;
        shop.role = QStringLiteral("OWNER");
        QVERIFY(open(shop));
        // The stock in warehouse 1, the point of comparison for the 3 expected at the end.
        QCOMPARE(grid()->shown().front().stock(), std::optional<QString>("24"));
        type(QStringLiteral("caf"));
        QTRY_COMPARE(searches(world->server).size(), 1);
        terminal()->toolbar()->warehouseSelect()->click();
        QTRY_VERIFY(world->layerOpen());
        for (ListRow* row : world->window().findChildren<ListRow*>("miniSelectRow"))
            if (row->property("optionId").toLongLong() == 5)
                QTest::mouseClick(row, Qt::LeftButton);
        QTRY_COMPARE(terminal()->warehouseId(), qint64(5));
        // The answer to a search carries stock, which belongs to one warehouse, so the same text
        // has to be asked again with the new id.
        QTRY_COMPARE(searches(world->server).size(), 2);
        QCOMPARE(searches(world->server).last().query.queryItemValue("warehouse_id"),
                 QStringLiteral("5"));
        // Reads the loaded catalog and not the cards: no answer is registered for "caf", so the
        // search gives an empty page and shown() would be empty. The grid is checked for null
        // because it may be missing while the new catalog loads.
        QTRY_VERIFY(grid() && !grid()->index().catalog().products.empty());
        QCOMPARE(grid()->index().catalog().products.front().stock(), std::optional<QString>("3"));
    }

    // One character filters what is loaded; from two on the server is asked once typing
    // pauses, and its answer stands in for the filter while it answers the text shown.
    void theSearchGoesToTheServerOnceTypingPauses() {
        Shop shop;
        QVERIFY(open(shop));
        // The server sends the new product first, yet the grid is expected to show "Polera de
        // algodón" before it, so the answer's own order is not what appears.
        found.insert("polera", Answer::json(200, pageOf("[{'id': 90, 'name': 'Polera nueva'},"
                                                        " {'id': 2, 'name': 'Polera de algodón',"
                                                        "  'category': {'name': 'Ropa'}}]")));
        type(QStringLiteral("z"));
        QTRY_COMPARE(terminal()->search(), QStringLiteral("z"));
        // Only "Azúcar blanca" has a "z" in it, so the local filter leaves one card.
        QCOMPARE(namesIn(grid()), QStringList{"Azúcar blanca"});
        // Time for a request to go out if one character were enough to send it.
        QTest::qWait(300);
        QCOMPARE(searches(world->server).size(), 0);

        scanField()->clear();
        type(QStringLiteral("polera"));
        QTRY_COMPARE(searches(world->server).size(), 1);
        // A search asks for 30 products, not the 100 of a load, and names the warehouse so that
        // the stock is the right one.
        QCOMPARE(queryOf(searches(world->server).first()),
                 QStringLiteral("search=polera&limit=30&enabled=true&warehouse_id=1"));
        QTRY_COMPARE(namesIn(grid()), (QStringList{"Polera de algodón", "Polera nueva"}));

        // A letter more drops the answer at once; a letter less leaves one character.
        QTest::keyClick(scanField(), Qt::Key_S);
        QTRY_COMPARE(namesIn(grid()), QStringList());
        QVERIFY(terminal()->serverResults());
        scanField()->clear();
        // One character is below the two a search needs, so the server's results must be given up.
        type(QStringLiteral("p"));
        QTRY_VERIFY(!terminal()->serverResults());
    }

    // A late answer to an older text is dropped.
    void aLateAnswerIsDropped() {
        Shop shop;
        QVERIFY(open(shop));
        Answer slow = Answer::json(200, pageOf("[{'id': 91, 'name': 'Viejo'}]"));
        // The answer to "vie" comes 600 ms after it is asked, when the one to "viej" is already on
        // screen.
        slow.delayMs = 600;
        found.insert("vie", slow);
        found.insert("viej", Answer::json(200, pageOf("[{'id': 92, 'name': 'Nuevo'}]")));
        type(QStringLiteral("vie"));
        // The first search must have left before the next letter; typed within the pause, both
        // texts would become a single request.
        QTRY_COMPARE(searches(world->server).size(), 1);
        QTest::keyClick(scanField(), Qt::Key_J);
        QTRY_COMPARE(namesIn(grid()), QStringList{"Nuevo"});
        // Longer than the 600 ms delay, so the old answer has arrived by the time the grid is read
        // again.
        QTest::qWait(700);
        QCOMPARE(namesIn(grid()), QStringList{"Nuevo"});
    }

    void offlineTheLocalFilterStays() {
        Shop shop;
        // Pushed before the page opens. The fake server still answers, so the catalog loads; only
        // the reported state is offline.
        shop.network->push(connectivity::Reachability::Disconnected);
        QVERIFY(open(shop));
        type(QStringLiteral("azu"));
        QTRY_COMPARE(namesIn(grid()), QStringList{"Azúcar blanca"});
        // "azu" is long enough for a search, so this wait shows that being offline is what holds
        // it back.
        QTest::qWait(350);
        QCOMPARE(searches(world->server).size(), 0);
    }

    void categoriesNarrowTheGrid() {
        Shop shop;
        QVERIFY(open(shop));
        ChoiceChips<QString>* chips = terminal()->toolbar()->categoryChips();
        QVERIFY(chips);
        QCOMPARE(chips->count(), 4); // Todas, Abarrotes, Regalos, Ropa
        // Segment 0 is "Todas", so 1 is the first category by name.
        QTest::mouseClick(chips->segmentButton(1), Qt::LeftButton);
        QTRY_COMPARE(terminal()->category(), QStringLiteral("Abarrotes"));
        // The catalog's order is kept within a category.
        QCOMPARE(namesIn(grid()),
                 (QStringList{"Café en grano", "Azúcar blanca", "Leche entera 1 L"}));
        // No product matches, and the server's answer to "zz" is an empty page as well, so the
        // empty text is right whichever of the two is on screen.
        type(QStringLiteral("zz"));
        QTRY_VERIFY(grid()->emptyText()->isVisible());
        QCOMPARE(grid()->emptyText()->text(), QStringLiteral("No encontré ese producto."));
    }

    // A tap puts a unit in the cart; the card shows it in place, the grid keeps its place.
    void aTapAddsAndTheCardCounts() {
        Shop shop;
        QVERIFY(open(shop));
        // A model reset would make the view lose its current card and its place, so counting
        // resets shows whether the cards were updated in place.
        QSignalSpy resets(grid()->model(), &QAbstractItemModel::modelReset);
        grid()->view()->setCurrentIndex(grid()->model()->index(2, 0));
        tapCard(QStringLiteral("Café en grano"));
        tapCard(QStringLiteral("Café en grano"));
        // Two taps on one product make one line of 2, not two lines.
        QTRY_COMPARE(cart().lines().size(), size_t(1));
        QCOMPARE(money::formatQuantity(cart().lines().front().quantity()), QStringLiteral("2"));
        QTRY_COMPARE(grid()->model()->lookAt(0).count, QStringLiteral("2"));
        QCOMPARE(resets.count(), 0);
        // 2 units at 45.00 make Bs 90,00.
        QCOMPARE(terminal()->cartBar()->text(), QStringLiteral("Ver ticket · 2 · Bs 90,00"));
        // In the narrow layout a tap says nothing: the bar shows the sale.
        QVERIFY(world->toast().isEmpty());
    }

    void outOfStockIsRefused() {
        Shop shop;
        QVERIFY(open(shop));
        // Row 3 is the milk, whose stock is 0. Its card is dimmed but still takes the tap, and the
        // notice gives the reason.
        QVERIFY(grid()->model()->lookAt(3).dimmed);
        tapCard(QStringLiteral("Leche entera 1 L"));
        QTRY_COMPARE(world->toast(), QStringLiteral("No queda más Leche entera 1 L"));
        QVERIFY(cart().lines().empty());
        pressNotice("noticeAccept");
    }

    // A reader's code goes to the cart and leaves the field empty for the next one.
    void aScannedCodeGoesToTheCart_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("toast");
        QTest::newRow("narrow: a toast names it") << QSize(390, 844) << "Café en grano · Bs 45,00";
        QTest::newRow("wide: the cart shows it") << QSize(1280, 800) << "";
    }
    void aScannedCodeGoesToTheCart() {
        QFETCH(QSize, window);
        Shop shop;
        shop.window = window;
        QVERIFY(open(shop));
        // 390 is narrow and 1280 is wide.
        QCOMPARE(terminal()->wide(), window.width() >= 760);
        scan(QStringLiteral("7770001000017"));
        QTRY_COMPARE(cart().lines().size(), size_t(1));
        // The field is emptied as soon as the code is taken; the terminal's search text may follow
        // a little later, so that one is waited for.
        QCOMPARE(scanField()->text(), QString());
        QTRY_COMPARE(terminal()->search(), QString());
        // The first letter of the row's name decides what is expected, so a renamed row must keep
        // it.
        QTRY_COMPARE(world->toast(), QTest::currentDataTag()[0] == 'n'
                                         ? QStringLiteral("Café en grano · Bs 45,00")
                                         : QString());
        // A notice holds the keyboard, so it is closed before the next code is typed.
        if (!world->toast().isEmpty())
            pressNotice("noticeAccept");
        // The code of a product, in small letters, too.
        scan(QStringLiteral("azu-kg"));
        QTRY_COMPARE(cart().lines().size(), size_t(2));
        QTRY_VERIFY(scanField()->hasFocus() || !world->toast().isEmpty());
        // The catalog holds the product, so the server has no need to be asked.
        QCOMPARE(world->server.count("GET", "/products/by-barcode/azu-kg"), 0);
    }

    // Unknown to a complete catalog means unknown; an incomplete one asks the server first.
    void anUnknownCode_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("offersToRegister");
        QTest::newRow("complete, a seller") << 0 << "SELLER" << 0 << false;
        // 101 reported against 6 received makes the catalog incomplete, so not finding the code
        // there proves nothing and the server is asked once.
        QTest::newRow("incomplete, a seller") << 101 << "SELLER" << 1 << false;
        QTest::newRow("complete, an administrator") << 0 << "ADMIN" << 0 << true;
    }
    void anUnknownCode() {
        QFETCH(int, total);
        QFETCH(QString, role);
        QFETCH(bool, offersToRegister);
        Shop shop;
        shop.catalogTotal = total;
        shop.role = role;
        QVERIFY(open(shop));
        // Registered in every row, though only the incomplete catalog should ever ask for it.
        world->server.on("GET", "/products/by-barcode/ABC/12 3",
                         Answer::json(404, support::parse("{'message': 'No encontrado'}")));
        scan(QStringLiteral("ABC/12 3"));
        // The notice is the same whether the catalog or the server settled that the code is
        // unknown.
        QTRY_COMPARE(world->toast(), QStringLiteral("Ese código no está en tu catálogo"));
        QVERIFY(cart().lines().empty());
        // The fake server reads the path decoded; on the wire the code is one segment.
        const auto asked = world->server.requestsTo("GET", "/products/by-barcode/ABC/12 3");
        QTEST(int(asked.size()), "asked");
        if (!asked.isEmpty())
            QCOMPARE(queryOf(asked.first()), QStringLiteral("warehouse_id=1"));
        // Registering the product is offered to an administrator; a seller's notice must have no
        // such button.
        auto* action = world->window().findChild<QPushButton*>("noticeAction");
        QCOMPARE(action != nullptr, offersToRegister);
        if (!action) {
            pressNotice("noticeAccept");
            return;
        }
        QCOMPARE(action->text(), QStringLiteral("Dar de alta"));
        action->click();
        QTRY_COMPARE(world->router().location().path(), QStringLiteral("/dashboard/catalogo"));
        // The code reaches the catalog page exactly as scanned, slash and blank included, so it
        // must survive being put into an address.
        QCOMPARE(world->router().location().queryParameters().value("barcode"),
                 QStringLiteral("ABC/12 3"));
    }

    // A code the page lacks but the server knows is sold all the same.
    void theServerFindsWhatThePageLacks() {
        Shop shop;
        // The page has 6 of 150 products, so a code it does not know is asked of the server.
        shop.catalogTotal = 150;
        QVERIFY(open(shop));
        world->server.on("GET", "/products/by-barcode/7771002000099",
                         Answer::json(200, support::parse("{'id': 99, 'name': 'Té de coca',"
                                                          " 'price': '12.00'}")));
        scan(QStringLiteral("7771002000099"));
        QTRY_COMPARE(cart().lines().size(), size_t(1));
        // The product comes from the lookup's answer alone: it is sold without ever being a card
        // in the grid.
        QCOMPARE(cart().lines().front().product().name(), QStringLiteral("Té de coca"));
    }

    // A code the server is asked for goes as one percent-encoded segment of the path; one that
    // no path can carry (a dot segment would be read as a move to another address, a control
    // character belongs in none) is known only to the catalog, also when it is not complete.
    void anOddCodeTravelsAsOneSegment_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("wire"); // empty: never sent
        const QString path = QStringLiteral("/products/by-barcode/");
        // The slash becomes %2F, or it would split the code into two segments; the blank becomes
        // %20.
        QTest::newRow("a slash and a blank") << "ABC/12 3" << path + "ABC%2F12%203";
        QTest::newRow("a query and a fragment") << "a?b#c" << path + "a%3Fb%23c";
        QTest::newRow("a percent sign") << "50%" << path + "50%25";
        // Letters outside ASCII go as the bytes of their UTF-8 form: "ñ" is C3 B1 and "ú" is C3
        // BA.
        QTest::newRow("letters with accents") << "ñandú" << path + "%C3%B1and%C3%BA";
        QTest::newRow("dots inside a code") << "7.5" << path + "7.5";
        // Only one or two dots alone make a dot segment, so three travel unchanged.
        QTest::newRow("three dots") << "..." << path + "...";
        QTest::newRow("one dot") << "."
                                 << "";
        QTest::newRow("two dots") << ".."
                                  << "";
        QTest::newRow("a tab inside") << "A\tB"
                                      << "";
        // The literal is split after the escape: a \x escape takes every hexadecimal digit that
        // follows, so the digits of the code would be read as part of it.
        QTest::newRow("a group separator") << QStringLiteral("\x1d") + "0107770001"
                                           << "";
        QTest::newRow("a delete") << QStringLiteral("AB\x7f") << "";
    }
    void anOddCodeTravelsAsOneSegment() {
        QFETCH(QString, code);
        QFETCH(QString, wire);
        Shop shop;
        shop.catalogTotal = 150;
        QVERIFY(open(shop));
        // Requests made while the page opened are left out of the comparison.
        const qsizetype before = world->server.requests().size();
        scanField()->setFocus();
        // Set as text and not typed, as a typed tab would move the focus instead of entering the
        // field.
        scanField()->setText(code);
        QTest::keyClick(scanField(), Qt::Key_Return);
        // The notice has to appear in both kinds of rows, whether the code was sent or held back.
        QTRY_COMPARE(world->toast(), QStringLiteral("Ese código no está en tu catálogo"));
        QVERIFY(cart().lines().empty());
        QStringList asked;
        // rawPath keeps the path as it was sent, still encoded, which is what this test is about.
        for (qsizetype i = before; i < world->server.requests().size(); ++i)
            asked << world->server.requests()[i].rawPath;
        // Exactly one request with the expected path, or none at all; a second attempt would fail
        // too.
        QCOMPARE(asked, wire.isEmpty() ? QStringList() : QStringList{wire});
        pressNotice("noticeAccept");
    }

    // Blanks are no code: nothing is looked up and nothing is said.
    void anEmptyCodeDoesNothing() {
        Shop shop;
        // With an incomplete catalog a lookup would reach the server, so the unchanged count shows
        // that blanks are stopped before it.
        shop.catalogTotal = 150;
        QVERIFY(open(shop));
        const qsizetype before = world->server.requests().size();
        scan(QStringLiteral("   "));
        // A short wait for a request or a notice that should not come.
        QTest::qWait(50);
        QVERIFY(world->toast().isEmpty());
        QCOMPARE(world->server.requests().size(), before);
        QVERIFY(scanField()->hasFocus());
    }

    // A reader types wherever the keyboard is on the page: its code still reaches the field,
    // with its Enter, and the control keeps its own keys.
    void aReaderTypesFromAnywhereOnThePage_data() {
        // The grid and a chip both act on keys of their own, so a scan arriving there could pick a
        // card or a category.
        QTest::addColumn<QString>("holder");
        QTest::newRow("the grid") << "grid";
        QTest::newRow("a category chip") << "chip";
    }
    void aReaderTypesFromAnywhereOnThePage() {
        QFETCH(QString, holder);
        Shop shop;
        // Wide: the cart shows the line, no toast takes the keyboard.
        shop.window = QSize(1280, 800);
        QVERIFY(open(shop));
        world->window().activateWindow();
        QWidget* control = holder == "grid"
                               ? static_cast<QWidget*>(grid()->view())
                               : terminal()->toolbar()->categoryChips()->segmentButton(1);
        // The current card is the sugar, so if Enter were left to the grid the cart would not hold
        // the coffee alone.
        if (holder == "grid")
            grid()->view()->setCurrentIndex(grid()->model()->index(2, 0));
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        // As the keys come: each to whatever has the keyboard by then.
        for (const QChar c : QStringLiteral("7770001000017"))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(cart().lines().size(), size_t(1));
        QCOMPARE(cart().lines().front().product().name(), QStringLiteral("Café en grano"));
        QVERIFY(scanField()->hasFocus());
        QCOMPARE(scanField()->text(), QString());
        // The chip had the keyboard, yet the reader's Enter must not have chosen its category.
        QCOMPARE(terminal()->category(), pos_screen::detail::allCategories);
    }

    // "Acomodar" is offered to who may arrange; offline it says why not, online the order
    // editor takes the whole screen with the search emptied; cancelling or saving sells again.
    void arrangingTheCounter_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("online");
        // Saving matters only to an owner who is online; the other rows end before it or cancel.
        QTest::addColumn<bool>("saves");
        QTest::newRow("a seller") << "SELLER" << true << false;
        QTest::newRow("the owner, offline") << "OWNER" << false << false;
        QTest::newRow("the owner, cancelling") << "OWNER" << true << false;
        QTest::newRow("the owner, saving") << "OWNER" << true << true;
    }
    void arrangingTheCounter() {
        QFETCH(QString, role);
        QFETCH(bool, online);
        QFETCH(bool, saves);
        Shop shop;
        shop.role = role;
        shop.window = QSize(1280, 800);
        if (!online)
            shop.network->push(connectivity::Reachability::Disconnected);
        QVERIFY(open(shop));
        QAbstractButton* arrange = terminal()->toolbar()->arrangeButton();
        // The seller's row ends with this check, as there is no button to press.
        QCOMPARE(arrange->isVisibleTo(terminal()), role != "SELLER");
        if (role == "SELLER")
            return;
        found.insert("caf", Answer::json(200, pageOf("[{'id': 1, 'name': 'Café en grano'}]")));
        type(QStringLiteral("caf"));
        QTRY_COMPARE(terminal()->search(), QStringLiteral("caf"));
        // The server's results must be in place first, or finding them dropped later would prove
        // nothing.
        if (online)
            QTRY_VERIFY(terminal()->serverResults());
        QTest::mouseClick(arrange, Qt::LeftButton);
        if (!online) {
            QTRY_COMPARE(world->toast(),
                         QStringLiteral("Necesitas internet para acomodar el mostrador."));
            QVERIFY(!terminal()->arranging());
            QVERIFY(!terminal()->orderEditor());
            // A refused press leaves the search and the field as they were.
            QCOMPARE(terminal()->search(), QStringLiteral("caf"));
            QCOMPARE(scanField()->text(), QStringLiteral("caf"));
            pressNotice("noticeAccept");
            return;
        }
        QVERIFY(terminal()->arranging());
        PosOrderEditor* editor = terminal()->orderEditor();
        QVERIFY(editor);
        QVERIFY(editor->isVisibleTo(terminal()));
        QVERIFY(!terminal()->toolbar()->isVisibleTo(terminal()));
        QVERIFY(!terminal()->cartColumn()->isVisibleTo(terminal()));
        // All six products, although the search had left one: an order has to be made of the whole
        // catalog.
        QCOMPARE(editor->products().size(), size_t(6));
        QCOMPARE(terminal()->search(), QString());
        QCOMPARE(scanField()->text(), QString());
        QVERIFY(!terminal()->serverResults());
        QVERIFY(saveShot(QStringLiteral("pos-arrange-light-1280.png")));
        // Counted before saving, so that a reload afterwards can be told from the loads already
        // made.
        const int loads = world->server.count("GET", "/products");
        if (saves) {
            world->server.on("PATCH", "/products/pos-order", Answer::json(200, {}));
            // The move comes before saving, so that there is a new order to send.
            editor->grid()->moveBy(0, 1);
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            QTRY_COMPARE(world->server.count("PATCH", "/products/pos-order"), 1);
            // Saving has to load the catalog again, so that the counter shows the new order.
            QTRY_VERIFY(world->server.count("GET", "/products") > loads);
        } else {
            QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        }
        // The editor may close a little after the click, so both conditions are waited for before
        // the toolbar is looked at.
        QTRY_VERIFY(!terminal()->arranging());
        QTRY_VERIFY(!terminal()->orderEditor());
        QVERIFY(terminal()->toolbar()->isVisibleTo(terminal()));
        QVERIFY(terminal()->cartColumn()->isVisibleTo(terminal()));
        if (!saves)
            QTRY_VERIFY(scanField()->hasFocus());
    }

    // Where the device has a camera scanner its button reads codes one after another, each
    // added without a toast and answered for the scanner's banner.
    void theCameraScansIntoTheCart() {
        auto camera = std::make_shared<barcode_scanner::ScriptedScanner>();
        // Four cases in turn: a known barcode, an unknown code, a product code in small letters
        // that is out of stock, and the first barcode again.
        camera->codes = QStringList{"7770001000017", "NADA-1", "lec-1l", "7770001000017"};
        // Set before the page opens, since the scan button is shown only where there is a scanner.
        barcode_scanner::setCurrent(camera);
        // The current scanner is shared by all tests; the guard takes it away also when a check
        // returns early.
        const auto restore = qScopeGuard([] { barcode_scanner::setCurrent(nullptr); });
        Shop shop;
        QVERIFY(open(shop));
        AppButton* button = terminal()->toolbar()->scanButton();
        QVERIFY(button->isVisibleTo(terminal()));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(camera->answers.size(), 4);
        // The scanner is opened once and stays open for the four codes.
        QCOMPARE(camera->opened, 1);
        QCOMPARE(camera->answers[0], (barcode_scanner::Answer{"Café en grano · Bs 45,00", true}));
        QCOMPARE(camera->answers[1],
                 (barcode_scanner::Answer{"No está en tu catálogo: NADA-1", false}));
        // Found in the catalog but refused for lack of stock, so the answer names the product and
        // not the code.
        QVERIFY(!camera->answers[2].ok);
        QVERIFY(camera->answers[2].message.contains(QStringLiteral("Leche entera 1 L")));
        QVERIFY(camera->answers[3].ok);
        // The first and the last code make one line of 2; the two refused ones add nothing.
        QCOMPARE(money::formatQuantity(cart().lines().front().quantity()), QStringLiteral("2"));
        QVERIFY(world->toast().isEmpty());
    }

    // A product with variants asks which; none chosen adds nothing.
    void variantsAreAskedFor() {
        Shop shop;
        shop.window = QSize(1280, 800);
        QVERIFY(open(shop));
        tapCard(QStringLiteral("Polera de algodón"));
        QTRY_VERIFY(world->window().findChild<variant_picker::detail::VariantDialog*>());
        auto* dialog = world->window().findChild<variant_picker::detail::VariantDialog*>();
        // The digits are the dialog's own shortcuts, so it must have the keyboard before they are
        // sent.
        QTRY_VERIFY(dialog->hasFocus());
        // The fourth is off: its digit does nothing.
        QTest::keyClick(dialog, Qt::Key_4);
        QTest::qWait(10);
        QVERIFY(cart().lines().empty());
        // The third variant, L. The digit is sent as a keypad key, which has to work as well.
        QTest::keyClick(dialog, Qt::Key_3, Qt::KeypadModifier);
        QTRY_COMPARE(cart().lines().size(), size_t(1));
        QCOMPARE(cart().lines().front().label(), QStringLiteral("Polera de algodón — L"));
        // The base price of 80.00 plus 5.00 for size L.
        QCOMPARE(money::formatMoney(cart().lines().front().unitPrice()),
                 QStringLiteral("Bs 85,00"));

        // The second time the question is left with Escape, and the cart must keep its single
        // line.
        tapCard(QStringLiteral("Polera de algodón"));
        QTRY_VERIFY(world->window().findChild<variant_picker::detail::VariantDialog*>());
        QTest::keyClick(world->window().findChild<variant_picker::detail::VariantDialog*>(),
                        Qt::Key_Escape);
        QTRY_VERIFY(!world->layerOpen());
        QCOMPARE(cart().lines().size(), size_t(1));
    }

    // The field takes the keyboard back when it falls to the page, but not from a notice.
    void theScanFieldTakesTheKeyboardBack() {
        Shop shop;
        QVERIFY(open(shop));
        world->window().activateWindow();
        scanField()->setFocus();
        QTRY_VERIFY(scanField()->hasFocus());
        // Leaves no widget with the focus, which is when the field is expected to claim it.
        scanField()->clearFocus();
        QTRY_VERIFY(scanField()->hasFocus());

        // The milk is out of stock, so the tap brings up a notice.
        tapCard(QStringLiteral("Leche entera 1 L"));
        QTRY_VERIFY(!world->toast().isEmpty());
        scanField()->clearFocus();
        // Time for the field to claim the focus wrongly while the notice is up.
        QTest::qWait(20);
        QVERIFY(!scanField()->hasFocus());
        pressNotice("noticeAccept");
        // The terminal itself has no use for the keys, so focus landing there must pass on to the
        // field.
        terminal()->setFocus();
        QTRY_VERIFY(scanField()->hasFocus());
    }

    // The same catalog again changes nothing on screen; new stock restyles the cards in place.
    void aReloadedCatalogUpdatesInPlace() {
        Shop shop;
        QVERIFY(open(shop));
        // Kept to check that the same grid is still in place after the reloads and was not
        // rebuilt.
        Catalog* before = grid();
        QSignalSpy resets(grid()->model(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(grid()->model(), &QAbstractItemModel::dataChanged);
        world->container().invalidate(pos_data::posCatalogProvider(1));
        // The first load and the one the invalidation causes.
        QTRY_COMPARE(world->server.requestsTo("GET", "/products").size(), 2);
        // The answer still has to reach the grid after the request is recorded, so the zero counts
        // are read after a pause.
        QTest::qWait(20);
        QCOMPARE(grid(), before);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changes.count(), 0);

        world->server.on("GET", "/products", [](const support::RecordedRequest&) {
            // The query is ignored, as the terminal sells from warehouse 1 throughout this test.
            json::Value page = catalogPage(1, 0);
            // The coffee is the first product; its stock goes from 24 to 2 and nothing else
            // differs.
            page["data"][0]["stock"] = "2";
            return Answer::json(200, page);
        });
        world->container().invalidate(pos_data::posCatalogProvider(1));
        QTRY_COMPARE(grid()->model()->lookAt(0).note, QStringLiteral("2"));
        QCOMPARE(grid(), before);
        QCOMPARE(resets.count(), 0);
        // One signal for the one changed card, counted over both reloads.
        QCOMPARE(changes.count(), 1);
    }

    // Another company is another terminal, chosen afresh, with an empty cart.
    void aCompanySwitchStartsAfresh() {
        Shop shop;
        QVERIFY(open(shop));
        tapCard(QStringLiteral("Café en grano"));
        QTRY_COMPARE(cart().lines().size(), size_t(1));
        // Becomes null once the old terminal is deleted, which shows that it was replaced and not
        // reused.
        const QPointer<Terminal> first = terminal();
        AWAIT_VOID(world->container().notifier(session::organizationProvider).switchTo(2));
        QTRY_VERIFY(!first);
        // The page goes through its loading again, so a new terminal with its catalog is waited
        // for.
        QTRY_VERIFY(terminal() && terminal()->catalog());
        QVERIFY(cart().lines().empty());
        // The emptied cart gets the counter's customer again, as on a first opening.
        QTRY_COMPARE(cart().customerId(), std::optional<qint64>(1));
    }

    // Two themes and two widths, with two pictures each: the terminal with a sale under way and
    // the variant question over it.
    void gallery() {
        for (const theme::Brightness brightness :
             {theme::Brightness::light, theme::Brightness::dark}) {
            for (const int width : {390, 1280}) {
                theme::applyTheme(theme::appTheme(brightness));
                Shop shop;
                shop.role = QStringLiteral("OWNER");
                shop.window = QSize(width, width < 600 ? 844 : 800);
                QVERIFY(open(shop));
                tapCard(QStringLiteral("Café en grano"));
                // Tapped twice for a quantity of 2, so the cart has two lines and not three.
                tapCard(QStringLiteral("Azúcar blanca"));
                tapCard(QStringLiteral("Azúcar blanca"));
                QTRY_COMPARE(cart().lines().size(), size_t(2));
                // The grid is focused as if by Tab and moved one card on, so the picture is taken
                // with a card current.
                grid()->view()->setFocus(Qt::TabFocusReason);
                QTest::keyClick(grid()->view(), Qt::Key_Right);
                const QString tone =
                    brightness == theme::Brightness::dark ? QStringLiteral("dark") : "light";
                QVERIFY(saveShot(QStringLiteral("pos-terminal-%1-%2.png").arg(tone).arg(width)));
                tapCard(QStringLiteral("Polera de algodón"));
                QTRY_VERIFY(world->layerOpen());
                // A short pause for the dialog to settle before it is photographed.
                QTest::qWait(50);
                QVERIFY(saveShot(QStringLiteral("pos-variants-%1-%2.png").arg(tone).arg(width)));
                QTest::keyClick(world->window().focusWidget(), Qt::Key_Escape);
                QTRY_VERIFY(!world->layerOpen());
                // Done here and not left to open(), which builds the new world before the
                // assignment drops the old one, so two would exist side by side for a moment.
                world.reset();
            }
        }
    }
};

TENDAL_TEST_MAIN(TestPosScreen)
#include "tst_pos_screen.moc"
