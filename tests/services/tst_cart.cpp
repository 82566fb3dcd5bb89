/*
 * Exercises the point-of-sale cart through a state container in which the organization and cart
 * notifiers are replaced by small test subclasses. Each test function, and each data row of one,
 * gets a new container from init(), so nothing carries over between cases. Tests act on the live
 * controller returned by cart() and then read snapshots with now(), which returns the state by
 * value. Products, variants and modifiers are built from the same kind of JSON or text the program
 * parses, and results are compared as text, so expected values in the tables can be written as
 * plain strings. Paired functions follow the QtTest convention: the one ending in _data fills the
 * table that the other one reads.
 */
#include "services/pos/cart.h"
#include "services/session/organization_controller.h"
#include "support/test_main.h"

#include <QtTest>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace {

// The selected company, switched by the test instead of through the stored session.
class FakeOrganization : public OrganizationController {
public:
    // Company 7 is the starting selection; a test that wants a switch has to select another id, as
    // companySwitchEmptiesTheCart() does with 8.
    std::optional<qint64> build(state::Ref&) override { return 7; }
    void select(qint64 id) { setState(id); }
};

// The real cart, plus a way to start from given lines.
class LoadableCart : public CartController {
public:
    // Replaces the whole state without going through add(), so no stock check runs. This allows
    // carts that add() would refuse, such as 3 units on one line and 1 on another for a product
    // with a stock of 3.
    void load(CartState cart) { setState(std::move(cart)); }
};

// The price goes in as text and not as a number, so a case can also pass something unreadable such
// as "n/d".
json::Value productJson(qint64 id, const char* name, const char* price) {
    json::Value body = json::Value::object();
    body["id"] = id;
    body["name"] = name;
    body["price"] = price;
    return body;
}

// Carries no stock fields, so the product is untracked. The default id 12 is the same as in
// stocked(), and units of either count as the same product.
Product plain(qint64 id = 12, const char* price = "10") {
    return Product::fromJson(productJson(id, "Café", price));
}

// stock none: tracked without a stock figure.
Product stocked(std::optional<const char*> stock, const char* unit = nullptr, qint64 id = 12) {
    // The price is fixed at 10 because the stock tests look at quantities and messages, not at
    // money.
    json::Value body = productJson(id, "Café", "10");
    body["tracks_stock"] = true;
    // Without a figure the key is left out altogether, which is a different input from a stock of
    // "0" even though both end in a refusal.
    if (stock)
        body["stock"] = *stock;
    // A null unit leaves the key out; the refusal message then has nothing to print between the
    // figure and "de".
    if (unit)
        body["unit"] = {{"id", 1}, {"symbol", unit}};
    return Product::fromJson(body);
}

// The delta is added to the product price and may be negative.
ProductVariant variant(qint64 id, const char* name = "Grande", const char* delta = "0") {
    return ProductVariant::fromJson({{"id", id}, {"name", name}, {"price_delta", delta}});
}

// The name comes last here but second in the PickedModifier constructor, so that most callers can
// give just an id and a count.
PickedModifier pick(qint64 id, int quantity, const char* amount = "0", const char* name = "Queso") {
    return PickedModifier(id, name, quantity, money::toDecimal(amount));
}

QString text(const money::Decimal& value) {
    return money::toText(value);
}

// An absent value becomes "none", which keeps it apart from a real zero, shown as "0".
QString text(const std::optional<money::Decimal>& value) {
    return value ? money::toText(*value) : QStringLiteral("none");
}

// "CASH=30;QR=70,00"
QString dump(const PartsMap& parts) {
    // Prints each amount exactly as it is held, as text. A typed "30" therefore stays "30", while
    // a filled-in rest shows its two decimals, "70,00".
    QStringList out;
    for (const auto& entry : parts.entries())
        out << entry.method + u'=' + entry.amount;
    return out.join(u';');
}

// Here the amounts are decimals, so the part that the other overload prints as "QR=70,00" appears
// as "QR=70".
QString dump(const std::vector<PaymentPart>& parts) {
    QStringList out;
    for (const auto& part : parts)
        out << part.method + u'=' + money::toText(part.amount);
    return out.join(u';');
}

// Yields an empty string for any result other than NoStock, so an expected message of "" means
// that the product was not refused.
QString messageOf(const AddResult& result) {
    if (const auto* refused = std::get_if<NoStock>(&result))
        return refused->message;
    return {};
}

} // namespace

// Lets a Product be stored in a test table column, which addRefusedBeyondStock_data() relies on.
// It has to stand outside the anonymous namespace and before the first use of that column type.
Q_DECLARE_METATYPE(Product)

class TestCart : public QObject {
    Q_OBJECT
    std::unique_ptr<state::Container> container;

