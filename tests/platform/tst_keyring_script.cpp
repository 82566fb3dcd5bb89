#include "support/file_mode.h"
#include "support/test_main.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// scripts/with-keyring where no Secret Service answers, as scripts/run uses it: the keyring it
// starts, unlocked by an empty password, must stay away from the user's own keyrings and keep
// the session's entries from one run to the next.
class TestKeyringScript : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> home;

    // The script over `command` in a home of its own, with no session bus; its standard output,
    // or a test failure.
    std::optional<QByteArray> underScript(const QStringList& command, const QString& dataHome) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                 "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
            environment.remove(QString::fromLatin1(name));
        environment.insert("HOME", home->path());
        environment.insert("XDG_RUNTIME_DIR", home->filePath("run"));
        if (!dataHome.isEmpty())
            environment.insert("XDG_DATA_HOME", dataHome);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start("sh", QStringList{WITH_KEYRING_PATH} + command);
        const bool ended = process.waitForFinished(60000);
        const QByteArray errors = process.readAllStandardError();
        if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            qWarning("%s", errors.constData());
            return std::nullopt;
        }
        return process.readAllStandardOutput();
    }

private slots:
    void initTestCase() {
        for (const char* tool : {"dbus-run-session", "gnome-keyring-daemon"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("needs dbus-run-session and gnome-keyring-daemon");
    }

    void init() {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        QVERIFY(QDir(home->path())
                    .mkdir("run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    void cleanup() { home.reset(); }

    void keepsItsKeyringInAPrivateFolderAcrossRuns_data() {
        QTest::addColumn<QString>("dataHome"); // under the home; empty: XDG_DATA_HOME unset
        QTest::addColumn<QString>("keyring");  // the private folder, under the home
        QTest::newRow("default data folder") << QString() << ".local/share/tendal/keyring";
        QTest::newRow("data folder of the user's choice") << "data"
                                                          << "data/tendal/keyring";
    }
    void keepsItsKeyringInAPrivateFolderAcrossRuns() {
        QFETCH(QString, dataHome);
        QFETCH(QString, keyring);
        const QString data = dataHome.isEmpty() ? QString() : home->filePath(dataHome);

        QVERIFY(underScript({KEYRING_PROBE_PATH, "write", "erp_access_token", "token-1"}, data));

        const QString folder = home->filePath(keyring);
        QCOMPARE(support::modeOf(folder), QStringLiteral("700"));
        QVERIFY(QFileInfo(folder + "/keyrings/login.keyring").isFile());
        // The user's own keyrings stay as they were: here, not there at all.
        QVERIFY(!QFileInfo::exists(home->filePath(".local/share/keyrings")));
        QVERIFY(!QFileInfo::exists(home->filePath("data/keyrings")));

        const auto read = underScript({KEYRING_PROBE_PATH, "read", "erp_access_token"}, data);
        QVERIFY(read);
        QCOMPARE(read->trimmed(), QByteArray("token-1"));
        // The program keeps its own data folder: its preferences do not move.
        const auto seen = underScript({"sh", "-c", "echo \"[$XDG_DATA_HOME]\""}, data);
        QVERIFY(seen);
        QCOMPARE(seen->trimmed(), "[" + data.toUtf8() + "]");
    }
};

TENDAL_TEST_GUILESS_MAIN(TestKeyringScript)
#include "tst_keyring_script.moc"
