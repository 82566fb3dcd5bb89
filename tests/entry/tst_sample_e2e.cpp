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
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/test_main.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int wideWidth = 1280;
constexpr int narrowWidth = 700;
constexpr int windowHeight = 800;

pid_t xvfb = 0;

// A display of its own, started before the application connects to it.
bool startDisplay() {
    for (int number = 91; number < 160; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        const QByteArray display = ":" + QByteArray::number(number);
        const char* argv[] = {"Xvfb",         display.constData(), "-screen", "0",
                              "1600x1000x24", "-nolisten",         "tcp",     nullptr};
        if (posix_spawnp(&xvfb, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            return false;
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        for (int wait = 0; wait < 200 && !QFile::exists(socket); ++wait)
            usleep(25000);
        if (!QFile::exists(socket))
            return false;
        qputenv("DISPLAY", display);
        return true;
    }
    return false;
}

void stopDisplay() {
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList& arguments) {
    return run(QStringLiteral("xdotool"), arguments);
}

// The program runs under a keyring session; ending it ends the session too.
struct RunningProgram {
    QProcess launcher;
    QString window;

    ~RunningProgram() {
        if (!window.isEmpty()) {
            const QString pid = xdotool({QStringLiteral("getwindowpid"), window});
            if (pid.toLongLong() > 0)
                kill(pid_t(pid.toLongLong()), SIGTERM);
        }
        if (!launcher.waitForFinished(10000)) {
            launcher.kill();
            launcher.waitForFinished();
        }
    }
};

// The program's accessibility tree, read over a bus of the suite's own: what a screen reader
// is told of the window (names, focus, places) is what the seller sees on it.
class AccessibleTree {
public:
    struct Node {
        QString service;
        QString path;
        bool valid() const { return !service.isEmpty(); }
    };

    ~AccessibleTree() {
        if (_bus.isConnected())
            QDBusConnection::disconnectFromBus(_bus.name());
    }

    // The bus the program's accessibility bus launcher tells the display of.
    bool connect() {
        const QString told =
            run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("AT_SPI_BUS")});
        const qsizetype quote = told.indexOf(QLatin1Char('"'));
        if (quote < 0)
            return false;
        const QString address = told.mid(quote + 1).chopped(1);
        _bus = QDBusConnection::connectToBus(address, address);
        return _bus.isConnected();
    }

    // The first node shown on screen whose name passes, searched from each application's root;
    // the items of lists are not gone through.
    Node find(const std::function<bool(const QString&)>& named) {
        const QDBusMessage names = _bus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")));
        for (const QString& service : names.arguments().value(0).toStringList()) {
            if (!service.startsWith(QLatin1Char(':')) || service == _bus.baseService())
                continue;
            QList<Node> queue{{service, QStringLiteral("/org/a11y/atspi/accessible/root")}};
            for (int seen = 0; !queue.isEmpty() && seen < 4000; ++seen) {
                const Node node = queue.takeFirst();
                if (named(nameOf(node)) && has(node, showing))
                    return node;
                const QString role = call(node, accessible(), QStringLiteral("GetRoleName"))
                                         .arguments()
                                         .value(0)
                                         .toString();
                if (!role.contains(QLatin1String("list")) && !role.contains(QLatin1String("table")))
                    queue += childrenOf(node);
            }
        }
        return {};
    }
    Node findNamed(const QString& name) {
        return find([&](const QString& n) { return n == name; });
    }

    QString nameOf(const Node& node) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            node.service, node.path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << accessible() << QStringLiteral("Name");
        const QDBusMessage reply = _bus.call(get);
        return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
    }
    bool focused(const Node& node) { return has(node, focusedState); }
    QString textOf(const Node& node) {
        return call(node, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1})
            .arguments()
            .value(0)
            .toString();
    }
    // Where it stands on the screen.
    QRect extentsOf(const Node& node) {
        const QDBusMessage reply = call(node, QStringLiteral("org.a11y.atspi.Component"),
                                        QStringLiteral("GetExtents"), {0u});
        const QDBusArgument box = reply.arguments().value(0).value<QDBusArgument>();
        int x = 0, y = 0, w = 0, h = 0;
        box.beginStructure();
        box >> x >> y >> w >> h;
        box.endStructure();
        return QRect(x, y, w, h);
    }

