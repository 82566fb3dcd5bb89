/*
 * Checks which tabs a tenant gets and which of them a location lights up. Both tests build a
 * tenant from a role and a feature list and pass it to tabsFor; the index test then hands those
 * tabs to tabIndexFor, so it rests on the choice the first test pins down. No state passes from
 * row to row.
 */
#include "features/shell/frame/tab_bar.h"
#include "support/tenant_fixture.h"
#include "support/test_main.h"

#include <QtTest>

namespace {

// Joins the labels in list order, so one text comparison covers the number of tabs, their order
// and their wording: four tabs become Inicio,Vender,Ventas,Caja.
QString labelsOf(const QList<AppTab>& tabs) {
    QStringList labels;
    for (const AppTab& tab : tabs)
        labels << tab.label;
    return labels.join(QLatin1Char(','));
}

} // namespace

class TestTabBar : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs tabsFor once per row added here; each QFETCH there must use a column's exact
    // name and type.
    void tabsFor_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("features");
        QTest::addColumn<QString>("tabs");
        QTest::newRow("with the cash register") << "SELLER"
                                                << "CASH_REGISTER"
                                                << "Inicio,Vender,Ventas,Caja";
        QTest::newRow("without it: products take its place") << "SELLER"
                                                             << "INVENTORY"
                                                             << "Inicio,Vender,Ventas,Productos";
        QTest::newRow("an owner with every module") << "OWNER"
                                                    << "all"
                                                    << "Inicio,Vender,Ventas,Caja";
    }
    void tabsFor() {
        QFETCH(QString, role);
        QFETCH(QString, features);
        QFETCH(QString, tabs);
        const QList<AppTab> chosen = tab_bar::tabsFor(fixtures::tenantOf(role, {}, features));
        QCOMPARE(labelsOf(chosen), tabs);
        for (const AppTab& tab : chosen)
            QVERIFY2(tab.icon != 0, qPrintable(tab.label));
    }

    void tabIndexFor_data() {
        QTest::addColumn<QString>("features");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("index"); // -1: none, "Más" is highlighted
        QTest::newRow("own path") << "CASH_REGISTER"
                                  << "/dashboard/caja" << 3;
        QTest::newRow("the point of sale is a tab") << "CASH_REGISTER"
                                                    << "/dashboard/ventas/nueva" << 1;
        QTest::newRow("child of products, tab present") << ""
                                                        << "/dashboard/catalogo/categorias" << 3;
        // Same path as the row above, but the cash register now holds place 3, so there is no
        // products tab to light up.
        QTest::newRow("child of products, no tab") << "CASH_REGISTER"
                                                   << "/dashboard/catalogo/categorias" << -1;
        QTest::newRow("report sub-item") << "CASH_REGISTER"
                                         << "/dashboard/reportes/meses" << -1;
        QTest::newRow("profile") << "CASH_REGISTER"
                                 << "/dashboard/perfil" << -1;
        QTest::newRow("more page") << ""
                                   << "/dashboard/mas" << -1;
        // No tab claims a sale's detail, although the bar has both Vender and Ventas.
        QTest::newRow("a sale's detail") << ""
                                         << "/dashboard/ventas/12" << -1;
    }
    void tabIndexFor() {
        QFETCH(QString, features);
        QFETCH(QString, location);
        QFETCH(int, index);
        const auto tabs = tab_bar::tabsFor(fixtures::tenantOf("OWNER", {}, features));
        const std::optional<int> found = tab_bar::tabIndexFor(tabs, location);
        // An absent index becomes -1, which no list position can be, so one int column describes
        // both outcomes.
        QCOMPARE(found.value_or(-1), index);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestTabBar)
#include "tst_tab_bar.moc"
