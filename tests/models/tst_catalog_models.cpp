/*
 * Checks how the catalog models turn server JSON into typed objects: products with their variants,
 * modifier groups and combo parts, and the smaller category, unit, branch, warehouse and customer
 * options. Each test parses a short text, hands the value to a type's fromJson and compares the
 * getters with expected values. Table-driven tests come in pairs: the slot ending in _data
 * declares columns and rows, then its partner runs once per row and fetches the columns by name.
 * Optional fields pass through shown(), so that an absent value can stand in a text column as
 * none. Tests keep no state between them, so they can run alone or in another order.
 */
#include "models/catalog_options.h"
#include "models/product.h"
#include "support/test_main.h"

#include "support/json_text.h"
#include "support/shown.h"

#include <QtTest>

using json::Value;

namespace {

using support::shown;

// What shown() yields for an optional without a value. It lets a QString column tell a field that
// is absent from one that was read, so a row expecting none fails as soon as a reader starts to
// fill in a default.
const QString none = support::absent;

using support::parse;

// Joins the ids in the order options() gives them, so a single text comparison checks which
// options survived reading and how they were sorted.
QString optionIds(const ProductModifierGroup& group) {
    QStringList ids;
    for (const ModifierOption& option : group.options())
        ids.append(QString::number(option.id()));
    return ids.join(u',');
}

// Answers that are no object at all, or objects whose every key is unreadable.
void addUnreadableRows() {
    // The column is declared here, before the rows, because QtTest needs the columns first. A
    // _data slot therefore calls this helper before adding rows of its own, and its test must
    // fetch the column as "answer".
    QTest::addColumn<QString>("answer");
    QTest::newRow("empty object") << "{}";
    QTest::newRow("null") << "null";
    // The element inside would be a readable object by itself. The row makes sure that a reader
    // doesn't unwrap a list and take its first element.
    QTest::newRow("list") << "[{'id': 5, 'name': 'X'}]";
    QTest::newRow("number") << "5";
    QTest::newRow("text") << "'Coca'";
    QTest::newRow("truth value") << "true";
}

} // namespace

