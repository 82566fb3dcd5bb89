/*
 * Runs the cart panel of the point of sale in a test window and checks what it shows against the
 * shared cart state. Most tests call open(), which starts an AccountWorld with its fake server,
 * places the panel in it and leaves the window active so that keys arrive. A test then acts
 * through the panel's widgets or through the cart controller and reads the outcome from
 * cartState(), the widgets, the notice text or the requests the server recorded. A few tests skip
 * the window and check the rule functions or the change line alone. The last one builds the whole
 * PosScreen and saves pictures of it in both themes and at two widths.
 */
#include "features/pos/cart_bar.h"
#include "features/pos/cart_panel.h"
#include "features/pos/cart_panel_rules.h"
#include "features/pos/catalog_grid.h"
#include "features/pos/mixed_parts.h"
#include "features/pos/pos_screen.h"
#include "features/pos/terminal.h"
#include "features/pos/worker_field.h"
#include "services/pos/cart.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/keyboard.h"
#include "support/test_main.h"
#include "widgets/basics/focus_order.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/amount_input.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/option_item.h"
#include "widgets/inputs/option_selector.h"
#include "widgets/inputs/payment_method_selector.h"
#include "widgets/inputs/segmented_track.h"
#include "widgets/inputs/text_area.h"
#include "widgets/layers/layer.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/item_view.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using fixtures::AccountWorld;
using pos_screen::CartPanel;
using pos_screen::detail::Change;
using pos_screen::detail::LineRow;
using support::Answer;

namespace {

// JSON in these tests is written with single quotes, which support::parse takes, so the C++
// strings need no escaping.
Product product(const QString& json) {
    return Product::fromJson(support::parse(json));
}

// No variants and no tracked stock, so it can be added without limit. The sums in the tests rest
// on its price: two make 90, three make 135.
Product coffee() {
    return product("{'id': 1, 'name': 'Café en grano', 'price': '45.00'}");
}

// The stock belongs to the product, so both variants draw on the same count. S costs 80 and L
// costs 80 + 5 = 85. The text goes unescaped into the JSON, so pass digits only.
Product polera(const QString& stock = "3") {
    return product("{'id': 2, 'name': 'Polera de algodón', 'price': '80.00', 'tracks_stock': true,"
                   " 'stock': '" +
                   stock +
                   "', 'variants': [{'id': 1, 'name': 'S', 'price_delta': '0'},"
                   " {'id': 3, 'name': 'L', 'price_delta': '5.00'}]}");
}

// An id the product lacks gives nullopt, the same value the cart is given for a product without
// variants, so a mistyped id is not reported here.
std::optional<ProductVariant> variantOf(const Product& p, qint64 id) {
    for (const ProductVariant& v : p.variants())
        if (v.id() == id)
            return v;
    return std::nullopt;
}

// The answer of a code the server takes: the code itself and the amount to take off, as text. Both
// are pasted in as they are, so neither may hold a quote.
json::Value codeAnswer(const QString& code, const QString& discount) {
    return support::parse("{'code': '" + code + "', 'discount': '" + discount + "'}");
}

// Walks Tab in visual order, as the frame and the layers around the panel do.
class TabHost : public QWidget {
public:
    // Adding the content to the layout also makes this host its parent, so the host owns the panel
    // from here on.
    explicit TabHost(QWidget* content) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(content);
    }

protected:
    // Qt passes a child's Tab up through its parents, so this override decides the next stop for
    // every widget in the panel. The result tells Qt whether the focus moved.
    bool focusNextPrevChild(bool next) override { return focus_order::moveWithin(this, next); }
};

} // namespace

