/*
 * Checks a session holder against an in-memory secure store: what loading takes from the three
 * stored entries, and what saving and clearing change both in the store and in memory. A test
 * seeds the store or sets its failure switches, runs one or more coroutines through the await
 * helpers, then compares the holder's getters with the store's entries and its log of writes and
 * removals. In the tables a null text or an invalid QVariant means that the value is absent. One
 * test uses a store whose reads wait on a gate, so that it can look at the requests while they are
 * still pending.
 */
#include "platform/memory_secure_store.h"
#include "services/session/session_holder.h"
#include "support/await_task.h"
#include "support/test_main.h"

#include <QCoroFuture>
#include <QPromise>
#include <QtTest>

namespace {

// A key the session holder does not use. Tests plant it to prove that wiping and clearing leave
// foreign entries alone.
const QString otherEntry = QStringLiteral("another_program_entry");

// A null text in a table row stands for an absent entry.
void putUnlessNull(MemorySecureStore& store, const QString& key, const QString& value) {
    // Tests for null, not for empty: the "company empty" row must really store an empty text under
    // the key.
    if (!value.isNull())
        store.entries.insert(key, value);
}

// An empty but non-null text stays a present value; only null becomes nullopt.
std::optional<QString> orNone(const QString& text) {
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// Validity is checked first, because value<qint64>() on an invalid QVariant gives 0, which would
// look like a real id.
std::optional<qint64> orNone(const QVariant& id) {
    return id.isValid() ? std::optional<qint64>(id.value<qint64>()) : std::nullopt;
}

// Holds every read until its gate fires, and cannot read one entry.
class GatedStore : public MemorySecureStore {
public:
    // The key is taken by value, so the coroutine frame owns it while the read is suspended.
    QCoro::Task<std::optional<QString>> read(QString key) override {
        // Recorded before the suspension, so a test can see which keys were asked for while no
        // read has answered yet.
        asked << key;
        // A future, not QTimer::timeout: its private-signal argument trips the undefined
        // behaviour sanitizer inside QCoro.
        const QFuture<void> opened = gate.future();
        // Every read waits on a future of the same promise, so one finish() resumes them all.
        co_await opened;
        // With a null name no session key matches: QString treats null as equal only to an empty
        // text.
        if (key == unreadable)
            throw SecureStoreError("secure store unreadable");
        const auto found = entries.constFind(key);
        co_return found == entries.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }

    QPromise<void> gate;
    QString unreadable;
    QStringList asked;
};

} // namespace

class TestSessionHolder : public QObject {
    Q_OBJECT
    std::shared_ptr<MemorySecureStore> store;

private slots:
    // QtTest runs this before every test function and every data row, so entries, log and failure
    // switches do not carry over.
    void init() { store = std::make_shared<MemorySecureStore>(); }

    void loadsWhatIsStored_data() {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QVariant>("organization");
        QTest::newRow("everything") << "A"
                                    << "R"
                                    << "12" << QVariant(qint64(12));
        // The entries load independently: a missing refresh token does not cost the access token.
        QTest::newRow("access token only") << "A" << QString() << QString() << QVariant();
        QTest::newRow("refresh token only") << QString() << "R" << QString() << QVariant();
        QTest::newRow("company only") << QString() << QString() << "7" << QVariant(qint64(7));
        QTest::newRow("nothing") << QString() << QString() << QString() << QVariant();
        // A company text that does not parse loses only the id; both tokens still load.
        QTest::newRow("company not a number") << "A"
                                              << "R"
                                              << "abc" << QVariant();
        QTest::newRow("company empty") << "A"
                                       << "R"
                                       << "" << QVariant();
        // The number is above 9223372036854775807, the largest qint64, so it has to load as no id
        // and not as a wrapped value.
        QTest::newRow("company too large") << "A"
                                           << "R"
                                           << "99999999999999999999" << QVariant();
    }
    void loadsWhatIsStored() {
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(QString, company);
        QFETCH(QVariant, organization);
        putUnlessNull(*store, SessionHolder::accessTokenKey, access);
        putUnlessNull(*store, SessionHolder::refreshTokenKey, refresh);
        putUnlessNull(*store, SessionHolder::companyIdKey, company);
        // Copied after seeding, so the last check also proves that a company text which does not
        // parse, such as "abc", is left in the store.
        const auto before = store->entries;

        AWAIT(holder, SessionHolder::load(store));
        QCOMPARE(holder->accessToken(), orNone(access));
        QCOMPARE(holder->refreshToken(), orNone(refresh));
        QCOMPARE(holder->organizationId(), orNone(organization));
        QCOMPARE(store->log, QStringList()); // loading never rewrites the store
        QCOMPARE(store->entries, before);
    }