private:
    static constexpr int focusedState = 12;
    static constexpr int showing = 25;

    static QString accessible() { return QStringLiteral("org.a11y.atspi.Accessible"); }

    QDBusMessage call(const Node& node, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(node.service, node.path, interface, method);
        message.setArguments(arguments);
        return _bus.call(message, QDBus::Block, 5000);
    }
    bool has(const Node& node, int state) {
        const QDBusMessage reply = call(node, accessible(), QStringLiteral("GetState"));
        const QDBusArgument words = reply.arguments().value(0).value<QDBusArgument>();
        QList<uint> bits;
        words.beginArray();
        while (!words.atEnd()) {
            uint word = 0;
            words >> word;
            bits << word;
        }
        words.endArray();
        return bits.size() > state / 32 && (bits[state / 32] >> (state % 32)) & 1u;
    }
    QList<Node> childrenOf(const Node& node) {
        const QDBusMessage reply = call(node, accessible(), QStringLiteral("GetChildren"));
        QList<Node> children;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return children;
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            Node child;
            QDBusObjectPath path;
            list.beginStructure();
            list >> child.service >> path;
            list.endStructure();
            child.path = path.path();
            children << child;
        }
        list.endArray();
        return children;
    }

    QDBusConnection _bus{QString()};
};

// A code to scan and what it costs.
struct Scan {
    QString code;
    money::Decimal price;
};

} // namespace

class TestSampleEndToEnd : public QObject {
    Q_OBJECT

    QProcess server;
    QString serverUrl;
    QByteArray serverLog;
    QString gallery;
    // The server the suite watches: `server`, or one of a test's own.
    QProcess* watched = &server;

    bool serverSaw(const QByteArray& line) {
        serverLog += watched->readAllStandardOutput();
        return serverLog.contains(line + '\n');
    }
    // How many times the server answered with that line so far.
    int serverCount(const QByteArray& line) {
        serverSaw(line);
        return int(('\n' + serverLog).count('\n' + line + '\n'));
    }

    QPixmap shot(const QString& window) {
        return QGuiApplication::primaryScreen()->grabWindow(window.toULongLong());
    }

    void save(const QString& window, const QString& name) {
        // Lets the last repaint reach the display first.
        QTest::qWait(600);
        QVERIFY(shot(window).save(QDir(gallery).filePath(name + QStringLiteral(".png"))));
    }

    void resize(const QString& window, int width) {
        xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), window,
                 QString::number(width), QString::number(windowHeight)});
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

    void init() {
        serverLog.clear();
        watched = &server;
    }

    void signInMoveAndSignOut() {
        QFETCH(QString, mode);
        QTemporaryDir data;
        QVERIFY(data.isValid());
        RunningProgram running;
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
                 serverLog.constData());
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /me/context 200"); }, 20000),
                 serverLog.constData());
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
                 serverLog.constData());
        QTest::qWait(400);
        save(window, QStringLiteral("sales-narrow-") + mode);
        resize(window, wideWidth);
        save(window, QStringLiteral("sales-wide-") + mode);
        // The newest sale, the first tile under the filters, opens in its sheet.
        click(window, QPoint(wideWidth / 2 + 100, 328));
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         serverSaw(QByteArray());
                         return serverLog.contains("\nGET /sales/");
                     },
                     20000),
                 serverLog.constData());
        QTest::qWait(600);
        save(window, QStringLiteral("sale-sheet-wide-") + mode);
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTest::qWait(400);

        signOut(window);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /auth/logout 204"); }, 20000),
                 serverLog.constData());
        save(window, QStringLiteral("signed-out-") + mode);
        serverLog.clear();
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
        watched = &fresh;
        QTemporaryDir data;
        QVERIFY(data.isValid());
        RunningProgram running;
        launch(running, data.path(), mode, url);
        if (QTest::currentTestFailed())
            return;
        const QString window = running.window;

        typeAndPress(QStringLiteral("nuevo"), QStringLiteral("Return"));
        typeAndPress(QStringLiteral("nuevo123"), QStringLiteral("Return"));
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("POST /auth/login 200"); }, 20000),
                 serverLog.constData());
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /me/context 200"); }, 20000),
                 serverLog.constData());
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
                 serverLog.constData());
        QVERIFY2(QTest::qWaitFor([&] { return serverCount("GET /me/context 200") >= 2; }, 20000),
                 serverLog.constData());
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
                 serverLog.constData());
    }

    // A seller opens the sale terminal from the tab bar's round button, reads a barcode into
    // its field and sees the unit in the cart; the catalog is the server's, in the counter's
    // order, wide and narrow.
    void aSellerScansIntoTheTerminal() {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        RunningProgram running;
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
                 serverLog.constData());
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
        const QList<Scan> scans = inStockScans(21);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(scans.size(), 21);
        // The program starts the accessibility bus of its session, which the display tells of.
        run(QStringLiteral("xprop"),
            {QStringLiteral("-root"), QStringLiteral("-remove"), QStringLiteral("AT_SPI_BUS")});
        QTemporaryDir data;
        QVERIFY(data.isValid());
        RunningProgram running;
        launch(running, data.path(), mode, serverUrl,
               {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"), QStringLiteral("sh"),
                QStringLiteral("-c"),
                QStringLiteral("/usr/libexec/at-spi-bus-launcher --launch-immediately &"
                               " exec \"$0\"")});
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
                 serverLog.constData());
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
    void launch(RunningProgram& running, const QString& data, const QString& mode,
                const QString& url, const QStringList& before = {});
    QList<Scan> inStockScans(int count);
    void typeAndPress(const QString& text, const QString& key);
    // On the sign-in page, through the keyboard, until the frame asked for the context.
    void signInAsTheSeller();
    void signOut(const QString& window);
    void click(const QString& window, const QPoint& point);
};

