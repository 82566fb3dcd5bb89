/*
 * Tests the secure store against a real Secret Service, and against no session bus at all. The two
 * situations exclude each other, so which cases run and which are skipped depends on the session
 * the program is started in. Entries live in the keyring and not in the process, so the cases that
 * write also remove what they wrote, under service names of their own.
 */
#include "platform/keychain_secure_store.h"
#include "support/await_task.h"
#include "support/test_main.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QtTest>

namespace {

// Entries of the tests stay apart from the program's own.
const QString testService = QStringLiteral("Tendal-test");

// Asks the bus whether the service's name has an owner now; the question does not start the
// service. The interface pointer is null without a connection, so the connection is checked first.
bool secretServiceRuns() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

const char* const noKeyring =
    "no Secret Service on the session bus; run under scripts/with-keyring --private "
    "(needs dbus-run-session and gnome-keyring-daemon)";

} // namespace

class TestKeychainStore : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("token") << "eyJhbGciOiJIUzI1NiJ9.e30.c2lnbmF0dXJl";
        QTest::newRow("beyond latin") << "contraseña ✓ 漢字 🙂";
        QTest::newRow("quotes and newline") << "it's \"x\"\nnext";
    }
    void roundTrip() {
        if (!secretServiceRuns())
            QSKIP(noKeyring);
        QFETCH(QString, value);
        KeychainSecureStore store(testService);
        const QString key = QStringLiteral("round_trip");

        AWAIT_VOID(store.write(key, "first"));
        // The second write must replace the first: the read below has to give the new value, not
        // "first".
        AWAIT_VOID(store.write(key, value));
        AWAIT(read, store.read(key));
        QCOMPARE(read, value);

        AWAIT_VOID(store.remove(key));
        AWAIT(gone, store.read(key));
        // A missing entry reads as no value, not as an error; failures are thrown instead.
        QCOMPARE(gone, std::nullopt);
        AWAIT_VOID(store.remove(key)); // a missing entry is no error
    }

    void servicesAndKeysStayApart() {
        if (!secretServiceRuns())
            QSKIP(noKeyring);
        KeychainSecureStore mine(testService);
        KeychainSecureStore other(testService + QStringLiteral("-other"));

        AWAIT_VOID(mine.write("shared_key", "mine"));
        AWAIT(elsewhere, other.read("shared_key"));
        QCOMPARE(elsewhere, std::nullopt);
        // The same key now holds a different value under each service, so removing one shows
        // whether the other is left alone.
        AWAIT_VOID(other.write("shared_key", "theirs"));
        // This key merely begins like the stored one, so a lookup by prefix would wrongly find
        // "mine".
        AWAIT(neighbour, mine.read("shared_key_2"));
        QCOMPARE(neighbour, std::nullopt);

        AWAIT_VOID(other.remove("shared_key"));
        AWAIT(kept, mine.read("shared_key"));
        QCOMPARE(kept, QStringLiteral("mine"));
        AWAIT_VOID(mine.remove("shared_key"));
    }

    // With no bus at all every job must fail, never pass for an empty or a written entry.
    void failsWithoutASessionBus() {
        if (QDBusConnection::sessionBus().isConnected())
            QSKIP("a session bus is reachable");
        KeychainSecureStore store(testService);
        // The jobs are tried apart, because a read giving no value or a write ending quietly would
        // look like success to a caller.
        QVERIFY(support::holds<SecureStoreError>(support::awaitError(store.read("k"))));
        QVERIFY(support::holds<SecureStoreError>(support::awaitError(store.write("k", "v"))));
        QVERIFY(support::holds<SecureStoreError>(support::awaitError(store.remove("k"))));
    }
};

TENDAL_TEST_MAIN(TestKeychainStore)
#include "tst_keychain_store.moc"
