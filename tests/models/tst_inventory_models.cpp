/*
 * Reads hand-written JSON answers into stock rows, stock movements and product options and
 * compares what their getters return. For each of the three models one test uses an answer with
 * real values, and a data-driven one uses answers that hold nothing readable and expects the
 * fallback values. The fallback tests share a set of rows from one helper and add their own.
 * Further tests cover the loaded flag, numbers given where text is expected, the labels of
 * movement types and a page of movements.
 */
#include "core/labels.h"
#include "models/paginated.h"
#include "models/product_option.h"
#include "models/stock_movement.h"
#include "models/stock_row.h"
#include "support/test_main.h"

#include "support/json_text.h"
#include "support/shown.h"

#include <QtTest>

using json::Value;

namespace {

using support::shown;

const QString none = support::absent;

using support::parse;

// Declares the answer column and adds answers that none of the models can take a field from. A
// _data slot has to call it before adding rows of its own, since Qt Test needs the columns first,
// and those rows then carry a single text.
void addUnreadableRows() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("empty object") << "{}";
    QTest::newRow("null") << "null";
    // The object inside the list has an id, yet the expected id is 0: a reader must not reach into
    // a list for its fields.
    QTest::newRow("list") << "[{'id': 5}]";
    QTest::newRow("number") << "5";
    QTest::newRow("text") << "'x'";
}

} // namespace

class TestInventoryModels : public QObject {
    Q_OBJECT

private slots:
    // The values differ from the fallbacks checked in stockRowDefaults, so a getter that ignored
    // its key would fail here: loaded falls back to true, for example, and quantity to 0.
    void stockRowReadsEveryField() {
        const auto row = StockRow::fromJson(
            parse("{'loaded': false, 'id': 40, 'quantity': '12.500',"
                  " 'warehouse': {'id': 2, 'name': 'Central'},"
                  " 'product': {'code': 'A-1', 'name': 'Arroz', 'min_stock': '5',"
                  "             'unit': {'symbol': 'kg'}, 'category': {'name': 'Granos'}}}"));
        QVERIFY(!row.loaded());
        QCOMPARE(row.id(), 40);
        // Quantities stay text, so the trailing zeros of 12.500 survive; a trip through a
        // floating-point number would lose them.
        QCOMPARE(row.quantity(), QStringLiteral("12.500"));
        QCOMPARE(row.warehouseName(), QStringLiteral("Central"));
        QCOMPARE(row.productCode(), QStringLiteral("A-1"));
        QCOMPARE(row.productName(), QStringLiteral("Arroz"));
        QCOMPARE(row.minStock(), QStringLiteral("5"));
        QCOMPARE(shown(row.unitSymbol()), QStringLiteral("kg"));
        QCOMPARE(shown(row.categoryName()), QStringLiteral("Granos"));
    }

    void stockRowDefaults_data() {
        addUnreadableRows();
        QTest::newRow("nulls") << "{'loaded': null, 'id': null, 'quantity': null,"
                                  " 'warehouse': null, 'product': null}";
        // Here the product is an object, so the fallbacks are needed one level deeper. A category
        // given as the bare text Granos is not taken for its name.
        QTest::newRow("product without unit and category")
            << "{'product': {'code': null, 'name': null, 'min_stock': null, 'unit': null,"
               " 'category': 'Granos'}}";
        // The text 'false' leaves the row loaded, the id 'x' becomes 0, and a warehouse given as
        // text yields the dash, not Central.
        QTest::newRow("nested keys of the wrong kind")
            << "{'loaded': 'false', 'id': 'x', 'warehouse': 'Central', 'product': [1],"
               " 'quantity': null}";
    }
    void stockRowDefaults() {
        QFETCH(QString, answer);
        const Value value = parse(answer);
        // The default-constructed row goes through the same checks as the parsed one, which keeps
        // the fallbacks of fromJson and the state of an empty row in step.
        for (const StockRow& row : {StockRow::fromJson(value), StockRow()}) {
            QVERIFY(row.loaded());
            QCOMPARE(row.id(), 0);
            QCOMPARE(row.quantity(), QStringLiteral("0"));
            QCOMPARE(row.warehouseName(), QStringLiteral("—"));
            QCOMPARE(row.productCode(), QString());
            QCOMPARE(row.productName(), QStringLiteral("—"));
            QCOMPARE(row.minStock(), QStringLiteral("0"));
            QVERIFY(!row.unitSymbol());
            QVERIFY(!row.categoryName());
        }
    }