    // The keyring may be shared with other programs: only this program's entries go.
    void anUnreadableStoreIsWipedOfOurEntries_data() {
        QTest::addColumn<bool>("removalFails");
        QTest::newRow("removals succeed") << false;
        // Even when the clean-up fails, load has to return an empty session and not throw.
        QTest::newRow("removals fail too") << true;
    }
    void anUnreadableStoreIsWipedOfOurEntries() {
        QFETCH(bool, removalFails);
        // All three values are good, so an empty holder can only come from the failed reads.
        store->entries = {{SessionHolder::accessTokenKey, "A"},
                          {SessionHolder::refreshTokenKey, "R"},
                          {SessionHolder::companyIdKey, "12"},
                          {otherEntry, "theirs"}};
        store->failReads = true;
        store->failWrites = removalFails;

        AWAIT(holder, SessionHolder::load(store));
        QCOMPARE(holder->accessToken(), std::nullopt);
        QCOMPARE(holder->refreshToken(), std::nullopt);
        QCOMPARE(holder->organizationId(), std::nullopt);
        QCOMPARE(store->entries.value(otherEntry), QStringLiteral("theirs"));
        // When removals fail, entries may stay behind, so only the empty holder and the foreign
        // entry are checked.
        if (removalFails)
            return;
        QCOMPARE(store->entries.keys(), QStringList{otherEntry});
        // The wipe may remove in any order, hence the sort; clear() has a fixed order and is
        // compared unsorted.
        QStringList removed = store->log;
        removed.sort();
        QCOMPARE(removed, QStringList({"remove erp_access_token", "remove erp_company_id",
                                       "remove erp_refresh_token"}));
    }

    // The keyring gets all three questions at once; one entry it cannot read still wipes all.
    void theEntriesAreAskedForAtOnce_data() {
        QTest::addColumn<QString>("unreadable");
        QTest::newRow("all readable") << QString();
        QTest::newRow("the company unreadable") << SessionHolder::companyIdKey;
        QTest::newRow("the access token unreadable") << SessionHolder::accessTokenKey;
    }
    void theEntriesAreAskedForAtOnce() {
        QFETCH(QString, unreadable);
        auto gated = std::make_shared<GatedStore>();
        gated->entries = {{SessionHolder::accessTokenKey, "A"},
                          {SessionHolder::refreshTokenKey, "R"},
                          {SessionHolder::companyIdKey, "12"}};
        gated->unreadable = unreadable;
        gated->gate.start();
        // A QCoro task starts running on the call, up to its first suspension. The three keys must
        // therefore be in the list already; a load that awaited each read in turn would have asked
        // only for the access token.
        auto loading = SessionHolder::load(gated);
        QCOMPARE(gated->asked,
                 QStringList({SessionHolder::accessTokenKey, SessionHolder::refreshTokenKey,
                              SessionHolder::companyIdKey}));
        gated->gate.finish();
        // Moved because a QCoro task cannot be copied.
        AWAIT(holder, std::move(loading));
        if (unreadable.isNull()) {
            QCOMPARE(holder->accessToken(), QStringLiteral("A"));
            QCOMPARE(holder->refreshToken(), QStringLiteral("R"));
            QCOMPARE(holder->organizationId(), std::optional<qint64>(12));
            return;
        }
        QCOMPARE(holder->accessToken(), std::nullopt);
        QCOMPARE(holder->organizationId(), std::nullopt);
        // Entries that could be read are removed too: in the company row the access token "A" goes
        // with the rest.
        QVERIFY(gated->entries.isEmpty());
    }