// QtTest runs the private slots as tests, except those ending in _data, which it calls to fill the
// table of the slot with the same stem. Renaming one of a pair without the other leaves the test
// without its rows, and its QFETCH calls then find no data.
class TestCatalogModels : public QObject {
    Q_OBJECT

private slots:
    // Sends enabled, tracks_margin and published as false because their fallback is true: a key
    // that is no longer read would then show up as a failure. The unknown extra_key at the end
    // must be ignored without disturbing the rest.
    void productReadsEveryField() {
        // The image address is written with JSON's escaped slashes, which the parser must give
        // back as plain ones. Amounts are sent as text, so trailing zeros such as those of 8.40
        // and 10.000 must come through unchanged.
        const auto product = Product::fromJson(parse(
            "{'id': 12, 'code': 'P-1', 'barcode': '7790001', 'name': 'Hamburguesa',"
            " 'description': 'Doble', 'kind': 'COMBO', 'brand': 'Casa',"
            " 'image_url': 'https:\\/\\/x/h.png', 'cost': '8.40', 'price': '25.50',"
            " 'price_bulk': '22.00', 'tracks_stock': true, 'min_stock': '3.5', 'enabled': false,"
            " 'category': {'id': 4, 'name': 'Comidas', 'color': '#ff0000'},"
            " 'unit': {'id': 2, 'symbol': 'kg', 'allows_decimals': true}, 'stock': '10.000',"
            " 'option_name': 'Tamaño',"
            " 'variants': [{'id': 1, 'name': 'Chica', 'price_delta': '0', 'is_default': true},"
            "              {'id': 2, 'name': 'Grande', 'price_delta': '5.00', 'enabled': false}],"
            " 'modifier_groups': [{'min_select': 1, 'max_select': 2, 'included_count': 1,"
            "   'group': {'id': 9, 'name': 'Salsas', 'extra_price': '1.50',"
            "             'options': [{'id': 3, 'name': 'Ají', 'price_delta': '0.50'}]}}],"
            " 'tracks_margin': false, 'published': false,"
            " 'combo_components': [{'product': {'id': 30, 'name': 'Papas'}, 'quantity': '2'}],"
            " 'extra_key': [1, 2]}"));
        QCOMPARE(product.id(), 12);
        QCOMPARE(product.code(), QStringLiteral("P-1"));
        QCOMPARE(shown(product.barcode()), QStringLiteral("7790001"));
        QCOMPARE(product.name(), QStringLiteral("Hamburguesa"));
        QCOMPARE(shown(product.description()), QStringLiteral("Doble"));
        QCOMPARE(product.kind(), QStringLiteral("COMBO"));
        QCOMPARE(shown(product.brand()), QStringLiteral("Casa"));
        QCOMPARE(shown(product.imageUrl()), QStringLiteral("https://x/h.png"));
        QCOMPARE(shown(product.cost()), QStringLiteral("8.40"));
        QCOMPARE(product.price(), QStringLiteral("25.50"));
        QCOMPARE(product.priceBulk(), QStringLiteral("22.00"));
        QVERIFY(product.tracksStock());
        QCOMPARE(product.minStock(), QStringLiteral("3.5"));
        QVERIFY(!product.enabled());
        // Category and unit are nested objects in the answer but flat getters on the product.
        // Their ids are optional too, hence the comparison as text through shown().
        QCOMPARE(shown(product.categoryId()), QStringLiteral("4"));
        QCOMPARE(shown(product.categoryName()), QStringLiteral("Comidas"));
        QCOMPARE(shown(product.categoryColor()), QStringLiteral("#ff0000"));
        QCOMPARE(shown(product.unitId()), QStringLiteral("2"));
        QCOMPARE(shown(product.unitSymbol()), QStringLiteral("kg"));
        QVERIFY(product.allowsDecimals());
        QCOMPARE(shown(product.stock()), QStringLiteral("10.000"));
        QCOMPARE(shown(product.optionName()), QStringLiteral("Tamaño"));
        // The size is checked before indexing: a failed QCOMPARE returns from the test, so a list
        // that is too short never reaches the element access below. The same order is kept for
        // groups, options and combo components.
        QCOMPARE(product.variants().size(), size_t(2));
        const ProductVariant& small = product.variants()[0];
        QCOMPARE(small.id(), 1);
        QCOMPARE(small.name(), QStringLiteral("Chica"));
        QCOMPARE(small.priceDelta(), QStringLiteral("0"));
        QVERIFY(small.isDefault());
        // The first variant sends no enabled key, so this checks the fallback, while the second
        // variant sends a real false.
        QVERIFY(small.enabled());
        const ProductVariant& large = product.variants()[1];
        QCOMPARE(large.name(), QStringLiteral("Grande"));
        QCOMPARE(large.priceDelta(), QStringLiteral("5.00"));
        QVERIFY(!large.isDefault());
        QVERIFY(!large.enabled());
        QCOMPARE(product.modifierGroups().size(), size_t(1));
        const ProductModifierGroup& group = product.modifierGroups()[0];
        QCOMPARE(group.id(), 9);
        QCOMPARE(group.name(), QStringLiteral("Salsas"));
        QCOMPARE(group.minSelect(), 1);
        QCOMPARE(group.maxSelect(), 2);
        QCOMPARE(group.includedCount(), 1);
        // The price sits inside the nested group and not on the link around it. It therefore
        // becomes the effective price, while the override below stays absent.
        QCOMPARE(group.extraPrice(), QStringLiteral("1.50"));
        QVERIFY(!group.extraPriceOverride());
        QCOMPARE(group.options().size(), size_t(1));
        QCOMPARE(group.options()[0].id(), 3);
        QCOMPARE(group.options()[0].name(), QStringLiteral("Ají"));
        QCOMPARE(group.options()[0].priceDelta(), QStringLiteral("0.50"));
        QVERIFY(!product.tracksMargin());
        QVERIFY(!product.published());
        QCOMPARE(product.comboComponents().size(), size_t(1));
        // Name and id come from the product object nested in the component; only the quantity is
        // read from the component itself.
        QCOMPARE(product.comboComponents()[0].name(), QStringLiteral("Papas"));
        QCOMPARE(product.comboComponents()[0].productId(), 30);
        QCOMPARE(product.comboComponents()[0].quantity(), QStringLiteral("2"));
        QVERIFY(product.hasVariants());
        // True because option 3 was kept in the only group. A group alone would not be enough, as
        // the rows of productDerived show.
        QVERIFY(product.hasModifiers());
        QVERIFY(!product.isService());
    }

    // Every row must lead to the same product as the default constructor, so a new row here may
    // only hold input from which no field can be read.
    void productDefaults_data() {
        addUnreadableRows();
        QTest::newRow("every key null")
            << "{'id': null, 'code': null, 'barcode': null, 'name': null, 'description': null,"
               " 'kind': null, 'brand': null, 'image_url': null, 'cost': null, 'price': null,"
               " 'price_bulk': null, 'tracks_stock': null, 'min_stock': null, 'enabled': null,"
               " 'category': null, 'unit': null, 'stock': null, 'option_name': null,"
               " 'variants': null, 'modifier_groups': null, 'tracks_margin': null,"
               " 'published': null, 'combo_components': null}";
        // Each value has a type its key doesn't accept. The texts 'true' and 'false' are no truth
        // values, so tracks_stock stays false and enabled stays true, and the 0 for tracks_margin
        // doesn't switch it off either. The object under variants is not taken as a list of one.
        QTest::newRow("containers of the wrong kind")
            << "{'id': 'abc', 'category': 'Comidas', 'unit': [{'symbol': 'kg'}],"
               " 'variants': {'id': 1}, 'modifier_groups': 'x', 'combo_components': 3,"
               " 'tracks_stock': 'true', 'enabled': 'false', 'tracks_margin': 0,"
               " 'published': 'no'}";
    }
    void productDefaults() {
        QFETCH(QString, answer);
        const Value value = parse(answer);
        // Declared outside the macro, which runs its expression in a block of its own, so that the
        // result can be used afterwards. The answer is parsed before it for a similar reason: an
        // exception caught there can only come from reading the product, not from a malformed test
        // text.
        Product read;
        QVERIFY_THROWS_NO_EXCEPTION(read = Product::fromJson(value));
        // Runs the same checks on the product that was read and on a default-constructed one. The
        // fallbacks in fromJson and the initial member values must therefore agree; changing a
        // default in one place only makes this test fail.
        for (const Product& product : {read, Product()}) {
            QCOMPARE(product.id(), 0);
            QCOMPARE(product.code(), QString());
            QVERIFY(!product.barcode());
            // The name has a visible dash as its fallback, whereas the code above stays an empty
            // text and the barcode below is absent. The three fallbacks are different and callers
            // can tell them apart.
            QCOMPARE(product.name(), QStringLiteral("—"));
            QVERIFY(!product.description());
            QCOMPARE(product.kind(), QStringLiteral("PRODUCT"));
            QVERIFY(!product.brand());
            QVERIFY(!product.imageUrl());
            QVERIFY(!product.cost());
            QCOMPARE(product.price(), QStringLiteral("0"));
            QCOMPARE(product.priceBulk(), QStringLiteral("0"));
            QVERIFY(!product.tracksStock());
            QCOMPARE(product.minStock(), QStringLiteral("0"));
            // Enabled, tracks_margin and published default to true, so a product from an answer
            // that leaves these keys out still counts as active and published.
            QVERIFY(product.enabled());
            QVERIFY(!product.categoryId());
            QVERIFY(!product.categoryName());
            QVERIFY(!product.categoryColor());
            QVERIFY(!product.unitId());
            QVERIFY(!product.unitSymbol());
            QVERIFY(!product.allowsDecimals());
            QVERIFY(!product.stock());
            QVERIFY(!product.optionName());
            QVERIFY(product.variants().empty());
            QVERIFY(product.modifierGroups().empty());
            QVERIFY(product.tracksMargin());
            QVERIFY(product.published());
            QVERIFY(product.comboComponents().empty());
            QVERIFY(!product.hasVariants());
            QVERIFY(!product.hasModifiers());
            QVERIFY(!product.isService());
        }
    }

