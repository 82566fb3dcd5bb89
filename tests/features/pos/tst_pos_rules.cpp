/*
 * Runs the counter's selection and display rules against small hand-written setups and compares
 * what they return with fixed expectations. Helper functions turn short JSON texts into branches,
 * warehouses, registers and products through the same fromJson readers, and the tests pass these
 * to the rules as plain values. Most tests come in pairs: a slot ending in _data fills a table,
 * and the slot of the same name runs once per row. Rows share the small product shelf but no
 * mutable state, so tests don't depend on each other's order. Expected texts are in Spanish with a
 * decimal comma.
 */
#include "features/pos/cart_bar.h"
#include "features/pos/product_card.h"
#include "features/pos/terminal.h"
#include "features/pos/terminal_rules.h"
#include "support/json_text.h"
#include "support/tenant_fixture.h"
#include "support/test_main.h"

#include <QtTest>

using namespace pos_screen::detail;

namespace {

// The first arg fills both %1 marks, so branch(2, true) reads as id 2, name B2, is_default true.
// The flag goes in as the words true or false because it has to be a JSON boolean.
BranchOption branch(int id, bool main = false) {
    return BranchOption::fromJson(
        support::parse(QStringLiteral("{'id': %1, 'name': 'B%1', 'is_default': %2}")
                           .arg(id)
                           .arg(main ? "true" : "false")));
}

// Owned by `owner`, shared with the branches listed.
WarehouseOption warehouse(int id, int owner, bool main = false, QList<int> shared = {}) {
    // The shares are written out first and go in with the last arg, as one text: {10, 20} becomes
    // two branch objects with a comma between. An empty list leaves an empty JSON array, a
    // warehouse shared with nobody.
    QStringList shares;
    for (int b : shared)
        shares << QStringLiteral("{'branch': {'id': %1}}").arg(b);
    return WarehouseOption::fromJson(support::parse(
        QStringLiteral("{'id': %1, 'name': 'W%1', 'is_default': %2, 'branch': {'id': %3},"
                       " 'shares': [%4]}")
            .arg(id)
            .arg(main ? "true" : "false")
            .arg(owner)
            .arg(shares.join(','))));
}

// A register counts as open when its session is an object and closed when it is null. Open ones
// carry the same session id, so tests tell registers apart by their own id.
CashRegisterState cashRegister(int id, int branchId, bool open) {
    return CashRegisterState::fromJson(support::parse(
        QStringLiteral("{'id': %1, 'name': 'Caja %1', 'branch': {'id': %2}, 'session': %3}")
            .arg(id)
            .arg(branchId)
            .arg(open ? QStringLiteral("{'id': 9}") : QStringLiteral("null"))));
}

Product product(const QString& json) {
    return Product::fromJson(support::parse(json));
}

// Keeps the order of the texts; tests of the grid expect ids in that order.
PosCatalog catalogOf(const QStringList& products) {
    PosCatalog catalog;
    for (const QString& json : products)
        catalog.products.push_back(product(json));
    return catalog;
}

// Expected results lean on the gaps in these rows: 2 has no barcode, 4 has neither barcode nor
// category, only 1 has a brand, and the barcodes of 1 and 3 share the start 777000. A product
// added here changes what the grid and category tests must expect.
const QStringList& shelf() {
    static const QStringList products{
        "{'id': 1, 'name': 'Café en grano', 'code': 'CAF-500', 'barcode': '7770001',"
        " 'brand': 'Yungas', 'category': {'name': 'Abarrotes'}}",
        "{'id': 2, 'name': 'Polera', 'code': 'POL-001', 'category': {'name': 'Ropa'}}",
        "{'id': 3, 'name': 'Chocolate amargo', 'code': 'CHO-100', 'barcode': '7770003',"
        " 'category': {'name': 'Abarrotes'}}",
        "{'id': 4, 'name': 'Envío', 'code': 'ENV'}",
    };
    return products;
}

// Reads through borrowed pointers, so the products must live until this returns. No products give
// an empty text, which is how rows expecting nothing are written.
QString idsOf(const std::vector<const Product*>& products) {
    QStringList ids;
    for (const Product* p : products)
        ids << QString::number(p->id());
    return ids.join(' ');
}

} // namespace

