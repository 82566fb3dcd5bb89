// The digital menu page: the address built from the web site and the company's slug, what its
// three buttons do, the QR of the same address, and the page with no company.
#include "features/pos/digital_menu_screen.h"
#include "platform/clipboard.h"
#include "platform/share.h"
#include "platform/url_opener.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/gallery.h"
#include "support/keyboard.h"
#include "support/test_main.h"
#include "widgets/basics/qr_code_view.h"
#include "widgets/inputs/app_button.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using digital_menu_screen::detail::MenuPage;
using fixtures::AccountWorld;

// Clipboard, sharer and browser opener are global to the program, so the tests replace them with
// recorders and take them away again in cleanup.
class TestDigitalMenu : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    // Shared with the clipboard module: the page writes through the module, and the test reads the
    // same object here. The sharer works the same way.
    std::shared_ptr<clipboard::MemoryClipboard> board;
    std::shared_ptr<share::RecordingSharer> sharer;

    // Null when the world does not start or the address stays empty. The page exists before its
    // address is known, so waiting for the page alone would let a test read an empty label. The
    // pointer is good until the world is replaced or reset.
    MenuPage* open(const QString& slug = QStringLiteral("salteneria-el-prado"),
                   QSize window = {390, 844}) {
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.window = window;
        setup.companies = {fixtures::companyOf(1, QStringLiteral("Salteñería El Prado"))};
        setup.slugs = {{1, slug}};
        if (!world->start(setup))
            return nullptr;
        auto* screen = new DigitalMenuScreen(world->container());
        world->setPage(screen);
        if (!QTest::qWaitFor(
                [&] { return screen->page() && !screen->page()->address().isEmpty(); }))
            return nullptr;
        return screen->page();
    }

