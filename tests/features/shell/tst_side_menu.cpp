/*
 * Tests the shell's side menu at two levels. MenuFixture shows the menu alone over fixed company
 * and profile values, and the tests click its rows or call setLocation and setTenant, then read
 * open state, selection, labels and the router's path. FrameFixture shows the whole shell, whose
 * tenant context is held back until load() puts an answer in a ContextServer; fetchContext polls
 * for it through the file-wide `server` pointer. The picture source, state root, theme and
 * animation switch are global as well, so a test that changes one sets it again as its last step.
 */
#include "core/json/json_value.h"
#include "features/shell/frame/app_shell.h"
#include "features/shell/frame/side_menu.h"
#include "features/shell/frame/side_menu_brand.h"
#include "features/shell/frame/side_menu_entry.h"
#include "features/shell/frame/side_menu_footer.h"
#include "features/shell/frame/side_menu_row.h"
#include "models/company.h"
#include "models/my_profile.h"
#include "navigation/app_router.h"
#include "platform/picture_loader.h"
#include "platform/router/location.h"
#include "platform/state/state.h"
#include "services/session/session_data_providers.h"
#include "style/theme/app_colors_x.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/basics/user_avatar.h"

#include "support/gallery.h"
#include "support/shell_fixture.h"
#include "support/tenant_fixture.h"

#include "widgets/layers/overlay_stack.h"
#include <QCoroTimer>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// Both an entry and one of its children carry this path, so the tests tell them apart as
// entry(catalogue) and child(catalogue, catalogue).
const QString catalogue = QStringLiteral("/dashboard/catalogo");
const QString categories = QStringLiteral("/dashboard/catalogo/categorias");
const QString units = QStringLiteral("/dashboard/catalogo/unidades");

Company companyOf(const QString& name, const std::optional<QString>& logo = std::nullopt) {
    json::Value value = json::Value::object();
    value["id"] = 7;
    value["name"] = name.toStdString();
    // Without a logo the key is left out of the JSON altogether, not written as null.
    if (logo)
        value["logo_url"] = logo->toStdString();
    return Company::fromJson(value);
}

MyProfile profileOf(const QString& name, const QString& lastName) {
    json::Value value = json::Value::object();
    value["id"] = 3;
    // Differs from the real name on purpose of the check: footerName expects "María Quispe" from
    // the two name fields, so this value must not show up there.
    value["username"] = "mquispe";
    value["name"] = name.toStdString();
    value["last_name"] = lastName.toStdString();
    return MyProfile::fromJson(value);
}

// Goes through JSON directly because the footer tests need a chosen user name, which the tenantOf
// calls here do not pass. Both arrays are present but empty, so only the company role is set.
TenantContext withUsername(const QString& role, const QString& username) {
    json::Value value = json::Value::object();
    value["orgRole"] = role.toStdString();
    value["username"] = username.toStdString();
    value["platformRoles"] = json::Value::array();
    value["features"] = json::Value::array();
    return TenantContext::fromJson(value);
}

// Builds a fresh context on each call. aNewTenantKeepsTheOpenStateOfEntriesThatStay relies on two
// such results counting as the same context by content.
TenantContext owner() {
    return fixtures::tenantOf(QStringLiteral("OWNER"), {}, QStringLiteral("all"));
}

// A side menu alone, over its own router and company and profile values.
struct MenuFixture {
    explicit MenuFixture(const TenantContext& tenant, const QString& location,
                         std::optional<Company> company = std::nullopt,
                         std::optional<MyProfile> profile = std::nullopt)
        : app(std::make_shared<router::Router>(navigation::appConfig([] { return true; }))),
          container({session::currentCompanyProvider.overrideWithValue(company),
                     session::profileProvider.overrideWithValue(profile),
                     navigation::routerProvider.overrideWithValue(app)}) {
        // The location is handed over as text and is not taken from the router, so a test moves
        // the selection with setLocation, while clicks are checked on `app`.
        menu = std::make_unique<SideMenu>(tenant, location, container);
        menu->resize(SideMenu::menuWidth, 800);
        // isVisible() is true only when the ancestors are shown too, so the visibility checks on
        // rows would fail without this.
        menu->show();
    }

