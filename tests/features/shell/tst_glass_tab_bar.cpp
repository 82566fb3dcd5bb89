/*
 * Checks the floating tab bar at three levels: the pure layout function, the bar alone in a
 * window, and the bar inside the whole frame with routing. Tabs come from a tenant's features, and
 * two numberings run through the tests: the index into the tab list, which counts the sell tab,
 * and the slot in the bar, which doesn't and which ends with "Más". Selections go in as tab
 * indexes and come out as slots. Animations, reduced motion and the theme are global, so a test
 * that changes one puts it back at its end.
 */
#include "core/json/json_value.h"
#include "features/shell/frame/app_shell.h"
#include "features/shell/frame/glass_tab_bar.h"
#include "features/shell/frame/tab_bar.h"
#include "features/shell/frame/tab_button.h"
#include "models/my_profile.h"
#include "navigation/app_router.h"
#include "platform/router/location.h"
#include "platform/state/state.h"
#include "services/session/session_data_providers.h"
#include "style/reduced_motion.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/glass/glass.h"

#include "support/gallery.h"
#include "support/tenant_fixture.h"

#include "support/shell_fixture.h"
#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>

#include <QtTest>

#include <memory>

namespace {

// The path that identifies the sell tab, in the tab list as well as in the router's location.
const QString sellPath = QStringLiteral("/dashboard/ventas/nueva");

// With "CASH_REGISTER" the list is Inicio, Vender, Ventas, Caja; with no features the last one is
// Productos. Vender at index 1 is what shifts the later tabs against their slots.
QList<AppTab> tabsWith(const QString& features) {
    return tab_bar::tabsFor(fixtures::tenantOf(QStringLiteral("SELLER"), {}, features));
}

// "Inicio", "Ventas", "Productos": a choice without the point of sale.
QList<AppTab> tabsWithoutSale() {
    QList<AppTab> tabs = tabsWith({});
    // With the sell tab gone, tab indexes and slots are the same: Productos is 2 in both.
    tabs.removeIf([](const AppTab& tab) { return tab.path == sellPath; });
    return tabs;
}

QString labelsOf(const QList<AppTab>& tabs) {
    QStringList labels;
    for (const AppTab& tab : tabs)
        labels << tab.label;
    return labels.join(QLatin1Char(','));
}

// Reads the labels from the real buttons, so "Más" is included although it is in no tab list.
QString buttonLabels(const GlassTabBar& bar) {
    QStringList labels;
    for (const TabButton* button : bar.buttons())
        labels << button->label();
    return labels.join(QLatin1Char(','));
}

// Gives the slot of the selected button, or -1 for none. Two selected buttons give -2, which
// matches no slot a test expects, so a double selection can't pass as a single one.
int selectedButton(const GlassTabBar& bar) {
    int found = -1;
    for (int i = 0; i < bar.buttons().size(); ++i) {
        if (bar.buttons()[i]->isSelected()) {
            if (found >= 0)
                return -2; // more than one
            found = i;
        }
    }
    return found;
}

// A bar in a window of its own, as wide as a phone.
struct BarFixture {
    BarFixture(QList<AppTab> tabs, std::optional<int> index, bool more)
        : bar(std::make_unique<GlassTabBar>(std::move(tabs), index, more)) {
        // Sized and shown before a test reads any geometry, because the slots get their places
        // from the bar's width.
        bar->resize(366, GlassTabBar::barHeight);
        bar->show();
    }
    // The bar has no parent, so the fixture owns it and deletes it when the test function returns.
    std::unique_ptr<GlassTabBar> bar;
};

// The whole frame with the context already there.
struct FrameFixture : fixtures::ShellFixture {
    // The overrides reach the base class before open() builds the frame, so the tenant and the
    // profile are known from the start and nothing has to be loaded. There is no current company.
    FrameFixture(const TenantContext& tenant, const QString& location, int width)
        : ShellFixture({session::tenantContextProvider.overrideWithValue(tenant),
                        session::currentCompanyProvider.overrideWithValue(std::nullopt),
                        session::profileProvider.overrideWithValue(profile())}) {
        open(new QLabel(QStringLiteral("Página")), location, width);
    }
    // Goes through the model's own JSON parsing instead of filling in its fields.
    static std::optional<MyProfile> profile() {
        json::Value value = json::Value::object();
        value["id"] = 3;
        value["username"] = "mquispe";
        value["name"] = "María";
        value["last_name"] = "Quispe";
        return MyProfile::fromJson(value);
    }
};

} // namespace