    void saveTokensWritesAccessThenRefresh() {
        auto holder = std::make_shared<SessionHolder>(store);
        AWAIT_VOID(holder->saveTokens("A", "R"));
        QCOMPARE(store->log, QStringList({"write erp_access_token", "write erp_refresh_token"}));
        QCOMPARE(store->entries.value(SessionHolder::accessTokenKey), QStringLiteral("A"));
        QCOMPARE(store->entries.value(SessionHolder::refreshTokenKey), QStringLiteral("R"));
        QCOMPARE(holder->accessToken(), QStringLiteral("A"));
        QCOMPARE(holder->refreshToken(), QStringLiteral("R"));
    }

    void saveOrganizationWritesOrForgetsTheId() {
        auto holder = std::make_shared<SessionHolder>(store);
        AWAIT_VOID(holder->saveOrganization(42));
        QCOMPARE(store->entries.value(SessionHolder::companyIdKey), QStringLiteral("42"));
        QCOMPARE(holder->organizationId(), qint64(42));
        // No id means removing the entry, not writing an empty text, as the log below confirms.
        AWAIT_VOID(holder->saveOrganization(std::nullopt));
        QVERIFY(!store->entries.contains(SessionHolder::companyIdKey));
        QCOMPARE(holder->organizationId(), std::nullopt);
        QCOMPARE(store->log, QStringList({"write erp_company_id", "remove erp_company_id"}));
    }

    void clearRemovesAccessRefreshAndCompanyInOrder() {
        store->entries = {{SessionHolder::accessTokenKey, "A"},
                          {SessionHolder::refreshTokenKey, "R"},
                          {SessionHolder::companyIdKey, "12"},
                          {otherEntry, "theirs"}};
        // Loading first gives the holder values to lose. It adds nothing to the log, so the log
        // compared below is clear()'s alone.
        AWAIT(holder, SessionHolder::load(store));
        AWAIT_VOID(holder->clear());
        QCOMPARE(store->log, QStringList({"remove erp_access_token", "remove erp_refresh_token",
                                          "remove erp_company_id"}));
        QCOMPARE(store->entries.keys(), QStringList{otherEntry});
        QCOMPARE(holder->accessToken(), std::nullopt);
        QCOMPARE(holder->refreshToken(), std::nullopt);
        QCOMPARE(holder->organizationId(), std::nullopt);
    }

    // Requests made meanwhile must already see the new session, written or not; a company that
    // could not be stored is not kept, so later requests name the one still stored.
    void aFailedWriteReachesTheCaller_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QVariant>("organization");
        // The new tokens are held although nothing was stored, and the company id is untouched.
        QTest::newRow("saveTokens") << "saveTokens"
                                    << "A2"
                                    << "R2" << QVariant(qint64(12));
        QTest::newRow("saveOrganization id") << "saveOrganization id"
                                             << "A"
                                             << "R" << QVariant(qint64(12));
        QTest::newRow("saveOrganization none") << "saveOrganization none"
                                               << "A"
                                               << "R" << QVariant(qint64(12));
        // Memory is emptied even though the removals fail.
        QTest::newRow("clear") << "clear" << QString() << QString() << QVariant();
    }
    void aFailedWriteReachesTheCaller() {
        QFETCH(QString, operation);
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(QVariant, organization);
        store->entries = {{SessionHolder::accessTokenKey, "A"},
                          {SessionHolder::refreshTokenKey, "R"},
                          {SessionHolder::companyIdKey, "12"}};
        AWAIT(holder, SessionHolder::load(store));
        // Set only after load has filled the holder, since A, R and 12 are the values the rows
        // expect to be kept or replaced.
        store->failWrites = true;

        std::exception_ptr error;
        if (operation == "saveTokens")
            error = support::awaitError(holder->saveTokens("A2", "R2"));
        else if (operation == "saveOrganization id")
            error = support::awaitError(holder->saveOrganization(99));
        else if (operation == "saveOrganization none")
            error = support::awaitError(holder->saveOrganization(std::nullopt));
        else
            error = support::awaitError(holder->clear());

        QVERIFY(error);
        QVERIFY(support::holds<SecureStoreError>(error));
        QCOMPARE(holder->accessToken(), orNone(access));
        QCOMPARE(holder->refreshToken(), orNone(refresh));
        QCOMPARE(holder->organizationId(), orNone(organization));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp; QtTest
// finds the test slots through that meta-object.
TENDAL_TEST_MAIN(TestSessionHolder)
#include "tst_session_holder.moc"
