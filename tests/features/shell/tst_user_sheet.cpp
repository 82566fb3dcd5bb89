/*
 * Drives the account sheet and its sections inside a test world: what appears at which width, what
 * clicks and keys do, and how signing out runs. Most tests start a world, open the sheet or put a
 * single widget on the page, act on it, and then check widgets, router, preferences or session.
 * The world is one shared member, so startWorld has to succeed before the sheet is opened. Results
 * that need the event loop are polled with the QTRY macros; those read directly must hold by the
 * time the line is reached. The role line test needs no world.
 */
#include "features/printing/device_printer_section.h"
#include "features/settings/appearance_section.h"
#include "features/shell/account/account_section.h"
#include "features/shell/account/company_switcher.h"
#include "features/shell/account/logout_section.h"
#include "features/shell/account/user_menu.h"
#include "features/shell/frame/app_shell.h"
#include "platform/async/detach.h"
#include "platform/router/location.h"
#include "services/session/session_controller.h"
#include "style/theme/theme_mode.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/keyboard.h"
#include "support/test_main.h"
#include "widgets/basics/pressable.h"
#include "widgets/basics/text_block.h"
#include "widgets/basics/user_avatar.h"
#include "widgets/inputs/segmented.h"
#include "widgets/layers/sheet_layer.h"
#include "widgets/lists/list_row.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using fixtures::AccountWorld;
using fixtures::TenantSetup;

namespace {

// Gives a missing block a marker text, so a failed lookup shows as a readable mismatch and not as
// a null dereference.
QString textOf(const TextBlock* block) {
    return block ? block->text() : QStringLiteral("<none>");
}

} // namespace

class TestUserSheet : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;

    // Replaces any earlier world and returns whether the new one started; callers wrap it in
    // QVERIFY so that a failed start ends the test before the world is used.
    bool startWorld(AccountWorld::Setup setup = {}) {
        world = std::make_unique<AccountWorld>();
        return world->start(std::move(setup));
    }
    // A setup with a profile, which the default one lacks, in a window of the given width. The
    // default of 1280 lies above the 900 at which the printer section appears.
    AccountWorld::Setup wide(int width = 1280) {
        AccountWorld::Setup setup;
        setup.profile = fixtures::profileOf("carla", "Carla", "Vargas");
        setup.window = QSize(width, 800);
        return setup;
    }
    // Looks for the sheet right after starting the menu task, with no event loop in between, so
    // showUserMenu has to create the layer before it first suspends. Returns null if there is no
    // sheet or the world reports no open layer.
    layers::SheetLayer* openSheet() {
        async::detach(user_menu::showUserMenu(world->page()), "the user menu");
        auto* sheet = world->window().findChild<layers::SheetLayer*>();
        return sheet && world->layerOpen() ? sheet : nullptr;
    }

    // Opens the sheet as Enter on a focused control of the page does; the focus goes in.
    layers::SheetLayer* openSheetByKeys() {
        // Keyboard focus needs an active window; without one QApplication::focusWidget() stays
        // null and the focus checks below could not pass.
        if (!QTest::qWaitForWindowActive(&world->window()))
            return nullptr;
        auto* field = new QLineEdit;
        // The Escape test recognises the field by this name when support::focused() reports it.
        field->setObjectName(QStringLiteral("pageField"));
        world->setPage(field);
        // A hidden widget cannot hold the focus, so the field has to be visible before setFocus.
        if (!QTest::qWaitFor([field] { return field->isVisible(); }))
            return nullptr;
        field->setFocus(Qt::OtherFocusReason);
        support::press(Qt::Key_End); // a key: the keys drive from now on
        if (!field->hasFocus())
            return nullptr;
        // Opened only now that the page field holds the focus, so that there is a place for the
        // focus to return to.
        auto* sheet = openSheet();
        // The focus may move in through the event loop. isAncestorOf is false for a null focus
        // widget, so the wait goes on until a control inside the sheet has the focus or the time
        // runs out.
        if (!sheet ||
            !QTest::qWaitFor([sheet] { return sheet->isAncestorOf(QApplication::focusWidget()); }))
            return nullptr;
        return sheet;
    }

    // True when exactly one sheet is left and it is the printer's. Callers poll it, as both sheets
    // may exist for a while during the exchange. The size test comes first because first() must
    // not be called on an empty list.
    bool printerSheetAlone() {
        const QList<layers::SheetLayer*> open = world->window().findChildren<layers::SheetLayer*>();
        return open.size() == 1 && open.first()->findChild<QWidget*>("printerSheet") &&
               !open.first()->findChild<QWidget*>("userSheet");
    }