    SideMenuEntry* entry(const QString& path) const { return menu->entryFor(path); }
    // Finds the position of the path among the item's children and returns the row widget at that
    // position, so the item's list and the widget list must keep the same order. Gives null when
    // the entry is absent or has no such child.
    SideMenuRow* child(const QString& parent, const QString& path) const {
        SideMenuEntry* owner = entry(parent);
        if (!owner)
            return nullptr;
        for (int i = 0; i < owner->item().children.size(); ++i) {
            if (owner->item().children[i].path == path)
                return owner->children()[i];
        }
        return nullptr;
    }
    QStringList selectedLabels() const {
        QStringList labels;
        // The search is recursive and takes in headers, nested rows and rows hidden in a closed
        // entry. A result of one label therefore proves that no other row is selected.
        for (SideMenuRow* row : menu->findChildren<SideMenuRow*>()) {
            if (row->isSelected())
                labels << row->label();
        }
        return labels;
    }

    // The order of these members matters: the container's override takes `app`, and the menu is
    // built over the container. Destruction runs in reverse, so the menu goes while both still
    // exist.
    std::shared_ptr<router::Router> app;
    state::Container container;
    std::unique_ptr<SideMenu> menu;
};

// Lists top-level entries only; labels of nested rows are not included.
QStringList labelsOf(const SideMenu& menu) {
    QStringList labels;
    for (const SideMenuEntry* entry : menu.entries())
        labels << entry->item().label;
    return labels;
}

// Hands out the tenant context once the test gives one; each fetch takes one answer.
struct ContextServer {
    // Empty means that no answer is waiting. fetchContext empties it on taking the answer, and
    // load() watches for exactly that.
    std::optional<TenantContext> next;
    void answer(TenantContext context) { next = std::move(context); }
};

// Points to the running FrameFixture's `contexts` and is null outside its life. A fetch tests it
// on each poll, since its coroutine may still be waiting when the fixture ends.
ContextServer* server = nullptr;

// Stands for the selected company: the context watches it, so a switch starts from loading.
class CompanyChoice : public state::Notifier<int> {
public:
    // Starts at 1, so choose(2) is a real change for whatever watches it.
    int build(state::Ref&) override { return 1; }
    void choose(int company) { setState(company); }
};
const state::NotifierProvider<CompanyChoice> companyChoiceProvider{"testCompanyChoice"};

// Waits by polling every 2 ms, so the shell stays in its loading state for as long as the test
// wishes. The ref is taken by value, which gives the coroutine its own copy across suspensions.
QCoro::Task<TenantContext> fetchContext(state::Ref ref) {
    // The value is not used; watching it ties the fetch to the company choice. It stands before
    // the first co_await so that the tie exists even while the fetch is still waiting.
    ref.watch(companyChoiceProvider);
    // A fetch of an ended test, or one superseded meanwhile, takes no answer.
    while (ref.isCurrent() && server && !server->next)
        co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    // The loop also ends when the fetch is superseded or the fixture is gone, and then there may
    // be nothing to read. Past this check `server` is set and holds an answer, as nothing suspends
    // in between.
    if (!ref.isCurrent() || !server)
        throw std::runtime_error("superseded");
    // Copied out before the reset, which makes an answer good for one fetch: after an invalidate
    // the next fetch waits until load() is called again.
    TenantContext context = *server->next;
    server->next.reset();
    co_return context;
}

// The whole frame; the tenant context comes when the test gives it.
struct FrameFixture : fixtures::ShellFixture {
    FrameFixture(const QString& location, int width, std::optional<Company> company = {},
                 std::optional<MyProfile> profile = {})
        : ShellFixture({session::tenantContextProvider.overrideWith(fetchContext),
                        session::currentCompanyProvider.overrideWithValue(company),
                        session::profileProvider.overrideWithValue(profile)}) {
        // `contexts` is a member of this class and so is constructed after the ShellFixture base;
        // its address is handed out only here. It must come before open(), because a fetch that
        // finds `server` null throws instead of waiting.
        server = &contexts;
        auto* page = new QLabel(QStringLiteral("Página"));
        page->setObjectName(QStringLiteral("page"));
        open(page, location, width);
    }
    ~FrameFixture() {
        // The shell goes first, while `contexts` is still alive. Clearing the pointer next, before
        // the member is destroyed, lets a fetch that wakes up later end by throwing rather than
        // read a dead object.
        shell.reset();
        server = nullptr;
    }
    void load(TenantContext context) {
        contexts.answer(std::move(context));
        // Needed besides the next check: on a refresh the frame is already showing, so that check
        // alone could pass before the new context had been fetched.
        QTRY_VERIFY(!contexts.next);
        QTRY_COMPARE(shell->showing(), AppShell::Showing::frame);
    }

