/*
 * Checks that the paths built by the paths functions agree with the tables that route them. One
 * test looks for each fixed page path among the rows of navigation::screenRows(), the other runs
 * record paths through the patterns of navigation::detailRoutes() and compares the list pages of
 * the routes that match. Qt Test calls each _data function first and then runs its test once per
 * row, so rows share no state.
 */
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "platform/router/route_pattern.h"
#include "support/test_main.h"

#include <QtTest>

class TestPaths : public QObject {
    Q_OBJECT

private slots:
    // Each named page is a row of the page table, so a mistyped name opens nothing else.
    void everyNamedPageIsRouted_data() {
        QTest::addColumn<QString>("path");
        // The first member is only the row's label in the test output; the path comes from calling
        // the function, so a changed path is followed here by itself. A page added to paths is not
        // covered until it gets an entry in this list.
        const QList<std::pair<const char*, QString>> named{
            {"login", paths::login()},
            {"home", paths::home()},
            {"sales", paths::sales()},
            {"newSale", paths::newSale()},
            {"qrCharges", paths::qrCharges()},
            {"customers", paths::customers()},
            {"cash", paths::cash()},
            {"inventory", paths::inventory()},
            {"products", paths::products()},
            {"categories", paths::categories()},
            {"units", paths::units()},
            {"modifierGroups", paths::modifierGroups()},
            {"discounts", paths::discounts()},
            {"expenses", paths::expenses()},
            {"staff", paths::staff()},
            {"reports", paths::reports()},
            {"productsReport", paths::productsReport()},
            {"customersReport", paths::customersReport()},
            {"monthsReport", paths::monthsReport()},
            {"categoriesReport", paths::categoriesReport()},
            {"sellersReport", paths::sellersReport()},
            {"hoursReport", paths::hoursReport()},
            {"paymentsReport", paths::paymentsReport()},
            {"onlineOrders", paths::onlineOrders()},
            {"digitalMenu", paths::digitalMenu()},
            {"branches", paths::branches()},
            {"users", paths::users()},
            {"company", paths::company()},
            {"companyActivity", paths::companyActivity()},
            {"ecommerce", paths::ecommerce()},
            {"profile", paths::profile()},
            {"more", paths::more()},
            {"platformCompanies", paths::platformCompanies()},
            {"platformActivity", paths::platformActivity()},
            {"serverStatus", paths::serverStatus()},
        };
        for (const auto& [name, path] : named)
            QTest::newRow(name) << path;
    }
    void everyNamedPageIsRouted() {
        QFETCH(QString, path);
        if (path == paths::login())
            return; // outside the frame, routed by the application's configuration
        bool found = false;
        for (const navigation::ScreenRow& row : navigation::screenRows())
            found = found || row.path == path;
        // The path is the failure message, so the output shows which string has no row.
        QVERIFY2(found, qPrintable(path));
    }

    void recordPagesMatchTheirRoute_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("list");
        QTest::newRow("sale") << paths::saleDetail(31) << paths::sales();
        QTest::newRow("customer") << paths::customerAccount(7) << paths::customers();
        QTest::newRow("shift") << paths::cashReport(12) << paths::cash();
        QTest::newRow("worker") << paths::worker(3) << paths::staff();
    }
    void recordPagesMatchTheirRoute() {
        QFETCH(QString, path);
        QFETCH(QString, list);
        // Gathers the list page of every matching route instead of stopping at the first, so that
        // both a missing route and an ambiguous one fail. The customer row, for instance, must
        // give exactly one entry, paths::customers(); a second pattern that also matched would
        // make two and break the comparison.
        QStringList matched;
        for (const navigation::DetailRoute& route : navigation::detailRoutes()) {
            if (router::RoutePattern(route.path).match(path))
                matched << route.listPath;
        }
        QCOMPARE(matched, QStringList{list});
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included after it for
// the meta-object to be built.
TENDAL_TEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