class TestGlassTabBar : public QObject {
    Q_OBJECT

private slots:
    // "selected" is a tab index and "highlight" a slot. With the sell tab at index 1, tab 3 (Caja)
    // lands in slot 2, tab 1 in none, and "Más" takes slot 3, after the three tabs.
    void layoutFor_data() {
        QTest::addColumn<QString>("features");
        QTest::addColumn<bool>("withSale");
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<bool>("more");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("highlight"); // -1: none
        QTest::newRow("cash register, on the panel")
            << "CASH_REGISTER" << true << 0 << false << "Inicio,Ventas,Caja,Más" << 0;
        QTest::newRow("cash register, on the sales")
            << "CASH_REGISTER" << true << 2 << false << "Inicio,Ventas,Caja,Más" << 1;
        QTest::newRow("cash register, on the cash")
            << "CASH_REGISTER" << true << 3 << false << "Inicio,Ventas,Caja,Más" << 2;
        QTest::newRow("at the point of sale: no slot")
            << "CASH_REGISTER" << true << 1 << false << "Inicio,Ventas,Caja,Más" << -1;
        QTest::newRow("more selected")
            << "CASH_REGISTER" << true << -1 << true << "Inicio,Ventas,Caja,Más" << 3;
        QTest::newRow("nothing selected")
            << "CASH_REGISTER" << true << -1 << false << "Inicio,Ventas,Caja,Más" << -1;
        // Both a tab and "Más" are asked for: tab 3 gives slot 2, not slot 3.
        QTest::newRow("a tab wins over more")
            << "" << true << 3 << true << "Inicio,Ventas,Productos,Más" << 2;
        QTest::newRow("without a sell tab")
            << "" << false << 2 << false << "Inicio,Ventas,Productos,Más" << 2;
        QTest::newRow("without a sell tab, more")
            << "" << false << -1 << true << "Inicio,Ventas,Productos,Más" << 3;
    }
    void layoutFor() {
        QFETCH(QString, features);
        QFETCH(bool, withSale);
        QFETCH(int, selected);
        QFETCH(bool, more);
        QFETCH(QString, bar);
        QFETCH(int, highlight);
        const QList<AppTab> tabs = withSale ? tabsWith(features) : tabsWithoutSale();
        // The data table writes "none" as -1, while the code under test takes an empty optional.
        const std::optional<int> index =
            selected >= 0 ? std::optional<int>(selected) : std::nullopt;
        const auto layout = glass_tab_bar::layoutFor(tabs, index, more);
        QCOMPARE(labelsOf(layout.barTabs), bar);
        // QCOMPARE leaves the test function when it fails, so the path below is read only when
        // there is a sell tab.
        QCOMPARE(layout.sellTab.has_value(), withSale);
        if (withSale)
            QCOMPARE(layout.sellTab->path, sellPath);
        QCOMPARE(layout.highlight.value_or(-1), highlight);

        // The same expectations again on the real widget, so that the bar and the pure function
        // can't drift apart.
        BarFixture fixture(tabs, index, more);
        QCOMPARE(buttonLabels(*fixture.bar), bar);
        QCOMPARE(fixture.bar->sellButton() != nullptr, withSale);
        QCOMPARE(selectedButton(*fixture.bar), highlight);
        QCOMPARE(fixture.bar->pillOpacity(), highlight >= 0 ? 1.0 : 0.0);
        if (highlight >= 0) {
            // The pill and the buttons' geometry use the same coordinates, so the two rectangles
            // can be compared without mapping.
            QCOMPARE(fixture.bar->pillRect(),
                     QRectF(fixture.bar->buttons()[highlight]->geometry()));
        }
    }