    // Only the JSON value false marks a row as not loaded yet.
    void stockRowLoaded_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("text false") << "'false'" << true;
        QTest::newRow("zero") << "0" << true;
    }
    void stockRowLoaded() {
        QFETCH(QString, value);
        QFETCH(bool, loaded);
        // The value is parsed before it is wrapped in an object, so the bare text false becomes a
        // JSON boolean and 'false' in quotes becomes a JSON string.
        QCOMPARE(StockRow::fromJson(Value{{"loaded", parse(value)}}).loaded(), loaded);
    }

    // Numbers are accepted where other answers have text: 2.5 reads as "2.5", and the whole
    // numbers 12 and 3 gain no decimal point.
    void stockRowNumbersAsText() {
        const auto row =
            StockRow::fromJson(parse("{'quantity': 2.5, 'product': {'code': 12, 'min_stock': 3}}"));
        QCOMPARE(row.quantity(), QStringLiteral("2.5"));
        QCOMPARE(row.productCode(), QStringLiteral("12"));
        QCOMPARE(row.minStock(), QStringLiteral("3"));
    }

    void stockMovementReadsEveryField() {
        const auto movement = StockMovement::fromJson(
            parse("{'id': 9, 'type': 'SALE', 'quantity': '2', 'balance_after': '8.5',"
                  " 'reference': 'V-100', 'notes': 'mostrador',"
                  " 'created': '2025-03-01T10:00:00-04:00', 'sale': {'id': 100},"
                  " 'warehouse': {'name': 'Central'},"
                  " 'product': {'name': 'Arroz', 'unit': {'symbol': 'kg'}}}"));
        QCOMPARE(movement.id(), 9);
        QCOMPARE(movement.type(), QStringLiteral("SALE"));
        QCOMPARE(movement.typeLabel(), QStringLiteral("Venta"));
        QCOMPARE(movement.quantity(), QStringLiteral("2"));
        QCOMPARE(movement.balanceAfter(), QStringLiteral("8.5"));
        QCOMPARE(shown(movement.reference()), QStringLiteral("V-100"));
        QCOMPARE(shown(movement.notes()), QStringLiteral("mostrador"));
        QCOMPARE(shown(movement.created()), QStringLiteral("2025-03-01T10:00:00-04:00"));
        QCOMPARE(shown(movement.saleId()), QStringLiteral("100"));
        QCOMPARE(movement.warehouseName(), QStringLiteral("Central"));
        QCOMPARE(movement.productName(), QStringLiteral("Arroz"));
        QCOMPARE(shown(movement.unitSymbol()), QStringLiteral("kg"));
    }

    void stockMovementDefaults_data() {
        addUnreadableRows();
        QTest::newRow("nulls")
            << "{'id': null, 'type': null, 'quantity': null, 'balance_after': null,"
               " 'reference': null, 'notes': null, 'created': null, 'sale': null,"
               " 'warehouse': null, 'product': null}";
        QTest::newRow("nested keys of the wrong kind")
            << "{'sale': 100, 'warehouse': ['Central'], 'product': 'Arroz'}";
        // A sale id that is not a number leaves saleId empty, whereas the movement's own id falls
        // back to 0.
        QTest::newRow("sale without a readable id")
            << "{'sale': {'id': 'V-1'}, 'product': {'unit': 'kg'}}";
    }
    void stockMovementDefaults() {
        QFETCH(QString, answer);
        const Value value = parse(answer);
        for (const StockMovement& movement : {StockMovement::fromJson(value), StockMovement()}) {
            QCOMPARE(movement.id(), 0);
            QCOMPARE(movement.type(), QStringLiteral("ENTRY"));
            QCOMPARE(movement.typeLabel(), QStringLiteral("Ingreso"));
            QCOMPARE(movement.quantity(), QStringLiteral("0"));
            QCOMPARE(movement.balanceAfter(), QStringLiteral("0"));
            QVERIFY(!movement.reference());
            QVERIFY(!movement.notes());
            QVERIFY(!movement.created());
            QVERIFY(!movement.saleId());
            QCOMPARE(movement.warehouseName(), QStringLiteral("—"));
            QCOMPARE(movement.productName(), QStringLiteral("—"));
            QVERIFY(!movement.unitSymbol());
        }
    }

    void movementTypeLabels_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::newRow("entry") << "ENTRY"
                               << "Ingreso";
        QTest::newRow("exit") << "EXIT"
                              << "Salida";
        QTest::newRow("adjustment") << "ADJUSTMENT"
                                    << "Ajuste";
        QTest::newRow("sale") << "SALE"
                              << "Venta";
        QTest::newRow("sale return") << "SALE_RETURN"
                                     << "Devolución";
        QTest::newRow("transfer in") << "TRANSFER_IN"
                                     << "Traspaso recibido";
        QTest::newRow("transfer out") << "TRANSFER_OUT"
                                      << "Traspaso enviado";
        QTest::newRow("unknown type shown as it came") << "LOSS"
                                                       << "LOSS";
        QTest::newRow("lower case is unknown") << "entry"
                                               << "entry";
    }
    void movementTypeLabels() {
        QFETCH(QString, type);
        QFETCH(QString, label);
        const auto movement = StockMovement::fromJson(Value{{"type", type.toStdString()}});
        QCOMPARE(movement.type(), type);
        QCOMPARE(movement.typeLabel(), label);
        // Looks the label up in the table directly as well, so typeLabel and labelOf have to
        // agree, including on unknown codes.
        QCOMPARE(labels::labelOf(StockMovement::typeLabels(), type), label);
    }

    // Compares the whole list of codes, so a new, missing or moved entry in the table fails here
    // and the expected list has to change with it.
    void movementTypeTableOrder() {
        QStringList codes;
        for (const labels::CodeLabel& entry : StockMovement::typeLabels())
            codes.append(entry.code);
        QCOMPARE(codes, (QStringList{"ENTRY", "EXIT", "ADJUSTMENT", "SALE", "SALE_RETURN",
                                     "TRANSFER_IN", "TRANSFER_OUT"}));
    }

    // The entry 7 is no object, yet it is not dropped: it becomes a movement with id 0 and type
    // ENTRY, so the page keeps three items and the third stays at index 2. The total arrives as
    // the text '3' and reads as the number 3.
    void movementsPage() {
        const auto page = Paginated<StockMovement>::fromJson(
            parse("{'data': [{'id': 1, 'type': 'EXIT'}, 7, {'id': 3}], 'total': '3',"
                  " 'page': 1, 'pageCount': 1}"),
            &StockMovement::fromJson);
        QCOMPARE(page.data.size(), size_t(3));
        QCOMPARE(page.data[0].typeLabel(), QStringLiteral("Salida"));
        QCOMPARE(page.data[1].id(), 0);
        QCOMPARE(page.data[1].type(), QStringLiteral("ENTRY"));
        QCOMPARE(page.data[2].id(), 3);
        QCOMPARE(page.total, 3);
    }

    void productOptionReadsEveryField() {
        const auto product = ProductOption::fromJson(
            parse("{'id': 5, 'code': 'A-1', 'name': 'Arroz', 'barcode': '779',"
                  " 'unit': {'symbol': 'kg', 'allows_decimals': true}}"));
        QCOMPARE(product.id(), 5);
        QCOMPARE(product.code(), QStringLiteral("A-1"));
        QCOMPARE(product.name(), QStringLiteral("Arroz"));
        QCOMPARE(shown(product.unitSymbol()), QStringLiteral("kg"));
        QVERIFY(product.allowsDecimals());
    }

    // A number 1 or the text 'true' does not switch decimals on; the JSON value true does. This is
    // the reverse of loaded in StockRow, where the flag stays on unless the value is false.
    void productOptionDefaults_data() {
        addUnreadableRows();
        QTest::newRow("nulls") << "{'id': null, 'code': null, 'name': null, 'unit': null}";
        QTest::newRow("unit of the wrong kind") << "{'unit': 'kg'}";
        QTest::newRow("decimals as number one") << "{'unit': {'allows_decimals': 1}}";
        QTest::newRow("decimals as text") << "{'unit': {'allows_decimals': 'true'}}";
    }
    void productOptionDefaults() {
        QFETCH(QString, answer);
        const Value value = parse(answer);
        for (const ProductOption& product : {ProductOption::fromJson(value), ProductOption()}) {
            QCOMPARE(product.id(), 0);
            QCOMPARE(product.code(), QString());
            QCOMPARE(product.name(), QStringLiteral("—"));
            QVERIFY(!product.unitSymbol());
            QVERIFY(!product.allowsDecimals());
        }
    }
};

// The moc include after this line is needed because the Q_OBJECT class is declared in a source
// file; without it the meta-object code would be missing and the test would not link.
TENDAL_TEST_GUILESS_MAIN(TestInventoryModels)
#include "tst_inventory_models.moc"