// The program signed out, on preferences of its own with that theme mode and a private
// keyring, against the server at `url`; its window in the corner, wide and focused.
void TestSampleEndToEnd::launch(RunningProgram& running, const QString& data, const QString& mode,
                                const QString& url, const QStringList& before) {
    {
        // The program's own preference file, with the theme mode chosen before it starts.
        qputenv("XDG_DATA_HOME", data.toUtf8());
        QCoreApplication::setOrganizationName(QStringLiteral("Tendal"));
        QCoreApplication::setApplicationName(QStringLiteral("Tendal"));
        AWAIT(preferences, PreferencesStore::open(PreferencesStore::defaultPath()));
        AWAIT_VOID(preferences->setString(QStringLiteral("theme_mode"), mode));
    }

    QProcess& program = running.launcher;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList arguments = QStringList{QStringLiteral(WITH_KEYRING_PATH),
                                              QStringLiteral("--private"),
                                              QStringLiteral("env"),
                                              QStringLiteral("XDG_DATA_HOME=") + data,
                                              QStringLiteral("TENDAL_API_URL=") + url,
                                              QStringLiteral("TENDAL_STARTUP_PROBE=1")} +
                                  before + QStringList{QStringLiteral(TENDAL_PATH)};
    program.start(QStringLiteral("sh"), arguments);
    QVERIFY(program.waitForStarted());
    QByteArray output;
    QVERIFY(QTest::qWaitFor(
        [&] {
            output += program.readAllStandardOutput();
            return output.contains("first-frame");
        },
        30000));

    running.window = xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                              QStringLiteral("--name"), QStringLiteral("^Tendal$")})
                         .section(QLatin1Char('\n'), 0, 0);
    const QString window = running.window;
    QVERIFY2(!window.isEmpty(), "the program's window was not found");
    xdotool({QStringLiteral("windowmove"), window, QStringLiteral("0"), QStringLiteral("0")});
    resize(window, wideWidth);
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

