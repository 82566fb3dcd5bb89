/*
 * Checks how cart::chargeModifiers prices the modifiers picked from one group. A row of
 * charges_data gives the included count, the group's extra price, the options, the picks and the
 * expected result as short text. groupOf turns the first three into a ProductModifierGroup by way
 * of JSON, picksOf turns the picks into a map, and dump writes the result back as text for one
 * string comparison. That text keeps the order of the result, so a row checks order as well as
 * amounts.
 */
#include "services/pos/cart.h"
#include "support/test_main.h"

#include <QtTest>

#include <map>

namespace {

// Options as "id:price:position,…"; the group sorts them by position, then id.
ProductModifierGroup groupOf(int included, const QString& extraPrice, const QString& options) {
    json::Value list = json::Value::array();
    for (const QString& option : options.split(u',')) {
        const QStringList parts = option.split(u':');
        // An entry needs its three parts, since they are read by index. The id also goes into the
        // name, which keepsTheOptionName relies on.
        list.push_back({{"id", parts[0].toLongLong()},
                        {"name", "Opción " + parts[0].toStdString()},
                        {"price_delta", parts[1].toStdString()},
                        {"position", parts[2].toLongLong()}});
    }
    json::Value group = json::Value::object();
    group["id"] = 1;
    group["name"] = "Extras";
    // Prices stay text up to the parser, so "0.333" does not pass through a double here.
    group["extra_price"] = extraPrice.toStdString();
    group["options"] = list;
    json::Value link = json::Value::object();
    // Above the units picked in any row (five at most), so the limit plays no part in the results.
    link["max_select"] = 9;
    link["included_count"] = included;
    link["group"] = group;
    return ProductModifierGroup::fromJson(link);
}

// "7x1,9x2"
std::map<qint64, int> picksOf(const QString& text) {
    std::map<qint64, int> picks;
    // Skipping empty parts turns "" into an empty map; otherwise the lone empty piece would have
    // no parts[1] to read.
    for (const QString& pick : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = pick.split(u'x');
        // The map sorts by id, so the order written in a row is lost, and an id written twice
        // would keep its last count.
        picks[parts[0].toLongLong()] = parts[1].toInt();
    }
    return picks;
}

// "7x1=0;9x2=8"
QString dump(const std::vector<PickedModifier>& charged) {
    // Lines follow the order of the vector, and an empty vector gives "". The amount covers the
    // whole pick, not one unit: three units at 3 read "1x3=9".
    QStringList out;
    for (const PickedModifier& pick : charged)
        out << QString::number(pick.optionId()) + u'x' + QString::number(pick.quantity()) + u'=' +
                   money::toText(pick.amount());
    return out.join(u';');
}

} // namespace

// The data rows cover amounts and order; the separate test covers the name, which dump leaves out.
class TestChargeModifiers : public QObject {
    Q_OBJECT
private slots:
    void charges_data() {
        QTest::addColumn<int>("included");
        QTest::addColumn<QString>("extraPrice");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("picks");
        QTest::addColumn<QString>("charged");
        // An own price of 0 falls back to the group's extra price, so the second option costs 5.
        QTest::newRow("one included, extra price for the second") << 1 << "5"
                                                                  << "1:0:1,2:0:2"
                                                                  << "1x1,2x1"
                                                                  << "1x1=0;2x1=5";
        // The included unit covers option 2 even though its own price is 8.
        QTest::newRow("own price picked alone is included") << 1 << "5"
                                                            << "1:0:1,2:8:2"
                                                            << "2x1"
                                                            << "2x1=0";
        // Option 1 uses up the included unit, so option 2 pays its own 8 and not the group's 5.
        QTest::newRow("the first in order is free, whatever the prices") << 1 << "5"
                                                                         << "1:0:1,2:8:2"
                                                                         << "1x1,2x1"
                                                                         << "1x1=0;2x1=8";
        QTest::newRow("first and third: the third is charged") << 1 << "5"
                                                               << "1:0:1,2:0:2,3:0:3"
                                                               << "1x1,3x1"
                                                               << "1x1=0;3x1=5";
        // Included units are counted per unit, not per option: (2 - 1) × 5 = 5.
        QTest::newRow("two units, one included") << 1 << "5"
                                                 << "1:0:1"
                                                 << "1x2"
                                                 << "1x2=5";
        QTest::newRow("two units, two included") << 2 << "5"
                                                 << "1:0:1"
                                                 << "1x2"
                                                 << "1x2=0";
        QTest::newRow("three units, two included") << 2 << "5"
                                                   << "1:0:1"
                                                   << "1x3"
                                                   << "1x3=5";
        // The own price replaces the extra price and is not added to it: 3 × 3 = 9.
        QTest::newRow("own price for every charged unit") << 0 << "5"
                                                          << "1:3:1"
                                                          << "1x3"
                                                          << "1x3=9";
        // Option 1 takes two of the three included units and option 2 the last one, which leaves
        // (3 - 1) × 4 = 8.
        QTest::newRow("included units spill into the next option") << 3 << "5"
                                                                   << "1:0:1,2:4:2"
                                                                   << "1x2,2x3"
                                                                   << "1x2=0;2x3=8";
        QTest::newRow("negative own price takes the group's") << 0 << "5"
                                                              << "1:-2:1"
                                                              << "1x1"
                                                              << "1x1=5";
        QTest::newRow("no price at all") << 0 << "0"
                                         << "1:0:1"
                                         << "1x2"
                                         << "1x2=0";
        // 2 × 0.333 has to stay 0.666, with no rounding to cents.
        QTest::newRow("exact, never rounded") << 0 << "0.333"
                                              << "1:0:1"
                                              << "1x2"
                                              << "1x2=0.666";
        // The picks map yields 7 before 9, so walking the picks instead of the group would make
        // the wrong option free.
        QTest::newRow("group order, not the picks' order") << 1 << "5"
                                                           << "9:0:1,7:0:2"
                                                           << "7x1,9x1"
                                                           << "9x1=0;7x1=5";
        // Option 9 comes first in the options text, yet the tie on position 1 goes to the lower
        // id, 7.
        QTest::newRow("same position: lower id first") << 1 << "5"
                                                       << "9:0:1,7:0:1"
                                                       << "9x1,7x1"
                                                       << "7x1=0;9x1=5";
        // Option 2 has count 0 and 44 is not in the group. Neither appears in the result, and the
        // included unit still goes to option 1.
        QTest::newRow("unknown ids and zero counts are left out") << 1 << "5"
                                                                  << "1:0:1,2:0:2"
                                                                  << "2x0,44x3,1x1"
                                                                  << "1x1=0";
        QTest::newRow("nothing picked") << 2 << "5"
                                        << "1:0:1"
                                        << ""
                                        << "";
    }
    void charges() {
        QFETCH(int, included);
        QFETCH(QString, extraPrice);
        QFETCH(QString, options);
        QFETCH(QString, picks);
        const auto charged =
            cart::chargeModifiers(groupOf(included, extraPrice, options), picksOf(picks));
        QTEST(dump(charged), "charged");
    }

    // QCOMPARE leaves the test if the size is wrong, so charged[0] is read only when it exists.
    void keepsTheOptionName() {
        const auto charged = cart::chargeModifiers(groupOf(0, "1", "7:0:1"), {{7, 1}});
        QCOMPARE(charged.size(), std::size_t(1));
        QCOMPARE(charged[0].name(), "Opción 7");
    }
};

TENDAL_TEST_GUILESS_MAIN(TestChargeModifiers)
#include "tst_charge_modifiers.moc"