    void slotsShareTheBarEqually() {
        BarFixture fixture(tabsWith(QStringLiteral("CASH_REGISTER")), 0, false);
        const GlassTabBar& bar = *fixture.bar;
        QCOMPARE(bar.height(), 64);
        QCOMPARE(bar.sellButton()->size(), QSize(64, 64));
        // QRect::right() is the last pixel inside, so a button flush with the bar's edge ends at
        // width - 1. The + 1 below steps from the surface's last pixel to the first one of the
        // gap.
        QCOMPARE(bar.sellButton()->geometry().right(), bar.width() - 1);
        QCOMPARE(bar.surface()->geometry().right() + 1 + GlassTabBar::sellGap,
                 bar.sellButton()->geometry().left());
        // Half the height of 64, which makes the ends of the surface full half circles.
        QCOMPARE(bar.surface()->radius(), 32.0);
        const int slot = bar.buttons()[0]->width();
        for (const TabButton* button : bar.buttons()) {
            // The width may not divide evenly among four slots, so one pixel of difference is
            // allowed.
            QVERIFY(qAbs(button->width() - slot) <= 1);
            QCOMPARE(button->height(), 64 - 2 * GlassTabBar::padding);
        }

        // Without a sell button there is no gap to keep, and the surface takes the whole width.
        BarFixture wide(tabsWithoutSale(), 0, false);
        QCOMPARE(wide.bar->surface()->width(), wide.bar->width());
    }

    void tapsReportTheirTab() {
        const QList<AppTab> tabs = tabsWith(QStringLiteral("CASH_REGISTER"));
        BarFixture fixture(tabs, 0, false);
        QList<AppTab> tapped;
        int more = 0;
        // Slots and the sell button report through the same callback, with the tab itself and not
        // an index. "Más" stands for no tab and has its own callback.
        fixture.bar->setOnTab([&tapped](const AppTab& tab) { tapped << tab; });
        fixture.bar->setOnMore([&more] { ++more; });
        QTest::mouseClick(fixture.bar->buttons()[1], Qt::LeftButton);
        QTest::mouseClick(fixture.bar->buttons()[2], Qt::LeftButton);
        QTest::mouseClick(fixture.bar->sellButton(), Qt::LeftButton);
        QCOMPARE(labelsOf(tapped), QStringLiteral("Ventas,Caja,Vender"));
        // Compares the whole tab and not just its label: the sell button must hand back the list's
        // entry at index 1.
        QCOMPARE(tapped.last(), tabs[1]);
        QCOMPARE(more, 0);
        QTest::mouseClick(fixture.bar->buttons()[3], Qt::LeftButton);
        QCOMPARE(more, 1);
        // Still three: the tap on "Más" must not reach the tab callback as well.
        QCOMPARE(tapped.size(), 3);
        // The bar never changes its own selection.
        QCOMPARE(selectedButton(*fixture.bar), 0);
    }

    void pressFeedback() {
        BarFixture fixture(tabsWith(QStringLiteral("CASH_REGISTER")), 0, false);
        QCOMPARE(fixture.bar->buttons()[0]->pressedScale(), 0.88);
        QCOMPARE(fixture.bar->sellButton()->pressedScale(), 0.9);
        QTest::mousePress(fixture.bar->buttons()[1], Qt::LeftButton);
        // Read straight after the press with no wait, so the scale has to change at once here; the
        // same goes for the release.
        QCOMPARE(fixture.bar->buttons()[1]->scale(), 0.88);
        QTest::mouseRelease(fixture.bar->buttons()[1], Qt::LeftButton);
        QCOMPARE(fixture.bar->buttons()[1]->scale(), 1.0);
    }

