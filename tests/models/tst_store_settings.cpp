/*
 * Checks how StoreSettings::fromJson turns a parsed JSON answer into settings, from a full object
 * down to missing, null and mistyped values. Each case parses a text, builds the settings and
 * compares the getters with expected values; where an optional is compared, a shown overload first
 * turns it into text. Inputs for the table-driven cases sit in slots ending in _data, which Qt
 * Test runs before the slot of the same name and then calls that slot once per row. The tables pin
 * two rules: flags are read strictly, texts and ids loosely.
 */
#include "models/store_settings.h"
#include "support/test_main.h"

#include "support/json_text.h"
#include "support/shown.h"

#include <QtTest>

using json::Value;

namespace {

using support::shown;

// Stands for an empty optional on both sides of a comparison: the overload below returns it, and
// the table rows expect it.
const QString none = support::absent;

// Joins the pair into one text so that a single QCOMPARE covers presence, id and name: id 4 with
// name Central gives "4/Central". It shares the name with support::shown, and the using
// declaration above keeps both overloads visible.
QString shown(const std::optional<StoreSettings::Warehouse>& warehouse) {
    return warehouse ? QStringLiteral("%1/%2").arg(warehouse->id).arg(warehouse->name) : none;
}

using support::parse;

} // namespace

class TestStoreSettings : public QObject {
    Q_OBJECT

private slots:
    // The doubled backslash in the C++ text reaches the parser as \/, the JSON escape for a slash,
    // so the links must come out with plain slashes. The fee "10.50" must keep its last zero,
    // which a trip through a number would lose.
    void readsEveryField() {
        const auto settings = StoreSettings::fromJson(parse(
            "{'accepts_orders': true, 'brand_color': '#ff8800',"
            " 'logo_url': 'https:\\/\\/x/l.png', 'cover_url': 'https:\\/\\/x/c.png',"
            " 'hero_title': 'Bienvenidos', 'hero_subtitle': 'Pedí en línea',"
            " 'announcement': 'Cerrado el lunes', 'warehouse_id': 4, 'delivery_enabled': true,"
            " 'delivery_fee': '10.50', 'pickup_enabled': true, 'pickup_address': 'Calle 1',"
            " 'warehouse': {'id': 4, 'name': 'Central'}, 'can_take_payments': true,"
            " 'payments_unavailable_reason': 'Falta la cuenta', 'slug': 'tienda'}"));
        QVERIFY(settings.acceptsOrders());
        QCOMPARE(settings.brandColor(), QStringLiteral("#ff8800"));
        QCOMPARE(shown(settings.logoUrl()), QStringLiteral("https://x/l.png"));
        QCOMPARE(shown(settings.coverUrl()), QStringLiteral("https://x/c.png"));
        QCOMPARE(shown(settings.heroTitle()), QStringLiteral("Bienvenidos"));
        QCOMPARE(shown(settings.heroSubtitle()), QStringLiteral("Pedí en línea"));
        QCOMPARE(shown(settings.announcement()), QStringLiteral("Cerrado el lunes"));
        QCOMPARE(shown(settings.warehouseId()), QStringLiteral("4"));
        QVERIFY(settings.deliveryEnabled());
        QCOMPARE(settings.deliveryFee(), QStringLiteral("10.50"));
        QVERIFY(settings.pickupEnabled());
        QCOMPARE(shown(settings.pickupAddress()), QStringLiteral("Calle 1"));
        QCOMPARE(shown(settings.warehouse()), QStringLiteral("4/Central"));
        QVERIFY(settings.canTakePayments());
        QCOMPARE(shown(settings.paymentsUnavailableReason()), QStringLiteral("Falta la cuenta"));
    }