// `count` codes a reader could scan at the seller's counter now: barcodes of enabled products
// of the seller's company that ask for no choice (variants, options) and have stock in the
// warehouse the terminal sells from, a product again only while its stock lasts. A catalog
// longer than the terminal's first page gives codes from its last page too, which the terminal
// looks up on the server.
QList<Scan> TestSampleEndToEnd::inStockScans(int count) {
    QNetworkAccessManager manager;
    QByteArray token;
    QByteArray company;
    const auto ask = [&](const QString& method, const QString& path,
                         json::Value body = json::Value()) -> std::optional<support::RawReply> {
        support::RawHeaders headers;
        if (!token.isEmpty())
            headers = {{"Authorization", "Bearer " + token}};
        if (!company.isEmpty())
            headers.append({"x-organization-id", company});
        QCoro::Task<support::RawReply> sent =
            support::sendRaw(&manager, method, QUrl(serverUrl + path), std::move(body), headers);
        auto reply = support::awaitOrFail(std::move(sent), __FILE__, __LINE__);
        if (reply && reply->status != 200)
            QTest::qFail(qPrintable(method + ' ' + path + ": " + QString::number(reply->status)),
                         __FILE__, __LINE__);
        return reply && reply->status == 200 ? reply : std::nullopt;
    };
    json::Value credentials = json::Value::object();
    credentials["username"] = "vendedor";
    credentials["password"] = "vendedor123";
    const auto signedIn = ask(QStringLiteral("POST"), QStringLiteral("/auth/login"), credentials);
    if (!signedIn)
        return {};
    token = QByteArray::fromStdString(signedIn->body.value("access_token", std::string()));
    const auto context = ask(QStringLiteral("GET"), QStringLiteral("/me/context"));
    if (!context)
        return {};
    company = QByteArray::number(context->body.value("organizationId", qint64(0)));
    const qint64 branch = context->body.value("branchId", qint64(0));
    const auto warehouses =
        ask(QStringLiteral("GET"), QStringLiteral("/warehouses/select-data?only_selling=true"));
    if (!warehouses)
        return {};
    // The branch's own default warehouse, as the terminal chooses it for a seller bound to it.
    qint64 warehouse = 0;
    for (const json::Value& w : warehouses->body) {
        const WarehouseOption option = WarehouseOption::fromJson(w);
        if (option.branchId() == branch && (option.isDefault() || !warehouse))
            warehouse = option.id();
    }
    const QString page = QStringLiteral("/products?limit=100&enabled=true&sidx=pos_position"
                                        "&warehouse_id=%1&page=%2")
                             .arg(warehouse);
    const auto first = ask(QStringLiteral("GET"), page.arg(1));
    if (!first)
        return {};
    const auto firstPage = Paginated<Product>::fromJson(first->body, Product::fromJson);
    std::vector<Product> candidates;
    if (firstPage.total > 100) {
        const auto last = ask(QStringLiteral("GET"), page.arg((firstPage.total + 99) / 100));
        if (!last)
            return {};
        candidates = Paginated<Product>::fromJson(last->body, Product::fromJson).data;
    }
    candidates.insert(candidates.end(), firstPage.data.begin(), firstPage.data.end());
    std::erase_if(candidates, [](const Product& p) {
        return !p.barcode() || p.barcode()->isEmpty() || p.hasVariants() || p.hasModifiers();
    });
    // One unit a scan, while the stock lasts.
    std::vector<money::Decimal> left;
    for (const Product& p : candidates)
        left.push_back(p.tracksStock() ? money::toDecimal(p.stock().value_or(QStringLiteral("0")))
                                       : money::Decimal::fromInt(count));
    QList<Scan> scans;
    const money::Decimal one = money::Decimal::fromInt(1);
    for (bool added = true; added && scans.size() < count;) {
        added = false;
        for (size_t i = 0; i < candidates.size() && scans.size() < count; ++i) {
            if (left[i] < one)
                continue;
            left[i] = left[i] - one;
            scans.append({*candidates[i].barcode(), money::toDecimal(candidates[i].price())});
            added = true;
        }
    }
    return scans;
}

void TestSampleEndToEnd::signInAsTheSeller() {
    typeAndPress(QStringLiteral("vendedor"), QStringLiteral("Return"));
    typeAndPress(QStringLiteral("vendedor123"), QStringLiteral("Return"));
    QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /me/context 200"); }, 20000),
             serverLog.constData());
}

void TestSampleEndToEnd::typeAndPress(const QString& text, const QString& key) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text});
    xdotool({QStringLiteral("key"), key});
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

void TestSampleEndToEnd::click(const QString& window, const QPoint& point) {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
             QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
             QStringLiteral("1")});
}

int main(int argc, char** argv) {
    if (!startDisplay()) {
        std::fputs("no virtual display could be started (is Xvfb installed?)\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        QGuiApplication application(argc, argv);
        status = test_start::run<TestSampleEndToEnd>(argc, argv);
    }
    stopDisplay();
    return status;
}

#include "tst_sample_e2e.moc"