    // tracks_stock and the unit's allows_decimals take only a real true; enabled, tracks_margin
    // and published fall only to a real false.
    void productTruthValues_data() {
        // Rows hold both expected results side by side. The two agree just for the real truth
        // values; in the six other rows the first is false and the second true, which is what
        // separates the two ways of reading.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("onlyIfTrue");
        QTest::addColumn<bool>("unlessFalse");
        QTest::newRow("true") << "true" << true << true;
        QTest::newRow("false") << "false" << false << false;
        QTest::newRow("null") << "null" << false << true;
        QTest::newRow("text true") << "'true'" << false << true;
        QTest::newRow("text false") << "'false'" << false << true;
        QTest::newRow("one") << "1" << false << true;
        QTest::newRow("zero") << "0" << false << true;
        QTest::newRow("object") << "{}" << false << true;
    }
    void productTruthValues() {
        QFETCH(QString, value);
        QFETCH(bool, onlyIfTrue);
        QFETCH(bool, unlessFalse);
        const Value v = parse(value);
        // Puts one value under five keys at once. allows_decimals has to sit inside a unit object,
        // since the product reads it from there and not from the top level.
        const auto product = Product::fromJson(Value{{"tracks_stock", v},
                                                     {"enabled", v},
                                                     {"tracks_margin", v},
                                                     {"published", v},
                                                     {"unit", Value{{"allows_decimals", v}}}});
        QCOMPARE(product.tracksStock(), onlyIfTrue);
        QCOMPARE(product.allowsDecimals(), onlyIfTrue);
        QCOMPARE(product.enabled(), unlessFalse);
        QCOMPARE(product.tracksMargin(), unlessFalse);
        QCOMPARE(product.published(), unlessFalse);
    }