    // A store that takes no orders, with the house colour, no fee, no warehouse and no payments.
    void defaults_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty object") << "{}";
        QTest::newRow("null") << "null";
        QTest::newRow("list") << "[{'accepts_orders': true}]";
        QTest::newRow("text") << "'x'";
        QTest::newRow("nulls")
            << "{'accepts_orders': null, 'brand_color': null, 'logo_url': null,"
               " 'cover_url': null, 'hero_title': null, 'hero_subtitle': null,"
               " 'announcement': null, 'warehouse_id': null, 'delivery_enabled': null,"
               " 'delivery_fee': null, 'pickup_enabled': null, 'pickup_address': null,"
               " 'warehouse': null, 'can_take_payments': null,"
               " 'payments_unavailable_reason': null}";
        // A flag counts only as a real JSON true, so 'true', 1 and 'yes' all leave it off. 'x'
        // holds no number and a bare text is no warehouse object, so both stay empty.
        QTest::newRow("truth values as texts and numbers")
            << "{'accepts_orders': 'true', 'delivery_enabled': 1, 'pickup_enabled': 'yes',"
               " 'can_take_payments': 'true', 'warehouse_id': 'x', 'warehouse': 'Central'}";
    }
    void defaults() {
        QFETCH(QString, answer);
        const Value value = parse(answer);
        // Declared outside the macro because the macro runs the assignment in a scope of its own,
        // and the result is needed afterwards.
        StoreSettings read;
        QVERIFY_THROWS_NO_EXCEPTION(read = StoreSettings::fromJson(value));
        // Runs the same checks on the parsed result and on a default-constructed object, so the
        // defaults of the two paths cannot drift apart. A new field with a default needs its check
        // here.
        for (const StoreSettings& settings : {read, StoreSettings()}) {
            QVERIFY(!settings.acceptsOrders());
            QCOMPARE(settings.brandColor(), QStringLiteral("#111111"));
            QVERIFY(!settings.logoUrl());
            QVERIFY(!settings.coverUrl());
            QVERIFY(!settings.heroTitle());
            QVERIFY(!settings.heroSubtitle());
            QVERIFY(!settings.announcement());
            QVERIFY(!settings.warehouseId());
            QVERIFY(!settings.deliveryEnabled());
            QCOMPARE(settings.deliveryFee(), QStringLiteral("0"));
            QVERIFY(!settings.pickupEnabled());
            QVERIFY(!settings.pickupAddress());
            QVERIFY(!settings.warehouse());
            QVERIFY(!settings.canTakePayments());
            QVERIFY(!settings.paymentsUnavailableReason());
        }
    }

    // The pair exists only for an object; "warehouse_id" is read on its own either way.
    void supplyingWarehouse_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("warehouseId");
        QTest::newRow("object") << "{'warehouse_id': 4, 'warehouse': {'id': 4, 'name': 'Central'}}"
                                << "4/Central"
                                << "4";
        // An empty object still counts as a warehouse: the id falls back to 0 and the name to a
        // dash, which differs from having no warehouse at all.
        QTest::newRow("empty object") << "{'warehouse': {}}"
                                      << "0/—" << none;
        QTest::newRow("id as text, name as number") << "{'warehouse': {'id': '6', 'name': 7}}"
                                                    << "6/7" << none;
        QTest::newRow("null") << "{'warehouse_id': 4, 'warehouse': null}" << none << "4";
        QTest::newRow("number") << "{'warehouse_id': '5', 'warehouse': 5}" << none << "5";
        // The id loses its fraction instead of being rounded: 5.9 reads as 5, not 6.
        QTest::newRow("text") << "{'warehouse_id': 5.9, 'warehouse': 'Central'}" << none << "5";
        QTest::newRow("list") << "{'warehouse': [{'id': 4}]}" << none << none;
    }
    void supplyingWarehouse() {
        QFETCH(QString, answer);
        QFETCH(QString, warehouse);
        QFETCH(QString, warehouseId);
        const auto settings = StoreSettings::fromJson(parse(answer));
        QCOMPARE(shown(settings.warehouse()), warehouse);
        QCOMPARE(shown(settings.warehouseId()), warehouseId);
    }

    // Texts go through the loose reader, so numbers from the server still read.
    void numbersAsText() {
        // The fee takes the number's own digits with no padding to two decimals, so 12.5 gives
        // "12.5" and not "12.50".
        const auto settings =
            StoreSettings::fromJson(parse("{'delivery_fee': 12.5, 'hero_title': 2025}"));
        QCOMPARE(settings.deliveryFee(), QStringLiteral("12.5"));
        QCOMPARE(shown(settings.heroTitle()), QStringLiteral("2025"));
    }
};

// The include that follows brings in the moc code for the Q_OBJECT class; since the class is
// declared in a .cpp, that code has to come after it in the same file.
TENDAL_TEST_GUILESS_MAIN(TestStoreSettings)
#include "tst_store_settings.moc"
