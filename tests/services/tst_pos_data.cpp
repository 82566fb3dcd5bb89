/*
 * Loads the point-of-sale setup and product catalog through their providers, against a test server
 * with canned answers. A test calls start() for a new world, changes single answers if it needs
 * to, and only then reads or listens to a provider, because that is what sends the requests.
 * loadSetup() runs the event loop until the setup has a value or an error. The requests the server
 * recorded are checked beside the loaded values. One test needs no server and fills a PosSetup by
 * hand.
 */
#include "services/pos/pos_data.h"
#include "support/account_world.h"
#include "support/json_text.h"
#include "support/test_main.h"

#include <QtTest>

using fixtures::AccountWorld;
using support::Answer;

namespace {

// The single quotes are not strict JSON; support::parse takes them, which saves escaping in the
// literals.
json::Value branches() {
    return support::parse("[{'id': 1, 'name': 'Centro', 'is_default': true},"
                          " {'id': 2, 'name': 'Miraflores', 'is_default': false}]");
}

// A selling warehouse of each branch, one shared, and one that only stores.
json::Value warehouses() {
    // The warehouse without sales stands in the middle, so leaving it out moves id 5 to index 1,
    // where the setup test looks for it.
    return support::parse(
        "[{'id': 1, 'name': 'Almacén Centro', 'is_default': true, 'allows_sales': true,"
        "  'branch': {'id': 1, 'name': 'Centro'}, 'shares': []},"
        " {'id': 2, 'name': 'Depósito', 'allows_sales': false, 'branch': {'id': 1}},"
        " {'id': 5, 'name': 'Bodega', 'allows_sales': true, 'branch': {'id': 2},"
        "  'shares': [{'branch': {'id': 1, 'name': 'Centro'}}]}]");
}

// Two entries are walk-ins and neither comes first in the list, so walkIn() has to search, and has
// to settle on the earlier one, id 1.
json::Value customers() {
    return support::parse("[{'id': 7, 'name': 'Ana', 'is_walk_in': false},"
                          " {'id': 1, 'name': 'Cliente de mostrador', 'is_walk_in': true},"
                          " {'id': 9, 'name': 'Otro mostrador', 'is_walk_in': true}]");
}

// The register of branch 2 sits between the two of branch 1, so a filter by branch has to skip
// over it and keep the order.
json::Value registers() {
    return support::parse("[{'id': 1, 'name': 'Caja 1', 'branch': {'id': 1}, 'session': {'id': 4}},"
                          " {'id': 2, 'name': 'Caja Miraflores', 'branch': {'id': 2}},"
                          " {'id': 4, 'name': 'Caja 2', 'branch': {'id': 1}}]");
}

// count and total are independent, so a page can hold fewer products than the server says exist,
// such as 100 of 101.
json::Value productsPage(int count, int total) {
    json::Value page = json::Value::object();
    page["data"] = json::Value::array();
    for (int i = 1; i <= count; ++i)
        page["data"].push_back(support::parse(QStringLiteral("{'id': %1, 'name': 'P%1'}").arg(i)));
    page["total"] = total;
    page["page"] = 1;
    page["pageCount"] = total > 100 ? 2 : 1;
    return page;
}

// Decoded, so that expectations can be written as plain text without percent signs.
QString queryOf(const support::RecordedRequest& request) {
    return request.query.toString(QUrl::FullyDecoded);
}

} // namespace

class TestPosData : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;

    // Replaces the world of an earlier call. Returns false when the world does not start, so
    // callers wrap it in QVERIFY. By default the tenant is a seller with no branch and no QR bank
    // set up.
    bool start(const QString& features, std::optional<qint64> branchId = std::nullopt,
               const QString& role = QStringLiteral("SELLER"), bool qrConfigured = false) {
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.tenant.role = role;
        setup.tenant.features = features;
        setup.tenant.branchId = branchId;
        setup.tenant.qrConfigured = qrConfigured;
        if (!world->start(setup))
            return false;
        // Default answers for the four lists. A test that needs another one calls on() for the
        // same path after start() and before the provider is first used.
        world->server.on("GET", "/branches/select-data", Answer::json(200, branches()));
        world->server.on("GET", "/warehouses/select-data", Answer::json(200, warehouses()));
        world->server.on("GET", "/customers/select-data", Answer::json(200, customers()));
        world->server.on("GET", "/cash/registers", Answer::json(200, registers()));
        return true;
    }

    // The setup once it settled, following it as a page would.
    std::optional<PosSetup> loadSetup() {
        // Empty both when the setup failed and when nothing settled within five seconds. A test
        // that expects a failure must also check hasError() to tell the two apart.
        std::optional<PosSetup> loaded;
        bool failed = false;
        // The callback writes to the locals above by reference. The subscription is declared after
        // them and so ends before they do; it also has to last through the wait below.
        auto subscription = world->container().listen(
            pos_data::posSetupProvider, [&](const state::AsyncValue<PosSetup>& value) {
                if (value.hasValue())
                    loaded = value.value();
                failed = value.hasError();
            });
        // Covers a setup that already had its value, for which no further change might be
        // reported.
        const auto first = world->container().read(pos_data::posSetupProvider);
        if (first.hasValue())
            loaded = first.value();
        // qWaitFor keeps the event loop running, without which no reply would arrive.
        if (!QTest::qWaitFor([&] { return loaded || failed; }, 5000))
            return std::nullopt;
        return loaded;
    }

