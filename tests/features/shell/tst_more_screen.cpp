/*
 * Checks the page that leads to the menu entries no tab offers. The tile colours and the filtering
 * of groups are called directly as functions; the other cases put the page in a signed-in
 * AccountWorld and work on its widgets. startWith() makes that world and cleanup() destroys it, so
 * the widget pointers a case holds must not outlive the case. What is listed is flattened into one
 * line of text by describe(), which turns a wrong order, a missing row or a stray group into a
 * readable difference. Since the session's data arrives asynchronously, the cases wait for the
 * first content before they click or compare.
 */
#include "features/printing/device_printer_section.h"
#include "features/settings/appearance_section.h"
#include "features/shell/account/account_section.h"
#include "features/shell/account/logout_section.h"
#include "features/shell/frame/expandable_row.h"
#include "features/shell/frame/more_screen.h"
#include "services/session/session_data_providers.h"
#include "support/account_world.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/layers/sheet_layer.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using fixtures::AccountWorld;
using fixtures::companyOf;

namespace {

// Calls itself for the entries below, which get no children of their own since the count falls
// back to 0. item("Productos", "/p", 2) holds "Hijo 0" at /p/0 and "Hijo 1" at /p/1.
NavItem item(const QString& label, const QString& path, int children = 0) {
    NavItem entry;
    entry.label = label;
    entry.path = path;
    for (int i = 0; i < children; ++i)
        entry.children << item(QStringLiteral("Hijo %1").arg(i),
                               path + QStringLiteral("/%1").arg(i));
    return entry;
}

// The cases tell tabs apart by path alone, so the path fills the last field too and the number
// stays 0.
AppTab tab(const QString& path) {
    return AppTab{path, 0, path};
}

// Children are left out of the text. A group whose entries were all removed but which stayed in
// the list would still show as its title and a colon, so the comparison notices it.
QString describe(const QList<NavGroup>& groups) {
    QStringList parts;
    for (const NavGroup& group : groups) {
        QStringList labels;
        for (const NavItem& entry : group.items)
            labels << entry.label;
        parts << group.title + QStringLiteral(": ") + labels.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral(" | "));
}

// The page's sections as "header: row, row", the grouped pages only.
QString describe(const MoreScreen* screen) {
    QStringList parts;
    for (const ListSection* section : screen->findChildren<ListSection*>()) {
        // A section that does not carry the property gives an invalid variant, hence an empty
        // string, and is skipped; that keeps the untitled sections out of the text.
        const QString title = section->property("groupTitle").toString();
        // isVisibleTo() asks whether the section would show if the page did, so the answer does
        // not depend on the window being on screen.
        if (title.isEmpty() || !section->isVisibleTo(screen))
            continue;
        QStringList labels;
        for (QWidget* row : section->rows()) {
            // The mark makes the kind of row part of the compared text: "Mi empresa ▸" opens in
            // place, "Mi empresa" leads straight to its page. Widgets of other kinds add nothing.
            if (auto* expandable = qobject_cast<ExpandableRow*>(row))
                labels << expandable->item().label + QStringLiteral(" ▸");
            else if (auto* plain = qobject_cast<ListRow*>(row))
                labels << plain->titleBlock()->text();
        }
        parts << title + QStringLiteral(": ") + labels.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace

// The world is a member and not a local of startWith(), because the page that helper returns is
// still used after it has ended.
class TestMoreScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;

    // Returns null when the world does not start, so callers check the pointer with QVERIFY before
    // they use it. The setup has to be complete at this point, as the world starts before the page
    // is made.
    MoreScreen* startWith(AccountWorld::Setup setup) {
        world = std::make_unique<AccountWorld>();
        if (!world->start(std::move(setup)))
            return nullptr;
        auto* screen = new MoreScreen;
        world->setPage(screen);
        return screen;
    }
    // A rebuilt list leaves its old rows hidden until they are deleted.
    template <typename W> W* visible(QWidget* in, const char* name = nullptr) {
        const QList<W*> found =
            name ? in->findChildren<W*>(QString::fromLatin1(name)) : in->findChildren<W*>();
        // Takes the first match in child order that is not hidden, or null. Callers that poll with
        // QTRY_VERIFY rely on the null while the rows are not there yet.
        for (W* widget : found)
            if (widget->isVisibleTo(in))
                return widget;
        return nullptr;
    }
    ListRow* visibleRow(QWidget* in, const char* name) { return visible<ListRow>(in, name); }
    // An absent row and a row without a value both read as an empty string, so QTRY_COMPARE can
    // poll this while the page is still loading without reaching through a null pointer.
    QString companyValue(QWidget* in) {
        ListRow* row = visibleRow(in, "companyRow");
        return row && row->valueBlock() ? row->valueBlock()->text() : QString();
    }

private slots:
    // Runs after each data row as well as after each plain case, so no world is carried over from
    // one row to the next.
    void cleanup() {
        world.reset();
        // A sheet closed with its window ends its awaiting task on the next turn of the loop.
        QCoreApplication::processEvents();
    }

    void tileColours_data() {
        QTest::addColumn<QString>("path");
        // Written as 0xAARRGGBB, the layout of QRgb, here with full alpha throughout.
        QTest::addColumn<uint>("colour");
        QTest::addRow("sales") << "/dashboard/ventas" << 0xFFFF9500u;
        // This path lies below the one for sales and still has a colour of its own, so a lookup
        // that stopped at the first matching prefix would fail here.
        QTest::addRow("qr charges") << "/dashboard/ventas/cobros-qr" << 0xFF5856D6u;
        QTest::addRow("company") << "/dashboard/empresa" << 0xFF8E8E93u;
        QTest::addRow("catalogue") << "/dashboard/catalogo" << 0xFFA2845Eu;
        QTest::addRow("not in the table") << "/dashboard/perfil" << 0xFF0A84FFu;
    }
    void tileColours() {
        QFETCH(QString, path);
        QFETCH(uint, colour);
        QCOMPARE(more_screen::tileColorFor(path).rgba(), QRgb(colour));
    }

    void listedGroups_data() {
        QTest::addColumn<QList<NavGroup>>("groups");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("listed");
        // Productos has two pages below it and Mi empresa one; the last row of the table turns on
        // that difference.
        const QList<NavGroup> groups{
            NavGroup{QStringLiteral("Operación"),
                     {item("Panel", "/a"), item("Ventas", "/b"), item("Clientes", "/c")}},
            NavGroup{QStringLiteral("Catálogo"),
                     {item("Productos", "/p", 2), item("Mi empresa", "/e", 1)}},
        };
        QTest::addRow("no tabs") << groups << QStringList()
                                 << "Operación: Panel, Ventas, Clientes | Catálogo: Productos, "
                                    "Mi empresa";
        QTest::addRow("tabs left out") << groups << QStringList{"/a", "/b"}
                                       << "Operación: Clientes | Catálogo: Productos, Mi empresa";
        QTest::addRow("a group of only tabs is dropped")
            << groups << QStringList{"/a", "/b", "/c"} << "Catálogo: Productos, Mi empresa";
        // Both paths are tabs here. Productos, with 2 pages below, is still listed because its tab
        // does not take the place of them; Mi empresa, with 1, is dropped as a plain entry would
        // be.
        QTest::addRow("a tab with pages below stays, one with a single page goes")
            << groups << QStringList{"/p", "/e"}
            << "Operación: Panel, Ventas, Clientes | Catálogo: Productos";
    }
    void listedGroups() {
        QFETCH(QList<NavGroup>, groups);
        QFETCH(QStringList, tabs);
        QFETCH(QString, listed);
        QList<AppTab> bar;
        for (const QString& path : tabs)
            bar << tab(path);
        QCOMPARE(describe(more_screen::listedGroups(groups, bar)), listed);
    }

    void thePagesNoTabOffers_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("features");
        QTest::addColumn<QString>("sections");
        QTest::addRow("owner with the cash register")
            << "OWNER"
            << "CASH_REGISTER,INVENTORY"
            << "Operación: Clientes | Catálogo e inventario: Productos ▸, Inventario, Reportes | "
               "Configuración: Usuarios, Mi empresa ▸";
        // Expects the same text as the row above: for an owner the cash register feature makes no
        // difference to this list.
        QTest::addRow("owner without it")
            << "OWNER"
            << "INVENTORY"
            << "Operación: Clientes | Catálogo e inventario: Productos ▸, Inventario, Reportes | "
               "Configuración: Usuarios, Mi empresa ▸";
        // Compared with the owner, Inventario, Reportes and Usuarios are gone, and Mi empresa has
        // turned from a row that opens into a plain one.
        QTest::addRow("seller with the cash register")
            << "SELLER"
            << "CASH_REGISTER"
            << "Operación: Clientes | Catálogo e inventario: Productos ▸ | Configuración: Mi "
               "empresa";
    }
    void thePagesNoTabOffers() {
        QFETCH(QString, role);
        QFETCH(QString, features);
        QFETCH(QString, sections);
        AccountWorld::Setup setup;
        setup.tenant.role = role;
        setup.tenant.features = features;
        auto* screen = startWith(setup);
        QVERIFY(screen);
        QTRY_COMPARE(describe(screen), sections);
        // Around the pages: the account first, then the printer, the appearance and the sign-out.
        QVERIFY(screen->findChild<AccountSection*>());
        QVERIFY(screen->findChild<DevicePrinterSection*>());
        QVERIFY(screen->findChild<AppearanceSection*>());
        QVERIFY(screen->findChild<LogoutSection*>());
        // The default setup gives no row for changing company; theCompanyRow() covers when there
        // is one. This search counts hidden widgets too, so the row must not exist at all.
        QVERIFY(!screen->findChild<QWidget*>("companyRow"));
    }

    // The printer row opens the printer sheet over the page.
    void thePrinterRowOpensThePrinterSheet() {
        auto* screen = startWith({});
        QVERIFY(screen);
        QTRY_VERIFY(screen->findChild<DevicePrinterSection*>());
        QTest::mouseClick(screen->findChild<DevicePrinterSection*>()->row(), Qt::LeftButton);
        // Searched from the window, because the sheet lies over the page and is not looked for
        // among the page's own children.
        QTRY_VERIFY(world->window().findChild<QWidget*>(QStringLiteral("printerSheet")));
    }

    void theCompanyRow_data() {
        QTest::addColumn<int>("companies");
        QTest::addRow("one company") << 1;
        QTest::addRow("two companies") << 2;
    }
    void theCompanyRow() {
        QFETCH(int, companies);
        AccountWorld::Setup setup;
        // mid(0, 1) keeps the first company, mid(0, 2) both, so Comercial Illimani is the first in
        // either case.
        setup.companies = QList<CompanySummary>{companyOf(1, "Comercial Illimani"),
                                                companyOf(2, "Salteñería El Prado")}
                              .mid(0, companies);
        auto* screen = startWith(setup);
        QVERIFY(screen);
        // The account section has to be there before the row is looked up. Otherwise a missing row
        // could just mean that the page has not loaded, and the case of one company would prove
        // nothing.
        QTRY_VERIFY(screen->findChild<AccountSection*>());
        ListRow* row = visibleRow(screen, "companyRow");
        QCOMPARE(row != nullptr, companies > 1);
        if (!row)
            return;
        QCOMPARE(row->titleBlock()->text(), QStringLiteral("Empresa"));
        // The row is looked up afresh on each try and no pointer is kept, since a rebuild of the
        // list may replace it while the company's name is still on its way.
        QTRY_COMPARE(visibleRow(screen, "companyRow")->valueBlock()->text(),
                     QStringLiteral("Comercial Illimani"));
        QTest::mouseClick(visibleRow(screen, "companyRow"), Qt::LeftButton);
        auto* sheet = world->window().findChild<layers::SheetLayer*>();
        QVERIFY(sheet && world->layerOpen());
        // The sheet's rows have the same object name as the row on the page, so the count is taken
        // inside the sheet: one row for each of the two companies.
        QCOMPARE(sheet->findChildren<ListRow*>("companyRow").size(), 2);
    }

    void anEntryWithPagesOpensAndLeads() {
        AccountWorld::Setup setup;
        setup.tenant.features = QStringLiteral("INVENTORY");
        auto* screen = startWith(setup);
        QVERIFY(screen);
        ExpandableRow* products = nullptr;
        // The assignment is repeated on each try, so the pointer is set as soon as the row appears
        // and is known to be non-null afterwards.
        QTRY_VERIFY(products = visible<ExpandableRow>(screen));
        QCOMPARE(products->item().label, QStringLiteral("Productos"));
        QVERIFY(!products->isOpen());
        // The chevron belongs to rows that lead to a page, as aPlainRowLeadsToItsPage() checks;
        // this header opens the list below it instead.
        QVERIFY(!products->header()->hasChevron());
        QWidget* children = products->findChild<QWidget*>("expandableChildren");
        QVERIFY(!children->isVisibleTo(screen));

        QTest::mouseClick(products->header(), Qt::LeftButton);
        QVERIFY(products->isOpen());
        QVERIFY(children->isVisibleTo(screen));
        QStringList labels;
        for (ListRow* row : products->childRows())
            labels << row->titleBlock()->text();
        // The entry's own page comes first among its children under the same label: a click on the
        // header does not navigate, so this row is the way to it.
        QCOMPARE(labels, (QStringList{"Productos", "Categorías", "Personalizaciones",
                                      "Unidades de medida"}));
        QTest::mouseClick(products->childRows()[1], Qt::LeftButton);
        QCOMPARE(world->router().location().path(),
                 QStringLiteral("/dashboard/catalogo/categorias"));

        // The click on Categorías changed the router's location, but the page was placed in the
        // window directly and is still there to be closed.
        QTest::mouseClick(products->header(), Qt::LeftButton);
        QVERIFY(!products->isOpen());
        QVERIFY(!children->isVisibleTo(screen));
    }

    // Reloads of the session's data change only what they change: the rows, the open entry,
    // the focus and the scroll position stay.
    void aReloadUpdatesThePageInPlace() {
        AccountWorld::Setup setup;
        setup.tenant.features = QStringLiteral("INVENTORY");
        setup.companies = {companyOf(1, "Comercial Illimani"), companyOf(2, "Salteñería El Prado")};
        // Low enough for the page to overflow. The scroll bar clamps what it is given, so without
        // a range of at least 120, checked below, the position set here could not be kept or
        // compared.
        setup.window = QSize(390, 480);
        auto* screen = startWith(setup);
        QVERIFY(screen);
        ExpandableRow* products = nullptr;
        QTRY_VERIFY(products = visible<ExpandableRow>(screen));
        QTRY_COMPARE(companyValue(screen), QStringLiteral("Comercial Illimani"));
        QTest::mouseClick(products->header(), Qt::LeftButton);
        QVERIFY(products->isOpen());
        // A QPointer turns null when its row is deleted, which is how the end of this case tells a
        // kept row from a rebuilt one that looks the same.
        QPointer<ListRow> customers = visibleRow(screen, "pageRow");
        customers->setFocus();
        QTRY_VERIFY(customers->hasFocus());
        auto* scroll = screen->findChild<QScrollArea*>()->verticalScrollBar();
        QVERIFY(scroll->maximum() >= 120);
        scroll->setValue(120);

        int shown = 0;
        // Counts how often the page's view is published from here on. The subscription is held in
        // a variable so that it lasts to the end of the case.
        const state::Subscription counting = world->container().listen(
            more_screen::viewProvider, [&shown](const more_screen::View&) { ++shown; });
        const int builds = world->companyBuilds;
        world->container().invalidate(session::tenantContextProvider);
        world->container().invalidate(session::currentCompanyProvider);
        // The zero below means something only once the reload has really taken place: the company
        // was built once more, the context is no longer loading and pending events have run.
        QTRY_COMPARE(world->companyBuilds, builds + 1);
        QTRY_VERIFY(!world->container().read(session::tenantContextProvider).isLoading());
        QCoreApplication::processEvents();
        QCOMPARE(shown, 0);

        // The company's new name reaches its row alone.
        world->setup.companies[0] = companyOf(1, "Comercial Illimani SRL");
        world->container().invalidate(session::currentCompanyProvider);
        QTRY_COMPARE(companyValue(screen), QStringLiteral("Comercial Illimani SRL"));
        // One new view for the new name, counted from zero; the two reloads that brought equal
        // data added nothing.
        QCOMPARE(shown, 1);
        QCoreApplication::processEvents();
        // Checked before the focus, as the pointer would be null had the row been rebuilt.
        QVERIFY(customers);
        QVERIFY(customers->hasFocus());
        QVERIFY(products->isOpen());
        QCOMPARE(scroll->value(), 120);
    }

    void aPlainRowLeadsToItsPage() {
        auto* screen = startWith({});
        QVERIFY(screen);
        ListRow* customers = nullptr;
        QTRY_VERIFY(customers = visibleRow(screen, "pageRow"));
        QCOMPARE(customers->titleBlock()->text(), QStringLiteral("Clientes"));
        QVERIFY(customers->hasChevron());
        QTest::mouseClick(customers, Qt::LeftButton);
        QCOMPARE(world->router().location().path(), QStringLiteral("/dashboard/clientes"));
    }
};

// The class with Q_OBJECT is defined in a source file, so moc's output has to be included here,
// after the definition.
TENDAL_TEST_MAIN(TestMoreScreen)
#include "tst_more_screen.moc"
