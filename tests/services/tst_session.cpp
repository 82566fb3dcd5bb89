/*
 * Drives the app's sign-in state through login, logout, expiry and company switching, against a
 * scripted HTTP server, a keyring kept in memory and a real preferences database in a temporary
 * folder. A test seeds the keyring and scripts answers, calls start() to load everything into a
 * container, acts through the two controllers, then lets the providers settle. Outcomes are
 * compared across the published state, the holder, the keyring's entries and log, the preferences
 * and the requests the server recorded. Seeding comes before start(), because that is where the
 * holder is loaded from the keyring. The order of steps inside an operation matters as much as its
 * result, so several tests take a snapshot at the moment a state is published.
 */
#include "platform/memory_secure_store.h"
#include "platform/prefs_store.h"
#include "platform/state/state.h"
#include "services/api/api_error.h"
#include "services/api/api_exception.h"
#include "services/session/organization_controller.h"
#include "services/session/session_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "support/await_task.h"
#include "support/fake_server.h"
#include "support/test_main.h"

#include <QCoroTimer>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

using support::Answer;
using support::RecordedRequest;

namespace {

// Expected when a failure brings no message of its own, such as an answer of the wrong shape or a
// preferences database that cannot be written.
const QString genericText = QStringLiteral("No se pudo completar la operación. Intenta de nuevo.");
// Expected when the connection drops and there is no remembered answer to fall back on.
const QString offlineText =
    QStringLiteral("No hay conexión con el servidor. Revisa tu internet e intenta de nuevo.");

// A keyring answers later, as the real one does; it can refuse writes, or everything.
class KeyringStore : public MemorySecureStore {
public:
    // Writes blocks write() alone, so entries can still be removed; Everything blocks remove() as
    // well, so nothing already stored can be cleaned up either.
    enum class Refuse { Nothing, Writes, Everything };
    Refuse refuse = Refuse::Nothing;
    // Waited before each removal. A value above zero stretches the time in which a sign-out is
    // under way, so that another call can start in the middle of it.
    int removeDelayMs = 0;

    // Key and value are taken by value because the coroutine outlives the call: references to a
    // caller's temporaries could dangle once it is suspended.
    QCoro::Task<void> write(QString key, QString value) override {
        // Even a wait of 0 ms goes through the event loop, so callers cannot count on the write
        // being done, or refused, when the call returns.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        // Thrown ahead of the base class call, so a refused write leaves the entries as they were.
        if (refuse != Refuse::Nothing)
            throw SecureStoreError("keyring locked");
        co_await MemorySecureStore::write(key, value);
    }
    QCoro::Task<void> remove(QString key) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(removeDelayMs));
        // Removal still works under Refuse::Writes; only Everything stops it.
        if (refuse == Refuse::Everything)
            throw SecureStoreError("keyring locked");
        co_await MemorySecureStore::remove(key);
    }
};

// The describe() overloads turn values into text so that a failed QCOMPARE prints both sides
// readably. Expiry is looked at only for a state that is not signed in.
QString describe(const SessionState& state) {
    if (isSignedIn(state))
        return QStringLiteral("signed in");
    return isExpired(state) ? QStringLiteral("signed out, expired") : QStringLiteral("signed out");
}

QString describe(const std::optional<qint64>& id) {
    return id ? QString::number(*id) : QStringLiteral("none");
}

// Gives for example "2:Dos:OWNER", with a space between companies and an empty text for an empty
// list. Order counts, so a comparison also checks how the list is sorted.
QString describe(const QList<CompanySummary>& companies) {
    QStringList parts;
    // Name and role are filled in by one two-argument call, which replaces both in a single pass:
    // a percent mark and digit inside a name are not taken for a place marker.
    for (const CompanySummary& company : companies)
        parts << QStringLiteral("%1:%2:%3")
                     .arg(company.id())
                     .arg(company.name(), company.role().api());
    return parts.join(QLatin1Char(' '));
}

// Starts from an empty JSON object, so object({}) gives {} and not null. A key listed twice keeps
// its last value.
json::Value object(std::initializer_list<std::pair<const char*, json::Value>> entries) {
    json::Value value = json::Value::object();
    for (const auto& [key, entry] : entries)
        value[key] = entry;
    return value;
}

// Without a role the key is left out altogether, not set to null, which lets a test see what role
// the app gives a company that comes without one.
json::Value company(qint64 id, const char* name, const char* role = nullptr) {
    json::Value value = object({{"id", id}, {"name", name}});
    if (role)
        value["role"] = role;
    return value;
}

