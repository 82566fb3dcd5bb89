// Renders the user sheet, the company sheet, the More page and the frame's header with the
// account button and the company switcher, in both themes, into <build>/gallery/ to be looked
// at.
#include "features/shell/account/company_switcher.h"
#include "features/shell/account/user_menu.h"
#include "features/shell/frame/app_shell.h"
#include "features/shell/frame/expandable_row.h"
#include "features/shell/frame/more_screen.h"
#include "platform/async/detach.h"
#include "platform/router/location.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/test_main.h"
#include "widgets/layers/sheet_layer.h"

#include <QDir>
#include <QtTest>

using fixtures::AccountWorld;
using fixtures::companyOf;

// Each row builds a world of its own, puts one view in it and saves one PNG. Nothing compares
// pixels, so a row fails only on its setup, on a wait that runs out or on a picture that can't be
// saved.
class TestGalleryAccount : public QObject {
    Q_OBJECT
    QString _folder;

private slots:
    void initTestCase() {
        _folder = support::galleryFolder();
        QVERIFY(QDir().mkpath(_folder));
    }
    // The theme outlives a single row and the last rows are dark, so light is put back at the end.
    void cleanupTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    void renders_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Each tone gives three views at two widths plus two More rows: 2 × (2 × 3 + 2) = 16
        // pictures.
        for (bool dark : {false, true}) {
            const char* tone = dark ? "dark" : "light";
            for (int width : {390, 1280}) {
                const int height = width < 600 ? 844 : 800;
                for (const char* view : {"user_sheet", "company_sheet", "header"})
                    QTest::addRow("%s_%s_%d", view, tone, width) << view << dark << width << height;
            }
            QTest::addRow("more_%s_390", tone) << "more" << dark << 390 << 844;
            QTest::addRow("more_full_%s_390", tone) << "more_full" << dark << 390 << 1500;
        }
    }
    void renders() {
        QFETCH(QString, view);
        QFETCH(bool, dark);
        QFETCH(int, width);
        QFETCH(int, height);
        // Applied before the world exists, so that its widgets are built under the row's theme.
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));

        AccountWorld world;
        AccountWorld::Setup setup;
        setup.tenant.features = QStringLiteral("CASH_REGISTER,INVENTORY,EXPENSES,STAFF");
        setup.tenant.platformRoles = QStringLiteral("SUPER_ADMIN");
        setup.profile = fixtures::profileOf("carla", "Carla", "Vargas");
        setup.companies = {companyOf(1, "Comercial Illimani", "OWNER"),
                           companyOf(2, "Salteñería El Prado", "ADMIN"),
                           companyOf(3, "Farmacia San Miguel", "SUPERVISOR")};
        setup.window = QSize(width, height);
        QVERIFY(world.start(setup));
        // Both values are awaited before any view is built, so a view that reads the stored
        // printer as it is built already finds it.
        AWAIT_VOID(world.prefs->setString("printer_device_id", "AA:BB"));
        AWAIT_VOID(world.prefs->setString("printer_name", "Cocina 58 mm"));
        QVERIFY(QTest::qWaitForWindowExposed(&world.window()));

        if (view == "user_sheet") {
            // Detached rather than awaited: the picture has to be taken while the sheet is still
            // open.
            async::detach(user_menu::showUserMenu(world.page()), "the user menu");
        } else if (view == "company_sheet") {
            async::detach(company_switcher::showCompanySwitcher(world.page(), 1, setup.companies),
                          "the company switcher");
        } else if (view == "header") {
            auto* pages = new QWidget;
            auto* shell = new AppShell(pages, world.container());
            router::RouterState state;
            state.location = router::Location::parse(QStringLiteral("/dashboard/clientes"));
            shell->showLocation(state);
            world.setPage(shell);
            QTRY_COMPARE(shell->showing(), AppShell::Showing::frame);
        } else {
            auto* more = new MoreScreen;
            world.setPage(more);
            // The full page also shows an entry opened to its pages.
            if (view == "more_full") {
                // The entries may appear after the page does, so the loop waits for a first one.
                // It then opens only the visible "Productos" entry; the others stay as they are.
                QTRY_VERIFY(more->findChild<ExpandableRow*>());
                for (ExpandableRow* entry : more->findChildren<ExpandableRow*>())
                    if (entry->isVisibleTo(more) &&
                        entry->item().label == QStringLiteral("Productos"))
                        entry->setOpen(true);
            }
        }
        // Only the two views whose name ends in "sheet" wait for a layer; "header", "more" and
        // "more_full" pass at once.
        QTRY_VERIFY(!view.endsWith("sheet") || world.layerOpen());
        QTest::qWait(50); // pictures and pending layouts
        QCoreApplication::processEvents();

        QWidget& window = world.window();
        QPixmap shot = window.grab();
        // The header row keeps just the top strip of the window, 110 high, and drops the page
        // below.
        if (view == "header")
            shot = shot.copy(0, 0, width, 110);
        // The first arg call fills three markers together and the second fills the one left, %4,
        // with the width, as in account_header_dark_1280.png. View, tone and width differ between
        // rows, so no picture overwrites another.
        const QString file = QStringLiteral("%1/account_%2_%3_%4.png")
                                 .arg(_folder, view, dark ? "dark" : "light")
                                 .arg(width);
        QVERIFY(shot.save(file));
    }
};

TENDAL_TEST_MAIN(TestGalleryAccount)
#include "tst_gallery_account.moc"