class TestPosRules : public QObject {
    Q_OBJECT

private slots:
    void theBranchAtStart_data() {
        QTest::addColumn<QList<int>>("branches"); // negative: marked default
        QTest::addColumn<int>("own");             // 0: none
        QTest::addColumn<int>("chosen");
        QTest::newRow("the user's own") << QList<int>{1, -2, 3} << 3 << 3;
        QTest::newRow("own not listed: the default") << QList<int>{1, -2, 3} << 7 << 2;
        QTest::newRow("no own: the default") << QList<int>{1, -2} << 0 << 2;
        QTest::newRow("no default: the first") << QList<int>{4, 5} << 0 << 4;
    }
    void theBranchAtStart() {
        QFETCH(QList<int>, branches);
        QFETCH(int, own);
        PosSetup setup;
        // Undoes the sign used in the table: -2 becomes branch 2 marked default, 3 becomes plain
        // branch 3.
        for (int b : branches)
            setup.branches.push_back(branch(qAbs(b), b < 0));
        // With 0 the field stays as PosSetup creates it, so the rule never sees 0 as a branch id.
        if (own)
            setup.branchId = own;
        // QTEST needs the value to have exactly the column's type, hence the cast to int.
        QTEST(int(initialBranch(setup)), "chosen");
    }

    // A, B own and B default, C shared with the branch; D of another branch.
    void theWarehouseOfABranch_data() {
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<int>("chosen"); // 0: none
        // The order given is the order in the setup. Here 2 wins over 1, which comes earlier, and
        // 4 is passed over although it is a default, since it belongs to branch 20 and isn't
        // shared.
        QTest::newRow("own default first") << QList<int>{1, 2, 3, 4} << 2;
        QTest::newRow("own before shared") << QList<int>{3, 1} << 1;
        QTest::newRow("only shared") << QList<int>{4, 3} << 3;
        QTest::newRow("none sells here") << QList<int>{4} << 0;
    }
    void theWarehouseOfABranch() {
        QFETCH(QList<int>, present);
        const std::map<int, WarehouseOption> all{{1, warehouse(1, 10)},
                                                 {2, warehouse(2, 10, true)},
                                                 {3, warehouse(3, 20, false, {10})},
                                                 {4, warehouse(4, 20, true)}};
        PosSetup setup;
        // The at() call throws for an id missing from the map, so a new row may only use 1 to 4.
        for (int w : present)
            setup.warehouses.push_back(all.at(w));
        const std::optional<WarehouseOption> chosen = defaultWarehouseFor(setup, 10);
        QTEST(chosen ? int(chosen->id()) : 0, "chosen");
    }

    void theRegisterOfABranch_data() {
        QTest::addColumn<int>("remembered"); // 0: none
        QTest::addColumn<bool>("secondOpen");
        QTest::addColumn<int>("chosen");
        QTest::newRow("the device's own") << 3 << true << 3;
        QTest::newRow("another branch's is ignored: the open one") << 9 << true << 2;
        QTest::newRow("none open: the first") << 9 << false << 1;
        QTest::newRow("nothing remembered") << 0 << true << 2;
    }
    void theRegisterOfABranch() {
        QFETCH(int, remembered);
        QFETCH(bool, secondOpen);
        PosSetup setup;
        // Register 9 is open and stands before 2 but belongs to branch 20. Getting 2 for branch 10
        // shows that the branch counts before the open session. Register 3 is closed, yet wins
        // when remembered.
        setup.registers = {cashRegister(1, 10, false), cashRegister(9, 20, true),
                           cashRegister(2, 10, secondOpen), cashRegister(3, 10, false)};
        const std::optional<qint64> chosen =
            registerFor(setup, 10, remembered ? std::optional<qint64>(remembered) : std::nullopt);
        QTEST(int(chosen.value_or(0)), "chosen");
        // Branch 30 has no register, so remembering 1 doesn't help.
        QVERIFY(!registerFor(setup, 30, 1));
        QVERIFY(registerOf(setup, 10, 2));
        // Register 9 exists, but asking for it under branch 10 finds nothing.
        QVERIFY(!registerOf(setup, 10, 9));
    }

