// The frame driven by the keyboard alone: Tab and Shift+Tab in visual order, the focus ring for
// the keys only, Enter into the sheets and the search and Escape back to where the focus was.
// Saves the ring on a side-menu row, a header button, a sheet row and the tab bar into the
// gallery, in both themes.
#include "features/shell/account/company_switcher.h"
#include "features/shell/frame/app_shell.h"
#include "features/shell/frame/more_screen.h"
#include "features/shell/frame/side_menu.h"
#include "features/shell/frame/side_menu_entry.h"
#include "features/shell/frame/side_menu_row.h"
#include "features/shell/search/global_search.h"
#include "platform/router/location.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/gallery.h"
#include "support/keyboard.h"
#include "support/test_main.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/overlay_stack.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <functional>

using fixtures::AccountWorld;
using fixtures::companyOf;
using support::focused;
using support::press;

namespace {

// A stop as the walk names it: what it is, then what it says.
QString stop(const QWidget* widget) {
    return widget->objectName() + QLatin1Char(' ') + support::describe(widget);
}

QStringList stops(const QList<QWidget*>& widgets) {
    QStringList named;
    for (const QWidget* widget : widgets)
        named << stop(widget);
    return named;
}

QStringList reversed(QStringList list) {
    std::reverse(list.begin(), list.end());
    return list;
}

// A customers' page: its search field and its button.
QWidget* customersPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("customersPage"));
    auto* column = new QVBoxLayout(page);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("pageField"));
    field->setAccessibleName(QStringLiteral("Buscar cliente"));
    column->addWidget(field);
    auto* add = new AppButton(QStringLiteral("Nuevo cliente"));
    add->setObjectName(QStringLiteral("pageButton"));
    column->addWidget(add);
    column->addStretch(1);
    return page;
}

const QStringList sideMenu{"sideMenuRow Panel",        "sideMenuRow Punto de venta",
                           "sideMenuRow Ventas",       "sideMenuRow Clientes",
                           "sideMenuHeader Productos", "sideMenuRow Mi empresa",
                           "sideMenuFooter Tu cuenta"};
const QStringList headerEnd{"companySwitcher Comercial Illimani", "newSalePill Nueva venta",
                            "searchButton Buscar", "accountButton Tu cuenta"};
const QStringList customers{"pageField Buscar cliente", "pageButton Nuevo cliente"};
const QStringList narrowHeader{"companySwitcher Comercial Illimani", "searchButton Buscar",
                               "accountButton Tu cuenta"};
const QStringList morePage{"accountRow Carla Vargas", "companyRow Empresa",
                           "pageRow Clientes",        "expandableHeader Productos",
                           "pageRow Mi empresa",      "printerRow Impresora de comandas",
                           "segment Sistema",         "logoutRow Cerrar sesión"};
const QStringList tabBar{"tabButton Inicio", "tabButton Ventas", "tabButton Productos",
                         "tabButton Más", "sellButton Vender"};

} // namespace