// The helpers below read the members that open() fills, so a test calls open() before it uses
// panel, network, cart() or cartState(). The exception is gallery(), which fills only world and
// finds its panels through the screen.
class TestPosCartPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    // The widget tree owns the panel. The QPointer turns null when the panel is deleted, so it
    // never dangles between tests.
    QPointer<CartPanel> panel;
    // Shared with the world, which reads the connection from it; a test pushes a new state here to
    // cut the network.
    std::shared_ptr<connectivity::ManualSource> network;
    // How many times the panel has run its charge callback since the last open().
    int charges = 0;

    // Turns the optional parts on, so that codes, mixed payments, payroll and QR can all be
    // reached. Customer 1 is the walk-in one, the one a sale on credit is refused for; customer 2
    // is a named one.
    PosSetup setupFor(bool supervisor = true) {
        PosSetup setup;
        setup.customers = {CustomerOption::fromJson(support::parse(
                               "{'id': 1, 'name': 'Cliente de mostrador', 'is_walk_in': true}")),
                           CustomerOption::fromJson(support::parse("{'id': 2, 'name': 'María'}"))};
        setup.isSupervisor = supervisor;
        setup.hasDiscountCodes = true;
        setup.hasMixedPayments = true;
        setup.hasStaff = true;
        setup.qrEnabled = true;
        return setup;
    }

    // Builds a fresh world and puts the panel in it. Returns null when the world does not start or
    // its window does not become active, which is why callers wrap the call in QVERIFY. The
    // default size is the narrow one that gallery() also uses.
    CartPanel* open(PosSetup setup, QSize window = {390, 844}) {
        world = std::make_unique<AccountWorld>();
        network = std::make_shared<connectivity::ManualSource>();
        AccountWorld::Setup s;
        s.window = window;
        s.connectivity = network;
        // The world has to be running before the panel is built, because the panel's constructor
        // takes the world's container.
        if (!world->start(s) || !QTest::qWaitForWindowActive(&world->window()))
            return nullptr;
        charges = 0;
        // Stands for the real charge: it counts the call and finishes without waiting for
        // anything. The co_return makes the lambda a coroutine, which its Task return type needs.
        const CartPanel::Charge charge = [this]() -> QCoro::Task<void> {
            ++charges;
            co_return;
        };
        // Amounts in "BOB" are shown with the sign "Bs", which is what the expected texts below
        // use.
        panel = new CartPanel(std::move(setup), QStringLiteral("BOB"), charge, false,
                              world->container());
        // The host gives Tab its visual order; without it the keyboard walk would follow Qt's own
        // focus chain.
        world->setPage(new TabHost(panel));
        // Lets the events queued by placing the page run before the window is activated again.
        QTest::qWait(0);
        // Placing the page takes the window's activation on the offscreen platform.
        world->window().activateWindow();
        // Qt gives the keyboard focus only within the active window, so without this second wait
        // focusOn() could fail.
        if (!QTest::qWaitForWindowActive(&world->window()))
            return nullptr;
        return panel;
    }

    // The same cart that the panel works on, taken from the shared container. Changing it here is
    // how a test alters the cart from outside the panel.
    CartController& cart() { return world->container().notifier(cart::cartProvider); }
    // Returns a copy of the state at the moment of the call. Call it again after each change,
    // since a kept copy does not follow the cart.
    CartState cartState() { return world->container().read(cart::cartProvider); }

    // Waits until the provider itself reads offline, so that the next step does not run while the
    // panel still believes it is online. Like the other helpers with checks, a failure here
    // returns from the helper only and the calling test goes on to its next line.
    void goOffline() {
        network->push(connectivity::Reachability::Disconnected);
        QTRY_VERIFY(!world->container().read(connectivity::onlineProvider));
    }

    // Picks a payment mode as the keyboard does, by pressing Space on its segment. The segment is
    // found by the option's index, so the buttons must stand in the same order as the options.
    void chooseMode(const QString& value) {
        const QList<ChoiceOption<QString>>& options = panel->modeSelector()->options();
        for (int i = 0; i < options.size(); ++i)
            if (options[i].value == value) {
                // keyClick sends the key straight to the button, so it need not have the focus
                // first.
                QTest::keyClick(panel->modeSelector()->segmented()->segmentButton(i),
                                Qt::Key_Space);
                return;
            }
        // Reached only when the mode is not among those offered, for example "PAYROLL" with a
        // setup that has no staff.
        QFAIL(qPrintable("no mode " + value));
    }

    // Gives the focus with the reason a Tab press would give. On failure the message names the
    // widget that has the focus instead.
    void focusOn(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY2(widget->hasFocus(), qPrintable(support::focused()));
    }

    // Closes the notice on screen with its button.
    void closeNotice() {
        // The notice belongs to the window and not to the panel, so its button is looked up by
        // object name from the window. Call this only while a notice is up. Later checks for an
        // empty toast() depend on the old notice being gone.
        auto* button = world->window().findChild<QPushButton*>(QStringLiteral("noticeAccept"));
        QVERIFY(button);
        button->click();
        QTRY_VERIFY(world->toast().isEmpty());
    }

    bool saveShot(const QString& name) { return support::saveShot(world->window(), name); }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    // Runs after each test and each data row, failed ones too. The world goes first, then the
    // light theme is put back in case gallery() left the dark one.
    void cleanup() {
        world.reset();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // The sign of the amount picks the text: zero or more is change to give back, less than zero
    // is money missing and is shown without its sign. The last row adds the words for the cash
    // part of a mixed payment.
    void theChangeLine_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("cashPart");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isShort");
        QTest::newRow("exact") << "0" << false << "Vuelto: Bs 0,00" << false;
        QTest::newRow("change") << "12.5" << false << "Vuelto: Bs 12,50" << false;
        QTest::newRow("short") << "-5" << false << "Faltan Bs 5,00" << true;
        QTest::newRow("short cash part")
            << "-5" << true << "Faltan Bs 5,00 para la parte en efectivo" << true;
    }
    // Needs no world, because the change line is a widget that works on its own.
    void theChangeLine() {
        QFETCH(QString, amount);
        QFETCH(bool, cashPart);
        Change change;
        change.setChange(money::toDecimal(amount), QStringLiteral("BOB"), cashPart);
        QTEST(change.text(), "text");
        QTEST(change.isShort(), "isShort");
    }

    // The panel's change follows the cash typed against the total.
    void paidAndChange_data() {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("change");
        // With nothing typed no line is shown at all, which differs from paying nothing and being
        // short by 90.
        QTest::newRow("none typed") << ""
                                    << "";
        QTest::newRow("more") << "100"
                              << "Vuelto: Bs 10,00";
        QTest::newRow("exact") << "90"
                               << "Vuelto: Bs 0,00";
        // The amount is typed with a decimal comma: 90 - 50,5 leaves 39,50 missing.
        QTest::newRow("short") << "50,5"
                               << "Faltan Bs 39,50";
    }
    void paidAndChange() {
        QFETCH(QString, paid);
        QVERIFY(open(setupFor()));
        // Two coffees at 45 make the total of 90 that each row is measured against.
        cart().add(coffee());
        cart().add(coffee());
        focusOn(panel->paidBox());
        QTest::keyClicks(panel->paidBox(), paid);
        // The cart keeps the text as it was typed, comma included; it is not turned into a number
        // here.
        QCOMPARE(cartState().paid(), paid);
        QFETCH(QString, change);
        // isVisibleTo() asks whether the widget would show if the panel does, so the result does
        // not depend on the window or on scrolling.
        QCOMPARE(panel->change()->isVisibleTo(panel), !change.isEmpty());
        if (!change.isEmpty())
            QCOMPARE(panel->change()->text(), change);
    }

    // The test adds each product twice, so the total is twice the unit price: 2 × 45,50 = 91,00.
    // The variant row adds its delta first: (80 + 5) × 2 = 170,00. A combo lists its components
    // for one unit, so "2 × Pan" stays 2 although two combos are in the cart.
    void theLineTextsShown_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("components");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("total");
        QTest::newRow("plain") << "{'id': 1, 'name': 'Café', 'price': '45.5'}"
                               << ""
                               << ""
                               << "Bs 45,50 c/u"
                               << "Bs 91,00";
        QTest::newRow("combo")
            << "{'id': 7, 'name': 'Combo desayuno', 'kind': 'COMBO', 'price': '20',"
               " 'combo_components': [{'quantity': '2', 'product': {'id': 1, 'name': 'Pan'}},"
               " {'quantity': '1', 'product': {'id': 2, 'name': 'Soda'}}]}"
            << ""
            << "2 × Pan, 1 × Soda"
            << "Bs 20,00 c/u"
            << "Bs 40,00";
        QTest::newRow("variant")
            << "{'id': 2, 'name': 'Polera', 'price': '80', 'variants': [{'id': 3, 'name': 'L',"
               " 'price_delta': '5'}]}"
            << "L"
            << ""
            << "Bs 85,00 c/u"
            << "Bs 170,00";
    }
    void theLineTextsShown() {
        QFETCH(QString, json);
        QFETCH(QString, variant);
        QFETCH(QString, components);
        QVERIFY(open(setupFor()));
        const Product p = product(json);
        // Takes the first variant where the product has any; a product without variants goes in
        // with none.
        const std::optional<ProductVariant> chosen =
            p.variants().empty() ? std::nullopt : std::optional(p.variants().front());
        // The same product with the same variant joins the line already there, so the two calls
        // give one row with quantity 2.
        cart().add(p, chosen);
        cart().add(p, chosen);
        LineRow* row = panel->lineRows().front();
        // A product without a variant must hide the text, not just leave it blank, or the row
        // would keep an empty line.
        QCOMPARE(row->variantText()->isVisibleTo(row), !variant.isEmpty());
        QCOMPARE(row->variantText()->text(), variant);
        QCOMPARE(row->componentsText()->text(), components);
        QTEST(row->unitText()->text(), "unit");
        QTEST(row->totalText()->text(), "total");
        QCOMPARE(row->quantityText()->text(), QStringLiteral("2"));
    }

    // Each modifier's price is added to the unit price: 45 + 2 for the milk + 0 for the cinnamon =
    // 47. The free one still belongs in the summary.
    void modifiersAreSummed() {
        QVERIFY(open(setupFor()));
        cart().add(coffee(), std::nullopt,
                   {PickedModifier(1, "Leche", 1, money::toDecimal("2")),
                    PickedModifier(2, "Canela", 2, money::toDecimal("0"))});
        LineRow* row = panel->lineRows().front();
        // The expected text comes from the cart line's own summary, so this checks that the row
        // shows it and leaves its wording open.
        QCOMPARE(row->modifiersText()->text(), cartState().lines().front().modifiersSummary());
        QVERIFY(row->modifiersText()->isVisibleTo(row));
        QCOMPARE(row->unitText()->text(), QStringLiteral("Bs 47,00 c/u"));
    }

    // Stock 3 over two variants: 2 of one and 1 of the other reach it on both lines.
    void theStepperKeepsToTheStock_data() {
        // The lines hold 2 + 1 = 3 units in each row. With a stock of 3 none is left, so both
        // lines lose "Uno más"; with 4 one is left and either line may take it. A product that
        // does not track its stock has no limit.
        QTest::addColumn<QString>("stock");
        QTest::addColumn<bool>("moreOn");
        QTest::newRow("at the limit") << "3" << false;
        QTest::newRow("below it") << "4" << true;
        QTest::newRow("untracked") << "" << true;
    }
    void theStepperKeepsToTheStock() {
        QFETCH(QString, stock);
        QVERIFY(open(setupFor()));
        // An empty stock stands for a product without tracks_stock, not for a stock of zero.
        Product p = stock.isEmpty()
                        ? product("{'id': 2, 'name': 'Polera', 'price': '80', 'variants': [{'id':"
                                  " 1, 'name': 'S'}, {'id': 3, 'name': 'L'}]}")
                        : polera(stock);
        cart().add(p, variantOf(p, 1));
        cart().add(p, variantOf(p, 1));
        cart().add(p, variantOf(p, 3));
        // Two variants of one product stay on separate lines, which is what lets the shared limit
        // be checked on each.
        QCOMPARE(panel->lineRows().size(), 2);
        for (LineRow* row : panel->lineRows()) {
            QTEST(row->moreButton()->isInteractive(), "moreOn");
            // Taking one away is possible even when the stock is used up.
            QVERIFY(row->lessButton()->isInteractive());
        }
    }

    // "Uno menos" at 1 removes the line; the remove button removes it whatever its quantity.
    void lessAndRemove() {
        QVERIFY(open(setupFor()));
        // A stock of 10 keeps the limit out of the way: only three units are added.
        const Product p = polera("10");
        cart().add(p, variantOf(p, 1));
        cart().add(p, variantOf(p, 3));
        cart().add(p, variantOf(p, 3));
        QCOMPARE(panel->lineRows().size(), 2);
        // The first line holds a single S, so one less takes the line away together with the
        // button that has the focus. The panel then has to find the focus a new place.
        focusOn(panel->lineRows()[0]->lessButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_COMPARE(cartState().lines().size(), size_t(1));
        QTRY_COMPARE(panel->lineRows().size(), 1);
        // The keyboard stays in the lines.
        QTRY_VERIFY(panel->lineRows()[0]->isAncestorOf(QApplication::focusWidget()));
        // The line left holds two of L. One press has to remove it whole, where "Uno menos" would
        // leave one.
        focusOn(panel->lineRows()[0]->removeButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(cartState().lines().empty());
        QTRY_VERIFY(panel->emptyText()->isVisibleTo(panel));
        // An empty cart cannot be charged.
        QVERIFY(!panel->chargeButton()->isEnabled());
    }

    // The quantity opens its dialog; what it gives is set, and an empty box changes nothing.
    void theQuantityDialog_data() {
        // The product has a stock of 10 and the line starts at 1. Typing 12 sets the 10 that are
        // there and says so, while an empty box leaves the 1 in place without a notice.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("toast");
        QTest::newRow("a number") << "4"
                                  << "4"
                                  << "";
        QTest::newRow("empty") << ""
                               << "1"
                               << "";
        QTest::newRow("past the stock") << "12"
                                        << "10"
                                        << "Solo quedan";
    }
    void theQuantityDialog() {
        QFETCH(QString, typed);
        QVERIFY(open(setupFor()));
        const Product p = polera("10");
        cart().add(p, variantOf(p, 1));
        focusOn(panel->lineRows()[0]->quantityButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(world->layerOpen());
        // The dialog stands in a layer over the panel, so its box is searched for in the whole
        // window.
        auto* box = world->window().findChild<AmountInput*>(QStringLiteral("posQuantityBox"));
        QVERIFY(box);
        // The dialog focuses its box by itself, so the cashier can type at once.
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->text(), QStringLiteral("1"));
        // The old quantity is deleted before typing. In the empty row nothing is typed afterwards,
        // so without the Backspace the box would still hold 1.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!world->layerOpen());
        QFETCH(QString, quantity);
        QTRY_COMPARE(cartState().lines().front().quantity(), money::toDecimal(quantity));
        QFETCH(QString, toast);
        if (toast.isEmpty())
            QVERIFY(world->toast().isEmpty());
        else
            QTRY_VERIFY2(world->toast().startsWith(toast), qPrintable(world->toast()));
        // Looks again after a short while, so that a change arriving late, once the dialog has
        // closed, does not go unnoticed.
        QTest::qWait(100);
        QCOMPARE(cartState().lines().front().quantity(), money::toDecimal(quantity));
    }

    // A code goes to the server with the cart's subtotal; its answer is the code's row.
    void aDiscountCode_data() {
        // An empty row text means that no code row may be shown.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("row");
        QTest::newRow("taken") << 200 << "Código MENOS5 aplicado"
                               << "− Bs 5,00";
        QTest::newRow("refused") << 400 << "Ese código no sirve"
                                 << "";
    }
    void aDiscountCode() {
        QFETCH(int, status);
        QVERIFY(open(setupFor()));
        // The refusal carries its own message, 'Venció.', yet the expected notice is the panel's
        // wording, so the server's text must not reach the notice.
        world->server.on("GET", "/discount-codes/check",
                         Answer::json(status, status == 200
                                                  ? codeAnswer("MENOS5", "5")
                                                  : support::parse("{'message': 'Venció.'}")));
        cart().add(coffee());
        focusOn(panel->codeBox());
        // The leading space and the small letters are on purpose. The box turns letters into
        // capitals but keeps the space, and the space is taken off only for the request, which
        // asks for "MENOS5".
        QTest::keyClicks(panel->codeBox(), " menos5");
        QCOMPARE(panel->codeBox()->text(), QStringLiteral(" MENOS5"));
        QTest::keyClick(panel->codeBox(), Qt::Key_Return);
        QTRY_VERIFY(!world->toast().isEmpty());
        QTEST(world->toast(), "toast");
        const auto asked = world->server.requestsTo("GET", "/discount-codes/check");
        // One press of Enter must ask the server once.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].query.queryItemValue("code"), QStringLiteral("MENOS5"));
        // The subtotal is sent without its zeros: 45.00 goes as "45".
        QCOMPARE(asked[0].query.queryItemValue("subtotal"), QStringLiteral("45"));
        QFETCH(QString, row);
        // The code's row and the row for a discount typed by hand take turns: one shows exactly
        // when the other does not.
        QCOMPARE(panel->codeRow()->isVisibleTo(panel), !row.isEmpty());
        QCOMPARE(panel->discountBoxRow()->isVisibleTo(panel), row.isEmpty());
        if (row.isEmpty())
            return;
        QCOMPARE(panel->codeRow()->label(), QStringLiteral("Código MENOS5"));
        QCOMPARE(panel->codeRow()->value(), row);
        // 45 - 5 = 40.
        QCOMPARE(panel->totalRow()->value(), QStringLiteral("Bs 40,00"));
        QCOMPARE(panel->codeButton()->text(), QStringLiteral("Quitar"));
        // The same button applies and removes: it reads "Quitar" while the cart has a code. The
        // checks that follow do not wait, so removing takes effect within the click and does not
        // depend on an answer.
        panel->codeButton()->click();
        QVERIFY(!cartState().discountCode());
        QVERIFY(panel->codeBox()->text().isEmpty());
        QCOMPARE(panel->codeButton()->text(), QStringLiteral("Aplicar"));
    }

    // Re-checks follow the subtotal; an older subtotal's late answer is dropped.
    void aStaleCodeAnswerIsNeverApplied() {
        QVERIFY(open(setupFor()));
        // The answer is worked out for each request from its own subtotal: 45 gives 4, 90 gives 9
        // and 135 gives 13. Each discount therefore tells which request it came from.
        world->server.on("GET", "/discount-codes/check", [](const support::RecordedRequest& r) {
            const QString subtotal = r.query.queryItemValue("subtotal");
            // A tenth of the subtotal, in whole bolivianos.
            Answer answer =
                Answer::json(200, codeAnswer("BIENVENIDA", QString::number(subtotal.toInt() / 10)));
            // The older subtotal's answer comes last.
            answer.delayMs = subtotal == "90" ? 400 : 0;
            return answer;
        });
        cart().add(coffee());
        panel->codeBox()->setText("BIENVENIDA");
        QTest::keyClick(panel->codeBox(), Qt::Key_Return);
        QTRY_COMPARE(cartState().codeDiscount(), std::optional(money::toDecimal("4")));
        cart().add(coffee()); // 90
        // Waits until the request for 90 has gone out before the cart changes again. Otherwise the
        // two additions could end in a single re-check and no stale answer would exist.
        QTRY_COMPARE(world->server.count("GET", "/discount-codes/check"), 2);
        cart().add(coffee()); // 135
        QTRY_COMPARE(world->server.count("GET", "/discount-codes/check"), 3);
        QTRY_COMPARE(cartState().codeDiscount(), std::optional(money::toDecimal("13")));
        // Longer than the 400 ms the answer for 90 is held back, so that one has arrived by now. A
        // discount of 9 in the next check would mean it was applied.
        QTest::qWait(600);
        QCOMPARE(cartState().codeDiscount(), std::optional(money::toDecimal("13")));
        // Dropping the late answer must not leave the panel waiting for it either.
        QVERIFY(!panel->checkingCode());
        QCOMPARE(panel->codeButton()->text(), QStringLiteral("Quitar"));
    }

    // A quiet re-check that the server refuses removes the code without a word.
    void aRefusedReCheckDropsTheCodeQuietly() {
        QVERIFY(open(setupFor()));
        // The first request takes this answer and later ones get the refusal below, so applying
        // the code works and its re-check fails.
        world->server.once("GET", "/discount-codes/check",
                           Answer::json(200, codeAnswer("FINDE15", "15")));
        world->server.on("GET", "/discount-codes/check",
                         Answer::json(400, support::parse("{'message': 'Compra mínima.'}")));
        cart().add(coffee());
        cart().add(coffee());
        cart().add(coffee());
        panel->codeBox()->setText("FINDE15");
        QTest::keyClick(panel->codeBox(), Qt::Key_Return);
        QTRY_VERIFY(cartState().discountCode());
        QTRY_COMPARE(world->toast(), QStringLiteral("Código FINDE15 aplicado"));
        // The first notice has to be closed here, or the last check could not tell it from a
        // notice about the refusal.
        closeNotice();
        // Going from three to one takes the subtotal from 135 to 45, which starts the re-check
        // without touching the code box.
        cart().setQuantity(cartState().lines().front().key(), money::toDecimal("1"));
        QTRY_VERIFY(!cartState().discountCode());
        // Gives a notice that comes just after the code is removed the time to appear.
        QTest::qWait(50);
        QVERIFY(world->toast().isEmpty());
    }

    // A sale or a company switch empties the cart: the boxes follow.
    void theBoxesEmptyWithTheCart() {
        QVERIFY(open(setupFor()));
        cart().add(coffee());
        focusOn(panel->discountBox());
        QTest::keyClicks(panel->discountBox(), "5");
        focusOn(panel->paidBox());
        QTest::keyClicks(panel->paidBox(), "50");
        focusOn(panel->notesBox());
        QTest::keyClicks(panel->notesBox(), "sin azucar");
        // The code is typed without Enter, so it stands only in the box and not in the cart. It
        // still has to go when the cart is emptied.
        focusOn(panel->codeBox());
        QTest::keyClicks(panel->codeBox(), "XYZ");
        QCOMPARE(cartState().notes(), QStringLiteral("sin azucar"));
        // The boxes are checked right after this without waiting, so they must follow the cart
        // within the call.
        cart().clear(1, QStringLiteral("Cliente de mostrador"));
        QVERIFY(panel->discountBox()->text().isEmpty());
        QVERIFY(panel->paidBox()->text().isEmpty());
        QVERIFY(panel->notesBox()->text().isEmpty());
        QVERIFY(panel->codeBox()->text().isEmpty());
        // Typing on the empty cart stays.
        focusOn(panel->notesBox());
        QTest::keyClicks(panel->notesBox(), "otra");
        QCOMPARE(panel->notesBox()->text(), QStringLiteral("otra"));
    }

    void theModes_data() {
        // Each row gives the company's features and its payment methods and expects the mode
        // labels in order. "Mixto" needs both the feature and more than a lone "CASH" among the
        // methods; "Del sueldo" needs staff. In the last row "MIXED" is listed as a method, but
        // without the feature that is not enough.
        QTest::addColumn<bool>("mixed");
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("all") << true << true << QStringList{"CASH", "CARD"}
                             << QStringList{"Contado", "Mixto", "Crédito", "Del sueldo"};
        QTest::newRow("only cash")
            << true << false << QStringList{"CASH"} << QStringList{"Contado", "Crédito"};
        QTest::newRow("no mixed feature") << false << true << QStringList{"CASH", "QR", "MIXED"}
                                          << QStringList{"Contado", "Crédito", "Del sueldo"};
    }
    void theModes() {
        QFETCH(bool, mixed);
        QFETCH(bool, staff);
        QFETCH(QStringList, methods);
        // Only the two fields that vary are set, and no panel is opened: the rule functions work
        // from the setup and the accepted methods alone.
        PosSetup setup;
        setup.hasMixedPayments = mixed;
        setup.hasStaff = staff;
        const QStringList accepted = pos_screen::acceptedMethods(methods, true, true);
        QStringList labels;
        for (const auto& option :
             pos_screen::modeOptions(setup, pos_screen::mixedOffered(setup, accepted)))
            labels << option.label;
        QTEST(labels, "labels");
    }

    // "QR_OFFLINE" is kept only with the first flag false and the second one true; in the other
    // cases tried it is filtered out while the rest keep their order. The fallback is the first
    // method accepted, or "CASH" when the list is empty.
    void offlineQrComesAndGoes() {
        const QStringList company{"CASH", "QR", "QR_OFFLINE"};
        QCOMPARE(pos_screen::acceptedMethods(company, true, true), (QStringList{"CASH", "QR"}));
        QCOMPARE(pos_screen::acceptedMethods(company, false, true),
                 (QStringList{"CASH", "QR", "QR_OFFLINE"}));
        QCOMPARE(pos_screen::acceptedMethods(company, false, false), (QStringList{"CASH", "QR"}));
        QCOMPARE(pos_screen::fallbackMethod({"CARD", "QR"}), QStringLiteral("CARD"));
        QCOMPARE(pos_screen::fallbackMethod({}), QStringLiteral("CASH"));
    }

    // From "QR" to credit the method falls back and says so; payroll offline is refused.
    void choosingAMode() {
        // One cart goes through the modes in turn, each step starting from what the one before
        // left, so the order of the steps matters.
        QVERIFY(open(setupFor()));
        cart().add(coffee());
        cart().setPaymentMethod("QR");
        // A QR payment shows its note and hides the cash box, since no change is counted.
        QTRY_VERIFY(panel->qrNote()->isVisibleTo(panel));
        QVERIFY(panel->chargeButton()->text().startsWith("Cobrar con QR "));
        QVERIFY(!panel->paidField()->isVisibleTo(panel));
        chooseMode("CREDIT");
        QCOMPARE(cartState().paymentTerm(), QStringLiteral("CREDIT"));
        // Credit takes no QR, so the method goes to the first accepted one, here "CASH", instead
        // of staying behind unseen: the selector for it is hidden in this mode.
        QCOMPARE(cartState().paymentMethod(), QStringLiteral("CASH"));
        QCOMPARE(world->toast(), QStringLiteral("Una venta a crédito no se cobra con QR"));
        // Clears the notice so that the one expected at the end cannot be mistaken for it.
        closeNotice();
        QVERIFY(!panel->methodSelector()->isVisibleTo(panel));
        chooseMode("MIXED");
        // A mixed payment is its own flag in the cart, next to the term and the method.
        QVERIFY(cartState().mixed());
        QVERIFY(panel->mixedSlot()->isVisibleTo(panel));
        // The parts' editor stands in its slot while the cart is mixed.
        QVERIFY(panel->mixedSlot()->findChild<mixed_parts::detail::MixedParts*>());
        QCOMPARE(panel->modeSelector()->value(), std::optional<QString>("MIXED"));
        chooseMode("PAYROLL");
        QVERIFY(cartState().onPayroll());
        QVERIFY(panel->workerSlot()->isVisibleTo(panel));
        QVERIFY(panel->workerSlot()->findChild<worker_field::detail::WorkerField*>());
        // The new editor is there at once, but the old one may take a turn of the event loop to
        // go, hence the wait here only.
        QTRY_VERIFY(!panel->mixedSlot()->findChild<mixed_parts::detail::MixedParts*>());
        QVERIFY(!panel->customerBox()->isVisibleTo(panel));
        // No worker yet.
        QVERIFY(!panel->chargeButton()->isEnabled());
        // Back to cash before the network is cut, so that the refused choice has a known mode to
        // stay in.
        chooseMode("CASH");
        QCOMPARE(cartState().paymentMethod(), QStringLiteral("CASH"));
        goOffline();
        chooseMode("PAYROLL");
        // The refusal leaves the cart's term as it was. The selector must agree with it afterwards
        // and not stay on the segment that was pressed.
        QCOMPARE(cartState().paymentTerm(), QStringLiteral("CASH"));
        QTRY_COMPARE(world->toast(), QStringLiteral("Sin internet no se descuenta del sueldo"));
        QCOMPARE(panel->modeSelector()->value(), std::optional<QString>("CASH"));
    }

    // A method the company does not take gives way to the first one it does.
    void anUnknownMethodFallsBack() {
        QVERIFY(open(setupFor()));
        // The panel is online here, and there "QR_OFFLINE" is filtered out of the accepted
        // methods. The cart itself takes the value and the panel corrects it afterwards, so the
        // check has to wait.
        cart().setPaymentMethod("QR_OFFLINE");
        QTRY_COMPARE(cartState().paymentMethod(), QStringLiteral("CASH"));
    }

    void aNewCustomerOffline() {
        QVERIFY(open(setupFor()));
        goOffline();
        panel->newCustomerButton()->click();
        QTRY_COMPARE(world->toast(), QStringLiteral("Sin internet no se crea un cliente"));
    }

    // The charge button: what it says, and that it waits while busy.
    void theChargeButton() {
        QVERIFY(open(setupFor()));
        QVERIFY(!panel->chargeButton()->isEnabled());
        cart().add(coffee());
        QCOMPARE(panel->chargeButton()->text(), QStringLiteral("Cobrar Bs 45,00"));
        QVERIFY(panel->chargeButton()->isEnabled());
        // The cart does not change between these steps, so the button goes off and on because of
        // the busy state alone.
        panel->setBusy(true);
        QVERIFY(panel->chargeButton()->isBusy());
        QVERIFY(!panel->chargeButton()->isEnabled());
        panel->setBusy(false);
        QVERIFY(panel->chargeButton()->isEnabled());
        // Credit for the counter's customer needs a named one.
        cart().setCustomer(1, "Cliente de mostrador", true);
        // The mode itself is accepted; only charging is held back, with a warning, until a named
        // customer is chosen.
        chooseMode("CREDIT");
        QVERIFY(panel->creditWarning()->isVisibleTo(panel));
        QVERIFY(!panel->chargeButton()->isEnabled());
    }

    // A whole sale rung up with the keys alone, Tab from the customer down to the charge.
    void theKeyboardDrivesThePanel() {
        QVERIFY(open(setupFor()));
        world->server.on("GET", "/discount-codes/check",
                         Answer::json(200, codeAnswer("MENOS5", "5")));
        cart().add(coffee());
        focusOn(panel->customerButton());
        // The later steps count Tabs from the customer button, so the walk has to end with the
        // focus back where it began.
        const QStringList walk = support::describeAll(support::tabWalk());
        const QStringList expected{
            "Cliente", "Nuevo cliente",     "Uno menos",           "Cambiar la cantidad",
            "Uno más", "Quitar del ticket", "Código de descuento", "Aplicar"};
        // Only the start is compared stop by stop. The stops between the code and the cash box are
        // left open, so the ones after it are checked by presence and order.
        QVERIFY2(walk.mid(0, expected.size()) == expected, qPrintable(walk.join(" | ")));
        for (const char* stop : {"Descuento", "Con cuánto paga", "Nota", "Cobrar Bs 45,00"})
            QVERIFY2(walk.contains(stop),
                     qPrintable(QString::fromUtf8(stop) + ": " + walk.join(" | ")));
        // indexOf() gives -1 for a missing stop, which would pass as being earlier; the loop above
        // has already ruled that out.
        QVERIFY(walk.indexOf("Con cuánto paga") < walk.indexOf("Nota"));
        QVERIFY(walk.indexOf("Nota") < walk.indexOf("Cobrar Bs 45,00"));

        // One more coffee.
        support::press(Qt::Key_Tab);
        // Four Tabs from the customer button pass "Nuevo cliente", "Uno menos" and "Cambiar la
        // cantidad" and reach "Uno más".
        support::press(Qt::Key_Tab);
        support::press(Qt::Key_Tab);
        support::press(Qt::Key_Tab);
        QCOMPARE(support::focused(), QStringLiteral("Uno más"));
        support::press(Qt::Key_Space);
        QCOMPARE(cartState().lines().front().quantity(), money::Decimal::fromInt(2));
        // The focus must survive the update of the row, or a second press of Space would go
        // nowhere.
        QCOMPARE(support::focused(), QStringLiteral("Uno más"));
        // The code.
        support::press(Qt::Key_Tab);
        // Two Tabs: the first stops at "Quitar del ticket", the second at the code box.
        support::press(Qt::Key_Tab);
        QCOMPARE(support::focused(), QStringLiteral("Código de descuento"));
        QTest::keyClicks(QApplication::focusWidget(), "menos5");
        support::press(Qt::Key_Return);
        QTRY_VERIFY(cartState().discountCode());
        QTRY_VERIFY(!world->toast().isEmpty());
        // The notice has the keyboard; Enter closes it.
        support::press(Qt::Key_Return);
        // Closing the notice has to give the focus back to the box it was taken from, which the
        // next check relies on.
        QTRY_VERIFY(world->toast().isEmpty());
        // The cash handed over.
        QCOMPARE(support::focused(), QStringLiteral("Código de descuento"));
        // Tabs on until the cash box, whatever stops lie between. The limit of 20 makes a missing
        // box fail the test instead of looping for ever.
        for (int i = 0; i < 20 && support::focused() != QStringLiteral("Con cuánto paga"); ++i)
            support::press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "100");
        // Two coffees less the code are 90 - 5 = 85, so 100 leaves 15 in change.
        QCOMPARE(panel->change()->text(), QStringLiteral("Vuelto: Bs 15,00"));
        support::press(Qt::Key_Tab);
        QCOMPARE(support::focused(), QStringLiteral("Nota"));
        QTest::keyClicks(QApplication::focusWidget(), "para llevar");
        support::press(Qt::Key_Tab);
        QCOMPARE(support::focused(), QStringLiteral("Cobrar Bs 85,00"));
        support::press(Qt::Key_Return);
        // Exactly one charge for one Enter. The note and the cash are still in the cart
        // afterwards, as the test's callback does not clear it.
        QTRY_COMPARE(charges, 1);
        QCOMPARE(cartState().notes(), QStringLiteral("para llevar"));
        QCOMPARE(cartState().paid(), QStringLiteral("100"));
    }
    // The terminal with its panel, wide beside the catalog and narrow in the cart sheet.
    void gallery() {
        // Four rounds, two themes by two widths, each with a world of its own so that no cart or
        // code carries over. open() does not serve here, since the picture needs the whole screen
        // and not the panel alone.
        for (const theme::Brightness brightness :
             {theme::Brightness::light, theme::Brightness::dark}) {
            for (const int width : {390, 1280}) {
                // Applied before the world is made, so its widgets are built with the theme of the
                // round.
                theme::applyTheme(theme::appTheme(brightness));
                world = std::make_unique<AccountWorld>();
                AccountWorld::Setup s;
                s.tenant.role = QStringLiteral("OWNER");
                s.tenant.features = QStringLiteral("INVENTORY,DISCOUNT_CODES,MIXED_PAYMENTS");
                s.window = QSize(width, width < 600 ? 844 : 800);
                QVERIFY(world->start(s) && QTest::qWaitForWindowActive(&world->window()));
                // The answers are all set before the PosScreen is created, so that none of its
                // requests arrives ahead of its answer.
                support::FakeServer& server = world->server;
                server.on("GET", "/branches/select-data",
                          Answer::json(200, support::parse("[{'id': 1, 'name': 'Centro',"
                                                           " 'is_default': true}]")));
                server.on("GET", "/warehouses/select-data",
                          Answer::json(200, support::parse("[{'id': 1, 'name': 'Almacén',"
                                                           " 'is_default': true,"
                                                           " 'branch': {'id': 1}}]")));
                server.on("GET", "/customers/select-data",
                          Answer::json(200, support::parse("[{'id': 1, 'name': 'Cliente de"
                                                           " mostrador', 'is_walk_in': true}]")));
                server.on("GET", "/cash/registers", Answer::json(200, support::parse("[]")));
                server.on("GET", "/products",
                          Answer::json(200, support::parse(
                                                "{'data': [{'id': 1, 'name': 'Café en grano',"
                                                " 'price': '45.00'}, {'id': 2, 'name':"
                                                " 'Combo desayuno completo con jugo', 'kind':"
                                                " 'COMBO', 'price': '32.50', 'combo_components':"
                                                " [{'quantity': '2', 'product': {'id': 5, 'name':"
                                                " 'Pan'}}, {'quantity': '1', 'product': {'id': 6,"
                                                " 'name': 'Jugo de naranja'}}]}, {'id': 3, 'name':"
                                                " 'Polera', 'price': '80', 'tracks_stock': true,"
                                                " 'stock': '2', 'variants': [{'id': 3, 'name':"
                                                " 'L', 'price_delta': '5'}]}], 'total': 3,"
                                                " 'page': 1, 'pageCount': 1}")));
                server.on("GET", "/discount-codes/check",
                          Answer::json(200, codeAnswer("MENOS5", "5")));
                auto* screen = new PosScreen();
                world->setPage(screen);
                // The terminal and its catalog are not there as soon as the screen is; they have
                // to be waited for before anything is read from them.
                QTRY_VERIFY(screen->terminal() && screen->terminal()->catalog());
                // A copy in the order the server gave: the coffee, the combo, then the shirt with
                // a stock of 2. Adding two shirts below uses that stock up, so the picture also
                // shows a line at its limit.
                const std::vector<Product> shown = screen->terminal()->catalog()->shown();
                cart().add(shown[0]);
                cart().add(shown[1]);
                cart().add(shown[1]);
                cart().add(shown[2], shown[2].variants().front());
                cart().add(shown[2], shown[2].variants().front());
                cart().setNotes(QStringLiteral("Para llevar"));
                const QString tone =
                    brightness == theme::Brightness::dark ? QStringLiteral("dark") : "light";
                CartPanel* shownPanel = screen->terminal()->cartPanel();
                // On the narrow window the cart opens in a sheet that has a CartPanel of its own.
                // The loop takes the visible one that is not the terminal's; both work on the same
                // cart.
                if (width < 600) {
                    screen->terminal()->cartBar()->click();
                    QTRY_VERIFY(world->layerOpen());
                    QTest::qWait(50);
                    for (CartPanel* each : world->window().findChildren<CartPanel*>())
                        if (each->isVisible() && each != screen->terminal()->cartPanel())
                            shownPanel = each;
                }
                QVERIFY(shownPanel && shownPanel->isVisible());
                shownPanel->codeBox()->setText(QStringLiteral("MENOS5"));
                QTest::keyClick(shownPanel->codeBox(), Qt::Key_Return);
                QTRY_VERIFY(cartState().discountCode());
                QTRY_VERIFY(!world->toast().isEmpty());
                // Keeps the notice out of the picture.
                closeNotice();
                shownPanel->paidBox()->setFocus();
                // The cart comes to 45 + 2 × 32,50 + 2 × 85 = 280, less 5 for the code is 275, so
                // 300 shows 25 in change.
                QTest::keyClicks(shownPanel->paidBox(), "300");
                // The theme and the width go into the name, as in "pos-cart-panel-dark-1280.png",
                // so no round overwrites another's picture.
                QVERIFY(saveShot(QStringLiteral("pos-cart-panel-%1-%2.png").arg(tone).arg(width)));
                // The world goes with no layer open over it.
                if (width < 600) {
                    layers::Layer::finishFrom(shownPanel);
                    QTRY_VERIFY(!world->layerOpen());
                    // A further pause after the layer counts as closed, so that what is left of
                    // its closing is over before the world is destroyed.
                    QTest::qWait(400);
                }
                world.reset();
            }
        }
    }
};

// The include that follows has to stay: a Q_OBJECT class declared in a .cpp needs its generated
// moc code in the same file.
TENDAL_TEST_MAIN(TestPosCartPanel)

#include "tst_pos_cart_panel.moc"