    ContextServer contexts;
};

} // namespace

class TestSideMenu : public QObject {
    Q_OBJECT

private slots:
    void firstShownOnAChildPageOpensItsEntry() {
        // The location given at construction is what opens the entry; nothing is clicked here.
        MenuFixture fixture(owner(), categories);
        SideMenuEntry* products = fixture.entry(catalogue);
        QVERIFY(products && products->expands());
        QVERIFY(products->isOpen());
        // The header stays plain although its path is the beginning of the current one; the child
        // row carries the selection.
        QVERIFY(!products->header()->isSelected());
        QVERIFY(fixture.child(catalogue, categories)->isSelected());
        QVERIFY(fixture.child(catalogue, categories)->isVisible());
        // The child with its parent's path is selected only on that path.
        QVERIFY(!fixture.child(catalogue, catalogue)->isSelected());
        QCOMPARE(fixture.selectedLabels(), QStringList{QStringLiteral("Categorías")});
    }

    void onTheParentsPathTheChildRowIsSelected() {
        MenuFixture fixture(owner(), catalogue);
        SideMenuEntry* products = fixture.entry(catalogue);
        QVERIFY(products->isOpen());
        // Header and child match this location equally, and only the child may show it, or two
        // rows would be marked at once.
        QVERIFY(!products->header()->isSelected());
        QVERIFY(fixture.child(catalogue, catalogue)->isSelected());
        QCOMPARE(fixture.selectedLabels(), QStringList{QStringLiteral("Productos")});
        QVERIFY(fixture.child(catalogue, catalogue)->isNested());
    }

    // The open state follows the location only at the first showing. Afterwards clicks on the
    // header decide, and setLocation moves the selection alone.
    void closingByHandThenMovingKeepsItClosed() {
        MenuFixture fixture(owner(), categories);
        SideMenuEntry* products = fixture.entry(catalogue);
        QVERIFY(products->isOpen());
        QTest::mouseClick(products->header(), Qt::LeftButton);
        QVERIFY(!products->isOpen());
        // A closed entry keeps its child rows and only hides them, which is why child() still
        // finds one.
        QVERIFY(!fixture.child(catalogue, categories)->isVisible());
        fixture.menu->setLocation(units);
        QVERIFY(!products->isOpen());
        // The selection moved all the same, out of sight.
        QVERIFY(fixture.child(catalogue, units)->isSelected());
        QVERIFY(!fixture.child(catalogue, categories)->isSelected());
        // Opening by hand shows it.
        QTest::mouseClick(products->header(), Qt::LeftButton);
        QVERIFY(products->isOpen());
        QVERIFY(fixture.child(catalogue, units)->isVisible());
    }

    void firstShownElsewhereStaysClosedWhenMovingIntoIt() {
        // The counterpart of the test above: the first location lies outside the entry, so it
        // starts closed and moving inside does not open it.
        MenuFixture fixture(owner(), QStringLiteral("/dashboard"));
        SideMenuEntry* products = fixture.entry(catalogue);
        QVERIFY(!products->isOpen());
        QCOMPARE(fixture.selectedLabels(), QStringList{QStringLiteral("Panel")});
        fixture.menu->setLocation(categories);
        QVERIFY(!products->isOpen());
        // "/dashboard" begins the other paths used here too, so this shows that a header is not
        // selected by a mere prefix.
        QVERIFY(!fixture.entry(QStringLiteral("/dashboard"))->header()->isSelected());
        QVERIFY(fixture.child(catalogue, categories)->isSelected());
    }

    void chevronFollowsTheOpenState() {
        MenuFixture fixture(owner(), categories);
        SideMenuEntry* products = fixture.entry(catalogue);
        auto* chevron = qobject_cast<IconGlyph*>(products->header()->trailing());
        // qobject_cast gives null when the trailing widget is of another type, so this has to hold
        // before the glyph is read.
        QVERIFY(chevron);
        QCOMPARE(chevron->glyph(), SideMenuEntry::openGlyph);
        QTest::mouseClick(products->header(), Qt::LeftButton);
        // Read through the pointer taken before the click, so the glyph has to change on the same
        // widget.
        QCOMPARE(chevron->glyph(), SideMenuEntry::closedGlyph);
    }