    // Amounts stay the server's text; numbers become their text form, never a rounded value.
    void productLooseScalars_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("cost");
        // The category id is a text column although it is a number, because it may be absent. The
        // product's own id is no optional and falls to 0 instead.
        QTest::addColumn<QString>("categoryId");
        QTest::newRow("texts kept as sent")
            << "{'id': 3, 'name': 'Té', 'price': '12.50', 'cost': '0.10',"
               " 'category': {'id': 7}}"
            << qint64(3) << "Té"
            << "12.50"
            << "0.10"
            << "7";
        // Conversion works both ways: the text '12' becomes the id 12, and the number 2.5 becomes
        // the text "2.5". A number sent for the name is turned into text as well and doesn't fall
        // back to the dash.
        QTest::newRow("numbers as text")
            << "{'id': '12', 'name': 7, 'price': 12, 'cost': 2.5, 'category': {'id': '8'}}"
            << qint64(12) << "7"
            << "12"
            << "2.5"
            << "8";
        // The fraction is cut off, not rounded: 12.9 gives 12 and not 13. The price has more
        // digits than a double can hold, so it survives only as long as nothing converts it to a
        // number on the way. An unreadable category id is absent, not 0.
        QTest::newRow("float id cut, huge price kept")
            << "{'id': 12.9, 'price': '123456789012345678901234567890.01',"
               " 'category': {'id': 'x'}}"
            << qint64(12) << "—"
            << "123456789012345678901234567890.01" << none << none;
        // Twenty nines exceed the largest qint64, about 9.2e18, and 1e300 is far beyond it. Both
        // count as unreadable and are neither clamped nor wrapped: the product id becomes 0 and
        // the optional category id is absent.
        QTest::newRow("id out of range")
            << "{'id': 99999999999999999999, 'category': {'id': 1e300}}" << qint64(0) << "—"
            << "0" << none << none;
        // An empty text is a value that was sent, so it replaces the fallbacks. The dash and the
        // "0" are meant for keys that are missing, null or of an unusable type.
        QTest::newRow("empty texts kept") << "{'name': '', 'price': ''}" << qint64(0) << ""
                                          << "" << none << none;
    }
    void productLooseScalars() {
        QFETCH(QString, answer);
        QFETCH(qint64, id);
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, cost);
        QFETCH(QString, categoryId);
        const auto product = Product::fromJson(parse(answer));
        QCOMPARE(product.id(), id);
        QCOMPARE(product.name(), name);
        QCOMPARE(product.price(), price);
        QCOMPARE(shown(product.cost()), cost);
        QCOMPARE(shown(product.categoryId()), categoryId);
    }

    // Covers nested objects that are null, incomplete or of another type. The parts are read
    // independently, so a missing colour must not cost the category its name.
    void productNestedObjects_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("categoryName");
        QTest::addColumn<QString>("categoryColor");
        QTest::addColumn<QString>("unitSymbol");
        QTest::addColumn<bool>("allowsDecimals");
        QTest::newRow("category null, no unit")
            << "{'category': null}" << none << none << none << false;
        QTest::newRow("category without colour")
            << "{'category': {'id': 1, 'name': 'Bebidas'}, 'unit': {'symbol': 'u'}}"
            << "Bebidas" << none << "u" << false;
        // The list holds a complete unit, yet neither its symbol nor its allows_decimals may be
        // picked up.
        QTest::newRow("unit as list") << "{'unit': [{'symbol': 'kg', 'allows_decimals': true}]}"
                                      << none << none << none << false;
        // A plain text is not taken as the category's name. The unit beside it lacks a symbol but
        // still supplies allows_decimals.
        QTest::newRow("category as text")
            << "{'category': 'Bebidas', 'unit': {'allows_decimals': true}}" << none << none << none
            << true;
    }
    void productNestedObjects() {
        QFETCH(QString, answer);
        QFETCH(QString, categoryName);
        QFETCH(QString, categoryColor);
        QFETCH(QString, unitSymbol);
        QFETCH(bool, allowsDecimals);
        const auto product = Product::fromJson(parse(answer));
        QCOMPARE(shown(product.categoryName()), categoryName);
        QCOMPARE(shown(product.categoryColor()), categoryColor);
        QCOMPARE(shown(product.unitSymbol()), unitSymbol);
        QCOMPARE(product.allowsDecimals(), allowsDecimals);
    }

    // Covers the three getters computed from other fields. Variants and modifiers follow different
    // rules: a disabled variant still counts, while a disabled option doesn't.
    void productDerived_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hasVariants");
        QTest::addColumn<bool>("hasModifiers");
        QTest::addColumn<bool>("isService");
        QTest::newRow("plain") << "{'kind': 'PRODUCT'}" << false << false << false;
        QTest::newRow("service") << "{'kind': 'SERVICE'}" << false << false << true;
        // The kind is compared with its exact upper-case spelling, so any change of case makes the
        // product an ordinary one here.
        QTest::newRow("service in lower case") << "{'kind': 'service'}" << false << false << false;
        QTest::newRow("one disabled variant")
            << "{'variants': [{'enabled': false}]}" << true << false << false;
        // A null element is read as a default variant and kept in the list, which makes the list
        // non-empty.
        QTest::newRow("variant that is no object")
            << "{'variants': [null]}" << true << false << false;
        // Three groups are present here, one with an empty list, one without the key and one that
        // is no object. None of them offers an option, so the number of groups doesn't decide the
        // result.
        QTest::newRow("groups without options")
            << "{'modifier_groups': [{'group': {'options': []}}, {'group': {}}, 5]}" << false
            << false << false;
        QTest::newRow("only disabled options")
            << "{'modifier_groups': [{'group': {'options': [{'id': 1, 'enabled': false}]}}]}"
            << false << false << false;
        // Option 1 isn't disabled itself; the group's own false is enough to take all its options
        // away.
        QTest::newRow("disabled group")
            << "{'modifier_groups': [{'group': {'enabled': false, 'options': [{'id': 1}]}}]}"
            << false << false << false;
        // One group with an option is enough, and it needn't be the first: stopping at the empty
        // first group would give false.
        QTest::newRow("second group has an option")
            << "{'modifier_groups': [{'group': {}}, {'group': {'options': [{'id': 1}]}}]}" << false
            << true << false;
    }
    void productDerived() {
        QFETCH(QString, answer);
        QFETCH(bool, hasVariants);
        QFETCH(bool, hasModifiers);
        QFETCH(bool, isService);
        const auto product = Product::fromJson(parse(answer));
        QCOMPARE(product.hasVariants(), hasVariants);
        QCOMPARE(product.hasModifiers(), hasModifiers);
        QCOMPARE(product.isService(), isService);
    }

    void variantAndOptionDefaults_data() { addUnreadableRows(); }
    // Reads the same value with three types, as each has fallbacks of its own. This also pins that
    // the readers can be called directly on something that is no object, as happens with odd list
    // elements.
    void variantAndOptionDefaults() {
        QFETCH(QString, answer);
        const Value value = parse(answer);
        const auto variant = ProductVariant::fromJson(value);
        QCOMPARE(variant.id(), 0);
        QCOMPARE(variant.name(), QStringLiteral("—"));
        QCOMPARE(variant.priceDelta(), QStringLiteral("0"));
        QVERIFY(!variant.isDefault());
        QVERIFY(variant.enabled());
        const auto option = ModifierOption::fromJson(value);
        QCOMPARE(option.id(), 0);
        QCOMPARE(option.name(), QStringLiteral("—"));
        QCOMPARE(option.priceDelta(), QStringLiteral("0"));
        QCOMPARE(option.position(), 0);
        const auto component = ComboComponent::fromJson(value);
        QCOMPARE(component.name(), QStringLiteral("—"));
        QCOMPARE(component.productId(), 0);
        // A component without a quantity counts once, unlike the amounts above, which fall to "0".
        QCOMPARE(component.quantity(), QStringLiteral("1"));
    }

    // Sends each scalar in the other form: the price as a negative number, which keeps its sign as
    // text, and the position as text, which becomes an integer.
    void modifierOptionReadsEveryField() {
        const auto option = ModifierOption::fromJson(
            parse("{'id': 4, 'name': 'Queso', 'price_delta': -1.5, 'position': '3'}"));
        QCOMPARE(option.id(), 4);
        QCOMPARE(option.name(), QStringLiteral("Queso"));
        QCOMPARE(option.priceDelta(), QStringLiteral("-1.5"));
        QCOMPARE(option.position(), 3);
    }

    // The second column packs the expected list into one text, with name, product id and quantity
    // split by slashes and the components by semicolons. One comparison then covers content, count
    // and order.
    void comboComponents_data() {
        QTest::addColumn<QString>("components");
        QTest::addColumn<QString>("read");
        QTest::newRow("full") << "[{'product': {'id': 5, 'name': 'Papas'}, 'quantity': '2.5'}]"
                              << "Papas/5/2.5";
        QTest::newRow("number quantity") << "[{'product': {'id': 5}, 'quantity': 3}]"
                                         << "—/5/3";
        QTest::newRow("no product") << "[{'quantity': '2'}]"
                                    << "—/0/2";
        QTest::newRow("product as text") << "[{'product': 'Papas'}]"
                                         << "—/0/1";
        // The null and the 4 are not skipped; each becomes a default component, "—/0/1", and keeps
        // its place ahead of the Soda. Warehouse shares behave differently and drop what can't be
        // read.
        QTest::newRow("elements that are no objects, order kept")
            << "[null, 4, {'product': {'name': 'Soda'}}]"
            << "—/0/1;—/0/1;Soda/0/1";
    }
    void comboComponents() {
        QFETCH(QString, components);
        QFETCH(QString, read);
        const auto product = Product::fromJson(Value{{"combo_components", parse(components)}});
        QStringList parts;
        // Chained arg() calls fill the lowest marker left in the text. A name in a row must
        // therefore not contain a marker such as %2 itself, or the later values would land inside
        // it.
        for (const ComboComponent& c : product.comboComponents())
            parts.append(
                QStringLiteral("%1/%2/%3").arg(c.name()).arg(c.productId()).arg(c.quantity()));
        QCOMPARE(parts.join(u';'), read);
    }

    // A product's modifier group comes from two levels: the link holds the limits and perhaps a
    // price of its own, the nested group holds id, name and the usual price. The last two columns
    // separate the price that applies from the override that may have set it.
    void modifierGroupLink_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("minSelect");
        QTest::addColumn<qint64>("maxSelect");
        QTest::addColumn<qint64>("includedCount");
        QTest::addColumn<QString>("extraPrice");
        QTest::addColumn<QString>("extraPriceOverride");
        // The link's price wins over the group's 1.00. It is sent as the number 2.50, and a number
        // has no trailing zero to keep, so the text is "2.5"; the next row sends it as text and
        // keeps "2.50".
        QTest::newRow("link overrides the group's price")
            << "{'min_select': 1, 'max_select': 3, 'included_count': 2, 'extra_price': 2.50,"
               " 'group': {'id': 4, 'name': 'Extras', 'extra_price': '1.00'}}"
            << qint64(4) << "Extras" << qint64(1) << qint64(3) << qint64(2) << "2.5"
            << "2.5";
        QTest::newRow("link override as text")
            << "{'extra_price': '2.50', 'group': {'extra_price': '1.00'}}" << qint64(0) << "—"
            << qint64(0) << qint64(1) << qint64(0) << "2.50"
            << "2.50";
        // Without an override the group's price applies, and the override stays absent instead of
        // repeating that price. The limits fall to a minimum of 0 and a maximum of 1.
        QTest::newRow("group's price without an override")
            << "{'group': {'id': 4, 'extra_price': '1.00'}}" << qint64(4) << "—" << qint64(0)
            << qint64(1) << qint64(0) << "1.00" << none;
        QTest::newRow("null override falls to the group")
            << "{'extra_price': null, 'group': {'extra_price': '1.00'}}" << qint64(0) << "—"
            << qint64(0) << qint64(1) << qint64(0) << "1.00" << none;
        QTest::newRow("no price anywhere") << "{'group': {}}" << qint64(0) << "—" << qint64(0)
                                           << qint64(1) << qint64(0) << "0" << none;
        // Each count is read by itself: '2' gives 2, 1.9 is cut to 1, and the unreadable 'x' gives
        // the maximum's own fallback of 1, not 0. The list under group is ignored, so id, name and
        // price are the defaults.
        QTest::newRow("group as list, counts as texts")
            << "{'group': [{'id': 4}], 'min_select': '2', 'max_select': 'x',"
               " 'included_count': 1.9}"
            << qint64(0) << "—" << qint64(2) << qint64(1) << qint64(1) << "0" << none;
        QTest::newRow("not an object")
            << "[1]" << qint64(0) << "—" << qint64(0) << qint64(1) << qint64(0) << "0" << none;
    }
    void modifierGroupLink() {
        QFETCH(QString, link);
        QFETCH(qint64, id);
        QFETCH(QString, name);
        QFETCH(qint64, minSelect);
        QFETCH(qint64, maxSelect);
        QFETCH(qint64, includedCount);
        QFETCH(QString, extraPrice);
        QFETCH(QString, extraPriceOverride);
        const auto group = ProductModifierGroup::fromJson(parse(link));
        QCOMPARE(group.id(), id);
        QCOMPARE(group.name(), name);
        QCOMPARE(group.minSelect(), minSelect);
        QCOMPARE(group.maxSelect(), maxSelect);
        QCOMPARE(group.includedCount(), includedCount);
        QCOMPARE(group.extraPrice(), extraPrice);
        QCOMPARE(shown(group.extraPriceOverride()), extraPriceOverride);
    }

    void modifierGroupOptions_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("ids");
        // The options arrive as 5, 9, 7. Those at position 1 come first, ordered by id as 7 and 9,
        // then 5 at position 2. The id decides between equal positions, so the order sent by the
        // server has no influence.
        QTest::newRow("by position, then id")
            << "{'options': [{'id': 5, 'position': 2}, {'id': 9, 'position': 1},"
               " {'id': 7, 'position': 1}]}"
            << "7,9,5";
        // Option 2 has no position and sorts as 0, between option 1 at -1 and option 3 at 1.
        // Negative positions are valid and come first.
        QTest::newRow("missing positions count as 0")
            << "{'options': [{'id': 3, 'position': 1}, {'id': 2}, {'id': 1, 'position': -1}]}"
            << "1,2,3";
        // Only a real false removes an option. Null and the text 'false' leave options 2 and 3 in
        // the list.
        QTest::newRow("disabled options dropped")
            << "{'options': [{'id': 1, 'enabled': false}, {'id': 2, 'enabled': null},"
               " {'id': 3, 'enabled': 'false'}, {'id': 4, 'enabled': true}]}"
            << "2,3,4";
        QTest::newRow("disabled group has none")
            << "{'enabled': false, 'options': [{'id': 1}, {'id': 2}]}"
            << "";
        QTest::newRow("group enabled not a truth value") << "{'enabled': 0, 'options': [{'id': 1}]}"
                                                         << "1";
        // The null becomes an option with id 0 and position 0, which then sorts ahead of option 4
        // at position 1. It isn't dropped, because its enabled flag also falls back to true.
        QTest::newRow("element that is no object reads as an empty option")
            << "{'options': [{'id': 4, 'position': 1}, null]}"
            << "0,4";
        QTest::newRow("options not a list") << "{'options': {'id': 1}}"
                                            << "";
    }
    void modifierGroupOptions() {
        QFETCH(QString, group);
        QFETCH(QString, ids);
        // The row describes the inner group, so it is wrapped under the group key first; options
        // placed directly on the link are not where this test expects them to be read.
        QCOMPARE(optionIds(ProductModifierGroup::fromJson(Value{{"group", parse(group)}})), ids);
    }

    // Pins the text shown for each pair of limits. A minimum of 0 makes the group optional, and
    // the upper limit is added unless it is 1. Otherwise equal limits give one number and
    // different ones a range.
    void modifierGroupRule_data() {
        QTest::addColumn<qint64>("minSelect");
        QTest::addColumn<qint64>("maxSelect");
        QTest::addColumn<QString>("rule");
        QTest::newRow("optional one") << qint64(0) << qint64(1) << "Opcional";
        QTest::newRow("optional up to 3") << qint64(0) << qint64(3) << "Opcional, hasta 3";
        // The minimum of 0 has to be tested before equality: the limits are equal here as well,
        // but the text must be the optional one and not "Elige 0".
        QTest::newRow("optional none") << qint64(0) << qint64(0) << "Opcional, hasta 0";
        QTest::newRow("exactly 1") << qint64(1) << qint64(1) << "Elige 1";
        QTest::newRow("exactly 2") << qint64(2) << qint64(2) << "Elige 2";
        QTest::newRow("range") << qint64(1) << qint64(3) << "Elige de 1 a 3";
        // Contradictory limits are shown as they are; they are neither swapped nor rejected.
        QTest::newRow("minimum above maximum") << qint64(3) << qint64(1) << "Elige de 3 a 1";
    }
    void modifierGroupRule() {
        QFETCH(qint64, minSelect);
        QFETCH(qint64, maxSelect);
        QFETCH(QString, rule);
        const auto group = ProductModifierGroup::fromJson(
            Value{{"min_select", minSelect}, {"max_select", maxSelect}});
        QCOMPARE(group.rule(), rule);
    }

    // An empty link and a default-constructed group must give the same text. With the fallback
    // limits 0 and 1 that is the short form without an upper limit.
    void modifierGroupRuleDefaults() {
        QCOMPARE(ProductModifierGroup::fromJson(Value::object()).rule(),
                 QStringLiteral("Opcional"));
        QCOMPARE(ProductModifierGroup().rule(), QStringLiteral("Opcional"));
    }

    // One table serves three types, so a row holds the keys of all of them, and each type has to
    // ignore the keys it doesn't use. The symbol has no dash as its fallback, unlike the name.
    void simpleOptions_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("full") << "{'id': 3, 'name': 'Kilo', 'symbol': 'kg', 'is_default': true}"
                              << qint64(3) << "Kilo"
                              << "kg" << true;
        QTest::newRow("empty object") << "{}" << qint64(0) << "—"
                                      << "" << false;
        QTest::newRow("nulls") << "{'id': null, 'name': null, 'symbol': null, 'is_default': null}"
                               << qint64(0) << "—"
                               << "" << false;
        QTest::newRow("mistyped") << "{'id': '4', 'name': 5, 'symbol': 1, 'is_default': 'true'}"
                                  << qint64(4) << "5"
                                  << "1" << false;
        QTest::newRow("list") << "[{'id': 3}]" << qint64(0) << "—"
                              << "" << false;
    }
    // Category, Unit and BranchOption share their keys.
    void simpleOptions() {
        QFETCH(QString, answer);
        QFETCH(qint64, id);
        QFETCH(QString, name);
        QFETCH(QString, symbol);
        QFETCH(bool, isDefault);
        const Value value = parse(answer);
        // Reads the row's value three times and compares only the columns the type has: symbol
        // applies to the unit, isDefault to the branch.
        const auto category = Category::fromJson(value);
        QCOMPARE(category.id(), id);
        QCOMPARE(category.name(), name);
        const auto unit = Unit::fromJson(value);
        QCOMPARE(unit.id(), id);
        QCOMPARE(unit.name(), name);
        QCOMPARE(unit.symbol(), symbol);
        const auto branch = BranchOption::fromJson(value);
        QCOMPARE(branch.id(), id);
        QCOMPARE(branch.name(), name);
        QCOMPARE(branch.isDefault(), isDefault);
    }

    // The branch object gives the owner, and shares lists further branches that may use the
    // warehouse. allows_sales is sent as false because true is its fallback.
    void warehouseReadsEveryField() {
        const auto warehouse = WarehouseOption::fromJson(
            parse("{'id': 7, 'name': 'Depósito', 'is_default': true, 'allows_sales': false,"
                  " 'branch': {'id': 3, 'name': 'Centro'},"
                  " 'shares': [{'branch': {'id': 5}}, {'branch': {'id': 8}}]}"));
        QCOMPARE(warehouse.id(), 7);
        QCOMPARE(warehouse.name(), QStringLiteral("Depósito"));
        QVERIFY(warehouse.isDefault());
        QVERIFY(!warehouse.allowsSales());
        QCOMPARE(warehouse.branchId(), 3);
        QCOMPARE(warehouse.branchName(), QStringLiteral("Centro"));
        // The parentheses around the vector are needed: the preprocessor doesn't treat braces as
        // grouping and would split the macro's arguments at the comma between 5 and 8.
        QCOMPARE(warehouse.sharedBranchIds(), (std::vector<qint64>{5, 8}));
    }

    void warehouseDefaults_data() {
        addUnreadableRows();
        QTest::newRow("nulls") << "{'id': null, 'name': null, 'is_default': null,"
                                  " 'allows_sales': null, 'branch': null, 'shares': null}";
        // The object under shares looks like a single share but is no list, so nothing is taken
        // from it. The 1 doesn't make the warehouse a default one, and the text 'false' doesn't
        // stop its sales.
        QTest::newRow("mistyped") << "{'is_default': 1, 'allows_sales': 'false', 'branch': 3,"
                                     " 'shares': {'branch': {'id': 5}}}";
    }
    void warehouseDefaults() {
        QFETCH(QString, answer);
        const Value value = parse(answer);
        // As with the product, the value read and a default-constructed warehouse are held to the
        // same expectations, so both sets of defaults must change together.
        for (const WarehouseOption& warehouse :
             {WarehouseOption::fromJson(value), WarehouseOption()}) {
            QCOMPARE(warehouse.id(), 0);
            QCOMPARE(warehouse.name(), QStringLiteral("—"));
            QVERIFY(!warehouse.isDefault());
            QVERIFY(warehouse.allowsSales());
            QCOMPARE(warehouse.branchId(), 0);
            // The branch name falls to the dash and the branch id to 0. Neither is optional, in
            // contrast to the category fields of a product.
            QCOMPARE(warehouse.branchName(), QStringLiteral("—"));
            QVERIFY(warehouse.sharedBranchIds().empty());
        }
    }

    void warehouseShares_data() {
        QTest::addColumn<QString>("shares");
        QTest::addColumn<QString>("ids");
        // Ids keep the order in which they were sent; 8 stays ahead of 5, so the list must not be
        // sorted.
        QTest::newRow("in order") << "[{'branch': {'id': 8}}, {'branch': {'id': 5}}]"
                                  << "8,5";
        // Four elements give no id: the text 'x', the null branch, the bare 4, and the object
        // whose id sits outside a branch. The text '9' is read as 9 and 2.7 is cut to 2, which
        // leaves "9,2". Skipping matters, as a fallback of 0 would add a branch that wasn't sent.
        QTest::newRow("unreadable ids skipped")
            << "[{'branch': {'id': 'x'}}, {'branch': null}, 4, {'id': 6},"
               " {'branch': {'id': '9'}}, {'branch': {'id': 2.7}}]"
            << "9,2";
        QTest::newRow("empty") << "[]"
                               << "";
    }
    void warehouseShares() {
        QFETCH(QString, shares);
        QFETCH(QString, ids);
        const auto warehouse = WarehouseOption::fromJson(Value{{"shares", parse(shares)}});
        QStringList read;
        for (const qint64 id : warehouse.sharedBranchIds())
            read.append(QString::number(id));
        QCOMPARE(read.join(u','), ids);
    }

    // A warehouse sells for its owner, branch 3, and for the branches in its shares, 5 and 8. Both
    // shares have rows so that a search stopping after the first would be noticed.
    void warehouseSellsFrom_data() {
        QTest::addColumn<qint64>("branchId");
        QTest::addColumn<bool>("sells");
        QTest::newRow("owner") << qint64(3) << true;
        QTest::newRow("first share") << qint64(5) << true;
        QTest::newRow("second share") << qint64(8) << true;
        QTest::newRow("other branch") << qint64(4) << false;
        // 0 is what an unreadable id turns into elsewhere in these models; with owner 3 and shares
        // 5 and 8 it matches nothing.
        QTest::newRow("no branch") << qint64(0) << false;
    }
    void warehouseSellsFrom() {
        QFETCH(qint64, branchId);
        QFETCH(bool, sells);
        const auto warehouse = WarehouseOption::fromJson(parse(
            "{'branch': {'id': 3}, 'shares': [{'branch': {'id': 5}}, {'branch': {'id': 8}}]}"));
        QCOMPARE(warehouse.sellsFrom(branchId), sells);
    }

    // Sales are switched off by a real false alone, so the text 'false' and the number 0 both
    // leave them allowed.
    void warehouseAllowsSales_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("allows");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("text false") << "'false'" << true;
        QTest::newRow("zero") << "0" << true;
    }
    void warehouseAllowsSales() {
        QFETCH(QString, value);
        QFETCH(bool, allows);
        QCOMPARE(WarehouseOption::fromJson(Value{{"allows_sales", parse(value)}}).allowsSales(),
                 allows);
    }

    // The hint has up to two parts, the document with its type in front and the phone, joined by a
    // dot only when both exist. With neither part it is absent, so a caller can leave the line out
    // altogether.
    void customerOption_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("hint");
        QTest::newRow("type, document and phone")
            << "{'document_type': 'CI', 'document': '123', 'phone': '777'}"
            << "CI 123 · 777";
        QTest::newRow("document without type") << "{'document': '123', 'phone': '777'}"
                                               << "123 · 777";
        QTest::newRow("document only") << "{'document_type': 'NIT', 'document': '456'}"
                                       << "NIT 456";
        QTest::newRow("phone only") << "{'document_type': 'CI', 'phone': '777'}"
                                    << "777";
        // The type only goes along with a document. By itself it says nothing about the customer
        // and gives no hint.
        QTest::newRow("neither") << "{'document_type': 'CI'}" << none;
        QTest::newRow("empty texts") << "{'document': '', 'phone': ''}" << none;
        QTest::newRow("nulls") << "{'document_type': null, 'document': null, 'phone': null}"
                               << none;
        QTest::newRow("numbers as text") << "{'document': 123, 'phone': 70000000}"
                                         << "123 · 70000000";
        // Joining ' CI ', a blank and '123 ' gives blanks at both ends and two in the middle.
        // Trimming happens after joining and only at the ends, so the double blank inside stays.
        QTest::newRow("blanks trimmed from the document part")
            << "{'document_type': ' CI ', 'document': '123 '}"
            << "CI  123";
        // The document is empty once trimmed, so its part is dropped together with the separator
        // and the phone stands alone.
        QTest::newRow("document of blanks") << "{'document': '  ', 'phone': '777'}"
                                            << "777";
        QTest::newRow("not an object") << "['CI', '123']" << none;
    }
    void customerOption() {
        QFETCH(QString, answer);
        QFETCH(QString, hint);
        QCOMPARE(shown(CustomerOption::fromJson(parse(answer)).hint()), hint);
    }

    void customerOptionFields_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isWalkIn");
        QTest::newRow("full") << "{'id': 1, 'name': 'Mostrador', 'is_walk_in': true}" << qint64(1)
                              << "Mostrador" << true;
        QTest::newRow("empty object") << "{}" << qint64(0) << "—" << false;
        // An id given as a list isn't unwrapped to its 1 but falls to 0, and the text 'true'
        // doesn't mark the customer as walk-in.
        QTest::newRow("mistyped") << "{'id': [1], 'name': null, 'is_walk_in': 'true'}" << qint64(0)
                                  << "—" << false;
        QTest::newRow("null") << "null" << qint64(0) << "—" << false;
    }
    void customerOptionFields() {
        QFETCH(QString, answer);
        QFETCH(qint64, id);
        QFETCH(QString, name);
        QFETCH(bool, isWalkIn);
        const auto customer = CustomerOption::fromJson(parse(answer));
        QCOMPARE(customer.id(), id);
        QCOMPARE(customer.name(), name);
        QCOMPARE(customer.isWalkIn(), isWalkIn);
    }
};

// The test class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included here by hand. It refers to the complete class and must therefore stay below it.
TENDAL_TEST_GUILESS_MAIN(TestCatalogModels)
#include "tst_catalog_models.moc"
