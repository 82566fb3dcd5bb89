// The real program on a virtual display against the sample server: signed out at start, signed
// in through the keyboard, the frame wide and narrow, signed out again; a new user through the
// forced password change into the frame; a seller scanning a reader's bursts into the sale
// terminal; light and dark.
#include "core/money.h"
#include "models/catalog_options.h"
#include "models/paginated.h"
#include "models/product.h"
#include "platform/prefs_store.h"
#include "style/theme/theme_mode.h"
#include "support/await_task.h"
#include "support/desktop_program.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/test_main.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace support::desktop;

class TestSampleEndToEnd : public QObject {
    Q_OBJECT

    QProcess server;
    QString serverUrl;
    QString gallery;
    // The server the suite watches: `server`, or one of a test's own.
    ServerWatch watch{&server};

    bool serverSaw(const QByteArray& line) { return watch.saw(line); }
    int serverCount(const QByteArray& line) { return watch.count(line); }

    void save(const QString& window, const QString& name) {
        QVERIFY(support::desktop::save(window, gallery, name));
    }

private slots:
    void initTestCase() {
        // The program reads its own folders, without test mode, where this suite writes them.
        QStandardPaths::setTestModeEnabled(false);
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is missing: scripts/setup installs it");
        serverUrl = support::startSampleServer(
            server, QStringLiteral(SAMPLE_SERVER_PATH),
            {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--log")});
        QVERIFY(!serverUrl.isEmpty());
        gallery = QStringLiteral(GALLERY_DIR);
        QVERIFY(QDir().mkpath(gallery));
    }

    void cleanupTestCase() { support::stopSampleServer(server); }

    void signInMoveAndSignOut_data() { bothModes(); }

    void init() { watch.watch(&server); }

    void signInMoveAndSignOut() {
        QFETCH(QString, mode);
        QTemporaryDir data;
        QVERIFY(data.isValid());
        RunningProgram running{QStringLiteral(TENDAL_PATH), QStringLiteral(WITH_KEYRING_PATH)};
        launch(running, data.path(), mode, serverUrl);
        if (QTest::currentTestFailed())
            return;
        const QString window = running.window;
        save(window, QStringLiteral("sign-in-wide-") + mode);
        resize(window, narrowWidth);
        save(window, QStringLiteral("sign-in-narrow-") + mode);
        resize(window, wideWidth);

        // The user field has the focus; Enter moves on to the password, Enter again signs in.
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"),
                 QStringLiteral("vendedor")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"),
                 QStringLiteral("vendedor123")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("POST /auth/login 200"); }, 20000),
                 watch.log().constData());
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /me/context 200"); }, 20000),
                 watch.log().constData());
        save(window, QStringLiteral("frame-wide-") + mode);
        resize(window, narrowWidth);
        save(window, QStringLiteral("frame-narrow-") + mode);
        // "Más", the last slot of the floating bar, left of the round "Vender" button.
        const int barRight = narrowWidth - 12 - 64 - 10;
        click(window, QPoint(12 + (barRight - 12) * 7 / 8, windowHeight - 12 - 32));
        save(window, QStringLiteral("more-narrow-") + mode);
        // "Ventas", the second slot: the sales history pages in from the server.
        click(window, QPoint(12 + (barRight - 12) * 3 / 8, windowHeight - 12 - 32));
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /sales 200"); }, 20000),
                 watch.log().constData());
        QTest::qWait(400);
        save(window, QStringLiteral("sales-narrow-") + mode);
        resize(window, wideWidth);
        save(window, QStringLiteral("sales-wide-") + mode);
        // The newest sale, the first tile under the filters, opens in its sheet.
        click(window, QPoint(wideWidth / 2 + 100, 328));
        QVERIFY2(QTest::qWaitFor([&] { return watch.log().contains("\nGET /sales/"); }, 20000),
                 watch.log().constData());
        QTest::qWait(600);
        save(window, QStringLiteral("sale-sheet-wide-") + mode);
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTest::qWait(400);

        signOut(window);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /auth/logout 204"); }, 20000),
                 watch.log().constData());
        save(window, QStringLiteral("signed-out-") + mode);
        watch.clear();
    }

    void aNewUserChoosesAPasswordAndReachesTheFrame_data() { bothModes(); }

    // "nuevo" must change the password: the forced change takes the three fields, and the
    // frame follows once the server lifts the demand.
    void aNewUserChoosesAPasswordAndReachesTheFrame() {
        QFETCH(QString, mode);
        // A server of its own, in memory: the change never reaches another test or run.
        QProcess fresh;
        const QString url = support::startSampleServer(
            fresh, QStringLiteral(SAMPLE_SERVER_PATH),
            {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--log")});
        QVERIFY(!url.isEmpty());
        const auto stop = qScopeGuard([&] { support::stopSampleServer(fresh); });
        watch.watch(&fresh);
        QTemporaryDir data;
        QVERIFY(data.isValid());
        RunningProgram running{QStringLiteral(TENDAL_PATH), QStringLiteral(WITH_KEYRING_PATH)};
        launch(running, data.path(), mode, url);
        if (QTest::currentTestFailed())
            return;
        const QString window = running.window;

        typeAndPress(QStringLiteral("nuevo"), QStringLiteral("Return"));
        typeAndPress(QStringLiteral("nuevo123"), QStringLiteral("Return"));
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("POST /auth/login 200"); }, 20000),
                 watch.log().constData());
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /me/context 200"); }, 20000),
                 watch.log().constData());
        // The context demands the change: "Elegí tu contraseña" shows in place of the frame.
        QTest::qWait(400);
        save(window, QStringLiteral("forced-change-wide-") + mode);
        const QImage forced = shot(window).toImage();

        // The current password has the focus; Tab goes from field to field and to the button.
        typeAndPress(QStringLiteral("nuevo123"), QStringLiteral("Tab"));
        typeAndPress(QStringLiteral("Nuevo#2026"), QStringLiteral("Tab"));
        typeAndPress(QStringLiteral("Nuevo#2026"), QStringLiteral("Tab"));
        save(window, QStringLiteral("forced-change-filled-") + mode);
        // "Guardar y entrar", pressed with the space bar.
        xdotool({QStringLiteral("key"), QStringLiteral("space")});
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("PATCH /me/password 200"); }, 20000),
                 watch.log().constData());
        QVERIFY2(QTest::qWaitFor([&] { return serverCount("GET /me/context 200") >= 2; }, 20000),
                 watch.log().constData());
        QTest::qWait(600);
        // The frame, under the notice "Listo, esa es tu contraseña ahora", which a key closes.
        save(window, QStringLiteral("forced-change-done-") + mode);
        QVERIFY2(shot(window).toImage() != forced, "the screen did not change");
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTest::qWait(400);
        save(window, QStringLiteral("forced-change-frame-") + mode);

        // Only the frame has the header whose account button opens "Tu cuenta" with its
        // "Cerrar sesión"; on the forced change the same clicks would land on "Guardar y entrar".
        signOut(window);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /auth/logout 204"); }, 20000),
                 watch.log().constData());
    }

    // A seller opens the sale terminal from the tab bar's round button, reads a barcode into
    // its field and sees the unit in the cart; the catalog is the server's, in the counter's
    // order, wide and narrow.
    void aSellerScansIntoTheTerminal() {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        RunningProgram running{QStringLiteral(TENDAL_PATH), QStringLiteral(WITH_KEYRING_PATH)};
        launch(running, data.path(), QStringLiteral("light"), serverUrl);
        if (QTest::currentTestFailed())
            return;
        const QString window = running.window;
        signInAsTheSeller();
        if (QTest::currentTestFailed())
            return;
        resize(window, narrowWidth);
        QTest::qWait(400);
        // "Vender", the round button right of the floating bar.
        click(window, QPoint(narrowWidth - 12 - 32, windowHeight - 12 - 32));
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /products 200"); }, 20000),
                 watch.log().constData());
        QVERIFY(serverSaw("GET /cash/registers 200"));
        QTest::qWait(400);
        save(window, QStringLiteral("pos-narrow"));
        const QImage before = shot(window).toImage();

        // The scan field, at the top of the page under the header; a reader ends with Enter.
        click(window, QPoint(narrowWidth / 2, 109));
        typeAndPress(QStringLiteral("7770001000017"), QStringLiteral("Return"));
        QTest::qWait(600);
        save(window, QStringLiteral("pos-scanned-narrow"));
        QVERIFY2(shot(window).toImage() != before, "the scan changed nothing");
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        resize(window, wideWidth);
        save(window, QStringLiteral("pos-wide"));
        QVERIFY2(!serverSaw("GET /products/by-barcode/7770001000017 200"),
                 "a code of a complete catalog went to the server");
    }

    // A seller opens the terminal on a wide window and a barcode reader fires code after code
    // into it, each a burst of keys a few milliseconds apart ended by Enter, with no click into
    // the field: every product lands in the ticket and the field keeps the keyboard. An unknown
    // code's notice takes the keyboard (notices are modal) until Enter closes it; the next code
    // lands again. The codes are the server's own, so any catalog serves.
    void aReaderFiresCodesIntoTheTerminal_data() { bothModes(); }
    void aReaderFiresCodesIntoTheTerminal() {
        QFETCH(QString, mode);
        const QList<Scan> scans = inStockScans(serverUrl, 21);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(scans.size(), 21);
        // The program starts the accessibility bus of its session, which the display tells of.
        QTemporaryDir data;
        QVERIFY(data.isValid());
        RunningProgram running{QStringLiteral(TENDAL_PATH), QStringLiteral(WITH_KEYRING_PATH)};
        launch(running, data.path(), mode, serverUrl, withAccessibility());
        if (QTest::currentTestFailed())
            return;
        AccessibleTree tree;
        QVERIFY2(QTest::qWaitFor([&] { return tree.connect(); }, 10000),
                 "no accessibility bus came up (is at-spi2-core there?)");
        const QString window = running.window;
        signInAsTheSeller();
        if (QTest::currentTestFailed())
            return;

        // "Punto de venta" in the side menu, wherever the frame puts it.
        AccessibleTree::Node menu;
        QVERIFY(QTest::qWaitFor([&] { return (menu = tree.findNamed("Punto de venta")).valid(); },
                                20000));
        const QRect entry = tree.extentsOf(menu);
        click(window, entry.center());
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /products 200"); }, 20000),
                 watch.log().constData());
        AccessibleTree::Node field;
        QVERIFY(QTest::qWaitFor(
            [&] { return (field = tree.findNamed("Buscador del punto de venta")).valid(); },
            20000));
        QVERIFY2(QTest::qWaitFor([&] { return tree.focused(field); }, 10000),
                 "the scan field did not take the keyboard when the terminal opened");
        QTest::qWait(400);
        save(window, QStringLiteral("pos-reader-wide-") + mode);

        const auto fire = [&](const QString& code) {
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("3"), code});
            xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        };
        money::Decimal total;
        for (int i = 0; i < 20; ++i) {
            fire(scans[i].code);
            total += scans[i].price;
            // Submitted: the field is empty again and still has the keyboard.
            QVERIFY2(QTest::qWaitFor([&] { return tree.textOf(field).isEmpty(); }, 5000),
                     qPrintable(scans[i].code + " stayed in the field"));
            QVERIFY2(tree.focused(field),
                     qPrintable("the field lost the keyboard after " + scans[i].code));
        }
        QTest::qWait(400);
        save(window, QStringLiteral("pos-reader-scanned-wide-") + mode);

        // A code no product has: its notice takes the keyboard and swallows the keys.
        fire(QStringLiteral("0000000000000"));
        AccessibleTree::Node notice;
        QVERIFY(QTest::qWaitFor(
            [&] { return (notice = tree.findNamed("Ese código no está en tu catálogo")).valid(); },
            10000));
        QVERIFY(QTest::qWaitFor([&] { return !tree.focused(field); }, 5000));
        save(window, QStringLiteral("pos-reader-unknown-wide-") + mode);
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY2(QTest::qWaitFor([&] { return tree.focused(field); }, 5000),
                 "the field did not get the keyboard back when the notice closed");
        QVERIFY(!tree.findNamed("Ese código no está en tu catálogo").valid());
        fire(scans[20].code);
        total += scans[20].price;
        QVERIFY(QTest::qWaitFor([&] { return tree.textOf(field).isEmpty(); }, 5000));
        QVERIFY(tree.focused(field));

        // The narrow layout's bar counts the ticket: all 21 units, at their prices.
        resize(window, narrowWidth);
        const QString expected = QStringLiteral("Ver ticket · 21 · ") + money::formatMoney(total);
        AccessibleTree::Node bar;
        QVERIFY(QTest::qWaitFor(
            [&] {
                bar = tree.find([](const QString& n) { return n.startsWith("Ver ticket"); });
                return bar.valid() && tree.nameOf(bar) == expected;
            },
            10000));
        save(window, QStringLiteral("pos-reader-narrow-") + mode);
    }

private:
    // Each test runs in the light and the dark theme mode.
    static void bothModes() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    // On the sign-in page, through the keyboard, until the frame asked for the context.
    void signInAsTheSeller();
    void signOut(const QString& window);
};

void TestSampleEndToEnd::signInAsTheSeller() {
    typeAndPress(QStringLiteral("vendedor"), QStringLiteral("Return"));
    typeAndPress(QStringLiteral("vendedor123"), QStringLiteral("Return"));
    QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /me/context 200"); }, 20000),
             watch.log().constData());
}

// The account button at the header's right end opens "Tu cuenta", a centred card whose last
// row is "Cerrar sesión".
void TestSampleEndToEnd::signOut(const QString& window) {
    resize(window, wideWidth);
    QTest::qWait(400);
    click(window, QPoint(wideWidth - 12 - 22, 8 + 22));
    save(window, QStringLiteral("user-sheet"));
    click(window, QPoint(wideWidth / 2, 580));
}

int main(int argc, char** argv) {
    return runOnDisplay<TestSampleEndToEnd>(argc, argv);
}

#include "tst_sample_e2e.moc"
