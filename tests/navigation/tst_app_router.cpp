/*
 * Drives the app's real router through a fake session and checks where each address ends up: which
 * redirect applies, which screen is built with which arguments, which title is shown, and whether
 * the page sits in the shell frame. A test creates an App, which overrides the session providers
 * and makes its container the root, then usually lays a RouterView over that container's router
 * and calls go(). The App has to be declared before the view, so that the view is destroyed first
 * and the container last. Screen, shell, gate and not-found factories outlive a single App, so a
 * test that plugs one in also takes it out again.
 */
#include "core/json/json_value.h"
#include "features/sales/sale_detail_screen.h"
#include "features/shell/frame/more_screen.h"
#include "features/shell/gate/coming_soon.h"
#include "features/shell/gate/route_gate.h"
#include "navigation/app_router.h"
#include "navigation/nav_items.h"
#include "navigation/page_table.h"
#include "platform/memory_secure_store.h"
#include "platform/router/router_view.h"
#include "platform/router/shell_frame.h"
#include "platform/state/state.h"
#include "services/session/session_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_holder.h"
#include "services/session/session_providers.h"
#include "style/theme/theme.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QtTest>

#include <memory>

using navigation::ScreenArgs;
using router::RouterView;

namespace {

// The session as the test sets it; signs in and out without a server.
class FakeSession : public SessionController {
public:
    // The flag sets only the starting state. Later changes go through setState and leave
    // `_initial` as it was.
    explicit FakeSession(bool signedIn) : _initial(signedIn) {}
    // Supplies the provider's first state, so a router read from a signed-in App starts out signed
    // in, with no signIn() call.
    SessionState build(state::Ref&) override {
        return _initial ? SessionState(SignedIn{}) : SessionState(SignedOut{});
    }
    // setState is what lets the router hear of the change. Tests wait for the resulting redirect
    // with QTRY_COMPARE rather than expecting it on the next line.
    void signIn() { setState(SignedIn{}); }
    void signOut() { setState(SignedOut{}); }

private:
    bool _initial;
};

// Passes every gate: a super administrator in a company with every module.
TenantContext everything() {
    // Built as JSON and parsed by TenantContext::fromJson, so the tests get their context the way
    // a payload would give it.
    json::Value value = json::Value::object();
    value["orgRole"] = "OWNER";
    value["platformRoles"] = json::Value::array({"SUPER_ADMIN"});
    // Starts as an empty array because the loop below appends to it. Looping over
    // Feature::values() instead of a written list means a newly added module is included without
    // touching this test.
    value["features"] = json::Value::array();
    for (const Feature feature : Feature::values())
        value["features"].push_back(feature.api().toStdString());
    return TenantContext::fromJson(value);
}

// One running app per test. The initializer list puts the overrides in place before anything can
// read the router, and the constructor body then makes the container the root that other code can
// find.
struct App {
    explicit App(bool signedIn)
        : container({
              session::sessionProvider.overrideWith(
                  [signedIn] { return std::make_unique<FakeSession>(signedIn); }),
              session::tenantContextProvider.overrideWithValue(everything()),
              // Signed out of any store: screens that read the company find none.
              session::sessionHolderProvider.overrideWithValue(
                  std::make_shared<SessionHolder>(std::make_shared<MemorySecureStore>())),
          }) {
        // The root is a plain pointer to a member of this object, so App must stay where it was
        // created, and two of them alive at once would replace each other's root.
        state::setRoot(&container);
    }
    // Runs before the container member is destroyed, so the root pointer is already null by the
    // time the container goes away.
    ~App() { state::setRoot(nullptr); }

    // Reading the provider is what creates the router. Its first location is therefore decided by
    // the session state at that moment: /login when signed out, /dashboard when signed in.
    router::Router& router() { return *container.read(navigation::routerProvider); }
    // The cast holds because the constructor overrides sessionProvider with a factory that makes
    // nothing but FakeSession.
    FakeSession& session() {
        return static_cast<FakeSession&>(container.notifier(session::sessionProvider));
    }

    state::Container container;
};

// The screen inside the gate of the page on top.
QWidget* screenOf(RouterView& view) {
    // The cast gives null for a page that has no gate, such as the login or the not-found page,
    // and the function then returns null. A gate whose content is not there yet also gives null,
    // which is why callers poll with QTRY_VERIFY before using the result.
    auto* gate = qobject_cast<RouteGate*>(view.currentPage());
    return gate ? gate->content() : nullptr;
}

// Reads the arguments back from the dynamic property "screenArgs". A null screen, or one without
// that property, gives default arguments, so a comparison fails on its values instead of crashing.
ScreenArgs argsOf(QWidget* screen) {
    return screen ? screen->property("screenArgs").value<ScreenArgs>() : ScreenArgs{};
}

} // namespace