    // The reference belongs to the container and is valid until cleanup() destroys it, so it must
    // not be kept from one test to the next.
    CartController& cart() { return container->notifier(cart::cartProvider); }
    // A copy, so a state read before an action can still be compared with the one read after it.
    CartState now() { return container->read(cart::cartProvider); }
    FakeOrganization& organization() {
        // The unchecked cast is valid because init() overrides this provider with a
        // FakeOrganization. Dropping that override would make the cast undefined behaviour.
        return static_cast<FakeOrganization&>(container->notifier(session::organizationProvider));
    }
    // A cart holding exactly these lines, as a catalog reload may leave it.
    void load(std::vector<CartLine> lines) {
        // Relies on the LoadableCart override in init(). It starts from a default CartState, so
        // any customer, discount or payment set earlier is lost; call it first in a test.
        static_cast<LoadableCart&>(cart()).load(CartState().copyWith({.lines = std::move(lines)}));
    }
    // A cart whose total is `price`: one line of one unit.
    void fill(const char* price) {
        // Uses product id 1 without stock tracking, so any price can be added. A failing QVERIFY
        // returns only from this helper: the test is marked as failed, but its remaining steps
        // still run.
        QVERIFY(std::holds_alternative<Added>(cart().add(plain(1, price))));
    }

private slots:
    void init() {
        // The overrides are factories, so the container creates the notifiers itself and owns
        // them. Both must be in place before cart() or organization() is called, since those
        // helpers cast to the test types.
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            session::organizationProvider.overrideWith(
                [] { return std::make_unique<FakeOrganization>(); }),
            cart::cartProvider.overrideWith([] { return std::make_unique<LoadableCart>(); })});
    }
    void cleanup() { container.reset(); }

    void emptyCart() {
        const CartState empty = now();
        QVERIFY(empty.isEmpty());
        QCOMPARE(text(empty.subtotal()), "0");
        QCOMPARE(text(empty.total()), "0");
        QCOMPARE(text(empty.itemsCount()), "0");
        QCOMPARE(text(empty.discountValue()), "0");
        // A new cart starts as an immediate cash sale, and the tests for clear() and startMixed()
        // expect a return to these values.
        QCOMPARE(empty.paymentTerm(), "CASH");
        QCOMPARE(empty.paymentMethod(), "CASH");
        // With no customer chosen the sale counts as one to the walk-in, although there is no
        // customer id.
        QVERIFY(empty.customerIsWalkIn());
        QVERIFY(!empty.customerId());
        QVERIFY(!empty.idempotencyKey());
        QVERIFY(!empty.paidValue());
        // Change is absent, not zero, as long as no amount has been typed.
        QVERIFY(!empty.change());
        QCOMPARE(empty.itemsPayload().dump(), "[]");
    }

    void lineKeyAndLabel_data() {
        QTest::addColumn<bool>("withVariant");
        // The pairs are flattened into one list: {7, 1, 9, 2} means option 7 once and option 9
        // twice.
        QTest::addColumn<QList<int>>("picks"); // option id, count, option id, count…
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("product alone") << false << QList<int>{} << "12"
                                       << "Café";
        QTest::newRow("variant") << true << QList<int>{} << "12:3"
                                 << "Café — Grande";
        QTest::newRow("modifiers without variant") << false << QList<int>{7, 1} << "12|7x1"
                                                   << "Café";
        // The key reads product, then ":" and variant, then "|" and the options as id, "x" and
        // count: "12:3|7x1,9x2". The label names the product and variant but no modifiers.
        QTest::newRow("variant and modifiers in list order")
            << true << QList<int>{7, 1, 9, 2} << "12:3|7x1,9x2"
            << "Café — Grande";
        // The options are not sorted, so the same choices picked in another order give another
        // key, and lines are merged by key.
        QTest::newRow("list order is kept") << true << QList<int>{9, 2, 7, 1} << "12:3|9x2,7x1"
                                            << "Café — Grande";
    }
    void lineKeyAndLabel() {
        QFETCH(bool, withVariant);
        QFETCH(QList<int>, picks);
        std::vector<PickedModifier> modifiers;
        // Testing i + 1 keeps the second read of each pair inside the list; an unpaired last entry
        // would be skipped.
        for (qsizetype i = 0; i + 1 < picks.size(); i += 2)
            modifiers.push_back(pick(picks[i], picks[i + 1]));
        const CartLine line(plain(), withVariant ? std::optional(variant(3)) : std::nullopt,
                            money::toDecimal(1), modifiers);
        QTEST(line.key(), "key");
        QTEST(line.label(), "label");
    }

    void linePrice_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("delta");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("total"); // of 3 units
        // 10.50 for the product, 2 for the variant and 1.25 for the Queso make 13.75 a unit, and 3
        // units make 41.25. The Tocino adds 0.
        QTest::newRow("all parts add up") << "10.50"
                                          << "2"
                                          << "13.75"
                                          << "41.25";
        // 10.50 - 1.5 + 1.25 = 10.25 a unit, and 30.75 for three.
        QTest::newRow("negative variant delta") << "10.50"
                                                << "-1.5"
                                                << "10.25"
                                                << "30.75";
        // Only the product price falls to 0; the variant and modifier still count, so 0 + 2 + 1.25
        // = 3.25.
        QTest::newRow("unreadable price counts 0") << "n/d"
                                                   << "2"
                                                   << "3.25"
                                                   << "9.75";
    }
    void linePrice() {
        QFETCH(QString, price);
        QFETCH(QString, delta);
        // The temporary byte array lives until the end of this full expression, so the pointer
        // stays valid while the JSON is built and parsed. Storing constData() in a variable first
        // would leave it dangling.
        const Product product =
            Product::fromJson(productJson(12, "Café", price.toUtf8().constData()));
        const ProductVariant size = variant(3, "Grande", delta.toUtf8().constData());
        const CartLine line(product, size, money::toDecimal(3),
                            {pick(7, 1, "1.25", "Queso"), pick(9, 2, "0", "Tocino")});
        QTEST(text(line.unitPrice()), "unitPrice");
        QTEST(text(line.total()), "total");
        // The count is shown from two upwards; a modifier picked once appears by name alone.
        QCOMPARE(line.modifiersSummary(), "Queso, Tocino ×2");
        // Quantity is no part of the key, so changing it leaves the line recognisable to
        // setQuantity() and remove().
        QCOMPARE(line.copyWith(money::toDecimal(1)).key(), line.key());
    }

    // Stock belongs to the product, not to the line. With a stock of 3, two equal adds merge into
    // one line of 2, a different modifier count opens a second line with 1, and a further variant
    // is refused because 2 + 1 already uses up the 3.
    void addMergesByKeyAndStockCountsEveryLine() {
        const Product product = stocked("3");
        QVERIFY(std::holds_alternative<Added>(cart().add(product, variant(3), {pick(7, 1)})));
        QVERIFY(std::holds_alternative<Added>(cart().add(product, variant(3), {pick(7, 1)})));
        QCOMPARE(now().lines().size(), std::size_t(1));
        QCOMPARE(text(now().lines()[0].quantity()), "2");

        // The same option taken twice gives the key "12:3|7x2" instead of "12:3|7x1", hence a new
        // line.
        QVERIFY(std::holds_alternative<Added>(cart().add(product, variant(3), {pick(7, 2)})));
        QCOMPARE(now().lines().size(), std::size_t(2));
        QCOMPARE(now().lines()[1].key(), "12:3|7x2");

        const AddResult refused = cart().add(product, variant(4));
        // The two blanks are expected: the product has no unit symbol, and the spaces on both
        // sides of its place remain.
        QCOMPARE(messageOf(refused), "Hay 3  de Café y ya están en el ticket.");
        QCOMPARE(now().lines().size(), std::size_t(2));
        QCOMPARE(text(now().itemsCount()), "3");
    }

    void addRefusedBeyondStock_data() {
        QTest::addColumn<Product>("product");
        QTest::addColumn<int>("before");      // units added first
        QTest::addColumn<QString>("message"); // empty: added
        QTest::newRow("stock 0") << stocked("0") << 0
                                 << "No hay existencias de Café en este almacén.";
        QTest::newRow("no stock figure")
            << stocked(std::nullopt) << 0 << "No hay existencias de Café en este almacén.";
        // A negative figure is reported as no stock at all, without showing the number or the
        // unit.
        QTest::newRow("negative stock")
            << stocked("-2", "kg") << 0 << "No hay existencias de Café en este almacén.";
        QTest::newRow("all units taken, with unit")
            << stocked("2", "kg") << 2 << "Hay 2 kg de Café y ya están en el ticket.";
        QTest::newRow("all units taken, no unit keeps two blanks")
            << stocked("2") << 2 << "Hay 2  de Café y ya están en el ticket.";
        // 2.5 - 2 leaves 0.5, which is less than the whole unit that add() puts in. The message
        // gives the full stock, with a comma as decimal mark, and not the 0.5 that is left.
        QTest::newRow("fraction left is not a unit")
            << stocked("2.5", "kg") << 2 << "Hay 2,5 kg de Café y ya están en el ticket.";
        // One of two units is taken, so the add brings the cart exactly to its stock and is
        // accepted.
        QTest::newRow("one unit left") << stocked("2") << 1 << "";
        QTest::newRow("untracked stock 0") << plain() << 5 << "";
    }
    void addRefusedBeyondStock() {
        QFETCH(Product, product);
        QFETCH(int, before);
        QFETCH(QString, message);
        // The first units come from an untracked product with the same id, so no stock check stops
        // them here, yet they count against the stock of the product under test.
        for (int i = 0; i < before; ++i)
            cart().add(plain(product.id()));
        const CartState earlier = now();
        QCOMPARE(messageOf(cart().add(product)), message);
        // An accepted add raises the count by exactly one; a refused one must leave it as it was.
        const money::Decimal expected =
            earlier.itemsCount() + money::toDecimal(message.isEmpty() ? 1 : 0);
        QCOMPARE(text(now().itemsCount()), text(expected));
    }

    void setQuantityClamps_data() {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<int>("other"); // units of the other line of the product
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("warning");
        QTest::newRow("within stock") << "3" << 1 << "2"
                                      << "2"
                                      << "none";
        // The stock of 3 less the 1 on the other line leaves 2, so 10 becomes 2 and the warning
        // names that figure.
        QTest::newRow("clamped to what is left") << "3" << 1 << "10"
                                                 << "2"
                                                 << "Solo quedan 2 de Café";
        // 3 - 3 leaves nothing, but clamping never takes a line below one unit: the quantity is 1
        // while the warning says 0. Only a request for zero or less removes the line.
        QTest::newRow("others hold it all: one unit stays") << "3" << 3 << "5"
                                                            << "1"
                                                            << "Solo quedan 0 de Café";
        // Quantities need not be whole; 1.5 is within the 2 that are left and is kept as it is.
        QTest::newRow("decimal quantity") << "3" << 1 << "1.5"
                                          << "1.5"
                                          << "none";
        QTest::newRow("untracked") << "untracked" << 1 << "50"
                                   << "50"
                                   << "none";
        // Asking for zero or less is a removal, not an error, so no warning comes back.
        QTest::newRow("zero removes") << "3" << 1 << "0"
                                      << "removed"
                                      << "none";
        QTest::newRow("negative removes") << "3" << 1 << "-1"
                                          << "removed"
                                          << "none";
    }
    void setQuantityClamps() {
        QFETCH(QString, stock);
        QFETCH(int, other);
        QFETCH(QString, asked);
        QFETCH(QString, quantity);
        json::Value body = productJson(12, "Café", "10");
        // The word "untracked" in the stock column switches tracking off. It is also sent as the
        // stock text, which has no effect on the limit in that case.
        body["tracks_stock"] = stock != u"untracked";
        body["stock"] = stock.toStdString();
        const Product product = Product::fromJson(body);
        // The first two lines are variants of one product and share its stock; the middle one is
        // changed. The third, of another product, shows that neighbours and their order are left
        // alone. load() is needed because the row with 3 other units already exceeds the stock.
        load({CartLine(product, variant(1), money::toDecimal(other)),
              CartLine(product, variant(2), money::toDecimal(1)),
              CartLine(plain(40), std::nullopt, money::toDecimal(1))});

        const auto warning = cart().setQuantity("12:2", money::toDecimal(asked));
        QTEST(warning.value_or(QStringLiteral("none")), "warning");
        const CartState after = now();
        // Once the middle line is gone, product 40 moves up to index 1.
        if (quantity == u"removed") {
            QCOMPARE(after.lines().size(), std::size_t(2));
            QCOMPARE(after.lines()[1].key(), "40");
        } else {
            QCOMPARE(after.lines().size(), std::size_t(3));
            QCOMPARE(after.lines()[1].key(), "12:2");
            QCOMPARE(text(after.lines()[1].quantity()), quantity);
        }
        // Clamping limits the edited line only; it never takes units away from the other one.
        QCOMPARE(text(after.lines()[0].quantity()), QString::number(other));
    }

    void removeDropsTheLine() {
        cart().add(plain(1));
        cart().add(plain(2));
        // Lines are removed by key, and for a product with no variant or modifiers the key is just
        // its id.
        cart().remove("1");
        QCOMPARE(now().lines().size(), std::size_t(1));
        QCOMPARE(now().lines()[0].key(), "2");
    }

    void discountValue_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code"); // amount granted for a code; empty: no code
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("total"); // of a subtotal of 120
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "0"
                                       << "120";
        QTest::newRow("amount") << "20"
                                << ""
                                << "20"
                                << "100";
        // 12,5 is read as 12.5, which leaves 120 - 12.5 = 107.5.
        QTest::newRow("comma as decimal point") << "12,5"
                                                << ""
                                                << "12.5"
                                                << "107.5";
        QTest::newRow("negative counts 0") << "-5"
                                           << ""
                                           << "0"
                                           << "120";
        // The discount is capped at the subtotal, so 500 counts as 120 and the total stops at 0
        // instead of going negative.
        QTest::newRow("above the subtotal") << "500"
                                            << ""
                                            << "120"
                                            << "0";
        QTest::newRow("unreadable counts 0") << "diez"
                                             << ""
                                             << "0"
                                             << "120";
        // The code replaces the typed discount and is not added to it: 30 is taken off, not 45,
        // which leaves 90.
        QTest::newRow("code") << "15"
                              << "30"
                              << "30"
                              << "90";
        // An amount granted by a code has the same cap as a typed one.
        QTest::newRow("code above the subtotal") << ""
                                                 << "500"
                                                 << "120"
                                                 << "0";
    }
    void discountValue() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        fill("120");
        cart().setDiscount(typed);
        if (!code.isEmpty()) {
            // The typed discount goes in first so that applying the code has something to empty;
            // the check below looks at the stored text, not just at the resulting value.
            cart().setDiscountCode("VERANO", money::toDecimal(code));
            QCOMPARE(now().discount(), "");
        }
        QTEST(text(now().discountValue()), "discount");
        QTEST(text(now().total()), "total");
    }

    // A text typed while a code is applied is stored but has no effect: the discount stays 30.
    // Clearing the code brings the 40 into force. Applying the code a second time empties that
    // text, so clearing it again leaves 0 and does not bring the 40 back.
    void codeIgnoresAndEmptiesTheTypedDiscount() {
        fill("120");
        cart().setDiscount("50");
        cart().setDiscountCode("VERANO", money::toDecimal("30"));
        cart().setDiscount("40"); // typed while the code is applied
        QCOMPARE(text(now().discountValue()), "30");
        cart().clearDiscountCode();
        QVERIFY(!now().discountCode());
        QVERIFY(!now().codeDiscount());
        QCOMPARE(text(now().discountValue()), "40");
        cart().setDiscountCode("VERANO", money::toDecimal("30"));
        cart().clearDiscountCode();
        QCOMPARE(now().discount(), "");
        QCOMPARE(text(now().discountValue()), "0");
    }

    void paidAndChange_data() {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("paidValue");
        QTest::addColumn<QString>("change"); // of a total of 45.50
        QTest::newRow("empty") << ""
                               << "none"
                               << "none";
        // Blanks count as nothing typed, so there is neither an amount nor change.
        QTest::newRow("blanks") << "  "
                                << "none"
                                << "none";
        QTest::newRow("more than the total") << "50"
                                             << "50"
                                             << "4.5";
        QTest::newRow("comma") << "50,5"
                               << "50.5"
                               << "5";
        // Negative change is the amount still missing: 40 - 45.50 = -5.5.
        QTest::newRow("short") << "40"
                               << "40"
                               << "-5.5";
        // Text that cannot be read is an amount of 0, not an absent one, so the whole 45.5 shows
        // as missing.
        QTest::newRow("unreadable") << "cincuenta"
                                    << "0"
                                    << "-45.5";
    }
    void paidAndChange() {
        QFETCH(QString, paid);
        fill("45.50");
        cart().setPaid(paid);
        // The state keeps the text as typed, such as "50,5"; it is turned into a number only when
        // paidValue() or change() is asked for.
        QCOMPARE(now().paid(), paid);
        QTEST(text(now().paidValue()), "paidValue");
        QTEST(text(now().change()), "change");
    }

    // Parts are "METHOD=amount"; actions "set M text", "add M", "remove M", "rename A B".
    void mixedParts_data() {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("parts");
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("cashPart");
        // With nothing typed, the last part gets the whole total. A part without an amount stays
        // in the map but is left out of the counted list.
        QTest::newRow("untouched: the last part takes it all")
            << "100" << QStringList{} << "CASH=;QR=100,00"
            << "QR=100"
            << "0";
        QTest::newRow("typed cash, the rest filled in")
            << "100" << QStringList{"set CASH 30"} << "CASH=30;QR=70,00"
            << "CASH=30;QR=70"
            << "30";
        // 10.005 - 3 = 7.005, which rounds to 7.01.
        QTest::newRow("two decimals, half away from zero")
            << "10.005" << QStringList{"set CASH 3"} << "CASH=3;QR=7,01"
            << "CASH=3;QR=7.01"
            << "3";
        QTest::newRow("typed with a comma")
            << "100" << QStringList{"set CASH 30,5"} << "CASH=30,5;QR=69,50"
            << "CASH=30.5;QR=69.5"
            << "30.5";
        // The rest would be 100 - 150 = -50. A part is never filled with a negative amount, so QR
        // stays empty and is not counted.
        QTest::newRow("nothing left leaves it empty")
            << "100" << QStringList{"set CASH 150"} << "CASH=150;QR="
            << "CASH=150"
            << "150";
        // The typed parts make 90 and stay so: with no untouched part there is nowhere to put the
        // other 10, and typed amounts are not altered.
        QTest::newRow("every part typed: none filled in")
            << "100" << QStringList{"set CASH 30", "set QR 60"} << "CASH=30;QR=60"
            << "CASH=30;QR=60"
            << "30";
        // The rest goes to the last part not typed by hand. QR is typed, so CASH gets 100 - 60 =
        // 40.
        QTest::newRow("typing the last part fills the one before")
            << "100" << QStringList{"set QR 60"} << "CASH=40,00;QR=60"
            << "CASH=40;QR=60"
            << "40";
        // Only one part holds the rest. CARD is now the last untouched one and takes the 70, and
        // QR goes back to empty.
        QTest::newRow("a new part goes last and is filled in")
            << "100" << QStringList{"set CASH 30", "add CARD"} << "CASH=30;QR=;CARD=70,00"
            << "CASH=30;CARD=70"
            << "30";
        // CASH loses its 30 but keeps its place, and it is not given the remaining 80.
        QTest::newRow("adding an existing part empties it in place")
            << "100" << QStringList{"set CASH 30", "set QR 20", "add CASH"} << "CASH=;QR=20"
            << "QR=20"
            << "0";
        // Adding CASH again puts it last and untouched, so it receives the full 100. Had its typed
        // mark outlived the removal, it would not have been filled in.
        QTest::newRow("removed part is forgotten as typed")
            << "100" << QStringList{"set CASH 30", "add CARD", "remove CASH", "add CASH"}
            << "QR=;CARD=;CASH=100,00"
            << "CASH=100"
            << "100";
        // The 30 now belongs to CARD and still counts as typed, so QR keeps the rest. With no CASH
        // part left, cashPart() is 0.
        QTest::newRow("rename keeps place, amount and typed mark")
            << "100" << QStringList{"set CASH 30", "rename CASH CARD"} << "CARD=30;QR=70,00"
            << "CARD=30;QR=70"
            << "0";
        // Methods are unique within the parts; carrying out this rename would merge two parts or
        // lose one.
        QTest::newRow("rename onto a used method does nothing")
            << "100" << QStringList{"set CASH 30", "rename CASH QR"} << "CASH=30;QR=70,00"
            << "CASH=30;QR=70"
            << "30";
        // The parts share the total after the discount: 100 - 10 - 30 = 60.
        QTest::newRow("discount counts")
            << "100" << QStringList{"discount 10", "set CASH 30"} << "CASH=30;QR=60,00"
            << "CASH=30;QR=60"
            << "30";
    }
    void mixedParts() {
        QFETCH(QString, total);
        QFETCH(QStringList, actions);
        fill(total.toUtf8().constData());
        // Three methods are offered but a split starts with two parts, CASH and QR. That leaves
        // CARD free for the add and rename actions.
        cart().startMixed({"CASH", "QR", "CARD"});
        for (const QString& action : actions) {
            // Words are separated by single blanks, so an amount or method in the table cannot
            // contain one.
            const QStringList words = action.split(u' ');
            if (words[0] == u"set")
                cart().setPart(words[1], words[2]);
            else if (words[0] == u"add")
                cart().addPart(words[1]);
            else if (words[0] == u"remove")
                cart().removePart(words[1]);
            else if (words[0] == u"rename")
                cart().setPartMethod(words[1], words[2]);
            else if (words[0] == u"discount")
                cart().setDiscount(words[1]);
        }
        const CartState after = now();
        QVERIFY(after.mixed());
        // mixedParts() includes the filled-in rest. parts(), which startMixed() checks, holds the
        // entries without it: with a total of 100 and nothing typed it gives "CASH=;QR=", where
        // this gives "CASH=;QR=100,00".
        QTEST(dump(after.mixedParts()), "parts");
        QTEST(dump(after.partsList()), "counted");
        QTEST(text(after.cashPart()), "cashPart");
        money::Decimal sum;
        for (const PaymentPart& part : after.partsList())
            sum += part.amount;
        QCOMPARE(text(after.partsSum()), text(sum));
    }

    void startMixed_data() {
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<QString>("parts");
        // CASH moves to the front wherever it stands in the list; the other place goes to the
        // first remaining method, here QR.
        QTest::newRow("cash first when accepted")
            << QStringList{"QR", "CARD", "CASH"} << "CASH=;QR=";
        QTest::newRow("cash and the next") << QStringList{"CASH", "QR", "CARD"} << "CASH=;QR=";
        QTest::newRow("without cash: the first two") << QStringList{"QR", "CARD"} << "QR=;CARD=";
        QTest::newRow("a single method") << QStringList{"CARD"} << "CARD=";
    }
    void startMixed() {
        QFETCH(QStringList, methods);
        fill("100");
        // Credit, a paid amount and an earlier split with typed cash are set up so that the second
        // startMixed() has something to reset. Parts, typed marks and the paid text must all be
        // gone afterwards, and the term must be CASH.
        cart().setPaymentTerm("CREDIT");
        cart().setPaid("50");
        cart().startMixed({"CASH", "QR"});
        cart().setPart("CASH", "30");
        cart().startMixed(methods);
        const CartState after = now();
        QTEST(dump(after.parts()), "parts");
        QVERIFY(after.touchedParts().isEmpty());
        QCOMPARE(after.paymentTerm(), "CASH");
        QCOMPARE(after.paymentMethod(), "MIXED");
        QCOMPARE(after.paid(), "");
    }

    // An empty method list is ignored as a whole: even the paid text, which a normal start
    // empties, survives.
    void startMixedWithoutMethodsChangesNothing() {
        cart().setPaid("50");
        cart().startMixed({});
        QCOMPARE(now().paymentMethod(), "CASH");
        QVERIFY(now().parts().isEmpty());
        QCOMPARE(now().paid(), "50");
    }

    void termsWorkerAndCustomer_data() {
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("customer"); // 0 none, 1 walk-in, 2 named
        QTest::addColumn<bool>("keepsWorker");
        QTest::addColumn<bool>("needsCustomer");
        QTest::addColumn<bool>("mixed");
        QTest::newRow("cash") << "CASH" << 0 << false << false << true;
        // Credit needs a named customer. Having none and having the walk-in are treated alike,
        // while payroll asks for no customer.
        QTest::newRow("credit to nobody") << "CREDIT" << 0 << false << true << false;
        QTest::newRow("credit to the walk-in") << "CREDIT" << 1 << false << true << false;
        QTest::newRow("credit to a customer") << "CREDIT" << 2 << false << false << false;
        QTest::newRow("payroll") << "PAYROLL" << 0 << true << false << false;
    }
    void termsWorkerAndCustomer() {
        QFETCH(QString, term);
        QFETCH(int, customer);
        QFETCH(bool, keepsWorker);
        if (customer > 0)
            cart().setCustomer(customer, "Ana", customer == 1);
        // The worker is set under payroll and the term then changes to the one in the row. Only
        // staying on PAYROLL keeps the worker; moving to cash or credit drops both id and name.
        cart().setPaymentTerm("PAYROLL");
        cart().setWorker(4, "Luis");
        // The method is set to MIXED before the final term, to show that mixed() holds under CASH
        // but not under credit or payroll.
        cart().setPaymentMethod("MIXED");
        cart().setPaymentTerm(term);
        const CartState after = now();
        QCOMPARE(after.workerId().has_value(), keepsWorker);
        QCOMPARE(after.workerName().has_value(), keepsWorker);
        if (keepsWorker)
            QCOMPARE(*after.workerName(), "Luis");
        QTEST(after.needsCustomerForCredit(), "needsCustomer");
        QTEST(after.mixed(), "mixed");
        QCOMPARE(after.notCharged(), term != u"CASH");
        QCOMPARE(after.onCredit(), term == u"CREDIT");
        QCOMPARE(after.onPayroll(), term == u"PAYROLL");
    }

    // The typed cash stays in the cart when the seller moves to another way of paying; it must
    // not be checked or sent where no field shows it.
    void paidCountsOnlyWhereCashIsDue_data() {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("cashTyped"); // cash part of a mixed payment
        QTest::addColumn<QString>("effective");
        QTest::addColumn<QString>("change");
        QTest::newRow("cash") << "CASH"
                              << "CASH"
                              << ""
                              << "50"
                              << "4.5";
        // change() does not look at the method here: it is still 50 - 45.5 = 4.5, although
        // effectivePaid() is absent. Code that must respect the method or term has to ask
        // effectivePaid() or paidCounts().
        QTest::newRow("card") << "CASH"
                              << "CARD"
                              << ""
                              << "none"
                              << "4.5";
        QTest::newRow("bank transfer") << "CASH"
                                       << "BANK_TRANSFER"
                                       << ""
                                       << "none"
                                       << "4.5";
        QTest::newRow("QR") << "CASH"
                            << "QR"
                            << ""
                            << "none"
                            << "4.5";
        QTest::newRow("credit") << "CREDIT"
                                << "CASH"
                                << ""
                                << "none"
                                << "4.5";
        QTest::newRow("payroll") << "PAYROLL"
                                 << "CASH"
                                 << ""
                                 << "none"
                                 << "4.5";
        // In a split, change is measured against the cash part and not the total: 50 - 20 = 30.
        QTest::newRow("mixed with cash due") << "CASH"
                                             << "MIXED"
                                             << "20"
                                             << "50"
                                             << "30";
        // CASH is left empty and CARD takes all of the 45.50. No cash is due, so the typed amount
        // does not count, and change() is 50 - 0.
        QTest::newRow("mixed without cash due") << "CASH"
                                                << "MIXED"
                                                << ""
                                                << "none"
                                                << "50";
    }
    void paidCountsOnlyWhereCashIsDue() {
        QFETCH(QString, term);
        QFETCH(QString, method);
        QFETCH(QString, cashTyped);
        fill("45.50");
        if (method == u"MIXED") {
            cart().startMixed({"CASH", "CARD"});
            if (!cashTyped.isEmpty())
                cart().setPart("CASH", cashTyped);
        } else {
            cart().setPaymentMethod(method);
        }
        // Has to follow startMixed(), which empties the paid text. Setting the term last shows
        // that a change of term leaves that text in place.
        cart().setPaid("50");
        cart().setPaymentTerm(term);
        const CartState after = now();
        // The typed amount itself is the same in every row; only whether it counts differs.
        QCOMPARE(text(after.paidValue()), "50");
        QCOMPARE(after.paidCounts(), after.effectivePaid().has_value());
        QTEST(text(after.effectivePaid()), "effective");
        QTEST(text(after.change()), "change");
    }

    void keyForCheckout() {
        fill("10");
        const QString first = cart().keyForCheckout();
        QCOMPARE(first.size(), 32);
        QCOMPARE(now().idempotencyKey(), std::optional(first));
        // A refused or failed checkout changes the cart and tries again.
        cart().setPaid("20");
        cart().add(plain(2));
        // The key is created on the first request and then reused, even after the cart has
        // changed, so that a repeated attempt can be recognised as the same sale.
        QCOMPARE(cart().keyForCheckout(), first);

        // Emptying the cart ends that sale, so the next one must not reuse its key.
        cart().clear();
        QVERIFY(!now().idempotencyKey());
        const QString second = cart().keyForCheckout();
        QVERIFY(second != first);
        QCOMPARE(cart().keyForCheckout(), second);
    }

    void clearKeepsOnlyTheGivenCustomer() {
        fill("100");
        cart().setCustomer(5, "Ana", false);
        cart().setDiscountCode("VERANO", money::toDecimal("10"));
        cart().startMixed({"CASH", "QR"});
        cart().setPart("CASH", "30");
        cart().setNotes("sin hielo");
        cart().keyForCheckout();
        // The customer passed in replaces Ana and becomes the walk-in, although the earlier
        // customer was set as not being one. Everything else returns to its starting value.
        cart().clear(2, QStringLiteral("Mostrador"));
        const CartState after = now();
        QVERIFY(after.isEmpty());
        QCOMPARE(after.customerId(), std::optional<qint64>(2));
        QCOMPARE(after.customerName(), std::optional<QString>("Mostrador"));
        QVERIFY(after.customerIsWalkIn());
        QVERIFY(!after.discountCode());
        QVERIFY(after.parts().isEmpty());
        QVERIFY(after.touchedParts().isEmpty());
        QCOMPARE(after.paymentMethod(), "CASH");
        QCOMPARE(after.notes(), "");
        QVERIFY(!after.idempotencyKey());

        // Called without arguments, it drops the customer as well, including the one given to the
        // previous clear().
        cart().clear();
        QVERIFY(!now().customerId());
        QVERIFY(!now().customerName());
    }

    void companySwitchEmptiesTheCart() {
        fill("100");
        cart().setCustomer(5, "Ana", false);
        cart().keyForCheckout();
        QVERIFY(!now().isEmpty());
        // Nothing calls the cart directly: the new company id alone resets it, together with the
        // customer and the checkout key.
        organization().select(8);
        const CartState after = now();
        QVERIFY(after.isEmpty());
        QVERIFY(!after.customerId());
        QVERIFY(!after.idempotencyKey());
        // The controller stays the same object, so the screens keep working with it.
        fill("5");
        // The total is 5 alone, so no line from the former company remained.
        QCOMPARE(text(now().total()), "5");
    }

    void copyWithKeepsWhatIsNotGiven() {
        const CartState base = CartState().copyWith({.customerId = 3,
                                                     .customerName = QStringLiteral("Ana"),
                                                     .workerId = 4,
                                                     .workerName = QStringLiteral("Luis"),
                                                     .discountCode = QStringLiteral("VERANO"),
                                                     .codeDiscount = money::toDecimal(5)});
        // An empty optional means "not given" and not "make it empty", so customer 3 stays. That
        // is why removing a worker or a code needs flags of its own.
        const CartState kept = base.copyWith({.customerId = std::nullopt, .notes = "x"});
        QCOMPARE(kept.customerId(), std::optional<qint64>(3));
        QCOMPARE(kept.notes(), "x");
        // The clear flags win over values passed in the same call: worker 9 and code OTRO are both
        // discarded, and the worker's name and the code's amount go with them.
        const CartState cleared = base.copyWith({.workerId = 9,
                                                 .discountCode = QStringLiteral("OTRO"),
                                                 .clearWorker = true,
                                                 .clearCode = true});
        QVERIFY(!cleared.workerId());
        QVERIFY(!cleared.workerName());
        QVERIFY(!cleared.discountCode());
        QVERIFY(!cleared.codeDiscount());
        QCOMPARE(base.workerId(), std::optional<qint64>(4)); // the old state is untouched
    }

    void itemsPayload() {
        load({CartLine(plain(12), variant(3), money::toDecimal(2), {pick(7, 1), pick(9, 2)}),
              CartLine(plain(5), std::nullopt, money::toDecimal("1.5")),
              CartLine(plain(6), std::nullopt, money::toDecimal("0.125"))});
        // Quantities are written as JSON numbers and keep their fractions, down to 0.125. A line
        // without a variant or modifiers leaves those keys out instead of sending null or an empty
        // list. The comparison is on the exact text, so the order of lines, keys and options
        // matters too.
        QCOMPARE(QString::fromStdString(cart().itemsPayload().dump()),
                 "[{\"product_id\":12,\"variant_id\":3,\"quantity\":2,\"modifiers\":"
                 "[{\"option_id\":7,\"quantity\":1},{\"option_id\":9,\"quantity\":2}]},"
                 "{\"product_id\":5,\"quantity\":1.5},"
                 "{\"product_id\":6,\"quantity\":0.125}]");
    }
};

// The generated moc file is included after this because the Q_OBJECT class is declared in a source
// file and not in a header; without it the class would have no meta-object code to link with.
TENDAL_TEST_GUILESS_MAIN(TestCart)
#include "tst_cart.moc"