class TestFrameKeyboard : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    AppShell* shell = nullptr;

    // The whole frame for a seller of two companies, on `location`, the focus nowhere.
    bool openFrame(int width, const QString& location,
                   const std::function<QWidget*()>& pages = customersPage) {
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.tenant.role = QStringLiteral("SELLER");
        setup.profile = fixtures::profileOf("carla", "Carla", "Vargas");
        setup.companies = {companyOf(1, "Comercial Illimani", "OWNER"),
                           companyOf(2, "Salteñería El Prado", "SELLER")};
        setup.window = QSize(width, width < 600 ? 844 : 800);
        if (!world->start(setup) || !QTest::qWaitForWindowActive(&world->window()))
            return false;
        shell = new AppShell(pages(), world->container());
        router::RouterState state;
        state.location = router::Location::parse(location);
        shell->showLocation(state);
        world->setPage(shell);
        const bool shown = QTest::qWaitFor([this, width] {
            return shell->showing() == AppShell::Showing::frame && shell->width() == width &&
                   !shell->findChildren<CompanySwitcher*>().isEmpty() &&
                   shell->findChild<CompanySwitcher*>()->canSwitch();
        });
        QCoreApplication::processEvents();
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        return shown;
    }
    QWidget* named(const char* name) const {
        for (QWidget* widget : shell->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
    // Tabs from nowhere until the focus reaches the control.
    bool tabTo(const QWidget* target) {
        for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i)
            press(Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    }
    layers::Layer* topLayer() const {
        auto* stack = layers::OverlayStack::find(&world->window());
        return stack ? stack->top() : nullptr;
    }

private slots:
    void initTestCase() {
        global_search::install();
        QVERIFY(QDir().mkpath(support::galleryFolder()));
    }
    void cleanup() {
        shell = nullptr;
        world.reset();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // Wide: the side menu from top to bottom, the header from left to right, then the page.
    // Narrow: the header, the page, then the tab bar that floats over it. Shift+Tab goes the
    // same way back; both come round at the ends.
    void tabWalksTheFrameInVisualOrder_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("more");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QStringList>("order");
        const QStringList wide = sideMenu + headerEnd + customers;
        const QStringList record = sideMenu + QStringList{"backButton Volver"} + headerEnd;
        const QStringList narrow = narrowHeader + morePage + tabBar;
        QTest::addRow("wide") << 1280 << "/dashboard/clientes" << false << true << wide;
        QTest::addRow("wide, back")
            << 1280 << "/dashboard/clientes" << false << false << reversed(wide);
        QTest::addRow("wide, a record")
            << 1280 << "/dashboard/ventas/5" << false << true << record + customers;
        QTest::addRow("narrow, More page") << 390 << "/dashboard/mas" << true << true << narrow;
        QTest::addRow("narrow, More page, back")
            << 390 << "/dashboard/mas" << true << false << reversed(narrow);
        QTest::addRow("narrow, a record: no bar")
            << 390 << "/dashboard/ventas/5" << false << true
            << QStringList{"backButton Volver"} + narrowHeader + customers;
    }
    void tabWalksTheFrameInVisualOrder() {
        QFETCH(int, width);
        QFETCH(QString, location);
        QFETCH(bool, more);
        QFETCH(bool, forward);
        QFETCH(QStringList, order);
        QVERIFY(openFrame(width, location,
                          more ? std::function<QWidget*()>([] { return new MoreScreen; })
                               : std::function<QWidget*()>(customersPage)));
        QCOMPARE(stops(support::tabWalk(forward)), order);
    }

    // The first Tab of a window whose focus is nowhere starts the frame at its first control.
    void theFirstTabStartsAtTheTop_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("first");
        QTest::addRow("wide") << 1280 << "sideMenuRow Panel";
        QTest::addRow("narrow") << 390 << "companySwitcher Comercial Illimani";
    }
    void theFirstTabStartsAtTheTop() {
        QFETCH(int, width);
        QFETCH(QString, first);
        QVERIFY(openFrame(width, QStringLiteral("/dashboard/clientes")));
        QVERIFY(!QApplication::focusWidget());
        press(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(stop(QApplication::focusWidget()), first);
    }

    // Up and Down walk the side menu's rows and stay in it; Enter opens the row's page or the
    // entry's pages.
    void theSideMenuByArrowsAndEnter() {
        QVERIFY(openFrame(1280, QStringLiteral("/dashboard/clientes")));
        SideMenu* menu = shell->sideMenu();
        QVERIFY(menu);
        QVERIFY(tabTo(menu->entryFor(QStringLiteral("/dashboard"))->header()));
        press(Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("Panel"));
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("Ventas"));
        press(Qt::Key_Return);
        QTRY_COMPARE(world->router().location().path(), QStringLiteral("/dashboard/ventas"));
        QCOMPARE(focused(), QStringLiteral("Ventas"));

        // "Productos" opens to its pages, which Down then reaches.
        SideMenuEntry* products = menu->entryFor(QStringLiteral("/dashboard/catalogo"));
        QVERIFY(products && products->expands() && !products->isOpen());
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), products->header());
        press(Qt::Key_Space);
        QVERIFY(products->isOpen());
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), products->children().first());
        // The last row is the footer; Down stays there rather than leave for the header.
        for (int i = 0; i < 20; ++i)
            press(Qt::Key_Down);
        QCOMPARE(stop(QApplication::focusWidget()), QStringLiteral("sideMenuFooter Tu cuenta"));
    }

    // The ring shows where the keys moved the focus, never after a press of the pointer.
    void theRingShowsForTheKeysOnly() {
        QVERIFY(openFrame(1280, QStringLiteral("/dashboard/clientes")));
        SideMenu* menu = shell->sideMenu();
        SideMenuRow* panel = menu->entryFor(QStringLiteral("/dashboard"))->header();
        SideMenuRow* sales = menu->entryFor(QStringLiteral("/dashboard/ventas"))->header();
        QVERIFY(tabTo(panel));
        QVERIFY(panel->showsFocusRing());
        QVERIFY(support::showsRing(panel));
        QCOMPARE(support::ringsShown(&world->window()), 1);

        // A click on another row moves nothing and takes the ring away.
        QTest::mouseClick(sales, Qt::LeftButton, {}, sales->fillRect().center().toPoint());
        QTRY_COMPARE(world->router().location().path(), QStringLiteral("/dashboard/ventas"));
        QCOMPARE(QApplication::focusWidget(), panel);
        QVERIFY(!sales->hasFocus());
        QCOMPARE(support::ringsShown(&world->window()), 0);

        // The next key brings it back where the focus is.
        press(Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("Punto de venta"));
        QCOMPARE(support::ringsShown(&world->window()), 1);
        QVERIFY(support::showsRing(QApplication::focusWidget()));
    }

    // A sheet opened with the pointer hands its first row the focus without a ring; one opened
    // with Enter shows it there at once.
    void aSheetShowsTheRingWhenTheKeysOpenedIt_data() {
        QTest::addColumn<bool>("byKeys");
        QTest::addRow("a click") << false;
        QTest::addRow("Enter") << true;
    }
    void aSheetShowsTheRingWhenTheKeysOpenedIt() {
        QFETCH(bool, byKeys);
        QVERIFY(openFrame(1280, QStringLiteral("/dashboard/clientes")));
        QWidget* account = named("accountButton");
        QVERIFY(account);
        if (byKeys) {
            QVERIFY(tabTo(account));
            press(Qt::Key_Return);
        } else {
            QTest::mouseClick(account, Qt::LeftButton);
        }
        QTRY_VERIFY(topLayer() && topLayer()->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(stop(QApplication::focusWidget()), QStringLiteral("accountRow Carla Vargas"));
        QCOMPARE(support::showsRing(QApplication::focusWidget()), byKeys);
        QCOMPARE(support::ringsShown(&world->window()), byKeys ? 1 : 0);
        press(Qt::Key_Down);
        QCOMPARE(stop(QApplication::focusWidget()),
                 QStringLiteral("printerRow Impresora de comandas"));
        QVERIFY(support::showsRing(QApplication::focusWidget()));
        QCOMPARE(support::ringsShown(&world->window()), 1);
    }

    // Each layer of the frame opens from its control with Enter, keeps Tab inside it and
    // closes on Escape, giving the focus (and the ring) back to that control.
    void escapeClosesTheLayerAndTheFocusComesBack_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("inside");
        QTest::addRow("the user sheet from the header") << "accountButton"
                                                        << "accountRow Carla Vargas";
        QTest::addRow("the user sheet from the side menu") << "sideMenuFooter"
                                                           << "accountRow Carla Vargas";
        QTest::addRow("the company sheet") << "companySwitcher"
                                           << "companyRow Comercial Illimani";
        QTest::addRow("the search") << "searchButton"
                                    << "searchBox Buscar producto, cliente, venta…";
    }
    void escapeClosesTheLayerAndTheFocusComesBack() {
        QFETCH(QString, opener);
        QFETCH(QString, inside);
        QVERIFY(openFrame(1280, QStringLiteral("/dashboard/clientes")));
        QWidget* control = named(opener.toLatin1().constData());
        QVERIFY(control);
        QVERIFY(tabTo(control));
        press(Qt::Key_Return);
        QTRY_VERIFY(topLayer() && topLayer()->isAncestorOf(QApplication::focusWidget()));
        layers::Layer* layer = topLayer();
        QCOMPARE(stop(QApplication::focusWidget()), inside);

        // Tab goes round the layer's controls and never reaches the frame beneath.
        const QList<QWidget*> round = support::tabWalk();
        QVERIFY(round.size() >= 2);
        for (QWidget* widget : round)
            QVERIFY2(layer->isAncestorOf(widget), qPrintable(stop(widget)));
        QCOMPARE(QApplication::focusWidget(), round.first());
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), round.last());

        press(Qt::Key_Escape);
        QTRY_VERIFY(!layers::OverlayStack::anyOpenIn(&world->window()));
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QVERIFY(support::showsRing(control));
    }

    // The ring on screen, light and dark: on a side-menu row (the selected one too), a header
    // button and the company switcher of the wide frame, on a row of the company sheet, and on a
    // row of the More page, a tab and the sell button of the narrow frame.
    void ringGallery_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("dark");
        for (bool dark : {false, true}) {
            const char* tone = dark ? "dark" : "light";
            for (const char* view :
                 {"side_menu_row", "selected_row", "header_button", "company_switcher", "sheet_row",
                  "more_row", "tab_bar", "sell_button"})
                QTest::addRow("%s_%s", view, tone) << view << dark;
        }
    }
    void ringGallery() {
        QFETCH(QString, view);
        QFETCH(bool, dark);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        const bool narrow = view == "tab_bar" || view == "more_row" || view == "sell_button";
        QVERIFY(openFrame(narrow ? 390 : 1280,
                          narrow ? QStringLiteral("/dashboard/mas")
                                 : QStringLiteral("/dashboard/clientes"),
                          narrow ? std::function<QWidget*()>([] { return new MoreScreen; })
                                 : std::function<QWidget*()>(customersPage)));
        QWidget* target = nullptr;
        if (view == "side_menu_row") {
            target = shell->sideMenu()->entryFor(QStringLiteral("/dashboard/ventas"))->header();
        } else if (view == "selected_row") {
            target = shell->sideMenu()->entryFor(QStringLiteral("/dashboard/clientes"))->header();
        } else if (view == "header_button") {
            target = named("searchButton");
        } else if (view == "company_switcher") {
            target = named("companySwitcher");
        } else if (view == "tab_bar") {
            target = named("tabButton");
        } else if (view == "more_row") {
            target = named("pageRow");
        } else if (view == "sell_button") {
            target = named("sellButton");
        } else {
            QVERIFY(tabTo(named("companySwitcher")));
            press(Qt::Key_Return);
            QTRY_VERIFY(topLayer() && topLayer()->isAncestorOf(QApplication::focusWidget()));
            press(Qt::Key_Down);
            target = QApplication::focusWidget();
            QCOMPARE(support::describe(target), QStringLiteral("Salteñería El Prado"));
        }
        QVERIFY(target);
        QVERIFY(tabTo(target));
        QVERIFY(support::showsRing(target));
        QTest::qWait(30); // pictures and pending layouts
        QCoreApplication::processEvents();
        const QString file = QStringLiteral("%1/keyboard_%2_%3.png")
                                 .arg(support::galleryFolder(), view, dark ? "dark" : "light");
        QVERIFY(world->window().grab().save(file));
    }
};

TENDAL_TEST_MAIN(TestFrameKeyboard)
#include "tst_frame_keyboard.moc"