// The slots share one process and one set of plugged-in factories. QtTest runs them in the order
// they are declared, with initTestCase first, and calls a slot once per row when a matching _data
// slot exists.
class TestAppRouter : public QObject {
    Q_OBJECT

private slots:
    // The gate is installed once for the whole suite. Without it the pages in the panel come out
    // as "closedGate", as withoutAGateNoPageIsBuilt shows, and screenOf would find nothing.
    void initTestCase() {
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
        // The frame plugs these in with itself; this suite keeps the plain frame.
        route_gate::installInRouter();
    }

    void sessionRedirect_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target"); // empty: stays
        QTest::newRow("out, page") << false << "/dashboard/ventas"
                                   << "/login";
        QTest::newRow("out, root") << false << "/"
                                   << "/login";
        // Signed out, an unknown path gets the same answer as a known one: /login. Signed in, the
        // same path is left alone (last row), so the router can show the not-found page for it.
        QTest::newRow("out, unknown") << false << "/dashboard/xyz"
                                      << "/login";
        QTest::newRow("out, login") << false << "/login"
                                    << "";
        QTest::newRow("in, login") << true << "/login"
                                   << "/dashboard";
        QTest::newRow("in, root") << true << "/"
                                  << "/dashboard";
        QTest::newRow("in, page") << true << "/dashboard/ventas"
                                  << "";
        QTest::newRow("in, unknown") << true << "/dashboard/xyz"
                                     << "";
    }
    void sessionRedirect() {
        QFETCH(bool, signedIn);
        QFETCH(QString, path);
        QFETCH(QString, target);
        router::RouterState state;
        state.location = router::Location::parse(path);
        // sessionRedirect returns an optional, and no value means the location may stay. value_or
        // turns that into the empty string the rows use. The function needs only the flag and a
        // parsed location, so no App is created here.
        QCOMPARE(navigation::sessionRedirect(signedIn, state).value_or(QString()), target);
    }

    void signedOutLandsOnLoginThenOnThePanel() {
        App app(false);
        router::Router& router = app.router();
        QCOMPARE(router.location().path(), QStringLiteral("/login"));
        // A redirect caused by go() is finished when go() returns, so plain QCOMPARE is enough.
        // Redirects caused by a session change are polled instead.
        router.go(QStringLiteral("/dashboard/ventas"));
        QCOMPARE(router.location().path(), QStringLiteral("/login"));
        QVERIFY(!router.current().inShell());

        app.session().signIn();
        // The earlier attempt to reach /dashboard/ventas is not remembered: signing in leads to
        // /dashboard.
        QTRY_COMPARE(router.location().path(), QStringLiteral("/dashboard"));
        QVERIFY(router.current().inShell());

        // Moves to an inner page first, so that the sign-out is seen to work from somewhere other
        // than the landing page.
        router.go(QStringLiteral("/dashboard/clientes"));
        app.session().signOut();
        QTRY_COMPARE(router.location().path(), QStringLiteral("/login"));
    }

    void signedInLeavesLoginAndRoot_data() {
        QTest::addColumn<QString>("location");
        QTest::newRow("login") << "/login";
        QTest::newRow("root") << "/";
        QTest::newRow("login with query") << "/login?next=1";
    }
    void signedInLeavesLoginAndRoot() {
        QFETCH(QString, location);
        App app(true);
        QCOMPARE(app.router().location().path(), QStringLiteral("/dashboard"));
        // A fresh signed-in App already stands on /dashboard. Going to the cash page first makes
        // the last check meaningful, because a go() that did nothing would leave /dashboard/caja.
        app.router().go(QStringLiteral("/dashboard/caja"));
        app.router().go(location);
        // Compares toString() and not path(), so a leftover query would show. For "/login?next=1"
        // the result must be exactly "/dashboard", with next=1 dropped.
        QCOMPARE(app.router().location().toString(), QStringLiteral("/dashboard"));
    }

    // Each row gives the address, the expected screen name, item label, numeric id, flag, "from"
    // query value and title. Ids are written as 0LL or 15LL because QtTest checks the type of
    // streamed data against the column, and a plain int does not match qint64.
    void pageTable_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("item");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("title");
        // This and the next row guard the precedence of fixed paths: "nueva" and "cobros-qr" would
        // also fit /dashboard/ventas/:id, and must not be opened as a sale.
        QTest::newRow("point of sale, not a sale") << "/dashboard/ventas/nueva"
                                                   << "PosScreen"
                                                   << "Punto de venta" << 0LL << false << ""
                                                   << "Punto de venta";
        QTest::newRow("qr charges, not a sale") << "/dashboard/ventas/cobros-qr"
                                                << "QrChargesScreen"
                                                << "Cobros QR" << 0LL << false << ""
                                                << "Cobros QR";
        QTest::newRow("customer") << "/dashboard/clientes/15"
                                  << "CustomerAccountScreen"
                                  << "Cliente" << 15LL << false << ""
                                  << "Cliente";
        QTest::newRow("cash shift") << "/dashboard/caja/7"
                                    << "CashReportScreen"
                                    << "Turno de caja" << 7LL << false << ""
                                    << "Turno de caja";
        // The route accepts any text as the last segment. "x1" is not a number, so the worker
        // screen still opens, but with id 0.
        QTest::newRow("worker with letters") << "/dashboard/personal/x1"
                                             << "WorkerScreen"
                                             << "Trabajador" << 0LL << false << ""
                                             << "Trabajador";
        QTest::newRow("dashboard with period") << "/dashboard?from=2024-01-01&to=2024-01-31"
                                               << "DashboardScreen"
                                               << "Panel" << 0LL << false << "2024-01-01"
                                               << "Panel";
        // Only routes that take a query receive one. The cash page is given from=2024-01-01, yet
        // its arguments hold an empty "from", while the dashboard row above keeps the same value.
        QTest::newRow("query ignored where not taken") << "/dashboard/caja?from=2024-01-01"
                                                       << "CashScreen"
                                                       << "Caja" << 0LL << false << ""
                                                       << "Caja";
        // Units and categories share one screen name, and the flag is what tells them apart: true
        // for units, false for categories. The two activity rows below work the same way, with
        // true for the platform.
        QTest::newRow("units") << "/dashboard/catalogo/unidades"
                               << "SimpleCatalogScreen"
                               << "Unidades de medida" << 0LL << true << ""
                               << "Unidades de medida";
        QTest::newRow("categories") << "/dashboard/catalogo/categorias"
                                    << "SimpleCatalogScreen"
                                    << "Categorías" << 0LL << false << ""
                                    << "Categorías";
        QTest::newRow("products owned by the item") << "/dashboard/catalogo"
                                                    << "ProductsScreen"
                                                    << "Productos" << 0LL << false << ""
                                                    << "Productos";
        QTest::newRow("company activity") << "/dashboard/empresa/actividad"
                                          << "ActivityScreen"
                                          << "Actividad" << 0LL << false << ""
                                          << "Actividad";
        QTest::newRow("platform activity") << "/dashboard/plataforma/actividad"
                                           << "ActivityScreen"
                                           << "Actividad super admin" << 0LL << true << ""
                                           << "Actividad super admin";
        // Item and title differ here: the screen gets the tab's own label, "Mes a mes", while the
        // title comes from the parent, "Reportes".
        QTest::newRow("report tab") << "/dashboard/reportes/meses"
                                    << "MonthsReportScreen"
                                    << "Mes a mes" << 0LL << false << ""
                                    << "Reportes";
        QTest::newRow("reports owned by the item") << "/dashboard/reportes"
                                                   << "ReportsScreen"
                                                   << "Reportes" << 0LL << false << ""
                                                   << "Reportes";
    }
    void pageTable() {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(QString, item);
        QFETCH(qint64, id);
        QFETCH(bool, flag);
        QFETCH(QString, from);
        QFETCH(QString, title);
        App app(true);
        RouterView view(app.container.read(navigation::routerProvider));
        app.router().go(location);
        QVERIFY(view.frame());
        // The content inside the gate may appear after go() has returned, so this waits for it.
        // The checks below rely on screenOf being non-null.
        QTRY_VERIFY(screenOf(view));
        // Checked ahead of the branch so that it also covers rows whose real screen is plugged in,
        // which return early.
        QCOMPARE(navigation::titleFor(app.router().location().path()), title);
        auto* page = qobject_cast<ComingSoon*>(screenOf(view));
        // Only the placeholder exposes its item and arguments for checking. For any other widget
        // the object name is the one thing compared, so a real screen must carry the name given in
        // the page table.
        if (!page) {
            // A screen plugged in since: the one the table names.
            QCOMPARE(screenOf(view)->objectName(), screen);
            return;
        }
        QCOMPARE(page->item().label, item);
        const ScreenArgs args = argsOf(page);
        QCOMPARE(args.screen, screen);
        QCOMPARE(args.id, id);
        QCOMPARE(args.flag, flag);
        QCOMPARE(args.query.value("from"), from);
        QCOMPARE(navigation::titleFor(app.router().location().path()), title);
    }

    void theMorePageIsPluggedIn() {
        App app(true);
        RouterView view(app.container.read(navigation::routerProvider));
        app.router().go(QStringLiteral("/dashboard/mas"));
        QTRY_VERIFY(qobject_cast<MoreScreen*>(screenOf(view)));
        QCOMPARE(navigation::titleFor(app.router().location().path()), QStringLiteral("Más"));
    }

    // A sale's page takes the path's id as a number, 0 when it is none.
    void theSaleDetailIsPluggedIn_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<qint64>("id");
        QTest::newRow("sale") << "/dashboard/ventas/42" << 42LL;
        // Letters do not lead to the not-found page: "abc" matches the route and reaches the
        // screen as sale 0.
        QTest::newRow("sale with letters") << "/dashboard/ventas/abc" << 0LL;
    }
    void theSaleDetailIsPluggedIn() {
        QFETCH(QString, location);
        QFETCH(qint64, id);
        App app(true);
        RouterView view(app.container.read(navigation::routerProvider));
        app.router().go(location);
        QTRY_VERIFY(qobject_cast<SaleDetailScreen*>(screenOf(view)));
        // The line above has already proved the type, so the static cast is enough to read the id.
        QCOMPARE(static_cast<SaleDetailScreen*>(screenOf(view))->saleId(), id);
        QCOMPARE(navigation::titleFor(app.router().location().path()), QStringLiteral("Venta"));
    }

    // The check runs one way. A catalogue path without a row fails and is named in the message,
    // but a row without a menu entry, such as a detail page with :id, is fine. An item and a child
    // with the same path share one row.
    void everyCataloguePathHasAScreen() {
        QSet<QString> rows;
        for (const navigation::ScreenRow& row : navigation::screenRows())
            rows.insert(row.path);
        for (const NavItem& item : nav_items::allItems())
            QVERIFY2(rows.contains(item.path), qPrintable(item.path));
    }

    void unknownLocationIsOutsideTheFrame_data() {
        QTest::addColumn<QString>("location");
        QTest::newRow("unknown page") << "/dashboard/xyz";
        // An :id stands for a single segment, so "/dashboard/ventas/1/2" does not match the sale
        // route and counts as unknown.
        QTest::newRow("below a detail") << "/dashboard/ventas/1/2";
        QTest::newRow("outside the panel") << "/otra";
    }
    void unknownLocationIsOutsideTheFrame() {
        QFETCH(QString, location);
        App app(true);
        RouterView view(app.container.read(navigation::routerProvider));
        // The frame is there for the starting page, which proves that the later null comes from
        // the navigation and not from a view that never had one.
        QVERIFY(view.frame());
        app.router().go(location);
        QVERIFY(!view.frame());
        QCOMPARE(view.currentPage()->objectName(), QStringLiteral("notFoundPlaceholder"));
        // The address stays as typed; the not-found page is shown in place, without a redirect.
        QCOMPARE(app.router().location().path(), router::Location::parse(location).path());
    }

    void anotherQueryBuildsAFreshScreen() {
        App app(true);
        RouterView view(app.container.read(navigation::routerProvider));
        app.router().go(QStringLiteral("/dashboard"));
        QTRY_VERIFY(screenOf(view));
        // QPointer turns null when its widget is deleted, which lets the test watch the old screen
        // disappear. A raw pointer would be left dangling.
        QPointer<QWidget> plain = screenOf(view);
        app.router().go(QStringLiteral("/dashboard?from=2024-01-01&to=2024-01-31"));
        QTRY_VERIFY(screenOf(view));
        QPointer<QWidget> withPeriod = screenOf(view);
        QVERIFY(withPeriod != plain);
        QCOMPARE(argsOf(withPeriod).queryText, QStringLiteral("from=2024-01-01&to=2024-01-31"));
        // The replaced screen must really be destroyed and not just hidden. The deletion may come
        // later through the event loop, so it is polled.
        QTRY_VERIFY(!plain);
        // The other half of the rule: going to the address already shown, query included, keeps
        // the same widget and whatever state it holds.
        app.router().go(QStringLiteral("/dashboard?from=2024-01-01&to=2024-01-31"));
        QCOMPARE(screenOf(view), withPeriod.data());
    }

    void pluggedInScreensReplaceThePlaceholders() {
        ScreenArgs received;
        // Factories are registered under the route pattern, not under an address, so one entry
        // serves /dashboard/ventas/31 and any other sale. The lambda copies its arguments into a
        // local, so it must be unplugged before this function returns.
        navigation::setScreenFactory(QStringLiteral("/dashboard/ventas/:id"),
                                     [&received](const ScreenArgs& args) {
                                         received = args;
                                         auto* screen = new QLabel;
                                         screen->setObjectName(QStringLiteral("SaleDetailScreen"));
                                         return screen;
                                     });
        navigation::setScreenFactory(QStringLiteral("/login"), [](const ScreenArgs&) {
            auto* screen = new QLabel;
            screen->setObjectName(QStringLiteral("LoginScreen"));
            return screen;
        });
        int frames = 0;
        // Counts how often a frame is built. The frame has to take in the `pages` widget it is
        // handed, as that is where the view shows its pages.
        navigation::setShellFactory([&frames](QWidget* pages) -> router::ShellFrame* {
            ++frames;
            struct Frame : router::ShellFrame {
                explicit Frame(QWidget* pages) {
                    setObjectName(QStringLiteral("AppShell"));
                    pages->setParent(this);
                }
                void showLocation(const router::RouterState& state) override {
                    // Records the last location reported to the frame as a dynamic property, which
                    // the test reads back below.
                    setProperty("location", state.path());
                }
            };
            return new Frame(pages);
        });
        navigation::setNotFoundFactory([] {
            auto* screen = new QLabel;
            screen->setObjectName(QStringLiteral("NotFoundScreen"));
            return screen;
        });
        {
            // The inner block destroys the view and the App while the test's factories and the
            // locals they refer to still exist.
            App app(false);
            RouterView view(app.container.read(navigation::routerProvider));
            // The login page is compared directly through currentPage(): it is not wrapped in a
            // gate, so screenOf would return null for it.
            QCOMPARE(view.currentPage()->objectName(), QStringLiteral("LoginScreen"));
            app.session().signIn();
            // go() follows signIn() at once. The session already counts as signed in, so the
            // address is accepted, and a signed-in user on a panel page is not redirected
            // afterwards.
            app.router().go(QStringLiteral("/dashboard/ventas/31"));
            QTRY_VERIFY(screenOf(view));
            QCOMPARE(screenOf(view)->objectName(), QStringLiteral("SaleDetailScreen"));
            QCOMPARE(received.id, 31);
            // A detail page carries the path of the list it belongs to: for /dashboard/ventas/31
            // the item's path is /dashboard/ventas.
            QCOMPARE(received.item.path, QStringLiteral("/dashboard/ventas"));
            QCOMPARE(view.frame()->objectName(), QStringLiteral("AppShell"));
            QCOMPARE(view.frame()->property("location").toString(),
                     QStringLiteral("/dashboard/ventas/31"));
            app.router().go(QStringLiteral("/dashboard/xyz"));
            QCOMPARE(view.currentPage()->objectName(), QStringLiteral("NotFoundScreen"));
            // Login, a sale and the not-found page have been shown by now, and the frame was still
            // built just once.
            QCOMPARE(frames, 1);
        }
        // An empty function takes the plugged-in factory out again, so later tests do not meet
        // these labels.
        navigation::setScreenFactory(QStringLiteral("/dashboard/ventas/:id"), {});
        navigation::setScreenFactory(QStringLiteral("/login"), {});
        navigation::setShellFactory({});
        navigation::setNotFoundFactory({});
    }

    // A screen's factory takes only the part of the location its route gives.
    void screensGetTypedArguments() {
        // The optionals tell "factory never called" from "called with default values". With a bare
        // FlagArgs, a false flag could mean either.
        std::optional<navigation::RecordArgs> record;
        std::optional<navigation::QueryArgs> query;
        std::optional<navigation::FlagArgs> flag;
        int plain = 0;
        // setScreen works out what to pass from the parameter of the callable: a record id, a
        // query, a flag, or nothing at all as with the cash page.
        navigation::setScreen(QStringLiteral("/dashboard/clientes/:id"),
                              [&record](const navigation::RecordArgs& args) {
                                  record = args;
                                  return new QLabel;
                              });
        navigation::setScreen(QStringLiteral("/dashboard/ventas"),
                              [&query](const navigation::QueryArgs& args) {
                                  query = args;
                                  return new QLabel;
                              });
        navigation::setScreen(QStringLiteral("/dashboard/catalogo/unidades"),
                              [&flag](const navigation::FlagArgs& args) {
                                  flag = args;
                                  return new QLabel;
                              });
        navigation::setScreen(QStringLiteral("/dashboard/caja"), [&plain] {
            ++plain;
            return new QLabel;
        });
        {
            App app(true);
            RouterView view(app.container.read(navigation::routerProvider));
            app.router().go(QStringLiteral("/dashboard/clientes/7"));
            QTRY_VERIFY(record);
            QCOMPARE(record->id, 7);
            app.router().go(QStringLiteral("/dashboard/ventas?status=PAID&search=ana"));
            QTRY_VERIFY(query);
            // The query arrives in two forms: values looked up by key, and the raw text. For
            // "status=PAID&search=ana" the key "status" gives "PAID", and the text keeps both
            // pairs in their original order.
            QCOMPARE(query->values.value(QStringLiteral("status")), QStringLiteral("PAID"));
            QCOMPARE(query->text, QStringLiteral("status=PAID&search=ana"));
            app.router().go(QStringLiteral("/dashboard/catalogo/unidades"));
            QTRY_VERIFY(flag);
            QVERIFY(flag->flag);
            app.router().go(QStringLiteral("/dashboard/caja"));
            // This factory takes no arguments to record, so a counter shows that it ran, and that
            // it ran exactly once.
            QTRY_COMPARE(plain, 1);
        }
        for (const char* path : {"/dashboard/clientes/:id", "/dashboard/ventas",
                                 "/dashboard/catalogo/unidades", "/dashboard/caja"})
            navigation::setScreenFactory(QString::fromLatin1(path), {});
    }

    void withoutAGateNoPageIsBuilt() {
        int built = 0;
        navigation::setScreenFactory(QStringLiteral("/dashboard/ventas"),
                                     [&built](const ScreenArgs&) {
                                         ++built;
                                         return new QLabel;
                                     });
        // With no gate factory the router must refuse to show the page instead of showing it
        // ungated: a "closedGate" page appears, and the screen's factory is not even called.
        navigation::setGateFactory({});
        {
            App app(true);
            RouterView view(app.container.read(navigation::routerProvider));
            app.router().go(QStringLiteral("/dashboard/ventas"));
            QTRY_COMPARE(view.currentPage()->objectName(), QStringLiteral("closedGate"));
            QCOMPARE(built, 0);
        }
        navigation::setScreenFactory(QStringLiteral("/dashboard/ventas"), {});
        // initTestCase installs the gate only once, so it has to be put back here for whatever
        // runs next.
        route_gate::installInRouter();
    }

    void titles_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("title");
        QTest::newRow("report tab") << "/dashboard/reportes/meses"
                                    << "Reportes";
        QTest::newRow("child") << "/dashboard/catalogo/categorias"
                               << "Categorías";
        QTest::newRow("cash shift") << "/dashboard/caja/12"
                                    << "Turno de caja";
        QTest::newRow("worker") << "/dashboard/personal/3"
                                << "Trabajador";
        QTest::newRow("profile") << "/dashboard/perfil"
                                 << "Mi perfil";
        QTest::newRow("unknown") << "/dashboard/xyz"
                                 << "";
        // "cajas" is not taken for "caja": /dashboard/caja/12 has a title, while
        // /dashboard/cajas/1 has none.
        QTest::newRow("list without id") << "/dashboard/cajas/1"
                                         << "";
    }
    void titles() {
        QFETCH(QString, location);
        QFETCH(QString, title);
        // titleFor works from the path text alone, so neither an App nor a session is needed. An
        // unknown path gives an empty title.
        QCOMPARE(navigation::titleFor(location), title);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included after
// it. Without that include the meta-object code is missing and the test does not link.
TENDAL_TEST_MAIN(TestAppRouter)
#include "tst_app_router.moc"
