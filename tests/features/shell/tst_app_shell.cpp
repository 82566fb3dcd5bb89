/*
 * Tests the app's frame: what it shows while the tenant context loads, fails or demands a new
 * password, how width, location and role shape it, and how its header, pill and search key behave.
 * The context comes from fetchContext(), a coroutine that waits until the test calls answer() on a
 * ContextServer, so loading, failure and refresh happen at moments the test picks. Fixture puts
 * that fetch behind a shell around a text box, and load() brings it to the normal frame. The
 * coroutine finds its server through one global pointer, so two fixtures must not be alive at
 * once.
 */
#include "core/json/json_value.h"
#include "features/auth/force_password_change_screen.h"
#include "features/shell/frame/app_shell.h"
#include "features/shell/frame/side_menu.h"
#include "features/shell/gate/not_found_screen.h"
#include "navigation/app_router.h"
#include "platform/async/detach.h"
#include "platform/router/location.h"
#include "platform/state/state.h"
#include "services/session/session_data_providers.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/brand/brand_accents.h"
#include "widgets/brand/brand_loader.h"
#include "widgets/layers/notify.h"
#include "widgets/layers/notify_host.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/sheet_panel.h"

#include "support/gallery.h"
#include "support/shell_fixture.h"
#include <QCoroSignal>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <QtTest>

#include <stdexcept>

namespace {

// Goes through fromJson(), so the tests get a context parsed from JSON and not one filled in field
// by field.
TenantContext contextOf(const QString& role, bool platformStaff = false, bool paused = false,
                        bool mustChange = false) {
    json::Value value = json::Value::object();
    value["orgRole"] = role.toStdString();
    value["platformRoles"] = json::Value::array();
    if (platformStaff)
        value["platformRoles"].push_back("SUPPORT");
    value["features"] = json::Value::array();
    // A service that is running has neither key, so the parser also meets the case where both are
    // absent.
    if (paused) {
        value["serviceStatus"] = "SUSPENDED";
        value["serviceNote"] = "Pago pendiente";
    }
    value["mustChangePassword"] = mustChange;
    return TenantContext::fromJson(value);
}

QString textOf(const QWidget* parent, const char* name) {
    const auto* block = parent ? parent->findChild<TextBlock*>(name) : nullptr;
    return block ? block->text() : QStringLiteral("<none>");
}

// Answers the tenant context when the test says so, or fails it; counts the fetches.
class ContextServer : public QObject {
    Q_OBJECT
public:
    // Empty means failure: a fetch that wakes up and finds nothing here throws.
    std::optional<TenantContext> next;
    int fetches = 0;
    // The value is stored before the signal, because the signal wakes the waiting fetch and that
    // fetch reads it. A fetch that starts later misses the signal and waits for another, so tests
    // that refresh can watch the counter rise before they answer.
    void answer(std::optional<TenantContext> context) {
        next = std::move(context);
        emit answered();
    }
signals:
    void answered();
};

// fetchContext() is passed as a plain function that captures nothing, so it reaches the current
// test's server through this pointer. It is used there without a null check and must be set before
// a fetch can start.
ContextServer* server = nullptr;

QCoro::Task<TenantContext> fetchContext(state::Ref) {
    // Counted before the wait, so the number tells how many fetches have begun, not how many were
    // answered. A test can thus tell that a refresh is under way.
    ++server->fetches;
    co_await qCoro(server, &ContextServer::answered);
    if (!server->next)
        throw std::runtime_error("down");
    co_return *server->next;
}

// A frame in its own window over a page with a text box.
struct Fixture : fixtures::ShellFixture {
    // The company and the profile are fixed to nothing, which leaves the tenant context as the one
    // value the tests supply over time.
    explicit Fixture(const QString& location = QStringLiteral("/dashboard/clientes"),
                     int width = 1280)
        : ShellFixture({session::tenantContextProvider.overrideWith(fetchContext),
                        session::currentCompanyProvider.overrideWithValue(std::nullopt),
                        session::profileProvider.overrideWithValue(std::nullopt)}) {
        // The base class is constructed before the contexts member, so the pointer can be set only
        // here in the body. It has to come before open(), because the shell that open() brings up
        // asks for the context.
        server = &contexts;
        page = new QLineEdit;
        page->setObjectName(QStringLiteral("pageField"));
        open(page, location, width);
    }
    ~Fixture() {
        // The shell belongs to the base, which is destroyed after this class's own members.
        // Dropping it here takes it down while contexts and the pointer to it are still valid.
        shell.reset();
        server = nullptr;
    }
    // Fits only contexts that lead to the normal frame; one that demands a new password would let
    // the wait run out. A failed wait ends this helper, not the test that called it.
    void load(TenantContext context) {
        contexts.answer(std::move(context));
        QTRY_COMPARE(shell->showing(), AppShell::Showing::frame);
    }
    bool shown(const char* name) const {
        auto* widget = shell->findChild<QWidget*>(name);
        // isVisible() also needs the parents to be visible, so a widget inside a hidden slot
        // counts as not shown, and so does one that doesn't exist.
        return widget && widget->isVisible();
    }