private slots:
    // Set before any page is built. It ends in a slash while the addresses expected from the page
    // have a single one before "menu", so the joining is checked through the page too.
    void initTestCase() { qputenv("TENDAL_WEB_URL", "https://tendal.example/"); }

    void init() {
        board = std::make_shared<clipboard::MemoryClipboard>();
        clipboard::setCurrent(board);
        sharer = std::make_shared<share::RecordingSharer>();
        share::setCurrent(sharer);
    }

    void cleanup() {
        // The page goes before the recorders it may still use.
        world.reset();
        clipboard::setCurrent(nullptr);
        share::setCurrent(nullptr);
        // The opener set in opening() refers to a list local to that test, which is gone by now,
        // so it must not stay installed.
        url_opener::setOpener({});
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    void addresses_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "https://tendal.example"
                               << "salteneria-el-prado"
                               << "https://tendal.example/menu/salteneria-el-prado";
        // Both slashes at the end are dropped, not just one.
        QTest::newRow("base with its slash") << "https://tendal.example//"
                                             << "cafe"
                                             << "https://tendal.example/menu/cafe";
        // Without a slug the function still gives an address, one that leads to no menu. An empty
        // address on the page, as with no company, is therefore not this function's result for an
        // empty slug.
        QTest::newRow("no slug") << "https://tendal.example"
                                 << ""
                                 << "https://tendal.example/menu/";
        // The slug stays one path segment: "/" becomes %2F, "?" %3F, "=" %3D and "#" %23, so it
        // cannot add a folder, a query or a fragment. The dots need no encoding.
        QTest::newRow("one segment") << "https://tendal.example"
                                     << "../admin?x=1#y"
                                     << "https://tendal.example/menu/..%2Fadmin%3Fx%3D1%23y";
        // Encoded by UTF-8 byte: "ñ" is C3 B1 and "ú" is C3 BA. A blank becomes %20, not a plus
        // sign.
        QTest::newRow("accents and blanks") << "https://tendal.example"
                                            << "el ñandú"
                                            << "https://tendal.example/menu/el%20%C3%B1and%C3%BA";
    }
    void addresses() {
        QFETCH(QString, base);
        QFETCH(QString, slug);
        QTEST(digital_menu_screen::menuAddress(base, slug), "address");
    }

    void thePageShowsAndEncodesTheAddress() {
        MenuPage* page = open();
        QVERIFY(page);
        const QString address = QStringLiteral("https://tendal.example/menu/salteneria-el-prado");
        QCOMPARE(page->addressLabel()->text(), address);
        QVERIFY(page->addressLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The label and the code are compared with the same string, so what is scanned is what is
        // read.
        QCOMPARE(page->qrView()->text(), address);
        QVERIFY(page->qrView()->hasCode());
        QCOMPARE(page->qrView()->width(), digital_menu_screen::qrSide);
        QCOMPARE(page->copyButton()->text(), QStringLiteral("Copiar"));
        QCOMPARE(page->shareButton()->text(), QStringLiteral("Compartir"));
        QCOMPARE(page->openButton()->text(), QStringLiteral("Ver menú"));
    }

    // A second copy while the first notice shows adds no second one.
    void copying() {
        MenuPage* page = open();
        QVERIFY(page);
        QTest::mouseClick(page->copyButton(), Qt::LeftButton);
        QCOMPARE(board->text(), QStringLiteral("https://tendal.example/menu/salteneria-el-prado"));
        QTRY_COMPARE(world->toast(), QStringLiteral("Enlace copiado"));
        QTest::mouseClick(page->copyButton(), Qt::LeftButton);
        // Time for a second notice to appear, if the second click had queued one.
        QTest::qWait(50);
        QCOMPARE(world->toast(), QStringLiteral("Enlace copiado"));
    }

    void sharing() {
        MenuPage* page = open();
        QVERIFY(page);
        QTest::mouseClick(page->shareButton(), Qt::LeftButton);
        QTRY_COMPARE(sharer->shared.size(), 1);
        // The message carries the company's name as well as the address, unlike the copy button,
        // which puts the bare address on the clipboard.
        QCOMPARE(sharer->shared.first().text,
                 QStringLiteral("Mira el menú de Salteñería El Prado: "
                                "https://tendal.example/menu/salteneria-el-prado"));
        QTRY_COMPARE(world->toast(), QStringLiteral("Enlace copiado"));
    }

    // The browser's answer is not waited for: a refusal says nothing.
    void opening() {
        MenuPage* page = open(QStringLiteral("el ñandú"));
        QVERIFY(page);
        QList<QUrl> opened;
        // Returning false plays a browser that refuses. The count is compared right after the
        // click without a retry, so the opener has to be called during the click.
        url_opener::setOpener([&opened](const QUrl& url) {
            opened << url;
            return false;
        });
        QTest::mouseClick(page->openButton(), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        // Asked for fully encoded, because by default QUrl prints the accents and blanks decoded,
        // and the comparison would fail.
        QCOMPARE(opened.first().toString(QUrl::FullyEncoded),
                 QStringLiteral("https://tendal.example/menu/el%20%C3%B1and%C3%BA"));
        QTest::qWait(50);
        QCOMPARE(world->toast(), QString());
    }

    void theButtonsTakeTheKeyboard() {
        MenuPage* page = open();
        QVERIFY(page);
        // Qt gives keyboard focus only in an active window, so the walk cannot start earlier.
        QVERIFY(QTest::qWaitForWindowActive(&world->window()));
        page->copyButton()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(page->copyButton()->hasFocus());
        const QStringList walk = support::describeAll(support::tabWalk());
        // Joined into one string so that the three must follow each other directly; other stops
        // may come before or after.
        QVERIFY2(walk.join('|').contains(QStringLiteral("Copiar|Compartir|Ver menú")),
                 qPrintable(walk.join('|')));
    }

    void noCompanyNoPage() {
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        // open() cannot be used here: it waits for an address, and without a company none comes.
        setup.company = std::nullopt;
        QVERIFY(world->start(setup));
        auto* screen = new DigitalMenuScreen(world->container());
        world->setPage(screen);
        QTRY_VERIFY(screen->page());
        QVERIFY(screen->page()->address().isEmpty());
        // Asks whether the button would show if the screen did, so the result does not depend on
        // the window being on screen.
        QVERIFY(!screen->page()->copyButton()->isVisibleTo(screen));
    }

    void gallery() {
        for (const theme::Brightness brightness :
             {theme::Brightness::light, theme::Brightness::dark}) {
            for (const int width : {390, 1280}) {
                theme::applyTheme(theme::appTheme(brightness));
                QVERIFY(open(QStringLiteral("salteneria-el-prado"), QSize(width, 900)));
                QTest::qWait(50);
                const QString tone = brightness == theme::Brightness::dark
                                         ? QStringLiteral("dark")
                                         : QStringLiteral("light");
                QVERIFY(support::saveShot(
                    world->window(),
                    QStringLiteral("digital-menu-%1-%2.png").arg(tone).arg(width)));
                // Gone before the next round, so the theme change there does not meet the old
                // window.
                world.reset();
            }
        }
    }
};

TENDAL_TEST_MAIN(TestDigitalMenu)
#include "tst_digital_menu.moc"
