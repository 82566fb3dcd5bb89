// The real program on a virtual display against the sample server: signed out at start, signed
// in through the keyboard, the frame wide and narrow, signed out again; a new user through the
// forced password change into the frame; light and dark.
#include "platform/prefs_store.h"
#include "style/theme/theme_mode.h"
#include "support/await_task.h"
#include "support/sample_server_process.h"
#include "support/test_main.h"

#include <QDir>
#include <QGuiApplication>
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

    void signInMoveAndSignOut_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }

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

    void aNewUserChoosesAPasswordAndReachesTheFrame_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }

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
        typeAndPress(QStringLiteral("vendedor"), QStringLiteral("Return"));
        typeAndPress(QStringLiteral("vendedor123"), QStringLiteral("Return"));
        QVERIFY2(QTest::qWaitFor([&] { return serverSaw("GET /me/context 200"); }, 20000),
                 serverLog.constData());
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

private:
    void launch(RunningProgram& running, const QString& data, const QString& mode,
                const QString& url);
    void typeAndPress(const QString& text, const QString& key);
    void signOut(const QString& window);
    void click(const QString& window, const QPoint& point);
};

// The program signed out, on preferences of its own with that theme mode and a private
// keyring, against the server at `url`; its window in the corner, wide and focused.
void TestSampleEndToEnd::launch(RunningProgram& running, const QString& data, const QString& mode,
                                const QString& url) {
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
    program.start(QStringLiteral("sh"),
                  {QStringLiteral(WITH_KEYRING_PATH), QStringLiteral("--private"),
                   QStringLiteral("env"), QStringLiteral("XDG_DATA_HOME=") + data,
                   QStringLiteral("TENDAL_API_URL=") + url,
                   QStringLiteral("TENDAL_STARTUP_PROBE=1"), QStringLiteral(TENDAL_PATH)});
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