    ContextServer contexts;
    QLineEdit* page = nullptr;
};

} // namespace

class TestAppShell : public QObject {
    Q_OBJECT
private slots:
    void loadingShowsTheBrandLoaderThenThePage() {
        Fixture fixture;
        QCOMPARE(fixture.shell->showing(), AppShell::Showing::loading);
        auto* loader = fixture.shell->findChild<BrandLoader*>();
        QVERIFY(loader && loader->isVisible());
        QVERIFY(!fixture.page->isVisible());
        fixture.load(contextOf("SELLER"));
        QVERIFY(fixture.page->isVisible());
        // The pointer found during loading is used again, so this relies on the frame hiding the
        // loader and not deleting it by now.
        QVERIFY(!loader->isVisible());
    }

    // A refresh that answers the same context reaches nothing: the menu, the page and the
    // focus stay as they were.
    void aSameContextKeepsTheFrameAsItIs() {
        Fixture fixture;
        fixture.load(contextOf("OWNER"));
        // A QPointer turns null when its widget is deleted, so a menu that was rebuilt can't pass
        // for the old one.
        QPointer<SideMenu> menu = fixture.shell->sideMenu();
        QVERIFY(menu);
        fixture.page->setFocus();
        QTRY_VERIFY(fixture.page->hasFocus());
        int shown = 0;
        // Listening starts after the first load, so the counter leaves out the change from loading
        // to the frame.
        const state::Subscription counting = fixture.container.listen(
            app_shell::viewProvider, [&shown](const app_shell::View&) { ++shown; });
        fixture.container.invalidate(session::tenantContextProvider);
        QTRY_COMPARE(fixture.contexts.fetches, 2);
        fixture.contexts.answer(contextOf("OWNER"));
        // The end of the refresh is waited for, and the pending events are run, before the counter
        // is read. A zero read earlier would prove nothing, since the answer might still be on its
        // way.
        QTRY_VERIFY(!fixture.container.read(session::tenantContextProvider).isLoading());
        QCoreApplication::processEvents();
        QCOMPARE(shown, 0);
        QCOMPARE(fixture.shell->sideMenu(), menu.data());
        QVERIFY(fixture.page->hasFocus());

        // Another role does reach the menu, in place.
        fixture.container.invalidate(session::tenantContextProvider);
        QTRY_COMPARE(fixture.contexts.fetches, 3);
        fixture.contexts.answer(contextOf("SELLER"));
        // OWNER to SELLER is a real change, so the listener that stayed silent above must now be
        // called exactly once, with the menu and the focus still untouched.
        QTRY_COMPARE(shown, 1);
        QCOMPARE(fixture.shell->sideMenu(), menu.data());
        QVERIFY(fixture.page->hasFocus());
    }

    void failureShowsTheErrorPageAndRetryFetchesAgain() {
        Fixture fixture;
        // Answering with nothing makes the waiting fetch throw, which is how a failed load is
        // played.
        fixture.contexts.answer(std::nullopt);
        QTRY_COMPARE(fixture.shell->showing(), AppShell::Showing::error);
        auto* error = fixture.shell->findChild<QWidget*>("shellError");
        QVERIFY(error && error->isVisible());
        QCOMPARE(textOf(error, "messageTitle"), QStringLiteral("No se pudo cargar tu cuenta"));
        QVERIFY(fixture.shell->findChild<QPushButton*>("shellSignOut"));
        // Still the first fetch: the failure has not started another one, and the second comes
        // from the button.
        QCOMPARE(fixture.contexts.fetches, 1);

        QTest::mouseClick(fixture.shell->findChild<QPushButton*>("shellRetry"), Qt::LeftButton);
        QTRY_COMPARE(fixture.contexts.fetches, 2);
        // The error page stays while the new answer is on its way.
        QCOMPARE(fixture.shell->showing(), AppShell::Showing::error);
        fixture.load(contextOf("SELLER"));
        QVERIFY(fixture.page->isVisible());
    }

