/*
 * Tests routing from the bottom up: text parsed into a Location, a Location matched against
 * patterns and route tables, redirects followed to a landing, then a Router that keeps a stack of
 * landings and a RouterView that shows them as widgets. Most tests from the route table upward
 * share one Fixture, whose callbacks count page and frame builds and read a sign-in flag that a
 * test can flip midway. The view tests go through the router and then look at the view, so they
 * cover the signal path between the two as well as the result.
 */
#include "platform/router/location.h"
#include "platform/router/refresh_counter.h"
#include "platform/router/route_pattern.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/router/shell_frame.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace router;

namespace {

// The object name is what the view tests compare, so it has to equal the name passed in. The page
// comes back without a parent, and whoever shows it has to adopt it.
QWidget* labelled(const QString& name) {
    auto* page = new QLabel(name);
    page->setObjectName(name);
    return page;
}

// Records what the router told it.
class RecordingFrame : public ShellFrame {
public:
    // Adding pages to the layout makes this frame their parent, which is why the view test can
    // expect the frame to be an ancestor of the current page.
    explicit RecordingFrame(QWidget* pages) {
        setObjectName(QStringLiteral("frame"));
        auto* column = new QVBoxLayout(this);
        column->addWidget(pages);
    }
    // Appends on every call without dropping repeats, so comparing the whole list also shows a
    // location that was reported twice or out of order.
    void showLocation(const RouterState& state) override { seen << state.location.toString(); }
    QStringList seen;
};

// "/login" outside; a shell with "/home", "/items", "/items/new", "/items/:id"; an
// optional redirect.
struct Fixture {
    // Counts error pages as well as routed ones.
    int builds = 0;
    int frames = 0;
    // The redirect reads this on each run, not when the config is made, so changing it affects
    // routers that already exist.
    bool signedIn = true;