    void aReportSubItemSelectsNothing() {
        // The menu has no row for this page, and the reports entry does not light up in its place:
        // selection does not fall back to the nearest parent path.
        MenuFixture fixture(owner(), QStringLiteral("/dashboard/reportes/meses"));
        QVERIFY(fixture.selectedLabels().isEmpty());
        SideMenuEntry* reports = fixture.entry(QStringLiteral("/dashboard/reportes"));
        QVERIFY(reports && !reports->expands());
    }

    // An empty `children` list also means that the entry is a plain row that does not expand.
    void companyEntryByRole_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("features");
        QTest::addColumn<QStringList>("children");
        // Qt Test stores streamed character literals as QString, which fits the QString columns.
        QTest::newRow("a seller: one page, a plain row") << "SELLER"
                                                         << "all" << QStringList{};
        // No features are passed here, and "Mi ecommerce" is missing from the expected children;
        // the owner row with "all" has it between the other two.
        QTest::newRow("an admin without the online store")
            << "ADMIN"
            << "" << QStringList{"Datos y marca", "Actividad"};
        QTest::newRow("an owner with every module")
            << "OWNER"
            << "all" << QStringList{"Datos y marca", "Mi ecommerce", "Actividad"};
    }
    void companyEntryByRole() {
        QFETCH(QString, role);
        QFETCH(QString, features);
        QFETCH(QStringList, children);
        MenuFixture fixture(fixtures::tenantOf(role, {}, features), QStringLiteral("/dashboard"));
        SideMenuEntry* company = fixture.entry(QStringLiteral("/dashboard/empresa"));
        QVERIFY(company);
        QCOMPARE(company->expands(), !children.isEmpty());
        QStringList labels;
        for (const SideMenuRow* row : company->children())
            labels << row->label();
        QCOMPARE(labels, children);
        // The checks below hold only for the plain row: a click on an expandable header opens or
        // closes it and leaves the router alone.
        if (!children.isEmpty())
            return;
        QCOMPARE(company->header()->label(), QStringLiteral("Mi empresa"));
        QVERIFY(!company->header()->trailing());
        QTest::mouseClick(company->header(), Qt::LeftButton);
        QCOMPARE(fixture.app->location().path(), QStringLiteral("/dashboard/empresa"));
    }

    void tappingRowsNavigates() {
        MenuFixture fixture(owner(), categories);
        QTest::mouseClick(fixture.entry(QStringLiteral("/dashboard/clientes"))->header(),
                          Qt::LeftButton);
        QCOMPARE(fixture.app->location().path(), QStringLiteral("/dashboard/clientes"));
        // The fixture starts on the categories page, so the entry is open and this row is on
        // screen to be clicked.
        QTest::mouseClick(fixture.child(catalogue, units), Qt::LeftButton);
        QCOMPARE(fixture.app->location().path(), units);
        // A header only opens and closes.
        QTest::mouseClick(fixture.entry(catalogue)->header(), Qt::LeftButton);
        // Had the header navigated, the path would now be the catalogue's and no longer the units
        // page from the click before.
        QCOMPARE(fixture.app->location().path(), units);
    }

    // `groups` holds the titles in display order, joined by commas. `present` and `absent` are
    // samples of entry labels, not the full menu for that role.
    void visibleGroups_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("platformRoles");
        QTest::addColumn<QString>("features");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("a viewer") << "VIEWER"
                                  << ""
                                  << ""
                                  << "Operación,Catálogo e inventario,Configuración"
                                  << QStringList{"Panel",    "Punto de venta", "Ventas",
                                                 "Clientes", "Productos",      "Mi empresa"}
                                  << QStringList{"Caja", "Reportes", "Usuarios", "Empresas"};
        QTest::newRow("a seller with every module")
            << "SELLER"
            << ""
            << "all"
            << "Operación,Catálogo e inventario,Configuración"
            << QStringList{"Pedidos en línea", "Caja", "Inventario", "Menú digital"}
            << QStringList{"Cobros QR", "Descuentos", "Gastos",
                           "Reportes",  "Sucursales", "Usuarios"};
        // Read with the seller row, this marks the step between the roles: "Cobros QR", "Gastos"
        // and "Reportes" appear, while "Descuentos" still waits for the owner.
        QTest::newRow("a supervisor")
            << "SUPERVISOR"
            << ""
            << "all"
            << "Operación,Catálogo e inventario,Configuración"
            << QStringList{"Cobros QR", "Gastos", "Reportes", "Sucursales", "Usuarios"}
            << QStringList{"Descuentos", "Personal", "Empresas"};
        QTest::newRow("an owner") << "OWNER"
                                  << ""
                                  << "all"
                                  << "Operación,Catálogo e inventario,Configuración"
                                  << QStringList{"Descuentos", "Personal", "Usuarios"}
                                  << QStringList{"Empresas", "Servidor"};
        // With no company role and no features, "Reportes" and "Usuarios" are still expected, but
        // "Caja" and "Inventario" are not.
        QTest::newRow("support staff without a company role")
            << ""
            << "SUPPORT"
            << ""
            << "Operación,Catálogo e inventario,Configuración,Plataforma"
            << QStringList{"Usuarios", "Reportes", "Empresas", "Actividad super admin"}
            << QStringList{"Servidor", "Caja", "Inventario"};
        // The one row that expects "Servidor". Its empty `absent` list means that the last loop of
        // the test checks nothing.
        QTest::newRow("a super administrator")
            << ""
            << "SUPER_ADMIN"
            << "all"
            << "Operación,Catálogo e inventario,Configuración,Plataforma"
            << QStringList{"Empresas", "Actividad super admin", "Servidor", "Caja"}
            << QStringList{};
        // SUPPORT adds the "Plataforma" group to an owner's menu, but not "Servidor".
        QTest::newRow("an owner with support duties")
            << "OWNER"
            << "SUPPORT"
            << ""
            << "Operación,Catálogo e inventario,Configuración,Plataforma" << QStringList{"Empresas"}
            << QStringList{"Servidor"};
    }
    void visibleGroups() {
        QFETCH(QString, role);
        QFETCH(QString, platformRoles);
        QFETCH(QString, features);
        QFETCH(QString, groups);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        MenuFixture fixture(fixtures::tenantOf(role, platformRoles, features),
                            QStringLiteral("/dashboard"));
        // Compared twice, first as the menu reports its groups and then as the title widgets hold
        // them, so a title that is known but not drawn is noticed.
        QCOMPARE(fixture.menu->groupTitles().join(QLatin1Char(',')), groups);
        QStringList shownTitles;
        for (const TextBlock* title : fixture.menu->findChildren<TextBlock*>("sideMenuGroupTitle"))
            shownTitles << title->text();
        QCOMPARE(shownTitles.join(QLatin1Char(',')), groups);
        const QStringList labels = labelsOf(*fixture.menu);
        for (const QString& label : present)
            QVERIFY2(labels.contains(label), qPrintable(label));
        for (const QString& label : absent)
            QVERIFY2(!labels.contains(label), qPrintable(label));
    }

    // The rows fix the precedence. SUPER_ADMIN wins over a company role (OWNER gives "Super
    // admin"), a company role wins over SUPPORT (ADMIN gives "Administrador"), SUPPORT shows only
    // when alone, and with neither the line is empty.
    void footerRoleLine_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("platformRoles");
        QTest::addColumn<QString>("line");
        QTest::newRow("support staff without a company role") << ""
                                                              << "SUPPORT"
                                                              << "Soporte";
        QTest::newRow("a super administrator") << ""
                                               << "SUPER_ADMIN"
                                               << "Super admin";
        QTest::newRow("a super administrator who owns the company") << "OWNER"
                                                                    << "SUPER_ADMIN"
                                                                    << "Super admin";
        QTest::newRow("support staff with a company role") << "ADMIN"
                                                           << "SUPPORT"
                                                           << "Administrador";
        QTest::newRow("a seller") << "SELLER"
                                  << ""
                                  << "Vendedor";
        QTest::newRow("an owner") << "OWNER"
                                  << ""
                                  << "Propietario";
        QTest::newRow("nothing known") << ""
                                       << ""
                                       << "";
    }
    void footerRoleLine() {
        QFETCH(QString, role);
        QFETCH(QString, platformRoles);
        QFETCH(QString, line);
        const TenantContext tenant = fixtures::tenantOf(role, platformRoles);
        QCOMPARE(SideMenuFooter::roleLineFor(tenant), line);
        MenuFixture fixture(tenant, QStringLiteral("/dashboard"));
        QCOMPARE(fixture.menu->footer()->roleLine(), line);
        auto* shown = fixture.menu->footer()->findChild<TextBlock*>("sideMenuUserRole");
        // An empty line hides its text block, so it does not remain as a blank row.
        QCOMPARE(shown->isVisible(), !line.isEmpty());
    }

    void footerName() {
        // The user name is set in both cases, so the first one shows that the profile's name takes
        // precedence over it.
        const TenantContext tenant = withUsername(QStringLiteral("SELLER"), QStringLiteral("ana"));
        {
            MenuFixture fixture(tenant, QStringLiteral("/dashboard"), std::nullopt,
                                profileOf(QStringLiteral("María"), QStringLiteral("Quispe")));
            QCOMPARE(fixture.menu->footer()->name(), QStringLiteral("María Quispe"));
            QCOMPARE(fixture.menu->footer()->avatar()->initials(), QStringLiteral("MQ"));
        }
        {
            // No profile: the context's user name, and "?" on the avatar.
            MenuFixture fixture(tenant, QStringLiteral("/dashboard"));
            QCOMPARE(fixture.menu->footer()->name(), QStringLiteral("ana"));
            QCOMPARE(fixture.menu->footer()->avatar()->initials(), QStringLiteral("?"));
        }
        // With neither a profile nor a user name given, the result is an empty string, not a
        // placeholder.
        QCOMPARE(
            SideMenuFooter::nameFor(fixtures::tenantOf(QStringLiteral("SELLER")), std::nullopt),
            QString());
    }

    void footerTapOpensTheUserSheet() {
        // The tap opens "Tu cuenta" over the menu and does not navigate.
        MenuFixture fixture(owner(), QStringLiteral("/dashboard"));
        // Stores the address of this fixture's container globally, so it has to be cleared before
        // the fixture goes out of scope.
        state::setRoot(&fixture.container);
        const QString before = fixture.app->location().path();
        QVERIFY(fixture.menu->footer()->isInteractive());
        QTest::mouseClick(fixture.menu->footer(), Qt::LeftButton);
        // Waits because the sheet need not be open by the time the click returns.
        QTRY_VERIFY(layers::OverlayStack::anyOpenIn(fixture.menu.get()));
        QCOMPARE(fixture.app->location().path(), before);
        // The menu, with the sheet over it, is destroyed while the root still points to a live
        // container; only then is the root cleared.
        fixture.menu.reset();
        state::setRoot(nullptr);
    }

    void brandWithoutCompany() {
        MenuFixture fixture(owner(), QStringLiteral("/dashboard"));
        QCOMPARE(fixture.menu->brand()->name(), QStringLiteral("NORVIK"));
        QVERIFY(fixture.menu->brand()->logo()->showsDefault());
    }

    void brandOfTheCompany() {
        // Answers from memory, so no network is used. Just one address is given a picture; the
        // second case asks for another and so meets a failed load.
        auto pictures = std::make_shared<picture_loader::FixedSource>();
        QImage logo(64, 64, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        pictures->set(QUrl(QStringLiteral("https://img.example/logo.png")), logo);
        picture_loader::setCurrent(pictures);
        {
            MenuFixture fixture(owner(), QStringLiteral("/dashboard"),
                                companyOf(QStringLiteral("Café Aroma"),
                                          QStringLiteral("https://img.example/logo.png")));
            QCOMPARE(fixture.menu->brand()->name(), QStringLiteral("Café Aroma"));
            // The default logo can be judged only once loading is over; checked earlier, the
            // result would depend on timing.
            QTRY_VERIFY(!fixture.menu->brand()->logo()->isLoading());
            QVERIFY(!fixture.menu->brand()->logo()->showsDefault());
        }
        {
            // A picture that cannot be had: the app's logo, silently.
            MenuFixture fixture(owner(), QStringLiteral("/dashboard"),
                                companyOf(QStringLiteral("Café Aroma"),
                                          QStringLiteral("https://img.example/missing.png")));
            QTRY_VERIFY(!fixture.menu->brand()->logo()->isLoading());
            QVERIFY(fixture.menu->brand()->logo()->showsDefault());
        }
        // Done after both scopes have closed, so no menu is left that uses the source.
        picture_loader::setCurrent(nullptr);
    }

    void selectedRowGeometry() {
        MenuFixture fixture(owner(), categories);
        SideMenuRow* nested = fixture.child(catalogue, categories);
        SideMenuRow* plain = fixture.entry(QStringLiteral("/dashboard"))->header();
        // A row's height includes the gap beneath it, so the minimum is the sum of both.
        QVERIFY(plain->height() >= SideMenuRow::minHeight + SideMenuRow::gapBelow);
        QCOMPARE(plain->fillRect().left(), 0.0);
        QCOMPARE(nested->fillRect().left(), 28.0);
        QCOMPARE(nested->barRect().left(), 28.0);
        QCOMPARE(nested->barRect().width(), 3.0);
        QCOMPARE(nested->barRect().top(), 12.0);
        // The bar's length follows the row's height: in a row 50 high it runs from 12 to 36 and is
        // 24 long.
        QCOMPARE(nested->barRect().bottom(), nested->height() - 14.0);
        // The fill leaves out the gap below the row. The cast is there because QCOMPARE wants both
        // sides to have the same type.
        QCOMPARE(nested->fillRect().height(), qreal(nested->height() - SideMenuRow::gapBelow));
        // Selected from the first showing, so the value is already at its end without any waiting.
        QCOMPARE(nested->selection(), 1.0);
        QCOMPARE(nested->labelBlock()->font().weight(), QFont::Medium);
        QCOMPARE(plain->labelBlock()->font().weight(), QFont::Normal);
    }

    void selectionFadesWhenAnimated() {
        theme::setAnimationsEnabled(true);
        MenuFixture fixture(owner(), categories);
        QVERIFY(QTest::qWaitForWindowExposed(fixture.menu.get()));
        SideMenuRow* next = fixture.child(catalogue, units);
        fixture.menu->setLocation(units);
        QVERIFY(next->isSelected());
        // isSelected() changes at once while selection() follows over time. This must come
        // straight after setLocation, before the event loop can run the fade to its end.
        QVERIFY(next->selection() < 1.0);
        QTRY_COMPARE(next->selection(), 1.0);
        // Checked without waiting, so the old row has to be faded out by the time the new one is
        // full.
        QCOMPARE(fixture.child(catalogue, categories)->selection(), 0.0);
        theme::setAnimationsEnabled(false);
    }

    void aNewTenantKeepsTheOpenStateOfEntriesThatStay() {
        MenuFixture fixture(fixtures::tenantOf(QStringLiteral("SELLER"), {}, QStringLiteral("all")),
                            categories);
        // Closed by hand because this location would open the entry in a new menu; staying closed
        // can then only come from state that was kept.
        QTest::mouseClick(fixture.entry(catalogue)->header(), Qt::LeftButton);
        QVERIFY(!fixture.entry(catalogue)->isOpen());
        fixture.menu->setTenant(owner());
        // A seller's menu lacks this entry, as visibleGroups shows, so finding it proves that the
        // new tenant took effect.
        QVERIFY(fixture.entry(QStringLiteral("/dashboard/descuentos")));
        QVERIFY(!fixture.entry(catalogue)->isOpen());
        // The same context again changes nothing.
        SideMenuEntry* before = fixture.entry(catalogue);
        fixture.menu->setTenant(owner());
        // Equal pointers mean that the entries were not rebuilt. `before` is taken after the first
        // setTenant, which may itself have replaced widgets.
        QCOMPARE(fixture.entry(catalogue), before);
    }

    void theFrameShowsTheMenuInTheWideLayout() {
        FrameFixture fixture(categories, 1280);
        // There is no menu until the tenant context has arrived.
        QVERIFY(!fixture.shell->sideMenu());
        fixture.load(owner());
        SideMenu* menu = fixture.shell->sideMenu();
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->parentWidget()->objectName(), QStringLiteral("sideMenuSlot"));
        QCOMPARE(menu->width(), SideMenu::menuWidth);
        QVERIFY(menu->entryFor(catalogue)->isOpen());

        // A move of the page moves the selection of the same menu.
        fixture.go(QStringLiteral("/dashboard/clientes"));
        QCOMPARE(fixture.shell->sideMenu(), menu);
        QCOMPARE(menu->location(), QStringLiteral("/dashboard/clientes"));
        QVERIFY(menu->entryFor(QStringLiteral("/dashboard/clientes"))->header()->isSelected());
        // Leaving the entry's pages does not close it, just as entering them does not open it.
        QVERIFY(menu->entryFor(catalogue)->isOpen());

        // Below 900 pixels there is no menu; back above, a new one.
        fixture.shell->resize(899, 800);
        // Waits for the shell to act on the resize. 899 and 900 are the two sides of the limit, so
        // 900 itself counts as wide.
        QTRY_VERIFY(!fixture.shell->isWide());
        QVERIFY(!fixture.shell->sideMenu());
        fixture.shell->resize(900, 800);
        QTRY_VERIFY(fixture.shell->sideMenu());
        // The old menu had this entry open. The new one is first shown on the customers page, so
        // closed here proves that no state was carried over.
        QVERIFY(!fixture.shell->sideMenu()->entryFor(catalogue)->isOpen());
    }

    void aCompanySwitchBuildsTheMenuAnew() {
        FrameFixture fixture(categories, 1280);
        fixture.load(owner());
        // QPointer turns null when the menu is deleted, which the wait for `!first` below depends
        // on; a raw pointer could not show it.
        QPointer<SideMenu> first = fixture.shell->sideMenu();
        QTest::mouseClick(first->entryFor(catalogue)->header(), Qt::LeftButton);
        QVERIFY(!first->entryFor(catalogue)->isOpen());

        // Refreshed in place: the same menu, its state kept.
        fixture.container.invalidate(session::tenantContextProvider);
        fixture.load(owner());
        QCOMPARE(fixture.shell->sideMenu(), first.data());
        QVERIFY(!first->entryFor(catalogue)->isOpen());

        // New inputs (a company switch): loading, then a new menu whose entry opens again.
        fixture.container.notifier(companyChoiceProvider).choose(2);
        QTRY_COMPARE(fixture.shell->showing(), AppShell::Showing::loading);
        QTRY_VERIFY(!first);
        QVERIFY(!fixture.shell->sideMenu());
        fixture.load(owner());
        QVERIFY(fixture.shell->sideMenu());
        // The location is still the categories page, so the new menu opens the entry; the closing
        // by hand went away with the old menu.
        QVERIFY(fixture.shell->sideMenu()->entryFor(catalogue)->isOpen());
    }

    void gallery_data() {
        QTest::addColumn<theme::Brightness>("brightness");
        QTest::addColumn<bool>("end");
        QTest::newRow("light") << theme::Brightness::light << false;
        QTest::newRow("dark") << theme::Brightness::dark << false;
        // A super administrator, the list scrolled to its end.
        QTest::newRow("light-end") << theme::Brightness::light << true;
        QTest::newRow("dark-end") << theme::Brightness::dark << true;
    }
    // Saves pictures for people to look at. Nothing is compared with a reference, so the slot
    // fails only when the folder, the window or the saving does.
    void gallery() {
        QFETCH(theme::Brightness, brightness);
        QFETCH(bool, end);
        // Applied before the fixture is built, so the widgets are created under the theme of this
        // row.
        theme::applyTheme(theme::appTheme(brightness));
        const QString folder = support::galleryFolder();
        QVERIFY(QDir().mkpath(folder));
        FrameFixture fixture(categories, 1280, companyOf(QStringLiteral("Café Aroma")),
                             profileOf(QStringLiteral("María"), QStringLiteral("Quispe")));
        // The platform role adds the "Plataforma" group, which gives the scrolled picture a longer
        // list to show.
        fixture.load(end ? fixtures::tenantOf(QStringLiteral("OWNER"),
                                              QStringLiteral("SUPER_ADMIN"), QStringLiteral("all"))
                         : owner());
        QVERIFY(QTest::qWaitForWindowExposed(fixture.shell.get()));
        // Lets pending layout finish first; the scroll bar's maximum read below depends on the
        // laid-out height of the list.
        QCoreApplication::processEvents();
        if (end) {
            auto* scroll = fixture.shell->sideMenu()->findChild<QScrollArea*>("sideMenuScroll");
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        // The row's tag becomes part of the file name, for example side-menu-dark-end.png, so tags
        // must stay unique and fit for a file name.
        QVERIFY(fixture.shell->grab().save(
            folder +
            QStringLiteral("/side-menu-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
        // The theme outlives the fixture, so light is set again for whatever runs next.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }
};

TENDAL_TEST_MAIN(TestSideMenu)
#include "tst_side_menu.moc"