    void accessibility() {
        // Tab 2 is Ventas, which sits in slot 1, so buttons()[1] is the one that must say it is
        // selected.
        BarFixture fixture(tabsWith(QStringLiteral("CASH_REGISTER")), 2, false);
        QAccessibleInterface* selected =
            QAccessible::queryAccessibleInterface(fixture.bar->buttons()[1]);
        QVERIFY(selected);
        QCOMPARE(selected->text(QAccessible::Name), QStringLiteral("Ventas"));
        QVERIFY(selected->state().selected);
        QAccessibleInterface* other =
            QAccessible::queryAccessibleInterface(fixture.bar->buttons()[0]);
        QVERIFY(!other->state().selected);
        QAccessibleInterface* sell =
            QAccessible::queryAccessibleInterface(fixture.bar->sellButton());
        QCOMPARE(sell->text(QAccessible::Name), QStringLiteral("Vender"));
    }

    void thePillSlidesAndFades() {
        theme::setAnimationsEnabled(true);
        BarFixture fixture(tabsWith(QStringLiteral("CASH_REGISTER")), 0, false);
        // The window has to be on screen before the pill's movement is watched.
        QVERIFY(QTest::qWaitForWindowExposed(fixture.bar.get()));
        const QRectF first = fixture.bar->pillRect();
        const QRectF target = QRectF(fixture.bar->buttons()[2]->geometry());
        // Tab 3 is slot 2. The highlight and the button's selected state change at once; only the
        // pill takes time.
        fixture.bar->setSelection(3, false);
        QCOMPARE(fixture.bar->highlight(), std::optional<int>(2));
        QVERIFY(fixture.bar->buttons()[2]->isSelected());
        // It starts from where it was and gets there over time, never jumping.
        QVERIFY(fixture.bar->pillRect().left() < target.left());
        // Together with the check above, this bounds the pill between its old place and its target
        // just after the call.
        QVERIFY(fixture.bar->pillRect().left() >= first.left());
        QTRY_COMPARE(fixture.bar->pillRect(), target);

        // To the point of sale: it fades out where it stands.
        fixture.bar->setSelection(1, false);
        // The highlight is already empty while the pill can still be seen: the state doesn't wait
        // for the fade.
        QVERIFY(!fixture.bar->highlight());
        QVERIFY(fixture.bar->pillOpacity() > 0);
        QCOMPARE(fixture.bar->pillRect(), target);
        QTRY_COMPARE(fixture.bar->pillOpacity(), 0.0);

        // And back in, at its new slot at once.
        fixture.bar->setSelection(std::nullopt, true);
        // The pill was invisible, so there is nothing to slide from: the place is right at once
        // and only the opacity is waited for.
        QCOMPARE(fixture.bar->pillRect(), QRectF(fixture.bar->buttons()[3]->geometry()));
        QTRY_COMPARE(fixture.bar->pillOpacity(), 1.0);
        theme::setAnimationsEnabled(false);
    }

    void reducedMotionMovesAtOnce() {
        // Animations are on, so it is reduced motion alone that makes the pill jump. The checks
        // therefore use QCOMPARE, with no waiting.
        theme::setAnimationsEnabled(true);
        reduced_motion::set(true);
        BarFixture fixture(tabsWith(QStringLiteral("CASH_REGISTER")), 0, false);
        QVERIFY(QTest::qWaitForWindowExposed(fixture.bar.get()));
        fixture.bar->setSelection(3, false);
        QCOMPARE(fixture.bar->pillRect(), QRectF(fixture.bar->buttons()[2]->geometry()));
        fixture.bar->setSelection(1, false);
        QCOMPARE(fixture.bar->pillOpacity(), 0.0);
        // Both settings are global; left as they are, they would change how the pill moves in
        // later tests.
        reduced_motion::set(std::nullopt);
        theme::setAnimationsEnabled(false);
    }

