/*
 * Pins down the navigation catalogue: its groups, items, children, report tabs and extra pages,
 * and the rules that decide who sees them. The data slots list the expected values by hand, so a
 * change to the catalogue has to be repeated here on purpose. Visibility is tested at two levels:
 * canSee answers for a single item and a tenant context, and visibleGroups filters the whole tree,
 * which describe() flattens into one line of text for comparison. Lookups by path go through
 * itemFor, and allItems gives the flat order.
 */
#include "core/json/json_value.h"
#include "models/tenant_context.h"
#include "navigation/nav_items.h"
#include "style/icons.h"
#include "support/test_main.h"

#include "support/tenant_fixture.h"

#include <QtTest>

namespace {

// In the rows below, an empty role or platform role means the user has none, an empty feature text
// means no modules, and "all" turns on every module.
TenantContext contextOf(const QString& role, const QString& platformRoles,
                        const QString& features) {
    return fixtures::tenantOf(role, platformRoles, features);
}

// Keeps the order of the list, so comparing the result checks order as well as content.
QStringList labels(const QList<NavItem>& items) {
    QStringList result;
    for (const NavItem& item : items)
        result << item.label;
    return result;
}

// "Operación: Panel, Ventas | Configuración: Mi empresa[Datos y marca]"
QString describe(const QList<NavGroup>& groups) {
    QStringList parts;
    for (const NavGroup& group : groups) {
        QStringList items;
        for (const NavItem& item : group.items) {
            QString text = item.label;
            // Children go in square brackets and sub-items in braces, so the text shows which of
            // the two lists an item came from. An empty list prints no brackets: an item whose
            // children are all filtered out looks the same as one that never had any.
            if (!item.children.isEmpty())
                text += QLatin1Char('[') + labels(item.children).join(QLatin1Char('/')) +
                        QLatin1Char(']');
            if (!item.subItems.isEmpty())
                text += QLatin1Char('{') + labels(item.subItems).join(QLatin1Char('/')) +
                        QLatin1Char('}');
            items << text;
        }
        // The title is printed even for a group with no items, so an emptied group would leave a
        // bare "Plataforma: " in the text. Expected strings without it therefore prove that the
        // group itself is gone.
        parts << group.title + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral(" | "));
}

// No role limit becomes an empty string, which is how the data rows write it. QString compares
// null and empty as equal, so the two match.
QString roleText(const std::optional<OrgRole>& role) {
    return role ? role->api() : QString();
}

QString featureText(const std::optional<Feature>& feature) {
    return feature ? feature->api() : QString();
}

// Returns a pointer into the given list, so it is valid only while that list lives unchanged. It
// looks at the top level only, not at children or sub-items, and gives null when no label matches.
const NavItem* findItem(const QList<NavItem>& items, const QString& label) {
    for (const NavItem& item : items) {
        if (item.label == label)
            return &item;
    }
    return nullptr;
}

} // namespace

// These checks work on catalogue data and contexts made from text. There is no router, session or
// widget to set up, so each slot stands on its own.
class TestNavItems : public QObject {
    Q_OBJECT

private slots:
    void groupsInOrder() {
        // Titles and flags are gathered first and compared as whole lists, which checks order,
        // count and content together.
        const QList<NavGroup>& groups = nav_items::groups();
        QStringList titles;
        QList<bool> platformOnly;
        for (const NavGroup& group : groups) {
            titles << group.title;
            platformOnly << group.platformOnly;
        }
        QCOMPARE(titles, (QStringList{"Operación", "Catálogo e inventario", "Configuración",
                                      "Plataforma"}));
        // Only the last group is reserved for platform staff. The flag sits on the group, so its
        // items need not repeat the limit.
        QCOMPARE(platformOnly, (QList<bool>{false, false, false, true}));
    }