    // The callbacks in the result capture this, so the Fixture must outlive every router and view
    // that uses the config. The tests get that by declaring the fixture first, since locals are
    // destroyed in reverse order.
    RouterConfig config() {
        RouterConfig result;
        // Pages are named after the pattern, not the path: "/items/3" gives a page called
        // "/items/:id".
        auto page = [this](const RouterState& state) {
            ++builds;
            return labelled(state.pattern);
        };
        result.routes << PageRoute{QStringLiteral("/login"), page};
        // The path "/items/new" fits both "/items/new" and "/items/:id". The literal is listed
        // ahead of the parameter, and the matching test expects the literal to win.
        result.routes << ShellRoute{[this](QWidget* pages) {
                                        ++frames;
                                        return new RecordingFrame(pages);
                                    },
                                    {
                                        PageRoute{QStringLiteral("/home"), page},
                                        PageRoute{QStringLiteral("/items"), page},
                                        PageRoute{QStringLiteral("/items/new"), page},
                                        PageRoute{QStringLiteral("/items/:id"), page},
                                    }};
        // The error text is stored as a property so that a test can read the reason from the
        // finished widget.
        result.errorPage = [this](const RouterState& state) {
            ++builds;
            auto* page = labelled(QStringLiteral("error"));
            page->setProperty("why", state.error.value_or(QString()));
            return page;
        };
        // Returning no value means stay, and that is what ends a chain. Signed out, "/items/3"
        // goes to "/login", where the next run returns nothing. Without that exception "/login"
        // would redirect to itself. The tests look at the path only, so a query makes no
        // difference to the choice.
        result.redirect = [this](const RouterState& state) -> std::optional<QString> {
            if (!signedIn)
                return state.path() == "/login" ? std::nullopt : std::optional<QString>("/login");
            // Signed in, "/" and "/login" both lead to "/home", which is not in this list, so the
            // chain ends after one hop.
            if (state.path() == "/" || state.path() == "/login")
                return QStringLiteral("/home");
            return std::nullopt;
        };
        return result;
    }
};

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data fills the table that its
// namesake is run with, once per row. The class has no data members, so no test can depend on what
// another one left behind.
class TestRouter : public QObject {
    Q_OBJECT

private slots:
    // The query column holds the text as it stands in the location, while from holds the decoded
    // value of that one parameter. Rows without such a parameter expect an empty string.
    void locationParse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("from");
        QTest::newRow("plain") << "/a/b"
                               << "/a/b"
                               << ""
                               << "";
        // Empty text is a valid location and means the root.
        QTest::newRow("empty") << ""
                               << "/"
                               << ""
                               << "";
        QTest::newRow("trailing slash") << "/a/b/"
                                        << "/a/b"
                                        << ""
                                        << "";
        QTest::newRow("double slash") << "/a//b"
                                      << "/a/b"
                                      << ""
                                      << "";
        QTest::newRow("no leading slash") << "a/b"
                                          << "/a/b"
                                          << ""
                                          << "";
        QTest::newRow("query") << "/a?from=2024-01-01&to=x"
                               << "/a"
                               << "from=2024-01-01&to=x"
                               << "2024-01-01";
        // Escapes stay in the query text and are decoded only when a parameter is read.
        QTest::newRow("encoded query") << "/a?from=Caf%C3%A9%20y"
                                       << "/a"
                                       << "from=Caf%C3%A9%20y"
                                       << "Café y";
        QTest::newRow("fragment dropped") << "/a?from=1#top"
                                          << "/a"
                                          << "from=1"
                                          << "1";
        // Unlike the query text, the path is decoded at once: %31 is the digit 1.
        QTest::newRow("encoded path") << "/a/%31"
                                      << "/a/1"
                                      << ""
                                      << "";
    }
    void locationParse() {
        QFETCH(QString, text);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, from);
        const Location location = Location::parse(text);
        QCOMPARE(location.path(), path);
        QCOMPARE(location.queryText(), query);
        QCOMPARE(location.queryParameters().value("from"), from);
        // Writing a location out and parsing it again must give an equal one. For "/a//b" this
        // checks that the tidied "/a/b" stays stable on a second pass.
        QCOMPARE(Location::parse(location.toString()), location);
    }

    // The id column matters only for rows that match; a literal pattern captures nothing, so it
    // expects an empty value.
    void pattern_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QString>("id");
        QTest::newRow("literal") << "/items/new"
                                 << "/items/new" << true << "";
        QTest::newRow("parameter") << "/items/:id"
                                   << "/items/42" << true << "42";
        QTest::newRow("parameter takes letters") << "/items/:id"
                                                 << "/items/abc" << true << "abc";
        QTest::newRow("too short") << "/items/:id"
                                   << "/items" << false << "";
        QTest::newRow("too long") << "/items/:id"
                                  << "/items/4/2" << false << "";
        QTest::newRow("prefix is no match") << "/items"
                                            << "/items/4" << false << "";
        // Segments are compared whole, so "new" does not match "news".
        QTest::newRow("other literal") << "/items/new"
                                       << "/items/news" << false << "";
        QTest::newRow("case matters") << "/items"
                                      << "/Items" << false << "";
        QTest::newRow("root") << "/"
                              << "/" << true << "";
    }
    void pattern() {
        QFETCH(QString, pattern);
        QFETCH(QString, path);
        QFETCH(bool, matches);
        QFETCH(QString, id);
        const auto params = RoutePattern(pattern).match(path);
        QCOMPARE(params.has_value(), matches);
        // A failed match has no parameters to look at, so the value is read only after a match.
        if (params)
            QCOMPARE(params->value("id"), id);
    }

    // The inShell column separates routes listed at the top level from those nested in the
    // ShellRoute. The error page counts as outside.
    void matching_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("pattern"); // empty: the error page
        QTest::addColumn<bool>("inShell");
        QTest::newRow("outside the shell") << "/login"
                                           << "/login" << false;
        QTest::newRow("in the shell") << "/items"
                                      << "/items" << true;
        QTest::newRow("literal before parameter") << "/items/new"
                                                  << "/items/new" << true;
        QTest::newRow("parameter") << "/items/7"
                                   << "/items/:id" << true;
        QTest::newRow("query is not the path") << "/items?x=1"
                                               << "/items" << true;
        // Three segments are more than any route in the fixture has, so nothing matches.
        QTest::newRow("unknown") << "/items/7/more"
                                 << "" << false;
    }
    void matching() {
        QFETCH(QString, location);
        QFETCH(QString, pattern);
        QFETCH(bool, inShell);
        Fixture fixture;
        // Calls match directly, without the redirect. That is why "/login" can land on itself here
        // although the fixture starts signed in; through resolve it would end on "/home".
        const Match landed = match(fixture.config(), Location::parse(location));
        QCOMPARE(landed.state.pattern, pattern);
        QCOMPARE(landed.isError(), pattern.isEmpty());
        QCOMPARE(landed.inShell(), inShell);
        // The error text must be present exactly when no route matched, in step with the empty
        // pattern and isError.
        QCOMPARE(landed.state.error.has_value(), pattern.isEmpty());
    }

    void redirects_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("landsOn");
        QTest::newRow("signed out") << false << "/items/3"
                                    << "/login";
        // The target is the bare string the redirect returned, so "?x=1" from the refused location
        // must not reappear on it.
        QTest::newRow("signed out keeps the query out") << false << "/items?x=1"
                                                        << "/login";
        QTest::newRow("signed out on login") << false << "/login"
                                             << "/login";
        QTest::newRow("signed in from root") << true << "/"
                                             << "/home";
        QTest::newRow("signed in from login") << true << "/login"
                                              << "/home";
        // With no redirect the location passes through unchanged, query included.
        QTest::newRow("signed in stays") << true << "/items/3?x=1"
                                         << "/items/3?x=1";
    }
    void redirects() {
        QFETCH(bool, signedIn);
        QFETCH(QString, location);
        QFETCH(QString, landsOn);
        Fixture fixture;
        fixture.signedIn = signedIn;
        QCOMPARE(resolve(fixture.config(), location).state.location.toString(), landsOn);
    }

    void redirectLoopIsTheErrorPage() {
        RouterConfig config;
        // The page builders can stay empty because resolve only decides where to land and builds
        // no page.
        config.routes << PageRoute{QStringLiteral("/a"), {}} << PageRoute{QStringLiteral("/b"), {}};
        config.redirect = [](const RouterState& state) -> std::optional<QString> {
            return state.path() == "/a" ? QStringLiteral("/b") : QStringLiteral("/a");
        };
        // The hops run "/a", "/b", "/a", and coming back to a location already seen has to end in
        // an error instead of running on.
        const Match landed = resolve(config, QStringLiteral("/a"));
        QVERIFY(landed.isError());
        QVERIFY(landed.state.error->contains("redirect"));

        // A chain that never repeats stops at the limit.
        RouterConfig chain;
        chain.redirectLimit = 3;
        // From "/a" this yields "/a/x", then "/a/x/x", and so on. Each path is new, so looking for
        // repeats could never stop it.
        chain.redirect = [](const RouterState& state) -> std::optional<QString> {
            return state.path() + QStringLiteral("/x");
        };
        QVERIFY(resolve(chain, QStringLiteral("/a")).isError());
    }

    // No initialLocation is set, so the router begins at its default and the redirect decides the
    // rest: "/home" when signed in, "/login" when signed out.
    void startsOnTheInitialLocation() {
        Fixture fixture;
        Router router(fixture.config());
        QCOMPARE(router.location().toString(), QStringLiteral("/home"));
        fixture.signedIn = false;
        Router signedOut(fixture.config());
        QCOMPARE(signedOut.location().toString(), QStringLiteral("/login"));
        QCOMPARE(fixture.builds, 0); // pure logic: no page built without a view
    }

    void goKeepsTheSameLocation() {
        Fixture fixture;
        Router router(fixture.config());
        // The spy is attached after construction, so the landing on "/home" is not in its count.
        QSignalSpy changed(&router, &Router::locationChanged);
        router.go(QStringLiteral("/items?x=1"));
        // The id tells stack entries apart. Going to the same location keeps the entry and its id,
        // while another query on the same path makes a new entry.
        const quint64 first = router.stack().last().id;
        router.go(QStringLiteral("/items?x=1"));
        QCOMPARE(router.stack().last().id, first);
        router.go(QStringLiteral("/items?x=2"));
        QVERIFY(router.stack().last().id != first);
        QCOMPARE(router.location().queryParameters().value("x"), QStringLiteral("2"));
        // Three calls to go but two signals: the repeated one is silent.
        QCOMPARE(changed.count(), 2);
    }

    void pushAndPop() {
        Fixture fixture;
        Router router(fixture.config());
        QVERIFY(!router.canPop());
        router.push(QStringLiteral("/items/4"));
        QVERIFY(router.canPop());
        // The stack is "/home" with "/items/4" on top.
        QCOMPARE(router.stack().size(), 2);
        router.pop();
        QCOMPARE(router.location().path(), QStringLiteral("/home"));
        router.pop(); // nothing below
        QCOMPARE(router.location().path(), QStringLiteral("/home"));

        // Leaving the shell replaces the stack.
        router.push(QStringLiteral("/items/4"));
        // No route matches, and the error page lies outside the shell, so this push leaves a
        // single entry with nothing to pop back to.
        router.push(QStringLiteral("/nowhere"));
        QVERIFY(router.current().isError());
        QVERIFY(!router.canPop());
        // A go replaces it too.
        router.go(QStringLiteral("/items"));
        router.push(QStringLiteral("/items/5"));
        router.go(QStringLiteral("/home"));
        QVERIFY(!router.canPop());
    }

    void refreshRunsTheRedirectAgain() {
        Fixture fixture;
        RouterConfig config = fixture.config();
        // The test and the config share the counter, so raising it here reaches the router.
        auto counter = std::make_shared<RefreshCounter>();
        config.refreshListenable = counter;
        Router router(config);
        router.go(QStringLiteral("/items/9"));
        // Attached after the go, so only changes caused by raising the counter are counted.
        QSignalSpy changed(&router, &Router::locationChanged);

        counter->raise(); // nothing changed for the redirect
        QCOMPARE(changed.count(), 0);

        fixture.signedIn = false;
        counter->raise();
        QCOMPARE(router.location().toString(), QStringLiteral("/login"));
        fixture.signedIn = true;
        // The redirect runs on "/login", where the router now is, so it leads to "/home" and not
        // back to "/items/9".
        counter->raise();
        QCOMPARE(router.location().toString(), QStringLiteral("/home"));
        // One change to "/login" and one to "/home"; the first raise added none.
        QCOMPARE(changed.count(), 2);
    }

    void viewKeepsTheFrameAcrossShellPages() {
        Fixture fixture;
        auto router = std::make_shared<Router>(fixture.config());
        RouterView view(router);
        // A QPointer turns null when its object is destroyed, so it also shows whether the view
        // dropped the frame.
        QPointer<ShellFrame> frame = view.frame();
        QVERIFY(frame);
        QCOMPARE(view.currentPage()->objectName(), QStringLiteral("/home"));
        QVERIFY(frame->isAncestorOf(view.currentPage()));

        router->go(QStringLiteral("/items/new"));
        QCOMPARE(view.frame(), frame.data());
        QCOMPARE(view.currentPage()->objectName(), QStringLiteral("/items/new"));
        // The cast holds because the fixture's shell builds nothing but RecordingFrame. The list
        // starts with "/home", so the view reports the first location as well as later ones.
        QCOMPARE(static_cast<RecordingFrame*>(frame.data())->seen,
                 (QStringList{"/home", "/items/new"}));
        QCOMPARE(fixture.frames, 1);
    }

    void viewShowsTheErrorPageOutsideTheFrame() {
        Fixture fixture;
        auto router = std::make_shared<Router>(fixture.config());
        RouterView view(router);
        QPointer<ShellFrame> frame = view.frame();
        router->go(QStringLiteral("/items/1/2"));
        QCOMPARE(view.currentPage()->objectName(), QStringLiteral("error"));
        QVERIFY(!view.frame());
        // The view lets go of the frame at once, but the object may be destroyed later from the
        // event loop, which this macro keeps running while it waits.
        QTRY_VERIFY(!frame);
        QVERIFY(view.currentPage()->property("why").toString().contains("/items/1/2"));

        // Back into the shell: a new frame.
        router->go(QStringLiteral("/items"));
        QVERIFY(view.frame());
        // One frame from the start on "/home" and one from the return; the discarded frame is not
        // reused.
        QCOMPARE(fixture.frames, 2);
    }

    void viewBuildsAFreshPageForAnotherQuery() {
        Fixture fixture;
        auto router = std::make_shared<Router>(fixture.config());
        RouterView view(router);
        router->go(QStringLiteral("/items?search=a"));
        QPointer<QWidget> first = view.currentPage();
        router->go(QStringLiteral("/items?search=a"));
        QCOMPARE(view.currentPage(), first.data());
        router->go(QStringLiteral("/items?search=b"));
        // If the old page is already destroyed, first holds null, so a new page that happens to
        // get the same address cannot be mistaken for it.
        QVERIFY(view.currentPage() != first.data());
        QCOMPARE(view.currentPage()->objectName(), QStringLiteral("/items"));
        QTRY_VERIFY(!first);
    }

    void viewKeepsCoveredPages() {
        Fixture fixture;
        auto router = std::make_shared<Router>(fixture.config());
        RouterView view(router);
        router->go(QStringLiteral("/items"));
        QPointer<QWidget> list = view.currentPage();
        // Taken after the list page is built, so the final check counts just what push and pop
        // add.
        const int builds = fixture.builds;
        router->push(QStringLiteral("/items/3"));
        QCOMPARE(view.currentPage()->objectName(), QStringLiteral("/items/:id"));
        QVERIFY(list); // covered, not dropped
        router->pop();
        QCOMPARE(view.currentPage(), list.data());
        // The push builds one page and the pop builds none, because the covered page is shown
        // again.
        QCOMPARE(fixture.builds, builds + 1);
    }

    void pageMayNavigateWhileItIsBuilt() {
        // A page that sends the user on at once; the view ends on the final page.
        RouterConfig config;
        // Declared before the routes because the "/a" builder captures it by reference. It is
        // still null at that point and is filled before any page is built.
        std::shared_ptr<Router> router;
        config.routes << ShellRoute{{},
                                    {PageRoute{QStringLiteral("/a"),
                                               [&router](const RouterState&) {
                                                   router->go(QStringLiteral("/b"));
                                                   return labelled(QStringLiteral("a"));
                                               }},
                                     PageRoute{QStringLiteral("/b"), [](const RouterState&) {
                                                   return labelled(QStringLiteral("b"));
                                               }}}};
        config.initialLocation = QStringLiteral("/b");
        router = std::make_shared<Router>(config);
        RouterView view(router);
        // The go to "/a" makes the view call the builder, which goes to "/b" before it returns its
        // own label. The outer build then finishes last with a page that is already out of date,
        // and the view must not show it over "b".
        router->go(QStringLiteral("/a"));
        QCOMPARE(router->location().path(), QStringLiteral("/b"));
        QCOMPARE(view.currentPage()->objectName(), QStringLiteral("b"));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file;
// without it the meta-object code would be missing at link time.
TENDAL_TEST_MAIN(TestRouter)
#include "tst_router.moc"
