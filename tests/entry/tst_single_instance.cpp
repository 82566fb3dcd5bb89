// The real program, started twice for one user: the second start brings the first one's window
// forward and ends with 0; a first one killed outright leaves nothing that blocks the next start.
#include "support/test_main.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// One start of the program, offscreen, signed out, for the user whose folders lie in `home`.
class Start {
public:
    explicit Start(const QString& home) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        environment.insert(QStringLiteral("TENDAL_STARTUP_PROBE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("TENDAL_API_URL"), QStringLiteral("http://127.0.0.1:9"));
        // No keyring: the program starts signed out without one.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=/nonexistent/tendal-test-bus"));
        QDir().mkpath(home + QStringLiteral("/run"));
        QFile::setPermissions(home + QStringLiteral("/run"), QFileDevice::ReadOwner |
                                                                 QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral(TENDAL_PATH), {});
    }
    ~Start() {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
    }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    // True once the program printed `line` (it keeps what it read).
    bool said(const QByteArray& line) { return times(line) > 0; }
    // How many times it printed `line` so far.
    int times(const QByteArray& line) {
        output += process.readAllStandardOutput();
        return int(('\n' + output).count('\n' + line + '\n'));
    }
    bool waitToSay(const QByteArray& line, int ms = 60000) {
        return QTest::qWaitFor([&] { return said(line) || !running(); }, ms) && said(line);
    }
    bool running() const { return process.state() != QProcess::NotRunning; }
    QByteArray errors() { return process.readAllStandardError(); }

    QProcess process;
    QByteArray output;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void aSecondStartBringsTheFirstForward() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        Start first(home.path());
        QVERIFY2(first.waitToSay("first-frame"), first.errors().constData());

        Start second(home.path());
        QVERIFY2(second.process.waitForFinished(10000), "the second start did not end");
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.process.exitCode() == 0, second.errors().constData());
        QVERIFY(!second.said("first-frame"));
        QVERIFY(first.waitToSay("came-forward", 5000));
        QVERIFY(first.running());

        // And again: the first one keeps listening.
        Start third(home.path());
        QVERIFY(third.process.waitForFinished(10000));
        QCOMPARE(third.process.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.times("came-forward"), 2, 5000);
    }

    void aKilledFirstDoesNotBlockTheNextStart() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        {
            Start killed(home.path());
            QVERIFY2(killed.waitToSay("first-frame"), killed.errors().constData());
            killed.process.kill();
            QVERIFY(killed.process.waitForFinished());
        }
        Start next(home.path());
        QVERIFY2(next.waitToSay("first-frame"), next.errors().constData());
        QVERIFY(next.running());

        Start again(home.path());
        QVERIFY2(again.process.waitForFinished(10000), "the start after it did not end");
        QCOMPARE(again.process.exitCode(), 0);
        QVERIFY(next.waitToSay("came-forward", 5000));
    }

    // Another user (other folders) runs a program of their own.
    void anotherUsersStartRunsItsOwn() {
        QTemporaryDir mine;
        QTemporaryDir theirs;
        QVERIFY(mine.isValid() && theirs.isValid());
        Start first(mine.path());
        QVERIFY2(first.waitToSay("first-frame"), first.errors().constData());
        Start other(theirs.path());
        QVERIFY2(other.waitToSay("first-frame"), other.errors().constData());
        QVERIFY(first.running());
        QVERIFY(!first.said("came-forward"));
    }
};

TENDAL_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
