/*
 * Tests the cache that keeps the last successful GET answers in the preferences store and serves
 * them when the server cannot be reached. Each test runs a fake server, a session holder, an
 * SQLite-backed store and a real client, joined in a state container through which cachedGet finds
 * them. Requests go to the server first; a success is written under a key made of company, path
 * and query, and only an offline error leads back to the stored entry. Other tests cover whose
 * answers the cache holds: claimReadCache drops them when the user changes, and clearReadCache
 * removes them all.
 */
#include "platform/memory_secure_store.h"
#include "services/offline/read_cache.h"
#include "services/session/session_providers.h"
#include "support/await_task.h"
#include "support/fake_server.h"
#include "support/test_main.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <memory>
#include <typeinfo>

using support::Answer;

namespace {

// Hands the test a ref of its own, as a provider's build would get.
const state::Provider<state::Ref> refProbe{QStringLiteral("refProbe"),
                                           [](state::Ref& ref) { return ref; }};

// The members keep the order they have in the text, which the tests on keys and on stored text
// depend on.
json::Value parse(const QByteArray& text) {
    return json::Value::parse(text.toStdString());
}

// Empty bytes stand for no query at all, while "{}" is a query without members. Rows can thus test
// both, though both give a key that ends in "?".
std::optional<json::Value> queryFrom(const QByteArray& text) {
    if (text.isEmpty())
        return std::nullopt;
    return parse(text);
}

// Comparing the compact text also compares the order of members.
QByteArray dump(const json::Value& value) {
    return QByteArray::fromStdString(value.dump());
}

// The ApiException the task threw, exactly of that type; none for anything else.
std::optional<ApiException> apiErrorOf(const std::exception_ptr& error) {
    // A null pointer means that the task threw nothing, and rethrowing it would not be allowed.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        // The handler also catches derived types. typeid on the reference gives the type really
        // thrown, so a subclass counts as a different error.
        if (typeid(e) != typeid(ApiException))
            return std::nullopt;
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

class TestReadCache : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<support::FakeServer> server;
    std::shared_ptr<SessionHolder> holder;
    std::shared_ptr<PreferencesStore> store;
    std::shared_ptr<ApiClient> client;
    // Declared last, so it is destroyed first, before the objects its overrides share.
    std::unique_ptr<state::Container> container;

    // The name is fixed within a test's folder, so a test can close the store and open the same
    // file again.
    QString path() const { return dir->filePath(QStringLiteral("prefs.sqlite")); }
    state::Ref ref() { return container->read(refProbe); }

    QCoro::Task<json::Value> get(const QString& path, std::optional<json::Value> query = {}) {
        return read_cache::cachedGet(ref(), path, std::move(query));
    }

    // No id means that no company is selected, which the cache keys write as 0.
    bool selectCompany(std::optional<qint64> id) {
        return support::awaitOrFail(holder->saveOrganization(id), __FILE__, __LINE__);
    }

private slots:
    // Qt Test runs this before each test function and before each data row, so every row starts
    // with an empty folder, a new server and company 1 selected. This is why most keys below start
    // with "cache:1:".
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        server = std::make_unique<support::FakeServer>();
        QVERIFY(server->start());
        holder = std::make_shared<SessionHolder>(std::make_shared<MemorySecureStore>());
        QVERIFY(selectCompany(1));
        // As the program opens it: the answers are read after the store opened.
        auto opened = support::awaitOrFail(PreferencesStore::open(path(), read_cache::keyPrefix()),
                                           __FILE__, __LINE__);
        // The awaited result is an optional, so it is checked before it is taken apart.
        QVERIFY(opened);
        store = *opened;
        ApiClient::Options options;
        options.baseUrl = server->baseUrl().toString();
        // The short limits keep a request that gets no answer from holding up the test for long.
        options.connectTimeout = options.sendTimeout = options.receiveTimeout =
            std::chrono::milliseconds(2000);
        client = std::make_shared<ApiClient>(
            holder, [] {}, options);
        // The container hands out the test's own holder, store and client, so a test can look into
        // the store that cachedGet writes to.
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            session::sessionHolderProvider.overrideWithValue(holder),
            preferences::preferencesProvider.overrideWithValue(store),
            session::apiClientProvider.overrideWithValue(client),
        });
    }

    void cleanup() {
        // The container goes first because it shares the other objects, and the folder goes last,
        // once the store that uses the file in it has been released.
        container.reset();
        client.reset();
        store.reset();
        holder.reset();
        server.reset();
        dir.reset();
    }

    void keyHoldsCompanyPathAndQueryAsGiven_data() {
        QTest::addColumn<qint64>("company"); // 0: none selected
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("query"); // empty: no query map
        QTest::addColumn<QString>("key");
        QTest::newRow("no query") << qint64(3) << "/me/context" << QByteArray()
                                  << "cache:3:/me/context?";
        QTest::newRow("no company") << qint64(0) << "/organizations/current" << QByteArray()
                                    << "cache:0:/organizations/current?";
        QTest::newRow("empty map")
            << qint64(3) << "/branches" << QByteArray("{}") << "cache:3:/branches?";
        // The members are not sorted: the same query with limit before page would get another key
        // and so another entry.
        QTest::newRow("keys in the map's order")
            << qint64(3) << "/products" << QByteArray("{\"page\":1,\"limit\":20}")
            << "cache:3:/products?page=1&limit=20";
        QTest::newRow("null written as null")
            << qint64(3) << "/customers" << QByteArray("{\"branch_id\":null,\"q\":\"ana\"}")
            << "cache:3:/customers?branch_id=null&q=ana";
        QTest::newRow("numbers and truth values as JSON")
            << qint64(12) << "/products/select-data"
            << QByteArray("{\"only_tracked\":true,\"min\":12.5,\"n\":0,\"off\":false}")
            << "cache:12:/products/select-data?only_tracked=true&min=12.5&n=0&off=false";
        // The accented letter becomes its two UTF-8 bytes, %C3%A9. Encoding "&" and "=" keeps them
        // apart from the signs that separate the parameters, so two different queries cannot run
        // into the same key.
        QTest::newRow("strings unquoted and encoded")
            << qint64(3) << "/products" << QByteArray("{\"search\":\"caf\\u00e9 & t+1=2/x\"}")
            << "cache:3:/products?search=caf%C3%A9%20%26%20t%2B1%3D2%2Fx";
        QTest::newRow("empty text kept")
            << qint64(3) << "/products" << QByteArray("{\"search\":\"\"}")
            << "cache:3:/products?search=";
        // No slash is added in front, so "products" and "/products" are separate entries.
        QTest::newRow("path as given")
            << qint64(3) << "products" << QByteArray() << "cache:3:products?";
    }
    void keyHoldsCompanyPathAndQueryAsGiven() {
        QFETCH(qint64, company);
        QFETCH(QString, path);
        QFETCH(QByteArray, query);
        QFETCH(QString, key);
        // The table's 0 turns into no company here, and _key writes that as 0 again.
        const std::optional<qint64> companyId =
            company ? std::optional<qint64>(company) : std::nullopt;
        QCOMPARE(read_cache::_key(companyId, path, queryFrom(query)), key);
    }

    void aSuccessStoresTheJsonTextAndOverwritesIt() {
        server->once("GET", "/me/context",
                     Answer::json(200, parse("{\"z\":1,\"a\":\"12.50\",\"l\":[1,2.5]}")));
        server->once("GET", "/me/context", Answer::json(200, parse("{\"orgRole\":\"OWNER\"}")));
        AWAIT(first, get("/me/context"));
        QCOMPARE(dump(first), QByteArray("{\"z\":1,\"a\":\"12.50\",\"l\":[1,2.5]}"));
        // The entry is the answer's JSON with its members in the order received: z stays before a,
        // and the text "12.50" stays a text.
        QCOMPARE(store->getString("cache:1:/me/context?"),
                 QStringLiteral("{\"z\":1,\"a\":\"12.50\",\"l\":[1,2.5]}"));
        AWAIT(second, get("/me/context"));
        QCOMPARE(store->getString("cache:1:/me/context?"),
                 QStringLiteral("{\"orgRole\":\"OWNER\"}"));
    }

    void entriesAreKeyedByTheQueryAsGiven() {
        // The server sends back the page it was asked for, as a text, so each stored entry shows
        // which request it came from.
        server->on("GET", "/customers", [](const support::RecordedRequest& request) {
            json::Value body = json::Value::object();
            body["page"] = request.query.queryItemValue("page").toStdString();
            return Answer::json(200, body);
        });
        AWAIT(one, get("/customers", parse("{\"page\":1,\"branch_id\":null}")));
        AWAIT(two, get("/customers", parse("{\"page\":2,\"branch_id\":null}")));

        const auto requests = server->requestsTo("GET", "/customers");
        QCOMPARE(requests.size(), 2);
        // A null parameter is left out of the request but stays in the key, as the two entries
        // below show.
        QVERIFY(!requests[0].query.hasQueryItem("branch_id"));
        QCOMPARE(requests[0].query.query(), QStringLiteral("page=1"));
        QCOMPARE(store->getString("cache:1:/customers?page=1&branch_id=null"),
                 QStringLiteral("{\"page\":\"1\"}"));
        QCOMPARE(store->getString("cache:1:/customers?page=2&branch_id=null"),
                 QStringLiteral("{\"page\":\"2\"}"));
    }

    void offlineServesTheStoredAnswer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("served");
        QTest::newRow("object in its key order") << 200 << QByteArray("{\"z\":1,\"a\":\"12.50\"}")
                                                 << QByteArray("{\"z\":1,\"a\":\"12.50\"}");
        QTest::newRow("list") << 200 << QByteArray("[{\"id\":4},{\"id\":2}]")
                              << QByteArray("[{\"id\":4},{\"id\":2}]");
        // The answer has no content, so the result is JSON null whatever body the row gives. It is
        // stored as the text "null", which is an entry like any other and can be served offline.
        QTest::newRow("no content") << 204 << QByteArray("{}") << QByteArray("null");
    }
    void offlineServesTheStoredAnswer() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, served);
        // The first request gets this answer and later ones are dropped, so the second get can
        // only succeed from the store.
        server->once("GET", "/branches", Answer::json(status, parse(body)));
        server->on("GET", "/branches", Answer::dropped());
        const json::Value query = parse("{\"active\":true}");
        AWAIT(online, get("/branches", query));
        QCOMPARE(store->getString("cache:1:/branches?active=true"), QString::fromUtf8(served));

        AWAIT(offline, get("/branches", query));
        QCOMPARE(dump(offline), served);
    }

    // The answers and their owner come from the file after the store opened: the owner signing
    // in again at once keeps them, and a read at once finds them.
    void rightAfterAStartTheAnswersAreTheOwnersStill() {
        server->once("GET", "/branches", Answer::json(200, parse("[{\"id\":4}]")));
        server->on("GET", "/branches", Answer::dropped());
        AWAIT_VOID(read_cache::claimReadCache(store, "dueno"));
        AWAIT(online, get("/branches"));
        // The container shares the store, so both are let go before the file is opened again, as
        // in a new start of the program.
        container.reset();
        store.reset();
        AWAIT(reopened, PreferencesStore::open(path(), read_cache::keyPrefix()));
        store = reopened;
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            session::sessionHolderProvider.overrideWithValue(holder),
            preferences::preferencesProvider.overrideWithValue(store),
            session::apiClientProvider.overrideWithValue(client),
        });
        // The owner has not been read from the file yet, so the claim below meets the store in
        // just that state. If it took the missing value for an unknown owner, it would throw away
        // the answers.
        QCOMPARE(store->getString("cache:owner"), std::nullopt);
        AWAIT_VOID(read_cache::claimReadCache(store, "dueno"));
        AWAIT(offline, get("/branches"));
        QCOMPARE(dump(offline), QByteArray("[{\"id\":4}]"));
    }

    void offlineWithoutAnEntryPassesTheOfflineError() {
        server->on("GET", "/branches", Answer::dropped());
        // An entry of another query or company is not this request's.
        AWAIT_VOID(store->setString("cache:1:/branches?active=true", "[]"));
        // Same path and no query, but company 2, while company 1 is selected.
        AWAIT_VOID(store->setString("cache:2:/branches?", "[]"));
        const auto error = apiErrorOf(support::awaitError(get("/branches")));
        QVERIFY(error);
        QVERIFY(error->offline);
        // No answer arrived, so there is no status code to report.
        QCOMPARE(error->statusCode, std::nullopt);
    }

    void anUnreadableEntryCountsAsNone() {
        server->on("GET", "/branches", Answer::dropped());
        // The text is no valid JSON. The caller has to see the offline error of its request, not a
        // parse error from the cache.
        AWAIT_VOID(store->setString("cache:1:/branches?", "{broken"));
        const auto error = apiErrorOf(support::awaitError(get("/branches")));
        QVERIFY(error);
        QVERIFY(error->offline);
    }

    void anErrorAnswerNeverFallsBack_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("server failure") << 500;
        QTest::newRow("not found") << 404;
        QTest::newRow("refused") << 422;
    }
    void anErrorAnswerNeverFallsBack() {
        QFETCH(int, status);
        // An entry is ready under the very key of the request, so a wrong fallback would find
        // something to serve.
        AWAIT_VOID(store->setString("cache:1:/me/profile?", "{\"name\":\"stored\"}"));
        server->on("GET", "/me/profile", Answer::json(status, parse("{\"message\":\"no\"}")));
        const auto error = apiErrorOf(support::awaitError(get("/me/profile")));
        QVERIFY(error);
        QVERIFY(!error->offline);
        // The server did answer, so its status and body reach the caller, and the stored entry is
        // neither served nor replaced.
        QCOMPARE(error->statusCode, status);
        QCOMPARE(dump(error->data.value_or(json::Value())), QByteArray("{\"message\":\"no\"}"));
        QCOMPARE(store->getString("cache:1:/me/profile?"), QStringLiteral("{\"name\":\"stored\"}"));
    }

    void offlineServesOnlyTheSelectedCompanysEntry_data() {
        QTest::addColumn<qint64>("company");    // 0: none selected
        QTest::addColumn<QByteArray>("served"); // empty: the offline error
        QTest::newRow("first company") << qint64(1) << QByteArray("[\"first\"]");
        QTest::newRow("second company") << qint64(2) << QByteArray("[\"second\"]");
        QTest::newRow("never fetched") << qint64(3) << QByteArray();
        QTest::newRow("none selected") << qint64(0) << QByteArray();
    }
    void offlineServesOnlyTheSelectedCompanysEntry() {
        QFETCH(qint64, company);
        QFETCH(QByteArray, served);
        // Answers are used up in order: the first goes to company 1, the second to company 2, and
        // from then on the server drops requests.
        server->once("GET", "/warehouses", Answer::json(200, parse("[\"first\"]")));
        server->once("GET", "/warehouses", Answer::json(200, parse("[\"second\"]")));
        server->on("GET", "/warehouses", Answer::dropped());
        AWAIT(first, get("/warehouses"));
        QVERIFY(selectCompany(2));
        AWAIT(second, get("/warehouses"));

        // Only the selection changes between rows; the entries of companies 1 and 2 are both in
        // the store each time.
        QVERIFY(selectCompany(company ? std::optional<qint64>(company) : std::nullopt));
        const auto requests = server->requestsTo("GET", "/warehouses");
        // The client sends the selected company along, so the second answer really was asked for
        // on behalf of company 2.
        QCOMPARE(requests[1].header("x-organization-id"), QByteArray("2"));
        if (served.isEmpty()) {
            const auto error = apiErrorOf(support::awaitError(get("/warehouses")));
            QVERIFY(error);
            QVERIFY(error->offline);
        } else {
            AWAIT(offline, get("/warehouses"));
            QCOMPARE(dump(offline), served);
        }
    }

    void aFailedStoreWritePassesOn() {
        server->on("GET", "/me/context", Answer::json(200, parse("{\"orgRole\":\"OWNER\"}")));
        // A second connection removes the table behind the open store's back, so that the store's
        // next write fails. It is closed again before the request is made.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path().toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "DROP TABLE preferences", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // The server answers normally, yet the caller gets the store's error: the write is part of
        // the call, not something done on the side.
        const auto error = support::awaitError(get("/me/context"));
        QVERIFY(support::holds<PreferencesStoreError>(error));
    }

    void aSupersededBuildStillGetsItsAnswer() {
        Answer slow = Answer::json(200, parse("{\"name\":\"late\"}"));
        // The delay leaves time to replace the ref while the request is still under way.
        slow.delayMs = 100;
        server->on("GET", "/organizations/current", slow);
        const state::Ref old = ref();
        auto task = read_cache::cachedGet(old, "/organizations/current");
        // Invalidating the probe and reading it again builds it anew, which makes the first ref
        // outdated. The running task still has to finish with it, both in returning the answer and
        // in storing it.
        container->invalidate(refProbe);
        (void)ref();
        QVERIFY(!old.isCurrent());
        AWAIT(answer, std::move(task));
        QCOMPARE(dump(answer), QByteArray("{\"name\":\"late\"}"));
        QCOMPARE(store->getString("cache:1:/organizations/current?"),
                 QStringLiteral("{\"name\":\"late\"}"));
    }

    void aSignInKeepsTheAnswersOnlyForTheirOwner_data() {
        QTest::addColumn<QString>("owner"); // who signed in before; null: no one recorded
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the same user") << "dueno"
                                       << "dueno" << true;
        QTest::newRow("another user") << "dueno"
                                      << "vendedor" << false;
        // Names are compared with their case, so a different spelling counts as another user and
        // the answers go.
        QTest::newRow("a name in another case") << "dueno"
                                                << "Dueno" << false;
        QTest::newRow("answers of no one known") << QString() << "dueno" << false;
    }
    void aSignInKeepsTheAnswersOnlyForTheirOwner() {
        QFETCH(QString, owner);
        QFETCH(QString, user);
        QFETCH(bool, kept);
        // A null owner skips the claim, so the answer below is stored with nobody on record, and
        // the later sign-in cannot take it for its own.
        if (!owner.isNull())
            AWAIT_VOID(read_cache::claimReadCache(store, owner));
        server->on("GET", "/me/profile", Answer::json(200, parse("{\"name\":\"Carla Vargas\"}")));
        AWAIT(answer, get("/me/profile"));
        // This key lies outside the cache, so it must survive whichever user signs in.
        AWAIT_VOID(store->setString("theme_mode", "dark"));
        const QStringList remembered = kept ? QStringList{"cache:1:/me/profile?"} : QStringList();

        // The task is not awaited yet, so the next check sees what the call did before it first
        // had to wait: another user's answers must already be gone from memory.
        auto claiming = read_cache::claimReadCache(store, user);
        // Nothing to serve from the moment of the call.
        QCOMPARE(store->keys().filter("/me/profile"), remembered);
        AWAIT_VOID(std::move(claiming));
        store.reset();
        container.reset();
        // Reading the file afresh shows that the removal was written to disk too and did not just
        // happen in memory.
        AWAIT(reopened, PreferencesStore::open(path()));
        QCOMPARE(reopened->keys().filter("/me/profile"), remembered);
        QCOMPARE(reopened->getString("theme_mode"), QStringLiteral("dark"));
    }

    void anAnswerAskedForBeforeAnotherUserSignedInIsNotKept() {
        AWAIT_VOID(read_cache::claimReadCache(store, "dueno"));
        server->on("GET", "/me/profile", Answer::json(200, parse("{\"name\":\"Carla Vargas\"}")));
        // The request starts while the first user owns the cache and is finished only after the
        // second has claimed it. Its caller still gets the answer, but storing it would leave one
        // user's data among another's.
        auto asking = get("/me/profile");
        AWAIT_VOID(read_cache::claimReadCache(store, "vendedor"));
        AWAIT(answer, std::move(asking));
        QCOMPARE(dump(answer), QByteArray("{\"name\":\"Carla Vargas\"}"));
        QCOMPARE(store->getString("cache:1:/me/profile?"), std::nullopt);

        // The bar holds only for requests begun before the claim; one begun after it is stored as
        // usual.
        AWAIT(again, get("/me/profile"));
        QCOMPARE(store->getString("cache:1:/me/profile?"),
                 QStringLiteral("{\"name\":\"Carla Vargas\"}"));
    }

    void clearingRemovesEveryEntryAndKeepsTheRest() {
        // The last two keys come close to the cache's prefix: "cache" lacks the colon, and
        // "my_cache:1:/x?" has the prefix in the middle, not at the start.
        const QStringList kept{"theme_mode",    "pos_register_2", "printer_name",
                               "printer_paper", "cache",          "my_cache:1:/x?"};
        for (const QString& key : kept)
            AWAIT_VOID(store->setString(key, "v"));
        for (const char* key : {"cache:1:/me/context?", "cache:0:/me/companies?",
                                "cache:2:/products?page=1&limit=20"})
            AWAIT_VOID(store->setString(key, "{}"));

        AWAIT_VOID(read_cache::clearReadCache(ref()));
        QStringList left = store->keys();
        // Both lists are sorted, so the test does not depend on the order in which the store lists
        // its keys.
        left.sort();
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(left, expected);

        // The same comparison on the reopened file shows that the entries were removed from disk
        // and the other settings kept.
        store.reset();
        container.reset();
        AWAIT(reopened, PreferencesStore::open(path()));
        left = reopened->keys();
        left.sort();
        QCOMPARE(left, expected);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestReadCache)
#include "tst_read_cache.moc"