// The list of platform roles is there for everyone and is merely empty for a user who is not
// staff.
json::Value contextFor(qint64 organizationId, bool staff = false) {
    json::Value context = object({{"userId", 1},
                                  {"username", "ana"},
                                  {"organizationId", organizationId},
                                  {"orgRole", "OWNER"}});
    context["platformRoles"] = staff ? json::Value::array({"SUPPORT"}) : json::Value::array();
    return context;
}

// The company named by the request's header, else the user's default one (2).
qint64 companyOf(const RecordedRequest& request) {
    const QByteArray header = request.header("x-organization-id");
    return header.isEmpty() ? 2 : header.toLongLong();
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT
    std::unique_ptr<support::FakeServer> server;
    // Holds the preferences database. It lives as long as one test, so a restart within the test
    // finds the same file again.
    std::unique_ptr<QTemporaryDir> folder;
    // Stands for what outlives the program: a restart drops the holder, the preferences and the
    // container but keeps this store, and start() loads from it again.
    std::shared_ptr<KeyringStore> store;
    std::shared_ptr<SessionHolder> holder;
    std::shared_ptr<PreferencesStore> prefs;
    // Given the same holder and preferences objects that the test keeps, so a test can look at
    // them directly to see what the controllers did.
    std::unique_ptr<state::Container> container;

    // The container over what the keyring and the preference file hold now.
    bool start() {
        auto loaded = support::awaitOrFail(SessionHolder::load(store), __FILE__, __LINE__);
        auto opened = support::awaitOrFail(
            PreferencesStore::open(folder->filePath("preferencias.sqlite")), __FILE__, __LINE__);
        // Both results are dereferenced below, so a failed load has to end here; callers wrap the
        // call in QVERIFY, which then stops the test.
        if (!loaded || !opened)
            return false;
        holder = *loaded;
        prefs = *opened;
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            session::sessionHolderProvider.overrideWithValue(holder),
            preferences::preferencesProvider.overrideWithValue(prefs)});
        container->setRetryDelayScale(1000); // a failure stays a failure within a test
        return true;
    }

    // Has to run before start(). The tokens acc-0 and ref-0 differ from the acc-1 and ref-1 that a
    // login hands out, so a recorded bearer tells which session sent a request. A null company
    // leaves the key out of the keyring.
    void signedInBefore(const QString& company = QStringLiteral("2")) {
        store->entries.insert(SessionHolder::accessTokenKey, "acc-0");
        store->entries.insert(SessionHolder::refreshTokenKey, "ref-0");
        if (!company.isNull())
            store->entries.insert(SessionHolder::companyIdKey, company);
    }

    // Looked up in the current container on each call, so it still works after a test has replaced
    // the container in a restart.
    SessionController& sessionController() { return container->notifier(session::sessionProvider); }
    OrganizationController& organization() {
        return container->notifier(session::organizationProvider);
    }
    SessionState sessionState() { return container->read(session::sessionProvider); }

    // The provider's value once it is no longer loading.
    template <typename P> typename P::Value settled(const P& provider) {
        (void)QTest::qWaitFor([&] { return !container->read(provider).isLoading(); }, 10000);
        return container->read(provider);
    }

    // One entry for each GET request to the path, so the length tells how often it was fetched and
    // last() is the newest token used.
    QList<QByteArray> bearersOf(const QString& path) const {
        QList<QByteArray> bearers;
        for (const RecordedRequest& request : server->requestsTo("GET", path))
            bearers << request.header("authorization");
        return bearers;
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the entries or requests of another. The answers below are defaults for a healthy server; a
    // test puts its own over them by calling on() again for the same route.
    void init() {
        server = std::make_unique<support::FakeServer>();
        QVERIFY(server->start());
        // Set before start() builds a container, since each row has a server of its own.
        qputenv("TENDAL_API_URL", server->baseUrl().toString().toUtf8());
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        store = std::make_shared<KeyringStore>();

        server->on("POST", "/auth/login",
                   Answer::json(200, object({{"access_token", "acc-1"},
                                             {"refresh_token", "ref-1"},
                                             {"token_type", "bearer"}})));
        server->on("GET", "/auth/logout", Answer::json(204, nullptr));
        // The answer echoes the company asked for: a header of 3 gives organizationId 3, no header
        // gives 2. That lets a test read from the result which company the request was sent for.
        server->on("GET", "/me/context", [](const RecordedRequest& request) {
            return Answer::json(200, contextFor(companyOf(request)));
        });
        server->on("GET", "/organizations/current", [](const RecordedRequest& request) {
            const qint64 id = companyOf(request);
            const QByteArray name = "Empresa " + QByteArray::number(id);
            return Answer::json(200, company(id, name.constData()));
        });
        server->on("GET", "/me/profile",
                   Answer::json(200, object({{"id", 1}, {"username", "ana"}, {"name", "Ana"}})));
        server->on("GET", "/me/organizations",
                   Answer::json(200, json::Value::array({company(2, "Dos", "OWNER")})));
    }

    // Undone from the user down to what it uses: the container first, then the preferences and the
    // holder it was given, and the folder last, after the test has let go of the database inside
    // it. The keyring needs no reset because init() replaces it.
    void cleanup() {
        container.reset();
        prefs.reset();
        holder.reset();
        server.reset();
        folder.reset();
    }

    // A null text means the key is left out of the keyring. One token alone is not a session,
    // whichever of the two it is.
    void startsSignedInOnlyWithBothTokens_data() {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << "A"
                              << "R"
                              << "signed in";
        QTest::newRow("access only") << "A" << QString() << "signed out";
        QTest::newRow("refresh only") << QString() << "R"
                                      << "signed out";
        QTest::newRow("none") << QString() << QString() << "signed out";
    }
    void startsSignedInOnlyWithBothTokens() {
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(QString, expected);
        if (!access.isNull())
            store->entries.insert(SessionHolder::accessTokenKey, access);
        if (!refresh.isNull())
            store->entries.insert(SessionHolder::refreshTokenKey, refresh);
        // Stored in all four rows: the remembered company is read back as 9 whether or not there
        // is a session.
        store->entries.insert(SessionHolder::companyIdKey, "9");
        QVERIFY(start());
        QCOMPARE(describe(sessionState()), expected);
        QCOMPARE(describe(container->read(session::organizationProvider)), QStringLiteral("9"));
    }

    void loginStoresTheSessionAndRefetchesEverything() {
        store->entries.insert(SessionHolder::companyIdKey, "7");
        QVERIFY(start());
        QCOMPARE(describe(sessionState()), QStringLiteral("signed out"));
        // The four reads settle while signed out, so they already hold a result when the login
        // happens. With the record cleared afterwards, any request found later was caused by the
        // login.
        settled(session::tenantContextProvider);
        settled(session::currentCompanyProvider);
        settled(session::profileProvider);
        settled(session::companiesProvider);
        server->clearRequests();

        // The user name is sent trimmed, while the password keeps its spaces, because they may be
        // part of it.
        AWAIT(result, sessionController().login("  ana \n", " clave 1 "));
        QVERIFY2(result.ok, qPrintable(result.error));

        const auto logins = server->requestsTo("POST", "/auth/login");
        QCOMPARE(logins.size(), 1);
        QCOMPARE(logins[0].body.dump(),
                 object({{"username", "ana"}, {"password", " clave 1 "}}).dump());
        QCOMPARE(store->entries.value(SessionHolder::accessTokenKey), QStringLiteral("acc-1"));
        QCOMPARE(store->entries.value(SessionHolder::refreshTokenKey), QStringLiteral("ref-1"));
        // The company 7 left by the earlier session must go with the login: the new user may not
        // belong to it. With none chosen, requests carry no company header and the server falls
        // back to 2, which is what the context shows below.
        QVERIFY(!store->entries.contains(SessionHolder::companyIdKey));
        QCOMPARE(holder->organizationId(), std::nullopt);
        QCOMPARE(describe(container->read(session::organizationProvider)), QStringLiteral("none"));
        QCOMPARE(describe(sessionState()), QStringLiteral("signed in"));

        const auto context = settled(session::tenantContextProvider);
        QVERIFY(context.hasValue());
        QCOMPARE(context.value()->organizationId(), std::optional<qint64>(2));
        QVERIFY(settled(session::currentCompanyProvider).value()->has_value());
        QVERIFY(settled(session::profileProvider).value()->has_value());
        QCOMPARE(describe(*settled(session::companiesProvider).value()),
                 QStringLiteral("2:Dos:OWNER"));
        for (const char* path :
             {"/me/context", "/organizations/current", "/me/profile", "/me/organizations"}) {
            // Checked first, because the two loops below would pass without comparing anything if
            // a path had not been fetched.
            QVERIFY2(!bearersOf(path).isEmpty(), path);
            for (const QByteArray& bearer : bearersOf(path))
                QCOMPARE(bearer, QByteArray("Bearer acc-1"));
            for (const RecordedRequest& request : server->requestsTo("GET", path))
                QVERIFY2(request.header("x-organization-id").isEmpty(), path);
        }
    }

    // A 200 answer is not enough for a login: both tokens must be there and be texts. A message
    // from the server is shown as it came, and only the dropped connection counts as offline.
    void loginFailuresLeaveTheSessionAlone_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // JSON text; empty drops the connection
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("offline");
        QTest::newRow("no tokens")
            << 200 << "{\"token_type\":\"bearer\"}"
            << "El servidor respondió sin sesión. Intenta de nuevo." << false;
        QTest::newRow("refresh token not a text")
            << 200 << "{\"access_token\":\"acc-1\",\"refresh_token\":5}"
            << "El servidor respondió sin sesión. Intenta de nuevo." << false;
        QTest::newRow("wrong credentials")
            << 401 << "{\"message\":\"Usuario o contraseña incorrectos.\"}"
            << "Usuario o contraseña incorrectos." << false;
        QTest::newRow("answer is no object")
            << 200 << "[\"acc-1\",\"ref-1\"]" << genericText << false;
        QTest::newRow("no connection") << 0 << QString() << offlineText << true;
    }
    void loginFailuresLeaveTheSessionAlone() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, error);
        QFETCH(bool, offline);
        // Drops the defaults from init(), leaving the login as the one scripted route.
        server->clearScript();
        server->on("POST", "/auth/login",
                   body.isEmpty() ? Answer::dropped()
                                  : Answer::json(status, json::Value::parse(body.toStdString())));
        store->entries.insert(SessionHolder::companyIdKey, "7");
        QVERIFY(start());

        AWAIT(result, sessionController().login("ana", "clave"));
        QVERIFY(!result.ok);
        QCOMPARE(result.error, error);
        QCOMPARE(result.offline, offline);
        QCOMPARE(describe(sessionState()), QStringLiteral("signed out"));
        // A 401 to a login means wrong credentials, not an old token, so it must not set off a
        // renewal.
        QCOMPARE(server->count("POST", "/auth/refresh"), 0);
        // Nothing was stored and the company was not forgotten.
        QCOMPARE(store->log, QStringList());
        QCOMPARE(holder->accessToken(), std::nullopt);
        QCOMPARE(describe(container->read(session::organizationProvider)), QStringLiteral("7"));
    }

    // Two ways for the keyring to fail: with the first, entries can still be removed after the
    // refused write, with the second not even that works. The outcome for the user has to be the
    // same.
    void loginWithoutAWorkingKeyringFailsAndStoresNothing_data() {
        QTest::addColumn<int>("refuse");
        QTest::newRow("tokens cannot be written") << int(KeyringStore::Refuse::Writes);
        QTest::newRow("nothing can be changed") << int(KeyringStore::Refuse::Everything);
    }
    void loginWithoutAWorkingKeyringFailsAndStoresNothing() {
        QFETCH(int, refuse);
        store->entries.insert(SessionHolder::companyIdKey, "7");
        QVERIFY(start());
        // Switched on after start(), so that the refusal meets the login and nothing before it.
        store->refuse = KeyringStore::Refuse(refuse);

        AWAIT(result, sessionController().login("ana", "clave"));
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("Tu sesión no se pudo guardar: el almacenamiento "
                                              "seguro del sistema no está disponible."));
        QCOMPARE(result.offline, false);
        QCOMPARE(describe(sessionState()), QStringLiteral("signed out"));
        QCOMPARE(holder->accessToken(), std::nullopt);
        QCOMPARE(holder->refreshToken(), std::nullopt);
        // A login the server turns down keeps company 7, but here the server accepted it and the
        // holder ends up without a company. The keyring's own company entry is not compared, as a
        // keyring that refuses removals still has it.
        QCOMPARE(holder->organizationId(), std::nullopt);
        QVERIFY(!store->entries.contains(SessionHolder::accessTokenKey));

        // No copy of a token anywhere else: not in the preferences, not in any file.
        for (const QString& key : prefs->keys())
            QVERIFY2(!prefs->getString(key)->contains("acc-1"), qPrintable(key));
        // Reads the raw bytes of each file in the folder, the database included, so a token would
        // be found even outside the values that the preferences list.
        QDirIterator files(folder->path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("acc-1"), qPrintable(file.fileName()));
        }
    }

    void logoutTellsTheServerAndForgetsTheSession() {
        signedInBefore();
        QVERIFY(start());
        // Two remembered answers, one filed under company 2 and one under 0, next to two plain
        // settings. Logout has to remove whatever starts with "cache:" and leave the settings,
        // even the one whose name ends in a company id.
        AWAIT_VOID(prefs->setString("cache:2:/me/context?", "{}"));
        AWAIT_VOID(prefs->setString("cache:0:/me/profile?", "{}"));
        AWAIT_VOID(prefs->setString("theme_mode", "dark"));
        AWAIT_VOID(prefs->setInt("pos_register_2", 4));
        QCOMPARE(describe(container->read(session::organizationProvider)), QStringLiteral("2"));

        AWAIT_VOID(sessionController().logout());

        // The call carries the old token, so it has to be sent before the token is forgotten.
        QCOMPARE(bearersOf("/auth/logout"), QList<QByteArray>{"Bearer acc-0"});
        QCOMPARE(holder->accessToken(), std::nullopt);
        QCOMPARE(holder->refreshToken(), std::nullopt);
        QCOMPARE(holder->organizationId(), std::nullopt);
        QVERIFY(store->entries.isEmpty());
        // The keys come back in alphabetical order, not in the order they were set.
        QCOMPARE(prefs->keys(), (QStringList{"pos_register_2", "theme_mode"}));
        QCOMPARE(describe(sessionState()), QStringLiteral("signed out"));
        // Kept until the next sign-in resets it.
        QCOMPARE(describe(container->read(session::organizationProvider)), QStringLiteral("2"));
    }

    void requestsFailingDuringASignOutDoNotCallItExpired() {
        // Pages still watching refetch while the tokens go; their 401s report an expiry.
        signedInBefore();
        QVERIFY(start());
        store->removeDelayMs = 40; // a slow keyring: the expiry's clearing ends last
        // Started but not awaited, so that the expiry below can begin while the sign-out is still
        // open.
        auto ending = sessionController().logout();
        // Waits for the point where the holder has dropped the token, which is when requests of
        // open pages would start to fail.
        QTRY_VERIFY(!holder->accessToken());
        auto failing = sessionController().expired();
        AWAIT_VOID(std::move(failing));
        AWAIT_VOID(std::move(ending));
        // The user asked to leave, so the expiry that ran alongside must not turn the state into
        // "signed out, expired".
        QCOMPARE(describe(sessionState()), QStringLiteral("signed out"));
    }

    void expiringTwiceEndsTheSessionOnceAndKeepsTheCache() {
        signedInBefore();
        QVERIFY(start());
        AWAIT_VOID(prefs->setString("cache:2:/me/context?", "{}"));
        int changes = 0;
        auto watching =
            container->listen(session::sessionProvider, [&](const SessionState&) { ++changes; });

        // Both calls are started before either is awaited, as happens when several requests fail
        // together. The second has to notice the first and neither clear nor publish again.
        auto first = sessionController().expired();
        auto second = sessionController().expired();
        AWAIT_VOID(std::move(first));
        AWAIT_VOID(std::move(second));

        QCOMPARE(describe(sessionState()), QStringLiteral("signed out, expired"));
        QCOMPARE(changes, 1);
        // One removal for each key, and in this order; a second clearing would show up as repeated
        // lines.
        QCOMPARE(store->log, (QStringList{"remove erp_access_token", "remove erp_refresh_token",
                                          "remove erp_company_id"}));
        // Unlike a logout, an expiry keeps the remembered answers, since the same user may sign in
        // again and need them.
        QCOMPARE(prefs->keys(), QStringList{"cache:2:/me/context?"});
        // An expiry does not call the logout route either: nothing at all is sent.
        QVERIFY(server->requests().isEmpty());

        // A late report, after the session has already ended, changes nothing.
        AWAIT_VOID(sessionController().expired());
        QCOMPARE(changes, 1);
    }

    // After an expiry the next one to sign in may be someone else, who must never see what the
    // server told the first user, not even while it does not answer.
    void theReadCacheBelongsToWhoeverSignedInLast_data() {
        QTest::addColumn<QString>("next"); // who signs in after the expiry
        QTest::addColumn<bool>("restart"); // the program starts again before
        QTest::addColumn<bool>("served");  // the owner's remembered context comes back
        QTest::newRow("another user") << "vendedor" << false << false;
        QTest::newRow("another user after a restart") << "vendedor" << true << false;
        QTest::newRow("the same user") << "dueno" << false << true;
        QTest::newRow("the same user, spaces around") << " dueno  " << false << true;
        QTest::newRow("the same user after a restart") << "dueno" << true << true;
    }
    void theReadCacheBelongsToWhoeverSignedInLast() {
        QFETCH(QString, next);
        QFETCH(bool, restart);
        QFETCH(bool, served);
        // Puts the user name sent by the app into the tokens, giving "acc-vendedor" for instance,
        // so a bearer shows both who signed in and that the name was trimmed.
        server->on("POST", "/auth/login", [](const RecordedRequest& request) {
            const std::string user = request.body.value("username", "");
            return Answer::json(200, object({{"access_token", "acc-" + user},
                                             {"refresh_token", "ref-" + user},
                                             {"token_type", "bearer"}}));
        });
        json::Value owner = contextFor(2);
        owner["username"] = "dueno";
        server->on("GET", "/me/context", Answer::json(200, owner));
        // The name in this profile serves as a marker: it is searched for later in the stored
        // values to find out whether the owner's data is still there.
        server->on("GET", "/me/profile",
                   Answer::json(200, object({{"id", 1},
                                             {"username", "dueno"},
                                             {"name", "Carla Vargas"},
                                             {"phone", "+591 71234567"}})));
        QVERIFY(start());
        AWAIT(first, sessionController().login("dueno", "dueno123"));
        QVERIFY2(first.ok, qPrintable(first.error));
        // These reads have to finish before the expiry, as it is their answers that fill the
        // cache.
        QVERIFY(settled(session::tenantContextProvider).hasValue());
        QVERIFY(settled(session::profileProvider).value()->has_value());
        QVERIFY(settled(session::currentCompanyProvider).value()->has_value());
        AWAIT_VOID(sessionController().expired());
        // Lets go of the objects and loads them again from the same keyring and the same database
        // file, so whose cache it is has to be known from what was stored, not from memory.
        if (restart) {
            container.reset();
            prefs.reset();
            holder.reset();
            QVERIFY(start());
        }

        // From here on no read gets an answer, so any data that still appears can only come from
        // the cache.
        for (const char* path :
             {"/me/context", "/organizations/current", "/me/profile", "/me/organizations"})
            server->on("GET", path, Answer::dropped());
        const auto ownersData = [](const std::shared_ptr<PreferencesStore>& store) {
            QStringList keys;
            for (const QString& key : store->keys())
                if (store->getString(key)->contains("Carla Vargas"))
                    keys << key;
            return keys;
        };
        // Starts with a text that matches neither expected list, so the test fails if the
        // signed-in state is never published, instead of passing on an empty list.
        QStringList keptAtSignIn{"not signed in"};
        // Notes what is stored at the very moment the sign-in is published. Pages read the cache
        // from then on, so removing the owner's data a little later would be too late.
        auto watching = container->listen(session::sessionProvider, [&](const SessionState& s) {
            if (isSignedIn(s))
                keptAtSignIn = ownersData(prefs);
        });

        AWAIT(second, sessionController().login(next, "clave"));
        QVERIFY2(second.ok, qPrintable(second.error));

        const auto context = settled(session::tenantContextProvider);
        const auto profile = settled(session::profileProvider);
        QCOMPARE(bearersOf("/me/context").last(), "Bearer acc-" + next.trimmed().toUtf8());
        const QStringList kept = ownersData(prefs);
        // A second store opened on the same file shows what is really on disk, apart from what the
        // first one may hold in memory.
        AWAIT(file, PreferencesStore::open(folder->filePath("preferencias.sqlite")));
        if (served) {
            QVERIFY(!context.hasError());
            QCOMPARE(context.value()->username(), std::optional<QString>(QStringLiteral("dueno")));
            QCOMPARE(profile.value()->value().name(), QStringLiteral("Carla Vargas"));
            // Only the profile carries the marker name, and it is filed under 0, not under a
            // company, so this one key is expected.
            QCOMPARE(keptAtSignIn, QStringList{"cache:0:/me/profile?"});
        } else {
            // With nothing to fall back on, the context reports the failure, while the profile and
            // the current company settle on an empty value without an error.
            QVERIFY(context.hasError());
            QVERIFY(!context.hasValue());
            QCOMPARE(api_error::errorMessage(context.error()), offlineText);
            QCOMPARE(profile.value()->has_value(), false);
            QCOMPARE(settled(session::currentCompanyProvider).value()->has_value(), false);
            QCOMPARE(keptAtSignIn, QStringList());
            QCOMPARE(kept, QStringList());
            QCOMPARE(ownersData(file), QStringList());
        }
    }

    // A cache that stays in the file would greet the next start of this session.
    void aCacheThatCannotBeHandedOverStopsTheSignIn() {
        QVERIFY(start());
        AWAIT(first, sessionController().login("dueno", "dueno123"));
        QVERIFY(first.ok);
        QVERIFY(settled(session::profileProvider).value()->has_value());
        AWAIT_VOID(sessionController().expired());
        // Forgets the removals made by the expiry, so that an empty log at the end means the
        // second login did not touch the keyring.
        store->log.clear();
        // A separate connection removes the table behind the back of the open preferences, which
        // makes their next change fail.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(folder->filePath("preferencias.sqlite").toUtf8().constData(), &db),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "DROP TABLE preferences", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        AWAIT(result, sessionController().login("vendedor", "clave"));
        QVERIFY(!result.ok);
        QCOMPARE(result.error, genericText);
        // The server accepted the login, yet the state stays as the expiry left it. The empty log
        // below shows that the cache is handed over before any token is written.
        QCOMPARE(describe(sessionState()), QStringLiteral("signed out, expired"));
        QCOMPARE(holder->accessToken(), std::nullopt);
        QCOMPARE(store->log, QStringList());
    }

    void aTokenThatCannotBeRenewedEndsTheSession() {
        signedInBefore();
        // The read is refused, and so is the attempt to renew the token, which leaves no way to go
        // on with the session.
        server->on("GET", "/me/context", Answer::json(401, object({{"message", "Token vencido"}})));
        server->on("POST", "/auth/refresh",
                   Answer::json(401, object({{"message", "Refresh vencido"}})));
        QVERIFY(start());

        const auto context = settled(session::tenantContextProvider);
        // Waited for, because the session may end slightly after the context has settled.
        QTRY_COMPARE(describe(sessionState()), QStringLiteral("signed out, expired"));
        // A refused renewal is final: it is tried once and not repeated.
        QCOMPARE(server->count("POST", "/auth/refresh"), 1);
        QCOMPARE(holder->accessToken(), std::nullopt);
        QVERIFY(store->entries.isEmpty());
        // The context fails with the expiry itself, not with the message of either 401.
        QVERIFY(support::holds<SessionExpiredException>(context.error()));
    }

    void aCompanySwitchStoresThenPublishesAndRefetchesCompanyData() {
        signedInBefore("2");
        QVERIFY(start());
        QCOMPARE(settled(session::tenantContextProvider).value()->organizationId(),
                 std::optional<qint64>(2));
        QCOMPARE(settled(session::currentCompanyProvider).value()->value().name(),
                 QStringLiteral("Empresa 2"));
        QVERIFY(settled(session::profileProvider).hasValue());
        QStringList seenWhenPublished;
        // Records three values at the moment of publishing: the new id, the holder's and the
        // keyring's. Publishing first would give "3", "2", "2"; a second publication would make
        // the list longer.
        auto watching =
            container->listen(session::organizationProvider, [&](const std::optional<qint64>& id) {
                seenWhenPublished << describe(id) << describe(holder->organizationId())
                                  << store->entries.value(SessionHolder::companyIdKey);
            });
        server->clearRequests();

        AWAIT_VOID(organization().switchTo(3));

        QCOMPARE(seenWhenPublished, (QStringList{"3", "3", "3"}));
        QCOMPARE(settled(session::tenantContextProvider).value()->organizationId(),
                 std::optional<qint64>(3));
        QCOMPARE(settled(session::currentCompanyProvider).value()->value().name(),
                 QStringLiteral("Empresa 3"));
        QVERIFY(settled(session::profileProvider).value()->has_value());
        for (const char* path : {"/me/context", "/organizations/current"}) {
            const auto requests = server->requestsTo("GET", path);
            // One request each, already with the new company: a fetch started before the holder
            // changed would carry 2, and a doubled refetch would raise the count.
            QCOMPARE(requests.size(), 1);
            QCOMPARE(requests[0].header("x-organization-id"), QByteArray("3"));
        }
        // The profile belongs to the user and not to a company, so a switch keeps the value it
        // has.
        QCOMPARE(server->count("GET", "/me/profile"), 0);
    }

    void aSwitchThatCannotBeStoredKeepsTheCompany() {
        signedInBefore("2");
        QVERIFY(start());
        QCOMPARE(settled(session::tenantContextProvider).value()->organizationId(),
                 std::optional<qint64>(2));
        int published = 0;
        auto watching = container->listen(session::organizationProvider,
                                          [&](const std::optional<qint64>&) { ++published; });
        // The switch has to write the new id, so refusing writes makes it fail at its first
        // lasting step, before the holder or the listeners hear of company 3.
        store->refuse = KeyringStore::Refuse::Writes;
        server->clearRequests();

        const auto error = support::awaitError(organization().switchTo(3));

        QVERIFY(support::holds<SecureStoreError>(error));
        QCOMPARE(published, 0);
        QCOMPARE(container->read(session::organizationProvider), std::optional<qint64>(2));
        QCOMPARE(holder->organizationId(), std::optional<qint64>(2));
        QCOMPARE(store->entries.value(SessionHolder::companyIdKey), QStringLiteral("2"));
        // The next request goes to the company the app still shows.
        container->invalidate(session::tenantContextProvider);
        (void)container->read(session::tenantContextProvider);
        // The read above only starts the fetch, so the request is waited for; its answer does not
        // matter here.
        QTRY_COMPARE(server->count("GET", "/me/context"), 1);
        QCOMPARE(server->requestsTo("GET", "/me/context")[0].header("x-organization-id"),
                 QByteArray("2"));
    }

    // Failures of different kinds that a read can meet. A list or an empty answer counts as one
    // too, although its status says success.
    void failedFetches_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // JSON text; empty drops the connection
        QTest::addColumn<QString>("contextError");
        QTest::newRow("server error") << 500 << "{\"message\":\"Se cayó\"}"
                                      << "Se cayó";
        QTest::newRow("a list") << 200 << "[1,2]" << genericText;
        QTest::newRow("no content") << 204 << "null" << genericText;
        QTest::newRow("no connection, nothing cached") << 0 << QString() << offlineText;
    }
    void failedFetches() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, contextError);
        signedInBefore();
        const Answer answer = body.isEmpty()
                                  ? Answer::dropped()
                                  : Answer::json(status, json::Value::parse(body.toStdString()));
        // The same bad answer goes to three reads, to show that they treat it differently: the
        // context passes the error on, the other two settle without one and with no value.
        for (const char* path : {"/me/context", "/organizations/current", "/me/profile"})
            server->on("GET", path, answer);
        QVERIFY(start());

        const auto context = settled(session::tenantContextProvider);
        QVERIFY(context.hasError());
        QVERIFY(!context.hasValue());
        QCOMPARE(api_error::errorMessage(context.error()), contextError);
        const auto current = settled(session::currentCompanyProvider);
        QVERIFY(!current.hasError());
        QCOMPARE(current.value()->has_value(), false);
        const auto profile = settled(session::profileProvider);
        QVERIFY(!profile.hasError());
        QCOMPARE(profile.value()->has_value(), false);
        // Only a refused token ends a session; a broken server or a lost connection leaves the
        // user signed in.
        QCOMPARE(describe(sessionState()), QStringLiteral("signed in"));
    }

    // Staff may enter every company, so their own list is joined with the full one. Company 5 is
    // in both, with different names and roles, which shows which source won.
    void companiesToSwitchTo_data() {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<bool>("ownFails");
        QTest::addColumn<bool>("everyFails");
        QTest::addColumn<bool>("contextFails");
        QTest::addColumn<QString>("expected"); // "error" for a failed provider
        QTest::addColumn<bool>("everyAsked");
        // Own list 5:Cinco:ADMIN, full list 4 without a role, 5 as VIEWER and 6 as SELLER. The own
        // entry replaces the full list's 5 in its place, and the missing role of 4 becomes OWNER.
        QTest::newRow("staff: every company, own role kept")
            << true << false << false << false << "4:Cuatro:OWNER 5:Cinco:ADMIN 6:Seis:SELLER"
            << true;
        QTest::newRow("staff: every company unavailable")
            << true << false << true << false << "5:Cinco:ADMIN" << true;
        // With no own entry to prefer, company 5 keeps the name and role of the full list.
        QTest::newRow("staff: own list unavailable")
            << true << true << false << false << "4:Cuatro:OWNER 5:Cinco todas:VIEWER 6:Seis:SELLER"
            << true;
        QTest::newRow("not staff: own list only")
            << false << false << false << false << "5:Cinco:ADMIN" << false;
        // A failed own list gives an empty list and not an error.
        QTest::newRow("not staff: own list unavailable")
            << false << true << false << false << "" << false;
        // Without the context it is not known whether the user is staff, so the provider fails and
        // the full list is not requested.
        QTest::newRow("the context failed") << true << false << false << true << "error" << false;
    }
    void companiesToSwitchTo() {
        QFETCH(bool, staff);
        QFETCH(bool, ownFails);
        QFETCH(bool, everyFails);
        QFETCH(bool, contextFails);
        QFETCH(QString, expected);
        QFETCH(bool, everyAsked);
        signedInBefore();
        server->on("GET", "/me/context",
                   contextFails ? Answer::json(500, object({{"message", "Falla"}}))
                                : Answer::json(200, contextFor(5, staff)));
        server->on("GET", "/me/organizations",
                   ownFails
                       ? Answer::json(500, object({}))
                       : Answer::json(200, json::Value::array({company(5, "Cinco", "ADMIN")})));
        server->on("GET", "/organizations/select-data",
                   everyFails
                       ? Answer::json(403, object({}))
                       : Answer::json(200, json::Value::array({company(4, "Cuatro"),
                                                               company(5, "Cinco todas", "VIEWER"),
                                                               company(6, "Seis", "SELLER")})));
        QVERIFY(start());

        const auto companies = settled(session::companiesProvider);
        QCOMPARE(companies.hasError() ? QStringLiteral("error") : describe(*companies.value()),
                 expected);
        QCOMPARE(server->count("GET", "/organizations/select-data") > 0, everyAsked);
        // Where the list was not asked for, this loop has nothing to check; the comparison above
        // covers those rows.
        for (const RecordedRequest& request :
             server->requestsTo("GET", "/organizations/select-data"))
            QCOMPARE(request.header("authorization"), QByteArray("Bearer acc-0"));
    }
};

// The .moc file is included below because a class with Q_OBJECT that is declared in a .cpp file
// needs its generated code in the same translation unit.
TENDAL_TEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