    void items_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("path");
        QTest::addColumn<uint>("icon");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("feature");
        QTest::addColumn<bool>("superAdminOnly");
        const QString op = QStringLiteral("Operación");
        const QString cat = QStringLiteral("Catálogo e inventario");
        const QString conf = QStringLiteral("Configuración");
        const QString plat = QStringLiteral("Plataforma");
        // The path doubles as the row name, so a failure names the page. Labels are read as UTF-8
        // because they contain accents; role and feature codes are plain ASCII. The icon travels
        // as a uint and is turned back into char32_t for the comparison.
        auto row = [](const QString& group, const char* label, const char* path, uint icon,
                      const char* role, const char* feature, bool superAdmin = false) {
            QTest::newRow(path) << group << QString::fromUtf8(label) << QString::fromUtf8(path)
                                << icon << QString::fromLatin1(role) << QString::fromLatin1(feature)
                                << superAdmin;
        };
        row(op, "Panel", "/dashboard", icons::layoutDashboard, "", "");
        row(op, "Punto de venta", "/dashboard/ventas/nueva", icons::shoppingCart, "", "");
        row(op, "Ventas", "/dashboard/ventas", icons::receipt, "", "");
        // An item can carry two limits at once, and both must be met: this one asks for the SELLER
        // role and the ONLINE_STORE module.
        row(op, "Pedidos en línea", "/dashboard/pedidos-en-linea", icons::shoppingBag, "SELLER",
            "ONLINE_STORE");
        row(op, "Cobros QR", "/dashboard/ventas/cobros-qr", icons::qrCode, "SUPERVISOR",
            "QR_PAYMENTS");
        row(op, "Descuentos", "/dashboard/descuentos", icons::ticketPercent, "ADMIN",
            "DISCOUNT_CODES");
        row(op, "Caja", "/dashboard/caja", icons::wallet, "", "CASH_REGISTER");
        row(op, "Clientes", "/dashboard/clientes", icons::usersRound, "", "");
        row(op, "Gastos", "/dashboard/gastos", icons::coins, "SUPERVISOR", "EXPENSES");
        row(op, "Personal", "/dashboard/personal", icons::contact, "ADMIN", "STAFF");
        row(cat, "Productos", "/dashboard/catalogo", icons::package, "", "");
        row(cat, "Inventario", "/dashboard/inventario", icons::boxes, "", "INVENTORY");
        row(cat, "Menú digital", "/dashboard/menu-digital", icons::bookOpen, "", "DIGITAL_MENU");
        row(cat, "Reportes", "/dashboard/reportes", icons::chartColumn, "SUPERVISOR", "");
        row(conf, "Sucursales", "/dashboard/sucursales", icons::store, "SUPERVISOR", "BRANCHES");
        row(conf, "Usuarios", "/dashboard/usuarios", icons::users, "SUPERVISOR", "");
        row(conf, "Mi empresa", "/dashboard/empresa", icons::settings, "", "");
        // The platform items have no role or module of their own. Their limit comes from the
        // group, except for the server page, which additionally sets superAdminOnly.
        row(plat, "Empresas", "/dashboard/plataforma/empresas", icons::building2, "", "");
        row(plat, "Actividad super admin", "/dashboard/plataforma/actividad", icons::scrollText, "",
            "");
        row(plat, "Servidor", "/dashboard/plataforma/servidor", icons::server, "", "", true);
    }
    void items() {
        QFETCH(QString, group);
        QFETCH(QString, label);
        QFETCH(QString, path);
        QFETCH(uint, icon);
        QFETCH(QString, role);
        QFETCH(QString, feature);
        QFETCH(bool, superAdminOnly);
        // Stays null unless both the group and the label match, so an item moved to another group
        // fails at the QVERIFY2 below with a message naming the two.
        const NavItem* item = nullptr;
        for (const NavGroup& candidate : nav_items::groups()) {
            // The pointer is used after the loop has ended, so it depends on groups() handing out
            // a list that lives on and not a temporary copy.
            if (candidate.title == group)
                item = findItem(candidate.items, label);
        }
        QVERIFY2(item, qPrintable(label + QStringLiteral(" not in ") + group));
        QCOMPARE(item->path, path);
        // Wrapped in an optional because an item's icon may be missing. An item without one fails
        // here instead of being read as some default value.
        QCOMPARE(item->icon, std::optional<char32_t>(icon));
        QCOMPARE(roleText(item->minRole), role);
        QCOMPARE(featureText(item->feature), feature);
        QCOMPARE(item->superAdminOnly, superAdminOnly);
    }

    void itemOrderAndCount() {
        QStringList paths;
        for (const NavGroup& group : nav_items::groups()) {
            for (const NavItem& item : group.items)
                paths << item.path;
        }
        // The positions follow from the group sizes: 10 items in the first group (0 to 9), 4 in
        // the second (10 to 13), 3 in the third (14 to 16) and 3 in the last (17 to 19), which
        // makes 20. Adding an item shifts the indexes of those after it.
        QCOMPARE(paths.size(), 20);
        QCOMPARE(paths.first(), QStringLiteral("/dashboard"));
        QCOMPARE(paths.indexOf("/dashboard/personal"), 9);
        QCOMPARE(paths.indexOf("/dashboard/catalogo"), 10);
        QCOMPARE(paths.indexOf("/dashboard/sucursales"), 14);
        QCOMPARE(paths.indexOf("/dashboard/plataforma/empresas"), 17);
    }

    void childrenAndSubItems() {
        const auto products = nav_items::itemFor(QStringLiteral("/dashboard/catalogo"));
        QVERIFY(products);
        // Comparing the labels first also protects the lines below: QCOMPARE leaves the test on a
        // mismatch, so children[3] is read only when there are four children.
        QCOMPARE(
            labels(products->item.children),
            (QStringList{"Productos", "Categorías", "Personalizaciones", "Unidades de medida"}));
        QCOMPARE(products->item.children[3].path, QStringLiteral("/dashboard/catalogo/unidades"));
        // The units page depends on the inventory module although its parent has no limit, so the
        // parent can be visible with one child fewer.
        QCOMPARE(products->item.children[3].feature, std::optional(Feature::inventory));
        // The products children have neither icon nor role limit. A module is the only thing that
        // can hide one of them.
        for (const NavItem& child : products->item.children)
            QVERIFY(!child.icon && !child.minRole);

        const auto company = nav_items::itemFor(QStringLiteral("/dashboard/empresa"));
        QVERIFY(company);
        QCOMPARE(labels(company->item.children),
                 (QStringList{"Datos y marca", "Mi ecommerce", "Actividad"}));
        // Both later children of the company page need an administrator, and the shop page also
        // needs its module. With a lower role, only "Datos y marca" is left.
        QCOMPARE(company->item.children[1].minRole, std::optional(OrgRole::admin));
        QCOMPARE(company->item.children[1].feature, std::optional(Feature::onlineStore));
        QCOMPARE(company->item.children[2].minRole, std::optional(OrgRole::admin));
        QVERIFY(!company->item.children[2].feature);

        const auto reports = nav_items::itemFor(QStringLiteral("/dashboard/reportes"));
        QVERIFY(reports);
        QStringList paths;
        for (const NavItem& sub : reports->item.subItems) {
            paths << sub.path;
            // Each tab repeats the supervisor limit that the reports item has itself, so the tabs
            // appear and vanish together with their parent.
            QCOMPARE(sub.minRole, std::optional(OrgRole::supervisor));
            QVERIFY(!sub.feature && !sub.icon);
        }
        QCOMPARE(labels(reports->item.subItems),
                 (QStringList{"Indicadores", "Mes a mes", "Productos", "Categorías", "Vendedores",
                              "Clientes", "Días y horas", "Formas de pago"}));
        // The paths cannot be derived from the labels ("Días y horas" lives at /horarios), so both
        // lists are written out. The first tab shares the path of the reports item.
        QCOMPARE(paths,
                 (QStringList{"/dashboard/reportes", "/dashboard/reportes/meses",
                              "/dashboard/reportes/productos", "/dashboard/reportes/categorias",
                              "/dashboard/reportes/vendedores", "/dashboard/reportes/clientes",
                              "/dashboard/reportes/horarios", "/dashboard/reportes/pagos"}));

        // The extra pages belong to no group. They carry no limit at all, and no icon.
        QCOMPARE(labels(nav_items::extraItems()), (QStringList{"Mi perfil", "Más"}));
        for (const NavItem& extra : nav_items::extraItems())
            QVERIFY(!extra.icon && !extra.minRole && !extra.feature);
    }

    void canSee_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("platformRoles");
        QTest::addColumn<QString>("features");
        QTest::addColumn<bool>("visible");
        // This row and the two after it change one thing at a time around a page needing SELLER
        // and ONLINE_STORE: role too low, both met, module missing. Only the middle one is
        // visible.
        QTest::newRow("viewer, online orders on") << "/dashboard/pedidos-en-linea"
                                                  << "VIEWER"
                                                  << ""
                                                  << "ONLINE_STORE" << false;
        QTest::newRow("seller, online orders on") << "/dashboard/pedidos-en-linea"
                                                  << "SELLER"
                                                  << ""
                                                  << "ONLINE_STORE" << true;
        QTest::newRow("seller, online orders off") << "/dashboard/pedidos-en-linea"
                                                   << "SELLER"
                                                   << ""
                                                   << "" << false;
        QTest::newRow("supervisor below admin") << "/dashboard/descuentos"
                                                << "SUPERVISOR"
                                                << ""
                                                << "all" << false;
        // Roles are ranked, not matched by name: the page asks for ADMIN and an OWNER passes,
        // while the SUPERVISOR above does not, even with all modules on.
        QTest::newRow("owner above admin") << "/dashboard/descuentos"
                                           << "OWNER"
                                           << ""
                                           << "all" << true;
        QTest::newRow("no role, no limit") << "/dashboard"
                                           << ""
                                           << ""
                                           << "" << true;
        // Having no role is fine on a page without a limit, as in the row above, but it fails as
        // soon as the page asks for any role.
        QTest::newRow("no role, role limit") << "/dashboard/usuarios"
                                             << ""
                                             << ""
                                             << "" << false;
        // A platform role stands in for the company role: SUPPORT with no role at all passes a
        // page that asks for SUPERVISOR.
        QTest::newRow("staff reach every role") << "/dashboard/usuarios"
                                                << ""
                                                << "SUPPORT"
                                                << "" << true;
        // That privilege stops at modules. Even an OWNER who is also SUPER_ADMIN does not see the
        // cash page while its module is off.
        QTest::newRow("staff need the module") << "/dashboard/caja"
                                               << "OWNER"
                                               << "SUPER_ADMIN"
                                               << "" << false;
        // The server page accepts one platform role only. SUPPORT is refused with all modules on,
        // SUPER_ADMIN passes with none, and a company OWNER is refused.
        QTest::newRow("support, super admin page") << "/dashboard/plataforma/servidor"
                                                   << ""
                                                   << "SUPPORT"
                                                   << "all" << false;
        QTest::newRow("super admin page") << "/dashboard/plataforma/servidor"
                                          << ""
                                          << "SUPER_ADMIN"
                                          << "" << true;
        QTest::newRow("owner, super admin page") << "/dashboard/plataforma/servidor"
                                                 << "OWNER"
                                                 << ""
                                                 << "all" << false;
    }
    void canSee() {
        QFETCH(QString, path);
        QFETCH(QString, role);
        QFETCH(QString, platformRoles);
        QFETCH(QString, features);
        QFETCH(bool, visible);
        const auto found = nav_items::itemFor(path);
        // A path missing from the catalogue stops the row here, before the optional is read.
        QVERIFY(found);
        QCOMPARE(nav_items::canSee(found->item, contextOf(role, platformRoles, features)), visible);
    }

    void visibleGroups_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("platformRoles");
        QTest::addColumn<QString>("features");
        QTest::addColumn<QString>("expected");
        // The eight tabs have the same supervisor limit, so they show up complete or not at all,
        // and one constant serves the rows that have them.
        const QString reportTabs = QStringLiteral(
            "{Indicadores/Mes a mes/Productos/Categorías/Vendedores/Clientes/Días y horas/"
            "Formas de pago}");
        const QString catalog =
            QStringLiteral("Productos[Productos/Categorías/Personalizaciones/Unidades de medida]");
        // All modules are on, so what is missing here is missing because of the role. SELLER loses
        // the pages for supervisors and administrators, including reports, and the administrator
        // children of the company page. The platform group is absent altogether.
        QTest::newRow("seller, all modules")
            << "SELLER"
            << ""
            << "all"
            << QStringLiteral("Operación: Panel, Punto de venta, Ventas, Pedidos en línea, Caja, "
                              "Clientes | Catálogo e inventario: ") +
                   catalog +
                   QStringLiteral(", Inventario, Menú digital | Configuración: Mi "
                                  "empresa[Datos y marca]");
        // With no modules the units child disappears while its siblings stay, so the bracket holds
        // three names instead of four.
        QTest::newRow("viewer, no modules")
            << "VIEWER"
            << ""
            << ""
            << QStringLiteral("Operación: Panel, Punto de venta, Ventas, Clientes | Catálogo e "
                              "inventario: Productos[Productos/Categorías/Personalizaciones] | "
                              "Configuración: Mi empresa[Datos y marca]");
        // Here the role is high enough and the modules decide: discounts, expenses, staff and
        // branches drop out, while users and reports need no module and stay.
        QTest::newRow("admin, no inventory")
            << "ADMIN"
            << ""
            << "ONLINE_STORE"
            << QStringLiteral("Operación: Panel, Punto de venta, Ventas, Pedidos en línea, "
                              "Clientes | Catálogo e inventario: "
                              "Productos[Productos/Categorías/Personalizaciones], Reportes") +
                   reportTabs +
                   QStringLiteral(" | Configuración: Usuarios, Mi empresa[Datos y marca/Mi "
                                  "ecommerce/Actividad]");
        // A platform role opens the pages limited by company role, such as users and reports, but
        // "Mi ecommerce" stays hidden because its module is off.
        QTest::newRow("support sees the platform without the server")
            << ""
            << "SUPPORT"
            << ""
            << QStringLiteral("Operación: Panel, Punto de venta, Ventas, Clientes | Catálogo e "
                              "inventario: Productos[Productos/Categorías/Personalizaciones], "
                              "Reportes") +
                   reportTabs +
                   QStringLiteral(" | Configuración: Usuarios, Mi empresa[Datos y "
                                  "marca/Actividad] | Plataforma: Empresas, Actividad super "
                                  "admin");
        // Differs from the support row only by "Servidor" at the end, the one item marked
        // superAdminOnly.
        QTest::newRow("super admin also sees the server")
            << ""
            << "SUPER_ADMIN"
            << ""
            << QStringLiteral("Operación: Panel, Punto de venta, Ventas, Clientes | Catálogo e "
                              "inventario: Productos[Productos/Categorías/Personalizaciones], "
                              "Reportes") +
                   reportTabs +
                   QStringLiteral(" | Configuración: Usuarios, Mi empresa[Datos y "
                                  "marca/Actividad] | Plataforma: Empresas, Actividad super "
                                  "admin, Servidor");
    }
    void visibleGroups() {
        QFETCH(QString, role);
        QFETCH(QString, platformRoles);
        QFETCH(QString, features);
        QFETCH(QString, expected);
        // Comparing a single text checks groups, items, children and tabs in order, and a failure
        // prints both versions in readable form.
        QCOMPARE(describe(nav_items::visibleGroups(contextOf(role, platformRoles, features))),
                 expected);
    }

    void visibleGroupsLeaveTheCatalogueAlone() {
        // Taken as a value, not a reference. A reference would follow any change to the catalogue,
        // and the comparison below would then compare it with itself.
        const QList<NavGroup> before = nav_items::groups();
        // A VIEWER without modules is chosen because filtering has real work to do: the units
        // child is removed from what this user sees.
        const auto visible = nav_items::visibleGroups(contextOf("VIEWER", "", ""));
        QVERIFY(!visible.isEmpty());
        QCOMPARE(nav_items::groups(), before);
        const auto products = nav_items::itemFor(QStringLiteral("/dashboard/catalogo"));
        // The viewer sees three children, but the catalogue must still hold four. Filtering the
        // shared list in place would hide pages from the next user too.
        QCOMPARE(products->item.children.size(), 4);
    }

    void itemFor_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label"); // empty: none
        QTest::addColumn<bool>("platformOnly");
        QTest::newRow("item before its child") << "/dashboard/catalogo"
                                               << "Productos" << false;
        // The company page and its first child have the same path but different labels, so this
        // row shows clearly that the item wins over the child.
        QTest::newRow("item before its own child") << "/dashboard/empresa"
                                                   << "Mi empresa" << false;
        QTest::newRow("child") << "/dashboard/catalogo/unidades"
                               << "Unidades de medida" << false;
        QTest::newRow("child of another group") << "/dashboard/empresa/ecommerce"
                                                << "Mi ecommerce" << false;
        // Tabs are not returned as results of their own: /dashboard/reportes/meses finds the
        // reports item, unlike a child, which is returned itself.
        QTest::newRow("report tab gives its parent") << "/dashboard/reportes/meses"
                                                     << "Reportes" << false;
        QTest::newRow("report tab of the same path") << "/dashboard/reportes"
                                                     << "Reportes" << false;
        QTest::newRow("nested item path") << "/dashboard/ventas/nueva"
                                          << "Punto de venta" << false;
        QTest::newRow("platform group") << "/dashboard/plataforma/servidor"
                                        << "Servidor" << true;
        QTest::newRow("extra item") << "/dashboard/perfil"
                                    << "Mi perfil" << false;
        QTest::newRow("more page") << "/dashboard/mas"
                                   << "Más" << false;
        // Matching is by the whole path. A record's address, a longer path, a query or a trailing
        // slash each make it a different text, so the rows from here on find nothing.
        QTest::newRow("sale detail") << "/dashboard/ventas/15"
                                     << "" << false;
        QTest::newRow("no prefix match") << "/dashboard/catalogo/unidades/3"
                                         << "" << false;
        QTest::newRow("query string is no path") << "/dashboard/catalogo?barcode=77"
                                                 << "" << false;
        QTest::newRow("trailing slash is no path") << "/dashboard/ventas/"
                                                   << "" << false;
        QTest::newRow("root") << "/"
                              << "" << false;
    }
    void itemFor() {
        QFETCH(QString, path);
        QFETCH(QString, label);
        QFETCH(bool, platformOnly);
        const auto found = nav_items::itemFor(path);
        QCOMPARE(found ? found->item.label : QString(), label);
        // platformOnly is part of the result, so it can be compared only when something was found.
        // The false in the rows without a match is just a filler.
        if (found)
            QCOMPARE(found->platformOnly, platformOnly);
    }

    void allItemsInOrder() {
        const QList<NavItem> all = nav_items::allItems();
        QStringList paths;
        for (const NavItem& item : all)
            paths << item.path;
        // Products, then its children, then the next item.
        const qsizetype products = paths.indexOf("/dashboard/catalogo");
        // Starts at the first occurrence, which is the item itself; the second is the child with
        // the same path. The sixth entry, inventory, shows that the children end there and the
        // next item follows.
        QCOMPARE(
            paths.mid(products, 6),
            (QStringList{"/dashboard/catalogo", "/dashboard/catalogo",
                         "/dashboard/catalogo/categorias", "/dashboard/catalogo/personalizaciones",
                         "/dashboard/catalogo/unidades", "/dashboard/inventario"}));
        // Reports, then its tabs (no children).
        const qsizetype reports = paths.indexOf("/dashboard/reportes");
        // Tabs are in the flat list as well, although itemFor answers their paths with the parent.
        // The first tab repeats the parent's path.
        QCOMPARE(paths.mid(reports, 3), (QStringList{"/dashboard/reportes", "/dashboard/reportes",
                                                     "/dashboard/reportes/meses"}));
        // The extra pages come after all the groups.
        QCOMPARE(paths.mid(paths.size() - 2), (QStringList{"/dashboard/perfil", "/dashboard/mas"}));
        QCOMPARE(paths.count("/dashboard/empresa"), 2);
        // The set counts distinct paths: 20 items, 4 and 3 children, 8 tabs and 2 extra pages make
        // 37 entries. Products, company and reports each share their path with their first child
        // or tab, which takes away 3 and leaves 34.
        QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), 34);
        // The label cannot tell the item from its child, as both are called "Productos". The icon
        // can: the item has one and the child after it does not.
        QCOMPARE(all[products].label, QStringLiteral("Productos"));
        QVERIFY(all[products].icon);
        QVERIFY(!all[products + 1].icon);
    }
};

// Nothing in this suite creates a widget, so it takes the main without a GUI, unlike a suite that
// builds screens.
TENDAL_TEST_GUILESS_MAIN(TestNavItems)
#include "tst_nav_items.moc"
