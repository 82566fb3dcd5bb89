#include "core/app_config.h"
#include "core/licenses.h"
#include "entry/app_main.h"
#include "entry/norvik_app.h"
#include "platform/prefs_store.h"
#include "platform/state/state.h"
#include "services/session/session_controller.h"
#include "support/await_task.h"
#include "support/test_main.h"
#include "widgets/brand/brand_loader.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QStandardPaths>
#include <QtTest>

class TestAppMain : public QObject {
    Q_OBJECT

    // A data folder of its own for each case, empty at the start.
    static QString freshDataFolder(const QString& applicationName) {
        QCoreApplication::setApplicationName(applicationName);
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        return folder;
    }

private slots:
    void initTestCase() {
        // Not the start-up's es_BO: the entry point must choose the locale itself.
        QLocale::setDefault(QLocale::c());
        // No session bus: the keyring of whoever runs the tests stays out of reach, and an
        // unreachable keyring is exactly what start-up must survive.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tendal-test-bus");
        qunsetenv("TENDAL_WEB_URL");
    }

    void startsInTheEventLoopSignedOutWithoutAKeyring() {
        const QString folder = freshDataFolder(QStringLiteral("tendal-start-test"));
        {
            // A setting stored by an earlier run is read once the store is open.
            AWAIT(earlier, PreferencesStore::open(PreferencesStore::defaultPath()));
            AWAIT_VOID(earlier->setString("web_url", "https://tienda.example"));
        }
        QWidget window;
        const QStringList arguments{"--ignored"};

        QVERIFY(tendal_app_start(&window, &arguments));
        QVERIFY(!window.findChild<NorvikApp*>()); // the host's call does not wait for start-up
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<NorvikApp*>(), 60000);

        QVERIFY(!isSignedIn(state::root().read(session::sessionProvider)));
        QVERIFY(!isExpired(state::root().read(session::sessionProvider)));
        QCOMPARE(AppConfig::webUrl(), QStringLiteral("https://tienda.example"));
        QVERIFY(!window.findChild<QLabel*>("startFailure"));
        QCOMPARE(QLocale().name(), QStringLiteral("es_BO"));
        // The logo had its head start: the first frame can draw it.
        QVERIFY(!BrandLoader::logo().isNull());
        const QList<licenses::Entry> entries = licenses::entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().packages, QStringList{QStringLiteral("Poppins")});
        QVERIFY(entries.first().text.contains(QStringLiteral("SIL Open Font License")));
        AppConfig::setPreferenceReader({});
        QDir(folder).removeRecursively();
    }

    void aPreferenceStoreThatCannotOpenEndsStartUpWithAMessage() {
        const QString folder = freshDataFolder(QStringLiteral("tendal-start-broken"));
        // A plain file where the data folder should be: nothing can be created inside it.
        QDir().mkpath(QFileInfo(folder).path());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QWidget window;
        const QStringList arguments;

        QVERIFY(tendal_app_start(&window, &arguments));
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QLabel*>("startFailure"), 60000);
        QCOMPARE(window.findChild<QLabel*>("startFailure")->text(),
                 QStringLiteral("No se pudo abrir las preferencias de este equipo."));
        QVERIFY(!window.findChild<NorvikApp*>());
        QFile::remove(folder);
    }
};

TENDAL_TEST_MAIN(TestAppMain)
#include "tst_app_main.moc"