private slots:
    // QtTest calls this after each row, also when a failed check made the test function return
    // early, so no world carries over. After roleLine, which starts none, it does nothing.
    void cleanup() { world.reset(); }

    void roleLine_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("platformRoles");
        QTest::addColumn<bool>("withTenant");
        QTest::addColumn<bool>("withProfile");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("owner") << "OWNER"
                               << "" << true << true << "carla.v"
                               << "@carla.v · Propietario";
        // Two platform roles add just one text here: ORG_USER leaves no trace in the line.
        QTest::newRow("super admin who owns the company")
            << "OWNER"
            << "SUPER_ADMIN,ORG_USER" << true << true << "carla.v"
            << "@carla.v · Propietario · Super admin";
        // Platform roles keep the order given. SUPPORT has a label; AUDITOR has none and is shown
        // as its code.
        QTest::newRow("staff in order, unknown kept")
            << ""
            << "SUPPORT,AUDITOR" << true << true << "carla.v"
            << "@carla.v · Soporte · AUDITOR";
        // withProfile is false, so this row's carla.v goes unused and the name carla comes from
        // the tenant context. When both are there, as in the owner row, the profile's name wins.
        QTest::newRow("no profile: the context's name") << "SELLER"
                                                        << "" << true << false << "carla.v"
                                                        << "@carla · Vendedor";
        QTest::newRow("profile only") << ""
                                      << "" << false << true << "carla.v"
                                      << "@carla.v";
        QTest::newRow("nothing known") << ""
                                       << "" << false << false << "carla.v"
                                       << "";
        QTest::newRow("a profile without a user name") << "SELLER"
                                                       << "" << true << true << ""
                                                       << "Vendedor";
    }
    void roleLine() {
        QFETCH(QString, userName);
        QFETCH(QString, role);
        QFETCH(QString, platformRoles);
        QFETCH(bool, withTenant);
        QFETCH(bool, withProfile);
        QFETCH(QString, expected);
        TenantSetup setup;
        setup.role = role;
        setup.platformRoles = platformRoles;
        // An empty optional is how roleLine is told that the tenant or the profile is missing; a
        // default-built object would be a different case.
        const auto tenant = withTenant ? std::optional(fixtures::contextOf(setup)) : std::nullopt;
        const auto profile = withProfile
                                 ? std::optional(fixtures::profileOf(userName, "Carla", "Vargas"))
                                 : std::nullopt;
        QCOMPARE(user_menu::roleLine(tenant, profile), expected);
    }

    // The printer belongs to the wide layout; the More page lists it below 900.
    void sheetSections_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<bool>("card");
        QTest::addRow("phone") << 390 << false << false;
        // 899 and 900 pin the printer's limit from both sides. Since 899 is already centred while
        // 390 is not, the centred form starts at a smaller width than the printer section does.
        QTest::addRow("899") << 899 << false << true;
        QTest::addRow("900") << 900 << true << true;
    }
    void sheetSections() {
        QFETCH(int, width);
        QFETCH(bool, printer);
        QFETCH(bool, card);
        QVERIFY(startWorld(wide(width)));
        auto* sheet = openSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->form() == layers::SheetLayer::Form::centred, card);
        QCOMPARE(textOf(sheet->findChild<TextBlock*>("sheetTitle")), QStringLiteral("Tu cuenta"));
        QVERIFY(sheet->findChild<AccountSection*>());
        QCOMPARE(sheet->findChild<DevicePrinterSection*>() != nullptr, printer);
        QVERIFY(sheet->findChild<AppearanceSection*>());
        QVERIFY(sheet->findChild<LogoutSection*>());
        // The check above has already shown that the section exists, so its row can be read
        // directly.
        auto* account = sheet->findChild<AccountSection*>()->row();
        QCOMPARE(textOf(account->titleBlock()), QStringLiteral("Carla Vargas"));
        QCOMPARE(account->findChild<UserAvatar*>()->initials(), QStringLiteral("CV"));
    }

    void theAccountRowClosesTheSheetAndOpensTheProfile() {
        QVERIFY(startWorld(wide()));
        auto* sheet = openSheet();
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<AccountSection*>()->row(), Qt::LeftButton);
        QTRY_VERIFY(!world->layerOpen());
        // Read once, without a retry: the navigation has to be done by the time the layer is gone.
        QCOMPARE(world->router().location().path(), QStringLiteral("/dashboard/perfil"));
    }

    // The default setup has no profile. The name then comes from the tenant context, but the
    // avatar shows a question mark and not a C taken from carla.
    void withoutAProfileTheContextNamesTheUser() {
        AccountWorld::Setup setup;
        setup.tenant.role = QStringLiteral("SELLER");
        QVERIFY(startWorld(setup));
        auto* section = new AccountSection({});
        world->setPage(section);
        QCOMPARE(textOf(section->row()->titleBlock()), QStringLiteral("carla"));
        QCOMPARE(section->row()->findChild<UserAvatar*>()->initials(), QStringLiteral("?"));
        QVERIFY(!section->row()->hasChevron());
    }

    void printerRow_data() {
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addRow("none chosen") << ""
                                     << ""
                                     << "Ninguna";
        QTest::addRow("chosen") << "AA:BB:CC"
                                << "Cocina 58"
                                << "Cocina 58";
        // A name alone chooses nothing.
        QTest::addRow("a name without a device") << ""
                                                 << "Cocina 58"
                                                 << "Ninguna";
    }
    void printerRow() {
        QFETCH(QString, deviceId);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QVERIFY(startWorld());
        // An empty column writes nothing, so this test leaves the key alone instead of storing an
        // empty text. The writes are awaited before the section is built, so it finds them in
        // place when it first shows its value.
        if (!deviceId.isEmpty())
            AWAIT_VOID(world->prefs->setString("printer_device_id", deviceId));
        if (!name.isEmpty())
            AWAIT_VOID(world->prefs->setString("printer_name", name));
        int opened = 0;
        auto* section = new DevicePrinterSection([&opened] { ++opened; });
        world->setPage(section);
        QCOMPARE(textOf(section->row()->titleBlock()), QStringLiteral("Impresora de comandas"));
        QCOMPARE(textOf(section->row()->valueBlock()), shown);
        // This lookup has no object name, so it takes the first text block that Qt's search meets.
        // The heading has to come before any other text block in that search.
        QCOMPARE(textOf(section->findChild<TextBlock*>()), QStringLiteral("Esta computadora"));
        QTest::mouseClick(section->row(), Qt::LeftButton);
        // Exactly one call per click; a row that passed the click on twice would fail here.
        QCOMPARE(opened, 1);
    }

    // The printer sheet takes the user sheet's place.
    void thePrinterRowOpensThePrinterSheet() {
        QVERIFY(startWorld(wide()));
        auto* sheet = openSheet();
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<DevicePrinterSection*>()->row(), Qt::LeftButton);
        QTRY_VERIFY(printerSheetAlone());
    }

    // Rows exist for the two segments that differ from the starting mode. The modes travel as int
    // and are turned back into ThemeMode for the comparison with the control.
    void appearanceSetsAndStoresTheThemeMode_data() {
        QTest::addColumn<int>("segment");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("stored");
        QTest::addRow("Claro") << 0 << int(ThemeMode::light) << "light";
        QTest::addRow("Oscuro") << 1 << int(ThemeMode::dark) << "dark";
    }
    void appearanceSetsAndStoresTheThemeMode() {
        QFETCH(int, segment);
        QFETCH(int, mode);
        QFETCH(QString, stored);
        QVERIFY(startWorld());
        auto* section = new AppearanceSection;
        world->setPage(section);
        auto* segmented = section->segmented();
        QCOMPARE(segmented->count(), 3);
        QCOMPARE(segmented->segmentButton(2)->text(), QStringLiteral("Sistema"));
        // This test has stored no mode, so the choice stands at system, and a click on segment 0
        // or 1 is a real change.
        QCOMPARE(segmented->value(), std::optional(ThemeMode::system));
        QTest::mouseClick(segmented->segmentButton(segment), Qt::LeftButton);
        // The provider and the control are read straight after the click and must have changed by
        // then; the write to the preferences may finish later and is polled.
        QCOMPARE(int(world->container().read(theme::themeModeProvider)), mode);
        QCOMPARE(segmented->value(), std::optional(ThemeMode(mode)));
        QTRY_COMPARE(world->prefs->getString("theme_mode"), std::optional(stored));
    }

    void theHeaderHoldsTheAccountButtonAndTheSwitcher() {
        AccountWorld::Setup setup = wide();
        // With two companies there is something to switch to, which canSwitch() is checked for
        // below. The first one is expected to be the current company.
        setup.companies = {fixtures::companyOf(1, "Comercial Illimani"),
                           fixtures::companyOf(2, "Salteñería El Prado")};
        QVERIFY(startWorld(setup));
        auto* shell = new AppShell(new QWidget, world->container());
        router::RouterState state;
        state.location = router::Location::parse(QStringLiteral("/dashboard/clientes"));
        shell->showLocation(state);
        world->setPage(shell);
        // The chained lookups below need the two slots to exist, so they wait until the shell
        // shows its frame.
        QTRY_COMPARE(shell->showing(), AppShell::Showing::frame);

        // Searching inside the named slot shows that the switcher sits in its place in the header,
        // not just somewhere in the shell.
        auto* switcher =
            shell->findChild<QWidget*>("companySwitcherSlot")->findChild<CompanySwitcher*>();
        QVERIFY(switcher);
        // The name is polled because it may arrive after the frame; canSwitch() is read once and
        // must be true as soon as the name is there.
        QTRY_COMPARE(switcher->companyName(), QStringLiteral("Comercial Illimani"));
        QVERIFY(switcher->canSwitch());

        auto* account = shell->findChild<QWidget*>("userSheetSlot")->findChild<Pressable*>();
        QVERIFY(account);
        QCOMPARE(account->accessibleName(), QStringLiteral("Tu cuenta"));
        QCOMPARE(account->pressedScale(), 0.94);
        QCOMPARE(account->size(), QSize(44, 44));
        QCOMPARE(account->findChild<UserAvatar*>()->initials(), QStringLiteral("CV"));
        QTest::mouseClick(account, Qt::LeftButton);
        // No wait here either: the click has to open the layer before mouseClick returns, as
        // openSheet() also expects.
        auto* sheet = world->window().findChild<layers::SheetLayer*>();
        QVERIFY(sheet && world->layerOpen());
        QVERIFY(sheet->findChild<AccountSection*>());
    }

    // Up and Down go from row to row (past the appearance choice, which takes Left and Right);
    // Tab and Shift+Tab stop at every control and go round the sheet, never out of it.
    void theKeysWalkTheSheet_data() {
        // Each row starts from a freshly opened sheet, with the account row focused, and sends its
        // keys in order.
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focused");
        const int down = Qt::Key_Down, up = Qt::Key_Up, tab = Qt::Key_Tab;
        const int back = Qt::Key_Backtab;
        QTest::addRow("opened: the account") << 1280 << QList<int>{} << "Carla Vargas";
        QTest::addRow("Down: the printer") << 1280 << QList<int>{down} << "Impresora de comandas";
        QTest::addRow("Down twice: past the appearance")
            << 1280 << QList<int>{down, down} << "Cerrar sesión";
        // The third Down changes nothing: the arrows stop at the end, while Tab goes round.
        QTest::addRow("Down stops at the last row")
            << 1280 << QList<int>{down, down, down} << "Cerrar sesión";
        QTest::addRow("Down, Up") << 1280 << QList<int>{down, up} << "Carla Vargas";
        // The whole appearance choice is one Tab stop, and the focus lands on Sistema, the segment
        // chosen at the start.
        QTest::addRow("Tab twice: the appearance") << 1280 << QList<int>{tab, tab} << "Sistema";
        QTest::addRow("Tab to the close button")
            << 1280 << QList<int>{tab, tab, tab, tab} << "Cerrar";
        // Four Tabs reach the close button and the fifth is back at the account, so the wide sheet
        // has five stops. Adding a focusable control changes these counts.
        QTest::addRow("Tab round") << 1280 << QList<int>{tab, tab, tab, tab, tab} << "Carla Vargas";
        QTest::addRow("Shift+Tab round") << 1280 << QList<int>{back} << "Cerrar";
        // At 390 there is no printer row, so a single Down already reaches the row that takes two
        // at 1280.
        QTest::addRow("narrow: no printer") << 390 << QList<int>{down} << "Cerrar sesión";
    }
    void theKeysWalkTheSheet() {
        QFETCH(int, width);
        QFETCH(QList<int>, keys);
        QFETCH(QString, focused);
        QVERIFY(startWorld(wide(width)));
        auto* sheet = openSheetByKeys();
        QVERIFY(sheet);
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, so the modifier
        // is sent along with that key.
        for (int key : keys)
            support::press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(support::focused(), focused);
        // The text alone could also belong to a control of the page; this shows that the focused
        // one is inside the sheet.
        QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(world->layerOpen());
    }

    // Return and Space do what a tap on the focused row does.
    void theKeysActivateTheFocusedRow_data() {
        // The number of Down presses picks the row at this width: 0 is the account, 1 the printer
        // and 2 Cerrar sesión.
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome");
        QTest::addRow("Return on the account") << 0 << int(Qt::Key_Return) << "profile";
        QTest::addRow("Space on the account") << 0 << int(Qt::Key_Space) << "profile";
        QTest::addRow("Return on the printer") << 1 << int(Qt::Key_Return) << "printer sheet";
        QTest::addRow("Space on Cerrar sesión") << 2 << int(Qt::Key_Space) << "signed out";
    }
    void theKeysActivateTheFocusedRow() {
        QFETCH(int, downs);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        QVERIFY(startWorld(wide()));
        auto* sheet = openSheetByKeys();
        QVERIFY(sheet);
        for (int i = 0; i < downs; ++i)
            support::press(Qt::Key_Down);
        support::press(key);
        // Here one sheet replaces another, so a layer stays open and waiting for none would time
        // out. In the other outcomes the sheet closes for good.
        if (outcome == "printer sheet")
            QTRY_VERIFY(printerSheetAlone());
        else
            QTRY_VERIFY(!world->layerOpen());
        if (outcome == "profile")
            QCOMPARE(world->router().location().path(), QStringLiteral("/dashboard/perfil"));
        // Signing out ends some time after the sheet has closed, so it is polled. The other
        // outcomes check that the key has not ended the session by accident.
        if (outcome == "signed out")
            QTRY_VERIFY(!isSignedIn(world->container().read(session::sessionProvider)));
        else
            QVERIFY(isSignedIn(world->container().read(session::sessionProvider)));
    }

    // Escape closes the sheet and the focus is back where it was before it opened.
    void escapeClosesTheSheetAndGivesTheFocusBack() {
        QVERIFY(startWorld(wide()));
        auto* sheet = openSheetByKeys();
        QVERIFY(sheet);
        // Moves off the first row, so the return of the focus is tested after it has wandered
        // inside the sheet.
        support::press(Qt::Key_Down);
        support::press(Qt::Key_Escape);
        QTRY_VERIFY(!world->layerOpen());
        QTRY_COMPARE(support::focused(), QStringLiteral("pageField"));
    }

    void signingOut_data() {
        QTest::addColumn<bool>("inSheet");
        QTest::addRow("from the user sheet") << true;
        QTest::addRow("from the More page") << false;
    }
    void signingOut() {
        QFETCH(bool, inSheet);
        QVERIFY(startWorld(wide()));
        // Stays empty until the server sees the logout request, so the comparison at the end also
        // proves that the request was sent.
        std::optional<bool> sheetOpenAtLogout;
        // Registered before the click, so the handler is there when the request comes. It notes
        // whether a layer is open at that very moment, which could not be told afterwards.
        world->server.on("GET", "/auth/logout", [&](const support::RecordedRequest&) {
            sheetOpenAtLogout = world->layerOpen();
            return support::Answer::json(204, json::Value());
        });
        LogoutSection* section = nullptr;
        if (inSheet) {
            auto* sheet = openSheet();
            QVERIFY(sheet);
            section = sheet->findChild<LogoutSection*>();
        } else {
            section = new LogoutSection(false);
            world->setPage(section);
        }
        QVERIFY(!section->row()->hasChevron());
        QCOMPARE(textOf(section->row()->titleBlock()), QStringLiteral("Cerrar sesión"));
        QTest::mouseClick(section->row(), Qt::LeftButton);
        QTRY_VERIFY(!isSignedIn(world->container().read(session::sessionProvider)));
        // Holds only if the request arrived and the sheet was already closed by then; an open
        // sheet gives true and no request gives an empty optional. On the page no sheet is opened,
        // so that row mainly checks the request.
        QCOMPARE(sheetOpenAtLogout, std::optional(false));
        // Signing out must also drop the access token, not just change the session state.
        QCOMPARE(world->holder->accessToken(), std::nullopt);
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the .moc include below has to stay for
// its meta-object code to be built in.
TENDAL_TEST_MAIN(TestUserSheet)
#include "tst_user_sheet.moc"