private slots:
    // Runs after each test function and data row, also when a check returned early, so no server
    // or container is carried over to the next one.
    void cleanup() { world.reset(); }

    void theSetupReadsItsListsAndFlags() {
        // Three modules are named and the flags of the others must stay off, so a flag that is
        // simply on by default would be noticed.
        QVERIFY(start(QStringLiteral("CASH_REGISTER,STAFF,MIXED_PAYMENTS"), 2));
        const std::optional<PosSetup> setup = loadSetup();
        QVERIFY(setup);
        QCOMPARE(setup->branches.size(), size_t(2));
        // The storing warehouse is left out whatever the server sends.
        QCOMPARE(setup->warehouses.size(), size_t(2));
        QCOMPARE(setup->warehouses[1].id(), qint64(5));
        QCOMPARE(setup->customers.size(), size_t(3));
        QCOMPARE(setup->registers.size(), size_t(3));
        QCOMPARE(setup->branchId, std::optional<qint64>(2));
        QVERIFY(setup->hasCashRegister);
        QVERIFY(setup->hasStaff);
        QVERIFY(setup->hasMixedPayments);
        QVERIFY(!setup->hasDiscountCodes);
        QVERIFY(!setup->hasOfflineQr);
        QVERIFY(!setup->isSupervisor);

        // The canned answer ignores the query and still holds the storing warehouse. Both halves
        // are checked this way: the request asks for selling ones only, and the setup filters what
        // comes back.
        const auto asked = world->server.requestsTo("GET", "/warehouses/select-data");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(queryOf(asked.first()), QStringLiteral("only_selling=true"));
    }

    // The lists are asked for together, the registers only with the module: while the first
    // answer is still on its way every other list was asked for already.
    void theSetupAsksItsListsTogether_data() {
        QTest::addColumn<QString>("features");
        QTest::addColumn<QStringList>("paths");
        const QStringList three{"/branches/select-data", "/warehouses/select-data",
                                "/customers/select-data"};
        QTest::newRow("with cash registers")
            << "CASH_REGISTER" << three + QStringList{"/cash/registers"};
        QTest::newRow("without") << "STAFF" << three;
    }
    void theSetupAsksItsListsTogether() {
        QFETCH(QString, features);
        QFETCH(QStringList, paths);
        QVERIFY(start(features));
        Answer slow = Answer::json(200, branches());
        // Longer than the 1200 ms allowed below. If the other lists waited for the branches, their
        // requests would come too late and the comparison would time out.
        slow.delayMs = 1500;
        world->server.on("GET", "/branches/select-data", slow);
        // Requests for other paths are left out, and the rest is sorted because the order of
        // arrival is not fixed.
        const auto asked = [this] {
            QStringList found;
            for (const auto& request : world->server.requests())
                if (request.path.endsWith(QStringLiteral("select-data")) ||
                    request.path == QStringLiteral("/cash/registers"))
                    found << request.path;
            found.sort();
            return found;
        };
        QStringList expected = paths;
        expected.sort();
        // Listening is what starts the load. The subscription is kept to the end of the test so
        // that the provider stays in use.
        auto subscription = world->container().listen(pos_data::posSetupProvider,
                                                      [](const state::AsyncValue<PosSetup>&) {});
        QTRY_COMPARE_WITH_TIMEOUT(asked(), expected, 1200);
        // Still loading here means the branches had not been answered when the other requests were
        // seen.
        QVERIFY(world->container().read(pos_data::posSetupProvider).isLoading());
        QTRY_VERIFY(world->container().read(pos_data::posSetupProvider).hasValue());
    }

    // Without cash registers their list is never asked for.
    void noRegistersWithoutTheModule() {
        QVERIFY(start(QStringLiteral("STAFF")));
        const std::optional<PosSetup> setup = loadSetup();
        QVERIFY(setup);
        QVERIFY(!setup->hasCashRegister);
        QVERIFY(setup->registers.empty());
        // An empty list could also come from an empty answer; the count shows that no request was
        // made.
        QCOMPARE(world->server.count("GET", "/cash/registers"), 0);
        QCOMPARE(setup->branchId, std::nullopt);
    }

    void qrNeedsTheModuleAndTheBank_data() {
        QTest::addColumn<QString>("features");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("module and bank") << "QR_PAYMENTS" << true << true;
        QTest::newRow("module without bank") << "QR_PAYMENTS" << false << false;
        QTest::newRow("bank without module") << "" << true << false;
    }
    void qrNeedsTheModuleAndTheBank() {
        QFETCH(QString, features);
        QFETCH(bool, configured);
        // The role is given only for the isSupervisor check at the end; the QR columns do not
        // depend on it.
        QVERIFY(start(features, std::nullopt, QStringLiteral("SUPERVISOR"), configured));
        const std::optional<PosSetup> setup = loadSetup();
        QVERIFY(setup);
        // QTEST compares with the "enabled" column of the current row, so that column needs no
        // QFETCH.
        QTEST(setup->qrEnabled, "enabled");
        QVERIFY(setup->isSupervisor);
    }

    // One failed list fails the setup, also when the others answered.
    void aFailedListFailsTheSetup() {
        QVERIFY(start(QStringLiteral("CASH_REGISTER")));
        // Only the customers fail; the other three lists keep the good answers from start().
        world->server.on("GET", "/customers/select-data", Answer::json(500, json::Value::object()));
        QVERIFY(!loadSetup());
        QVERIFY(world->container().read(pos_data::posSetupProvider).hasError());
    }

    void registersOfABranchAndTheWalkIn() {
        PosSetup setup;
        for (const json::Value& r : registers())
            setup.registers.push_back(CashRegisterState::fromJson(r));
        for (const json::Value& c : customers())
            setup.customers.push_back(CustomerOption::fromJson(c));
        QList<qint64> ids;
        for (const CashRegisterState& r : setup.registersOf(1))
            ids << r.id();
        QCOMPARE(ids, (QList<qint64>{1, 4}));
        // A branch without registers gives an empty list, not an error.
        QVERIFY(setup.registersOf(3).empty());
        QCOMPARE(setup.walkIn()->id(), qint64(1));
        // Erases everything from index 1 on. Only Ana is left, who is no walk-in, so walkIn() must
        // come back empty.
        setup.customers.erase(setup.customers.begin() + 1, setup.customers.end());
        QVERIFY(!setup.walkIn());
    }

    void theCatalogIsCompleteUpToAHundred_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("complete");
        QTest::newRow("a few") << 3 << 3 << true;
        QTest::newRow("exactly a hundred") << 100 << 100 << true;
        // The page is full here and in the row before; only the total, 101 against 100, tells them
        // apart.
        QTest::newRow("one more than fits") << 100 << 101 << false;
    }
    void theCatalogIsCompleteUpToAHundred() {
        QFETCH(int, count);
        QFETCH(int, total);
        QVERIFY(start(QString()));
        world->server.on("GET", "/products", Answer::json(200, productsPage(count, total)));
        state::Container& container = world->container();
        // The 3 is the warehouse, and comes back as warehouse_id=3 in the query below.
        const auto& member = pos_data::posCatalogProvider(3);
        // Held while the test waits, so the catalog is not dropped between two reads.
        auto subscription = container.listen(member, [](const auto&) {});
        QTRY_VERIFY(container.read(member).hasValue());
        const PosCatalog catalog = *container.read(member).value();
        QCOMPARE(int(catalog.products.size()), count);
        QTEST(catalog.complete, "complete");
        const auto asked = world->server.requestsTo("GET", "/products");
        // One request even when the total is above a hundred: the second page is not fetched, and
        // the catalog is marked incomplete.
        QCOMPARE(asked.size(), 1);
        // Compared as one string, so the order of the parameters counts too.
        QCOMPARE(asked.first().query.toString(),
                 QStringLiteral("limit=100&enabled=true&sidx=pos_position&warehouse_id=3"));
    }
};

TENDAL_TEST_MAIN(TestPosData)
#include "tst_pos_data.moc"