    void setTabsRebuildsOnlyOnAChange() {
        BarFixture fixture(tabsWith(QStringLiteral("CASH_REGISTER")), 0, false);
        // A QPointer becomes null when its button is deleted. A plain pointer could match by
        // chance if a rebuilt button landed at the same address.
        QPointer<TabButton> first = fixture.bar->buttons()[0];
        // A freshly built list with the same content, so tabs are compared by value. The buttons
        // stay, but the selection still moves: tab 2 is slot 1.
        fixture.bar->setTabs(tabsWith(QStringLiteral("CASH_REGISTER")), 2, false);
        QCOMPARE(fixture.bar->buttons()[0], first.data());
        QCOMPARE(selectedButton(*fixture.bar), 1);
        // Here the list differs: Productos replaces Caja and the sell button goes. The selection
        // given in the same call applies to the new buttons.
        fixture.bar->setTabs(tabsWithoutSale(), std::nullopt, true);
        QCOMPARE(buttonLabels(*fixture.bar), QStringLiteral("Inicio,Ventas,Productos,Más"));
        QVERIFY(!fixture.bar->sellButton());
        QCOMPARE(selectedButton(*fixture.bar), 3);
    }

    // The highlight follows the location. The categories page belongs to Productos when that tab
    // is in the bar and falls back to "Más" when Caja has taken its place. The point of sale lies
    // under /dashboard/ventas, yet it doesn't highlight Ventas.
    void theFrameFloatsTheBar_data() {
        QTest::addColumn<QString>("features");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("selected"); // the highlighted slot's label; empty for none
        QTest::newRow("cash register, on the sales") << "CASH_REGISTER"
                                                     << "/dashboard/ventas"
                                                     << "Ventas";
        QTest::newRow("at the point of sale") << "CASH_REGISTER"
                                              << "/dashboard/ventas/nueva"
                                              << "";
        QTest::newRow("a products child with its tab") << ""
                                                       << "/dashboard/catalogo/categorias"
                                                       << "Productos";
        QTest::newRow("a products child without its tab") << "CASH_REGISTER"
                                                          << "/dashboard/catalogo/categorias"
                                                          << "Más";
        QTest::newRow("a report sub-item") << "CASH_REGISTER"
                                           << "/dashboard/reportes/meses"
                                           << "Más";
        QTest::newRow("the profile") << "CASH_REGISTER"
                                     << "/dashboard/perfil"
                                     << "Más";
        QTest::newRow("the More page") << "CASH_REGISTER"
                                       << "/dashboard/mas"
                                       << "Más";
    }
    void theFrameFloatsTheBar() {
        QFETCH(QString, features);
        QFETCH(QString, location);
        QFETCH(QString, selected);
        FrameFixture fixture(fixtures::tenantOf(QStringLiteral("OWNER"), {}, features), location,
                             420);
        QTRY_COMPARE(fixture.shell->showing(), AppShell::Showing::frame);
        GlassTabBar* bar = fixture.shell->tabBar();
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->parentWidget()->objectName(), QStringLiteral("tabBarSlot"));
        // The bar keeps 12 pixels free on both sides: 420 - 24 = 396.
        QCOMPARE(bar->geometry().size(), QSize(420 - 24, 64));
        // The bar's own geometry is relative to its slot, so it is mapped to the shell to check
        // its place in the frame.
        const QRect inFrame(bar->mapTo(fixture.shell.get(), QPoint(0, 0)), bar->size());
        QCOMPARE(inFrame.left(), 12);
        // The frame is 800 high and QRect::bottom() is the last row inside, so a margin of 12 puts
        // it at 787.
        QCOMPARE(inFrame.bottom(), 800 - 12 - 1);
        const int index = selectedButton(*bar);
        QCOMPARE(index >= 0 ? bar->buttons()[index]->label() : QString(), selected);
        // The bar and the side menu exclude each other; at this width the menu isn't there at all.
        QVERIFY(!fixture.shell->sideMenu());
    }

    void theFrameNavigatesFromTheBar() {
        FrameFixture fixture(
            fixtures::tenantOf(QStringLiteral("OWNER"), {}, QStringLiteral("CASH_REGISTER")),
            QStringLiteral("/dashboard"), 420);
        QTRY_COMPARE(fixture.shell->showing(), AppShell::Showing::frame);
        GlassTabBar* bar = fixture.shell->tabBar();
        // Slot 2 is Caja. The location is compared right after the click, so the router must have
        // moved by the time the click returns.
        QTest::mouseClick(bar->buttons()[2], Qt::LeftButton);
        QCOMPARE(fixture.app->location().path(), QStringLiteral("/dashboard/caja"));
        QTest::mouseClick(bar->sellButton(), Qt::LeftButton);
        QCOMPARE(fixture.app->location().path(), sellPath);
        QTest::mouseClick(bar->buttons()[3], Qt::LeftButton);
        QCOMPARE(fixture.app->location().path(), QStringLiteral("/dashboard/mas"));

        // The route tells the frame, which moves the same bar's highlight.
        fixture.go(QStringLiteral("/dashboard/ventas"));
        // The frame must keep the same widget between these pages. A new bar would show its
        // highlight in place instead of sliding to it, and the pointer held here would be stale.
        QCOMPARE(fixture.shell->tabBar(), bar);
        QCOMPARE(bar->highlight(), std::optional<int>(1));
        fixture.go(QStringLiteral("/dashboard/mas"));
        QCOMPARE(bar->highlight(), std::optional<int>(3));
        // A record has no bar.
        fixture.go(QStringLiteral("/dashboard/ventas/12"));
        // Unlike /dashboard/ventas/nueva, which keeps the bar with nothing highlighted, a record
        // takes the bar away. From here on the test asks the shell each time and no longer uses
        // the pointer it held.
        QVERIFY(!fixture.shell->tabBar());
        fixture.go(QStringLiteral("/dashboard/ventas"));
        QVERIFY(fixture.shell->tabBar());
        // Wide: the menu instead.
        fixture.shell->resize(1000, 800);
        // The switch to the wide layout is waited for before the bar and the menu are checked.
        QTRY_VERIFY(fixture.shell->isWide());
        QVERIFY(!fixture.shell->tabBar());
        QVERIFY(fixture.shell->sideMenu());
    }

    // Two tones by two locations give four pictures. The row's name also becomes the file's name,
    // so it has to be unique and fit for a path.
    void gallery_data() {
        QTest::addColumn<theme::Brightness>("brightness");
        QTest::addColumn<QString>("location");
        for (auto [name, brightness] : {std::pair{"light", theme::Brightness::light},
                                        std::pair{"dark", theme::Brightness::dark}}) {
            QTest::addRow("%s-ventas", name) << brightness << QStringLiteral("/dashboard/ventas");
            QTest::addRow("%s-mas", name) << brightness << QStringLiteral("/dashboard/mas");
        }
    }
    void gallery() {
        QFETCH(theme::Brightness, brightness);
        QFETCH(QString, location);
        // Set before the fixture, so that the frame is built under this theme.
        theme::applyTheme(theme::appTheme(brightness));
        const QString folder = support::galleryFolder();
        QVERIFY(QDir().mkpath(folder));
        FrameFixture fixture(
            fixtures::tenantOf(QStringLiteral("OWNER"), {}, QStringLiteral("CASH_REGISTER")),
            location, 420);
        QTRY_COMPARE(fixture.shell->showing(), AppShell::Showing::frame);
        // The frame must be on screen, with its pending events handled, before it is drawn into
        // the picture.
        QVERIFY(QTest::qWaitForWindowExposed(fixture.shell.get()));
        QCoreApplication::processEvents();
        // The row "dark-mas" is saved as tab-bar-dark-mas.png.
        QVERIFY(fixture.shell->grab().save(
            folder +
            QStringLiteral("/tab-bar-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
        // Back to light, so that a dark row doesn't color whatever runs next.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }
};

TENDAL_TEST_MAIN(TestGlassTabBar)
#include "tst_glass_tab_bar.moc"