    void mustChangePasswordShowsTheForcedChangeAlone() {
        Fixture fixture;
        // Answered directly and not through load(), which would wait for a frame that must not
        // appear here.
        fixture.contexts.answer(contextOf("SELLER", false, false, true));
        QTRY_COMPARE(fixture.shell->showing(), AppShell::Showing::forcedChange);
        auto* forced = fixture.shell->findChild<ForcePasswordChangeScreen*>();
        QVERIFY(forced && forced->isVisible());
        QVERIFY(!fixture.page->isVisible());
        QVERIFY(!fixture.shown("shellHeader"));
    }

    // A hidden back button or pill leaves no gap: the title starts at the header's padding, and
    // "Buscar" stands 8 pixels after the titles.
    void hiddenHeaderButtonsLeaveNoGap_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("titleLeft");
        QTest::newRow("panel: neither") << "/dashboard" << 16;
        // With the back button in place the title moves from 16 to 16 + 44 + 12 = 72.
        QTest::newRow("a record: back, no pill") << "/dashboard/ventas/5" << 16 + 44 + 12;
    }
    void hiddenHeaderButtonsLeaveNoGap() {
        QFETCH(QString, location);
        QFETCH(int, titleLeft);
        Fixture fixture(location);
        fixture.load(contextOf("SELLER"));
        auto* header = fixture.shell->findChild<QWidget*>("shellHeader");
        auto* title = fixture.shell->findChild<QLabel*>("pageTitle");
        auto* search = fixture.shell->findChild<QWidget*>("searchButton");
        // mapTo() gives the title's place in the header's own coordinates, however deep it is
        // nested. The comparison is retried because the layout may settle a little after the load.
        QTRY_COMPARE(title->mapTo(header, QPoint()).x(), titleLeft);
        // The right edge is taken from the title's parent, not from the title: the distance to the
        // search button is measured from the whole block of texts.
        const int textsRight =
            title->parentWidget()->mapTo(header, QPoint()).x() + title->parentWidget()->width();
        // The 8 pixels hold only while the pill is hidden, since a visible one changes what stands
        // between the texts and the search button.
        if (!fixture.shown("newSalePill"))
            QCOMPARE(search->mapTo(header, QPoint()).x() - textsRight, 8);
    }

    // The page title keeps its own style when the theme is applied again.
    void theTitleKeepsItsStyleAcrossAThemeChange() {
        Fixture fixture;
        fixture.load(contextOf("OWNER"));
        auto* title = fixture.shell->findChild<QLabel*>("pageTitle");
        QVERIFY(title);
        const QFont before = title->font();
        QCOMPARE(before.pixelSize(), 26);
        theme::applyTheme(theme::appTheme(theme::Brightness::dark));
        QCoreApplication::processEvents();
        // The size is compared with the fixed 26 and not just with the font from before, while
        // weight and family must equal what they were ahead of the change.
        QCOMPARE(title->font().pixelSize(), 26);
        QCOMPARE(title->font().weight(), before.weight());
        QCOMPARE(title->font().family(), before.family());
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // What was typed into the forced change goes with it; a later demand starts empty.
    void theForcedChangeKeepsNoTypedPassword() {
        Fixture fixture;
        fixture.contexts.answer(contextOf("SELLER", false, false, true));
        QTRY_COMPARE(fixture.shell->showing(), AppShell::Showing::forcedChange);
        // Watched through a QPointer because the screen has to be destroyed, not merely hidden: a
        // hidden one would keep what was typed and could come back with it.
        QPointer<ForcePasswordChangeScreen> first =
            fixture.shell->findChild<ForcePasswordChangeScreen*>();
        QVERIFY(first);
        for (QLineEdit* field : first->findChildren<QLineEdit*>())
            field->setText(QStringLiteral("secreto123"));

        fixture.container.invalidate(session::tenantContextProvider);
        fixture.load(contextOf("SELLER"));
        QTRY_VERIFY(!first);

        fixture.container.invalidate(session::tenantContextProvider);
        // The third fetch must have begun before the answer is given, or the signal would be sent
        // with nobody waiting for it.
        QTRY_COMPARE(fixture.contexts.fetches, 3);
        fixture.contexts.answer(contextOf("SELLER", false, false, true));
        QTRY_COMPARE(fixture.shell->showing(), AppShell::Showing::forcedChange);
        auto* again = fixture.shell->findChild<ForcePasswordChangeScreen*>();
        QVERIFY(again);
        for (QLineEdit* field : again->findChildren<QLineEdit*>())
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
    }

    // 900 is the first wide width. Below it the tab bar takes the side menu's place, except on a
    // record, which has neither of them.
    void widthChoosesTheLayout_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("tabBar");
        QTest::addRow("900 is wide") << 900 << "/dashboard/clientes" << true << false;
        QTest::addRow("899 is narrow") << 899 << "/dashboard/clientes" << false << true;
        QTest::addRow("a record has no bar") << 899 << "/dashboard/ventas/12" << false << false;
        QTest::addRow("the More page has the bar") << 390 << "/dashboard/mas" << false << true;
    }
    void widthChoosesTheLayout() {
        QFETCH(int, width);
        QFETCH(QString, location);
        QFETCH(bool, wide);
        QFETCH(bool, tabBar);
        Fixture fixture(location, width);
        fixture.load(contextOf("SELLER"));
        QCOMPARE(fixture.shell->isWide(), wide);
        QCOMPARE(fixture.shown("sideMenuSlot"), wide);
        QCOMPARE(fixture.shown("tabBarSlot"), tabBar);
        QVERIFY(fixture.shown("shellHeader"));
        // This slot has to exist but may be hidden, unlike the header above it.
        QVERIFY(fixture.shown("pendingSalesSlot") ||
                fixture.shell->findChild<QWidget*>("pendingSalesSlot"));
        QVERIFY(fixture.page->isVisible());
    }

    void crossingTheThresholdKeepsThePage() {
        Fixture fixture(QStringLiteral("/dashboard/clientes"), 1280);
        fixture.load(contextOf("SELLER"));
        // Going from 1280 to 600 swaps the side menu for the tab bar around the page. The QPointer
        // would turn null if the page were deleted on the way.
        QPointer<QLineEdit> page = fixture.page;
        fixture.shell->resize(600, 800);
        QTRY_VERIFY(!fixture.shell->isWide());
        QVERIFY(fixture.shown("tabBarSlot"));
        QVERIFY(page && page->isVisible());
    }

    void headerOnARecord() {
        Fixture fixture(QStringLiteral("/dashboard/ventas/12"), 899);
        fixture.load(contextOf("SELLER"));
        auto* title = fixture.shell->findChild<QLabel*>("pageTitle");
        // The title names the kind of record and leaves out its number, 12. At this narrow width
        // it is 20 pixels high, against the 26 of a wide list.
        QCOMPARE(title->text(), QStringLiteral("Venta"));
        QCOMPARE(title->font().pixelSize(), 20);
        QVERIFY(fixture.shown("backButton"));
    }

    // The pause hides the page from a seller wherever the seller is, while platform staff go on
    // seeing it.
    void pausedServiceSubstitution_data() {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("paused");
        QTest::addRow("a seller on a list") << false << "/dashboard/clientes" << true;
        QTest::addRow("a seller at the point of sale")
            << false << "/dashboard/ventas/nueva" << true;
        QTest::addRow("platform staff") << true << "/dashboard/clientes" << false;
    }
    void pausedServiceSubstitution() {
        QFETCH(bool, staff);
        QFETCH(QString, location);
        QFETCH(bool, paused);
        Fixture fixture(location);
        fixture.load(contextOf("SELLER", staff, true));
        QCOMPARE(fixture.shell->isSuspendedShown(), paused);
        // The page widget stays alive behind the notice, and only its visibility changes.
        QCOMPARE(fixture.page->isVisible(), !paused);
        QCOMPARE(fixture.shown("serviceSuspended"), paused);
        // The frame goes on working around the paused page.
        QVERIFY(fixture.shown("shellHeader"));
        QVERIFY(fixture.shown("sideMenuSlot"));
    }

    // The pill needs a wide frame and a location other than the panel or the point of sale, so the
    // three refusals each break one of these conditions.
    void newSalePill_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("offered");
        QTest::addRow("on a list") << "SELLER"
                                   << "/dashboard/clientes" << 1280 << true;
        QTest::addRow("on the panel") << "SELLER"
                                      << "/dashboard" << 1280 << false;
        QTest::addRow("at the point of sale") << "SELLER"
                                              << "/dashboard/ventas/nueva" << 1280 << false;
        QTest::addRow("narrow") << "SELLER"
                                << "/dashboard/clientes" << 899 << false;
    }
    void newSalePill() {
        QFETCH(QString, role);
        QFETCH(QString, location);
        QFETCH(int, width);
        QFETCH(bool, offered);
        Fixture fixture(location, width);
        fixture.load(contextOf(role));
        auto* pill = fixture.shell->findChild<RainbowPill*>("newSalePill");
        // The pill exists even where it is not offered; the rows differ in its visibility alone.
        QVERIFY(pill);
        QCOMPARE(pill->isVisible(), offered);
        if (!offered)
            return;
        QTest::mouseClick(pill, Qt::LeftButton);
        QTRY_COMPARE(fixture.app->location().path(), QStringLiteral("/dashboard/ventas/nueva"));
    }

    // K with Ctrl or Meta opens the search, and an added Shift makes no difference. An open sheet
    // or a toast on show holds the shortcut back even with the right keys.
    void searchShortcut_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("sheetOpen");
        QTest::addColumn<bool>("toast");
        QTest::addColumn<bool>("opens");
        QTest::addRow("Ctrl+K") << int(Qt::ControlModifier) << false << false << true;
        QTest::addRow("Meta+K") << int(Qt::MetaModifier) << false << false << true;
        QTest::addRow("Ctrl+Shift+K")
            << int(Qt::ControlModifier | Qt::ShiftModifier) << false << false << true;
        QTest::addRow("plain K") << int(Qt::NoModifier) << false << false << false;
        QTest::addRow("a sheet is open") << int(Qt::ControlModifier) << true << false << false;
        QTest::addRow("a toast is showing") << int(Qt::ControlModifier) << false << true << false;
    }
    void searchShortcut() {
        QFETCH(int, modifiers);
        QFETCH(bool, sheetOpen);
        QFETCH(bool, toast);
        QFETCH(bool, opens);
        int searches = 0;
        // Each call is counted instead of opening a real search. The handler is set outside the
        // fixture and holds a reference to a local variable, so it must not outlive this function.
        app_shell::setSearchHandler([&searches](QWidget*) { ++searches; });
        Fixture fixture;
        fixture.load(contextOf("SELLER"));
        QVERIFY(QTest::qWaitForWindowExposed(fixture.shell.get()));
        if (sheetOpen) {
            // The sheet's result is not waited for: detach() lets the call run by itself, and the
            // test goes on while the sheet is open.
            async::detach(
                app_sheet::showAppSheet<int>(
                    fixture.page, [] { return new SheetPanel(QStringLiteral("Elegir")); }),
                "a sheet over the frame");
            QTRY_VERIFY(layers::OverlayStack::anyOpenIn(fixture.page));
        }
        // Declared outside the block so the host is still there when the key is pressed, and after
        // the fixture so it is destroyed before it.
        std::unique_ptr<NotifyHost> host;
        if (toast) {
            host = std::make_unique<NotifyHost>();
            Notify::info(QStringLiteral("Guardado"));
            QTRY_VERIFY(Notify::isShowing());
        }
        QTest::keyClick(fixture.page, Qt::Key_K, Qt::KeyboardModifiers(modifiers));
        // Only the plain K row expects a letter in the text box. Where a sheet or toast holds
        // Ctrl+K back the box stays empty as well, so in those rows it is this count that shows
        // the search stayed shut.
        QCOMPARE(searches, opens ? 1 : 0);
        // The key went on to the page when the frame did not take it.
        QCOMPARE(fixture.page->text().isEmpty(), opens || modifiers != int(Qt::NoModifier));
        app_shell::setSearchHandler({});
    }

    void notFoundTexts() {
        auto app = std::make_shared<router::Router>(navigation::appConfig([] { return true; }));
        state::Container container({navigation::routerProvider.overrideWithValue(app)});
        // The screen below is built without a shell fixture, so the container is made the root by
        // hand before it. It is a local variable, so the root is cleared again before the function
        // ends.
        state::setRoot(&container);
        // Starts away from the panel, so the button's move to /dashboard is a change the last
        // check can see.
        app->go(QStringLiteral("/dashboard/clientes"));
        NotFoundScreen screen;
        QCOMPARE(textOf(&screen, "messageTitle"), QStringLiteral("Esta pantalla no existe."));
        QCOMPARE(textOf(&screen, "messageText"),
                 QStringLiteral("Puede que el enlace esté mal o que la sección se haya movido."));
        auto* home = screen.findChild<QPushButton*>("notFoundHome");
        QVERIFY(home);
        QCOMPARE(home->text(), QStringLiteral("Volver al panel"));
        QTest::mouseClick(home, Qt::LeftButton);
        QCOMPARE(app->location().path(), QStringLiteral("/dashboard"));
        state::setRoot(nullptr);
    }

    void theRouterBuildsTheFrameOnceInstalled() {
        // Installs the factories from which the route table gets its frame and its error page.
        // They last beyond this function, so both are cleared at the end and later tests don't
        // build real screens by accident.
        app_shell::installInRouter();
        const router::RouterConfig config = navigation::appConfig([] { return true; });
        ContextServer contexts;
        // The frame may ask for the context as soon as it is built, and fetchContext() needs this
        // pointer then. No answer is given, because only the type of the frame is checked.
        server = &contexts;
        state::Container container(
            {session::tenantContextProvider.overrideWith(fetchContext),
             session::currentCompanyProvider.overrideWithValue(std::nullopt)});
        state::setRoot(&container);
        for (const router::Route& route : config.routes) {
            // A route is one of several kinds, and get_if() gives null for the others, so the loop
            // checks the shell routes and passes over the rest.
            if (const auto* shell = std::get_if<router::ShellRoute>(&route)) {
                std::unique_ptr<router::ShellFrame> frame(shell->frame(new QWidget));
                QVERIFY(qobject_cast<AppShell*>(frame.get()));
            }
        }
        std::unique_ptr<QWidget> missing(config.errorPage(router::RouterState{}));
        QVERIFY(qobject_cast<NotFoundScreen*>(missing.get()));
        navigation::setShellFactory({});
        navigation::setNotFoundFactory({});
        state::setRoot(nullptr);
        server = nullptr;
    }

    void gallery_data() {
        QTest::addColumn<theme::Brightness>("brightness");
        QTest::addColumn<int>("width");
        for (auto [name, brightness] : {std::pair{"light", theme::Brightness::light},
                                        std::pair{"dark", theme::Brightness::dark}}) {
            for (int width : {390, 1280})
                QTest::addRow("%s-%d", name, width) << brightness << width;
        }
    }
    void gallery() {
        QFETCH(theme::Brightness, brightness);
        QFETCH(int, width);
        theme::applyTheme(theme::appTheme(brightness));
        const QString folder = support::galleryFolder();
        // Creates the folder with its parents and also succeeds when it is already there. Without
        // a folder the save at the end would fail.
        QVERIFY(QDir().mkpath(folder));
        Fixture fixture(QStringLiteral("/dashboard/clientes"), width);
        // The height follows the same limit as the layout: 844 for the narrow frame, 800 from 900
        // pixels of width on.
        fixture.shell->resize(width, width < 900 ? 844 : 800);
        fixture.load(contextOf("SELLER"));
        QVERIFY(QTest::qWaitForWindowExposed(fixture.shell.get()));
        QCoreApplication::processEvents();
        // A layout whose minimum is wider than the window would push the shell past the width
        // asked for, and the picture would then carry the wrong width in its name.
        QCOMPARE(fixture.shell->width(), width);
        QVERIFY(fixture.shell->grab().save(
            folder +
            QStringLiteral("/shell-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
        // Puts the shared theme back to light, so what runs next does not start in the dark one.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }
};

// ContextServer and the test class are both declared in a .cpp with Q_OBJECT, so the moc file has
// to be included after them; without it their signals and slots would have no definition to link
// to.
TENDAL_TEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"