    void theGridShows_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("ids");
        QTest::newRow("everything") << "" << allCategories << "1 2 3 4";
        QTest::newRow("by name, any case") << "CHOCO" << allCategories << "3";
        QTest::newRow("by code") << "pol-0" << allCategories << "2";
        // Part of a barcode is enough for the grid, while the lookup by code further down refuses
        // the same text.
        QTest::newRow("by barcode") << "777000" << allCategories << "1 3";
        QTest::newRow("by brand") << "yungas" << allCategories << "1";
        QTest::newRow("a category") << ""
                                    << "Abarrotes"
                                    << "1 3";
        // The text alone would find product 4 by its code ENV; having no category, it drops out as
        // soon as one is picked.
        QTest::newRow("no category only under all") << "env"
                                                    << "Ropa"
                                                    << "";
        QTest::newRow("nothing matches") << "xyz" << allCategories << "";
    }
    void theGridShows() {
        QFETCH(QString, search);
        QFETCH(QString, category);
        // The catalog is a temporary gone after this line, so the pointers handed out later hold
        // only if the index keeps the products itself.
        const CatalogIndex index(catalogOf(shelf()));
        QTEST(idsOf(shownProducts(index, std::nullopt, search, category)), "ids");
    }

    // Server results stand instead of the text filter: the catalog's in its order first, the
    // others after them as they came; the category still narrows them.
    void serverResultsComeInTheCounterOrder() {
        const CatalogIndex index(catalogOf(shelf()));
        // They arrive as 77, 3, 55, 1. The catalog knows 1 and 3, which move to the front in shelf
        // order; 77 and 55 follow as they came.
        const std::vector<Product> found{
            product("{'id': 77, 'name': 'Café molido', 'category': {'name': 'Abarrotes'}}"),
            product("{'id': 3, 'name': 'Chocolate amargo', 'category': {'name': 'Abarrotes'}}"),
            product("{'id': 55, 'name': 'Otro café'}"),
            product("{'id': 1, 'name': 'Café en grano', 'category': {'name': 'Abarrotes'}}")};
        // No product contains zzz, so four ids coming back show that the text is ignored once
        // there are results.
        QCOMPARE(idsOf(shownProducts(index, found, QStringLiteral("zzz"), allCategories)),
                 QStringLiteral("1 3 77 55"));
        // 55 has no category and falls out.
        QCOMPARE(idsOf(shownProducts(index, found, QString(), QStringLiteral("Abarrotes"))),
                 QStringLiteral("1 3 77"));
    }

    void aCodeIsFound_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("found"); // 0: none
        QTest::newRow("a barcode") << "7770003" << 3;
        QTest::newRow("a barcode is exact") << "777000" << 0;
        QTest::newRow("a code in any case") << "pol-001" << 2;
        QTest::newRow("a name is no code") << "Polera" << 0;
    }
    void aCodeIsFound() {
        QFETCH(QString, code);
        // Holds the product by value, so it stays valid after the temporary catalog is gone.
        const std::optional<Product> found = findInCatalog(catalogOf(shelf()), code);
        QTEST(found ? int(found->id()) : 0, "found");
    }

    void categoriesOnceInTextOrder() {
        QStringList products = shelf();
        // Works on a copy, leaving the shared shelf as it is. Abarrotes now occurs three times and
        // must still be listed once; product 4, without a category, adds no entry.
        products << "{'id': 5, 'name': 'Azúcar', 'category': {'name': 'Abarrotes'}}";
        QCOMPARE(categoriesOf(catalogOf(products)), (QStringList{"Abarrotes", "Ropa"}));
    }

    void unitsOfEveryLineAddUp() {
        const Product polera =
            product("{'id': 2, 'name': 'Polera', 'price': '80',"
                    " 'variants': [{'id': 1, 'name': 'S'}, {'id': 2, 'name': 'M'}]}");
        const CartLine s(polera, polera.variants()[0], money::toDecimal("1.5"));
        const CartLine m(polera, polera.variants()[1], money::toDecimal("2"));
        const CartState state = CartState().copyWith({.lines = std::vector<CartLine>{s, m}});
        // Units are summed per product id, across variants: 1.5 of S and 2 of M give 3.5 under key
        // 2.
        const QHash<qint64, money::Decimal> units = unitsInCart(state);
        QCOMPARE(money::formatQuantity(units.value(2)), QStringLiteral("3,5"));
        // 1 is only a variant's id here, so finding it as a key would mean the sum went by
        // variant.
        QVERIFY(!units.contains(1));
    }

    // Arranging the counter is for administrators and owners, and for the platform's super
    // administrators whatever their company role.
    void whoMayArrange_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("may");
        QTest::newRow("a seller") << "SELLER"
                                  << "" << false;
        QTest::newRow("a supervisor") << "SUPERVISOR"
                                      << "" << false;
        QTest::newRow("an administrator") << "ADMIN"
                                          << "" << true;
        QTest::newRow("the owner") << "OWNER"
                                   << "" << true;
        // The platform role alone lifts a seller; SUPPORT in the next row does not.
        QTest::newRow("a super administrator selling") << "SELLER"
                                                       << "SUPER_ADMIN" << true;
        QTest::newRow("support staff selling") << "SELLER"
                                               << "SUPPORT" << false;
    }
    void whoMayArrange() {
        QFETCH(QString, role);
        QFETCH(QString, platform);
        QTEST(mayArrange(fixtures::tenantOf(role, platform)), "may");
    }
    // Without a tenant the answer is no, so arranging stays closed until the context arrives.
    void nobodyArrangesBeforeTheContextIsKnown() { QVERIFY(!mayArrange(std::nullopt)); }

    void wideFrom760By480_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("wide");
        // Both limits are inclusive and both must hold: each failing row misses one side by a
        // pixel while the other is ample.
        QTest::newRow("a pixel narrow") << QSize(759, 900) << false;
        QTest::newRow("a pixel short") << QSize(1280, 479) << false;
        QTest::newRow("just wide") << QSize(760, 480) << true;
    }
    void wideFrom760By480() {
        QFETCH(QSize, size);
        QTEST(Terminal::isWide(size), "wide");
    }

    void theCartBarReadsTheCart_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        // The test passes a total of 1250.5 here too, yet a count of 0 gives the empty text with
        // no amount.
        QTest::newRow("empty") << "0"
                               << "BOB"
                               << "Ticket vacío";
        QTest::newRow("weighed units") << "2.5"
                                       << "BOB"
                                       << "Ver ticket · 2,5 · Bs 1.250,50";
        // BOB is written with its sign Bs, USD with its code; the number keeps the same format.
        QTest::newRow("another currency") << "3"
                                          << "USD"
                                          << "Ver ticket · 3 · USD 1.250,50";
    }
    void theCartBarReadsTheCart() {
        QFETCH(QString, count);
        QFETCH(QString, currency);
        QTEST(CartBar::textFor(money::toDecimal(count), money::toDecimal("1250.5"), currency),
              "text");
    }

    void aCardShowsStockCartAndVariants_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("inCart");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<bool>("dimmed");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("badge");
        QTest::newRow("no stock counted") << "{'tracks_stock': false, 'stock': '0'}"
                                          << "0"
                                          << "" << false << false << ""
                                          << "";
        // Tracked stock with no figure is treated like none left: the note warns and the card is
        // dimmed.
        QTest::newRow("counted without stock text") << "{'tracks_stock': true}"
                                                    << "0"
                                                    << "Agotado" << true << true << ""
                                                    << "";
        QTest::newRow("below nothing") << "{'tracks_stock': true, 'stock': '-2'}"
                                       << "0"
                                       << "Agotado" << true << true << ""
                                       << "";
        // The minimum itself already alerts, 5 against 5, but the card isn't dimmed; 6 in the next
        // row is quiet.
        QTest::newRow("at its minimum") << "{'tracks_stock': true, 'stock': '5', 'min_stock': '5'}"
                                        << "0"
                                        << "5" << true << false << ""
                                        << "";
        QTest::newRow("above its minimum")
            << "{'tracks_stock': true, 'stock': '6', 'min_stock': '5'}"
            << "0"
            << "6" << false << false << ""
            << "";
        QTest::newRow("no minimum") << "{'tracks_stock': true, 'stock': '1'}"
                                    << "0"
                                    << "1" << false << false << ""
                                    << "";
        QTest::newRow("half a unit in the cart") << "{}"
                                                 << "0.5"
                                                 << "" << false << false << "0,5"
                                                 << "";
        QTest::newRow("variants without a title") << "{'variants': [{'id': 1}]}"
                                                  << "0"
                                                  << "" << false << false << ""
                                                  << "Opciones";
        QTest::newRow("variants with a title")
            << "{'option_name': 'Talla', 'variants': [{'id': 1}]}"
            << "0"
            << "" << false << false << ""
            << "Talla";
    }
    void aCardShowsStockCartAndVariants() {
        QFETCH(QString, json);
        QFETCH(QString, inCart);
        QString text = json;
        // Adds the fields common to the rows right after the opening brace. The comma is left out
        // for an empty object, where it would trail before the closing brace and break the JSON.
        text.insert(1, QStringLiteral("'id': 1, 'name': ' café', 'price': '12.5'%1")
                           .arg(json == QLatin1String("{}") ? "" : ", "));
        const ItemLook look =
            ProductCard::look(product(text), QStringLiteral("BOB"), money::toDecimal(inCart));
        QCOMPARE(look.value, QStringLiteral("Bs 12,50"));
        QTEST(look.note, "note");
        QTEST(look.alertNote, "alert");
        QTEST(look.dimmed, "dimmed");
        QTEST(look.count, "count");
        QTEST(look.badge, "badge");
    }

    void aCategoryColourWashes_data() {
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("washes");
        QTest::newRow("with #") << "#FF8800" << true;
        QTest::newRow("without #") << "ff8800" << true;
        QTest::newRow("three digits") << "#F80" << false;
        QTest::newRow("eight digits") << "#FF8800CC" << false;
        QTest::newRow("a name") << "orange" << false;
        QTest::newRow("a blank before") << " FF8800" << false;
    }
    void aCategoryColourWashes() {
        QFETCH(QString, color);
        QFETCH(bool, washes);
        const std::optional<QColor> wash = product_card::detail::tint(color);
        QCOMPARE(wash.has_value(), washes);
        // Rows without a colour stop here, as reading the empty optional would be undefined.
        if (washes) {
            // rgb() leaves the transparency out, so it is checked separately, rounded to whole
            // percent because QColor stores alpha as an integer and 0.18 doesn't come back
            // exactly.
            QCOMPARE(wash->rgb(), QColor(0xFF, 0x88, 0x00).rgb());
            QCOMPARE(qRound(wash->alphaF() * 100), 18);
        }
        QVERIFY(!product_card::detail::tint(std::nullopt));
    }
};

// No widget is built by these tests: the card, the cart bar and the terminal are asked through
// functions that need no instance. The moc output is included below because the Q_OBJECT class is
// declared in this source and not in a header.
TENDAL_TEST_GUILESS_MAIN(TestPosRules)
#include "tst_pos_rules.moc"
