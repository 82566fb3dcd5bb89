/*
 * Runs a file-backed queue of unsent sales against a fake HTTP server and a file in a temporary
 * folder. The queue lives in a state container and finds its file through a shared path, so a test
 * can move the file, or rebuild the container to see what really reached the disk. Sales enter
 * through add and leave through upload; the tests compare the published state, the bytes of the
 * file and the requests the server recorded. A second container or a lock held by the test plays
 * another program working on the same file.
 */
#include "platform/memory_secure_store.h"
#include "services/api/api_client.h"
#include "services/offline/sales_queue.h"
#include "services/session/session_providers.h"
#include "support/await_task.h"
#include "support/fake_server.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

using support::Answer;
using support::RecordedRequest;

// Lets an Answer travel in a QVariant, which the "answer" column of
// aPassStopsWithoutTouchingTheSale needs. It has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(support::Answer)

namespace {

// Expected as the last error of a refused sale whose answer carries no message. It is compared
// whole, so it must match the program's text to the letter.
const QString genericText = QStringLiteral("No se pudo completar la operación. Intenta de nuevo.");

// A sale body the way checkout builds one; the key travels inside it, as on the real server.
PendingSale sale(const QString& key, const QString& chargedAt,
                 std::optional<qint64> organizationId = std::nullopt) {
    json::Value payload = json::Value::object();
    payload["idempotency_key"] = key.toStdString();
    payload["branch_id"] = 2;
    // Two units at 5.00 make the 10.00 paid below and passed as the total, so the body agrees with
    // itself.
    payload["items"] = json::Value::array(
        {json::Value{{"product_id", 10}, {"quantity", "2"}, {"unit_price", "5.00"}}});
    payload["payments"] =
        json::Value::array({json::Value{{"method", "CASH"}, {"amount", "10.00"}}});
    // The charge time is taken as any text. Many tests pass "1" or "2" instead of a date, and the
    // orders they expect are the plain text order of these values.
    return PendingSale(key, organizationId, payload, QStringLiteral("10.00"), chargedAt);
}

// A body without a key gives an empty text, which then shows up as a mismatch in the comparison.
QString keyOf(const RecordedRequest& request) {
    return QString::fromStdString(request.body.value("idempotency_key", std::string()));
}

// Keeps the order of the list, so comparing the result checks the sequence of the sales as well as
// which ones are there.
QStringList keysOf(const QList<PendingSale>& sales) {
    QStringList keys;
    for (const PendingSale& sale : sales)
        keys << sale.key();
    return keys;
}

// A file that cannot be opened and an empty one both compare equal to an empty array. Where the
// difference matters, the tests ask QFile::exists as well.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held; the folder must exist already. The content is on disk when this
// returns, because the QFile closes as it goes out of scope. A failed QVERIFY leaves only this
// helper, not the calling test.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Answers every sale but the one with `key`, which gets `special`.
support::Handler answerSales(const QString& key, Answer special) {
    // Captures copies, since the handler is called long after this function has returned. The
    // marked sale gets the same answer on each resend, which the tests with a second pass rely on.
    return [key, special](const RecordedRequest& request) {
        return keyOf(request) == key ? special : Answer::json(201, {{"id", 1}});
    };
}

} // namespace

// Qt Test calls init and cleanup around each test function and each row of its data, so no test
// sees the files, requests or session of another.
class TestSalesQueue : public QObject {
    Q_OBJECT
    std::unique_ptr<support::FakeServer> server;
    // The session and the client outlive open(), which rebuilds only the container: a simulated
    // restart keeps the same login and the same server.
    std::shared_ptr<SessionHolder> holder;
    std::shared_ptr<ApiClient> client;
    std::unique_ptr<QTemporaryDir> folder;
    // Where the queue reads and writes; a test may move it.
    std::shared_ptr<QString> file;
    // Owns the queue under test. Replacing it destroys that queue, so a task still running on it
    // has to be awaited first.
    std::unique_ptr<state::Container> container;

    // The reference is good until the next open(), so the tests call this again each time and do
    // not keep it.
    SalesQueue& queue() { return container->notifier(sales_queue::salesQueueProvider); }
    // Returns a copy, so a value taken before a change does not follow the queue; each check reads
    // afresh.
    SalesQueueState current() { return container->read(sales_queue::salesQueueProvider); }

    // A fresh container over the same file, as after a restart; waits for the file to be read.
    bool open(bool waitForLoad = true) {
        // The old queue goes before the new one exists, so the two never work on the file at the
        // same time.
        container.reset();
        // The lambdas share ownership of the path and read its text at each call. Assigning to
        // *file therefore redirects a queue that is already running, which the failed-write tests
        // depend on.
        auto locate = file;
        container = std::make_unique<state::Container>(
            std::vector<state::Override>{session::apiClientProvider.overrideWithValue(client),
                                         sales_queue::salesQueueProvider.overrideWith([locate] {
                                             // The locator is set before the queue is handed to
                                             // the container, so the first read already goes to
                                             // the temporary folder.
                                             auto queue = std::make_unique<SalesQueue>();
                                             queue->fileLocator = [locate] { return *locate; };
                                             return queue;
                                         })});
        // Succeeds only if the file has not been read yet. A false result means the load is
        // already over, and a test of changes made during loading would prove nothing.
        if (!waitForLoad)
            return !current().loaded;
        // Runs the event loop while waiting and gives false on a timeout, so callers wrap open()
        // in QVERIFY.
        return QTest::qWaitFor([this] { return current().loaded; });
    }

    // A queue file below a plain file: its folder can never be made.
    QString unwritable() {
        // A plain file in the place of a folder makes the write fail for an administrator too,
        // which taking away permissions would not. Calling this twice is fine: an existing blocker
        // is left as it is.
        const QString blocker = folder->filePath("bloqueo");
        QFile plain(blocker);
        if (!plain.exists() && plain.open(QIODevice::WriteOnly))
            plain.close();
        return blocker + "/ventas-pendientes.json";
    }

    // Awaits each add before starting the next and stops at the first failure. Tests about
    // overlapping changes start their tasks themselves instead.
    bool addAll(const QList<PendingSale>& sales) {
        for (const PendingSale& pending : sales) {
            if (!support::awaitOrFail(queue().add(pending), __FILE__, __LINE__))
                return false;
        }
        return true;
    }

    // Another queue over the same file, as another program would have; its file already read.
    std::unique_ptr<state::Container> openAnother() {
        // Shares the path with the main container but has its own state, so the list it publishes
        // can fall behind the file, just what the tests with two queues need.
        auto locate = file;
        auto other = std::make_unique<state::Container>(
            std::vector<state::Override>{session::apiClientProvider.overrideWithValue(client),
                                         sales_queue::salesQueueProvider.overrideWith([locate] {
                                             auto queue = std::make_unique<SalesQueue>();
                                             queue->fileLocator = [locate] { return *locate; };
                                             return queue;
                                         })});
        // A null result means the file was not read in time; callers must check it before they use
        // the container.
        if (!QTest::qWaitFor([&] { return other->read(sales_queue::salesQueueProvider).loaded; }))
            return nullptr;
        return other;
    }

    // The files an unreadable queue file was moved to, by name.
    QStringList asideFiles() const {
        // Gives bare names without the folder, so callers join them with folder->filePath before
        // reading. Sorting by name makes two calls comparable.
        return QDir(folder->path())
            .entryList({QStringLiteral("ventas-pendientes.ilegible-*")}, QDir::Files, QDir::Name);
    }

private slots:
    void init() {
        server = std::make_unique<support::FakeServer>();
        QVERIFY(server->start());
        // A stored session with company 3 selected. Sales without a company of their own are
        // expected to go out under that 3, and the refresh token is what lets a 401 lead to a call
        // to /auth/refresh.
        auto store = std::make_shared<MemorySecureStore>();
        store->entries[SessionHolder::accessTokenKey] = "access";
        store->entries[SessionHolder::refreshTokenKey] = "refresh";
        store->entries[SessionHolder::companyIdKey] = "3";
        AWAIT(loaded, SessionHolder::load(store));
        holder = loaded;
        ApiClient::Options options;
        options.baseUrl = server->baseUrl().toString();
        client = std::make_shared<ApiClient>(
            holder, [] {}, options);
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        file = std::make_shared<QString>(folder->filePath("ventas-pendientes.json"));
        // The default answer accepts any sale. A test that needs refusals, delays or dropped
        // connections registers the same route again before it uploads.
        server->on("POST", "/sales", Answer::json(201, {{"id", 1}}));
    }

    // Users go before what they use: the container with its queue, then the client, then the
    // session and the server. The folder is deleted last, when no queue is left that could write
    // into it.
    void cleanup() {
        container.reset();
        client.reset();
        holder.reset();
        server.reset();
        folder.reset();
    }

    // Only the key and the payload are required, and a null optional field reads like a missing
    // one, so both valid rows expect the same result. Each invalid row spoils a single field, so a
    // failure names the check that is gone.
    void readsStoredEntries_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("valid");
        QTest::newRow("key and payload only")
            << QByteArray("{\"key\":\"k\",\"payload\":{}}") << true;
        QTest::newRow("nulls") << QByteArray(
                                      "{\"key\":\"k\",\"organizationId\":null,\"payload\":{},"
                                      "\"total\":null,\"chargedAt\":null,\"attempts\":null,"
                                      "\"lastError\":null}")
                               << true;
        QTest::newRow("key missing") << QByteArray("{\"payload\":{}}") << false;
        QTest::newRow("key a number") << QByteArray("{\"key\":5,\"payload\":{}}") << false;
        QTest::newRow("payload missing") << QByteArray("{\"key\":\"k\"}") << false;
        QTest::newRow("payload a list") << QByteArray("{\"key\":\"k\",\"payload\":[]}") << false;
        QTest::newRow("company a text")
            << QByteArray("{\"key\":\"k\",\"payload\":{},\"organizationId\":\"7\"}") << false;
        QTest::newRow("attempts a fraction")
            << QByteArray("{\"key\":\"k\",\"payload\":{},\"attempts\":1.5}") << false;
        QTest::newRow("total a number")
            << QByteArray("{\"key\":\"k\",\"payload\":{},\"total\":10}") << false;
        QTest::newRow("charge time a flag")
            << QByteArray("{\"key\":\"k\",\"payload\":{},\"chargedAt\":true}") << false;
        QTest::newRow("error an object")
            << QByteArray("{\"key\":\"k\",\"payload\":{},\"lastError\":{}}") << false;
    }
    void readsStoredEntries() {
        QFETCH(QByteArray, entry);
        QFETCH(bool, valid);
        // Parsed outside the exception check: the text of each row is valid JSON, so a throw below
        // can come only from fromJson.
        const json::Value map = json::Value::parse(entry.toStdString());
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(std::exception, PendingSale::fromJson(map));
            return;
        }
        const PendingSale read = PendingSale::fromJson(map);
        QCOMPARE(read.key(), QStringLiteral("k"));
        QCOMPARE(read.organizationId(), std::nullopt);
        // The defaults differ: a missing total becomes "0", while a missing charge time becomes an
        // empty text, which later sorts the sale ahead of the timed ones.
        QCOMPARE(read.total(), QStringLiteral("0"));
        QCOMPARE(read.chargedAt(), QString(""));
        QCOMPARE(read.attempts(), 0);
        QCOMPARE(read.lastError(), std::nullopt);
    }

    void failedCountsAndCutsTheText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept");
        // One character made of two UTF-16 units. After 299 letters it takes units 300 and 301, so
        // a plain cut at 300 would keep half of it; the whole pair is dropped and 299 letters
        // remain.
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("short") << "Sin stock"
                               << "Sin stock";
        QTest::newRow("500 characters") << QString(500, u'x') << QString(300, u'x');
        QTest::newRow("pair across the cut") << QString(299, u'x') + emoji << QString(299, u'x');
    }
    void failedCountsAndCutsTheText() {
        QFETCH(QString, message);
        QFETCH(QString, kept);
        // Each call to failed returns a new sale with one more attempt: the first has 1, failing
        // that one again gives 2. The payload must stay as it was, since it is what gets sent
        // again.
        const PendingSale once = sale("a", "t").failed(message);
        QCOMPARE(once.lastError(), std::optional<QString>(kept));
        QCOMPARE(once.attempts(), 1);
        QCOMPARE(once.failed(message).attempts(), 2);
        QCOMPARE(once.payload(), sale("a", "t").payload());
    }

    // Counts sales, not rejections: "b" failed once and "d" twice, which makes 2 and not 3.
    void stuckCountsOnlyRejectedSales() {
        SalesQueueState queued;
        queued.sales = {sale("a", "1"), sale("b", "2").failed("No"), sale("c", "3"),
                        sale("d", "4").failed("No").failed("Otra vez")};
        QCOMPARE(queued.count(), 4);
        QCOMPARE(queued.stuck(), 2);
        // An absent list means "keep the current one", so the count stays 2, while an empty list
        // in the next check is a real replacement and gives 0.
        QCOMPARE(queued.copyWith(std::nullopt, true).stuck(), 2);
        QCOMPARE(queued.copyWith(QList<PendingSale>{}).stuck(), 0);
    }

    void writesTheFileFormat() {
        QVERIFY(open());
        json::Value payload = json::Value::object();
        payload["z"] = 1;
        payload["a"] = "x";
        // Added first but charged an hour later, so the file must list it second. Its payload keys
        // "z" and "a" must keep the order they were set in.
        const PendingSale refused("k2", 7, payload, "12.50", "2024-05-01T10:00:00.000Z", 2,
                                  QStringLiteral("Sin stock"));
        const PendingSale plain("k1", std::nullopt, json::Value::object(), "0",
                                "2024-05-01T09:00:00.000Z");
        QVERIFY(addAll({refused, plain}));
        // Compared byte for byte: no spaces, a fixed order of fields, and absent values written as
        // null. Changing any of these changes what is stored on disk.
        QCOMPARE(
            contentOf(*file),
            QByteArray("[{\"key\":\"k1\",\"organizationId\":null,\"payload\":{},\"total\":\"0\","
                       "\"chargedAt\":\"2024-05-01T09:00:00.000Z\",\"attempts\":0,"
                       "\"lastError\":null},"
                       "{\"key\":\"k2\",\"organizationId\":7,\"payload\":{\"z\":1,\"a\":\"x\"},"
                       "\"total\":\"12.50\",\"chargedAt\":\"2024-05-01T10:00:00.000Z\","
                       "\"attempts\":2,\"lastError\":\"Sin stock\"}]"));

        QVERIFY(open());
        // The list read back equals the sales that went in, which shows that no field is lost
        // between writing and reading.
        QCOMPARE(current().sales, (QList<PendingSale>{plain, refused}));
    }

    void sameKeyReplacesTheQueuedSale() {
        QVERIFY(open());
        PendingSale again = sale("a", "2024-05-01T08:00:00Z");
        // The same key with another company, total and an earlier time. At 10:00 the first "a"
        // came after "b" at 09:00; at 08:00 its replacement must come before it, so replacing also
        // has to sort again.
        again = PendingSale(again.key(), 9, again.payload(), "20.00", again.chargedAt());
        QVERIFY(
            addAll({sale("a", "2024-05-01T10:00:00Z"), sale("b", "2024-05-01T09:00:00Z"), again}));
        QCOMPARE(keysOf(current().sales), (QStringList{"a", "b"}));
        QCOMPARE(current().sales.first(), again);

        QVERIFY(open());
        QCOMPARE(keysOf(current().sales), (QStringList{"a", "b"}));
        QCOMPARE(current().sales.first().total(), QStringLiteral("20.00"));
    }

    void changesWaitForEachOther() {
        // Already on disk before the queue opens. If an add began from an empty list instead of
        // the file, "x" would be missing at the end.
        writeFile(*file, "[{\"key\":\"x\",\"payload\":{},\"chargedAt\":\"0\"}]");
        QVERIFY(open(false));
        // Neither may start from a list the other one or the file read has not yet published.
        auto first = queue().add(sale("a", "1"));
        // Started before the first add is awaited, so keeping the two apart is left to the queue.
        // If both began from the same list, the second write would drop "a".
        auto second = queue().add(sale("b", "2"));
        AWAIT_VOID(std::move(first));
        AWAIT_VOID(std::move(second));
        QCOMPARE(keysOf(current().sales), (QStringList{"x", "a", "b"}));
        QVERIFY(open());
        QCOMPARE(keysOf(current().sales), (QStringList{"x", "a", "b"}));
    }

    void loadsTheFile_data() {
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<QStringList>("keys");
        const QByteArray entryB =
            "{\"key\":\"b\",\"payload\":{},\"chargedAt\":\"2024-05-01T10:00:00Z\"}";
        const QByteArray entryA =
            "{\"key\":\"a\",\"payload\":{},\"chargedAt\":\"2024-05-01T09:00:00Z\"}";
        // With no charge time its sort text is empty, which comes before any date: the stored
        // order b, u, a is read as u, a, b.
        const QByteArray untimed = "{\"key\":\"u\",\"payload\":{}}";
        QTest::newRow("missing file") << QByteArray() << QStringList();
        QTest::newRow("empty list") << QByteArray("[]") << QStringList();
        QTest::newRow("out of order, an untimed one first")
            << "[" + entryB + "," + untimed + "," + entryA + "]" << QStringList{"u", "a", "b"};
    }
    void loadsTheFile() {
        // Set before the queue opens, so that a warning about these readable files, or about the
        // missing one, fails the test.
        QTest::failOnWarning(QRegularExpression("sales queue"));
        QFETCH(QByteArray, content);
        QFETCH(QStringList, keys);
        if (!content.isNull())
            writeFile(*file, content);

        QVERIFY(open());
        QCOMPARE(keysOf(current().sales), keys);
        QVERIFY(!current().uploading);
        // Loading alone writes nothing: a missing file is not created, and the unsorted one keeps
        // its bytes although the list in memory is sorted.
        QCOMPARE(QFile::exists(*file), !content.isNull());
        QCOMPARE(contentOf(*file), content.isNull() ? QByteArray() : content);
        QCOMPARE(asideFiles(), QStringList());
    }

    // Never written over: moved aside before anything is written, said once in the log, and
    // kept however many sales come after; the queue starts empty.
    void anUnreadableFileIsMovedAsideAndKept_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("adds");
        const QByteArray entryA =
            "{\"key\":\"a\",\"payload\":{},\"chargedAt\":\"2024-05-01T09:00:00Z\"}";
        const QByteArray entryB =
            "{\"key\":\"b\",\"payload\":{},\"chargedAt\":\"2024-05-01T10:00:00Z\"}";
        // One bad entry makes the whole file unreadable, even with good entries beside it, so "a"
        // is not queued but survives in the file kept aside. The 110 adds check that many later
        // writes leave that file alone.
        QTest::newRow("one good entry, one payload a list")
            << "[" + entryA + ",{\"key\":\"c\",\"payload\":[]}]" << 110;
        QTest::newRow("one payload not an object")
            << "[" + entryA + ",{\"key\":\"c\",\"payload\":\"x\"}," + entryB + "]" << 2;
        QTest::newRow("an element not an object") << "[" + entryA + ",3]" << 2;
        QTest::newRow("not a list") << entryA << 2;
        QTest::newRow("torn") << "[" + entryA + ",{\"key\":\"b\",\"pay" << 2;
        // An existing file with no content counts as unreadable, unlike a missing file, which is
        // simply an empty queue.
        QTest::newRow("empty file") << QByteArray("") << 2;
        // Deeper than the parser's bound: once a stack overflow on every load.
        const int depth = 100000;
        QTest::newRow("a payload nested 100,000 deep")
            << "[" + entryA +
                   ",{\"key\":\"d\",\"payload\":" + QByteArray("{\"x\":").repeated(depth) + "1" +
                   QByteArray("}").repeated(depth) + "}]"
            << 2;
    }
    void anUnreadableFileIsMovedAsideAndKept() {
        QFETCH(QByteArray, content);
        QFETCH(int, adds);
        writeFile(*file, content);
        // Must be set before the queue opens. It swallows one matching warning and fails the test
        // if none comes; a second one is left for failOnWarning below.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^sales queue: cannot read .*ventas-pendientes\\."
                                                "json \\(.*\\); kept it as .*/ventas-pendientes"
                                                "\\.ilegible-\\d{8}-\\d{6}\\.json and started an "
                                                "empty queue$"));
        // Said once: neither the adds nor a later start say it again.
        QTest::failOnWarning(QRegularExpression("sales queue"));

        QVERIFY(open());
        QCOMPARE(current().count(), 0);
        // The file was renamed, not copied, so nothing stands under the usual name until the first
        // sale is written.
        QVERIFY(!QFile::exists(*file));
        const QStringList aside = asideFiles();
        QCOMPARE(aside.size(), 1);
        const QString kept = folder->filePath(aside.first());
        QCOMPARE(contentOf(kept), content);

        QList<PendingSale> added;
        // The number is padded to three digits, so "t099" sorts before "t100" and the text order
        // follows the order of adding.
        for (int n = 0; n < adds; ++n)
            added << sale(QStringLiteral("n%1").arg(n),
                          QStringLiteral("t%1").arg(n, 3, 10, QLatin1Char('0')));
        QVERIFY(addAll(added));
        QCOMPARE(current().count(), adds);
        QCOMPARE(asideFiles(), aside);
        QCOMPARE(contentOf(kept), content);

        QVERIFY(open());
        QCOMPARE(current().count(), adds);
        QCOMPARE(asideFiles(), aside);
    }

    // A later unreadable file never takes the name of an earlier one, even within one second.
    void anEarlierKeptFileIsNeverReplaced() {
        writeFile(*file, "[3]");
        // The clock may tick before the queue picks a name, so the names for this second and the
        // next two are all taken in advance.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList earlier;
        for (int second = 0; second < 3; ++second) {
            const QString name = SalesQueue::_asideName(*file, now.addSecs(second));
            writeFile(name, "anterior");
            earlier << name;
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^sales queue: cannot read "));
        QVERIFY(open());
        // The three earlier files and the new one. Its name is not known here, so the loop below
        // looks for it by its content.
        QCOMPARE(asideFiles().size(), 4);
        for (const QString& name : earlier)
            QCOMPARE(contentOf(name), QByteArray("anterior"));
        bool found = false;
        for (const QString& name : asideFiles())
            found = found || contentOf(folder->filePath(name)) == "[3]";
        QVERIFY(found);
    }

    void asideNames() {
        const QDateTime time(QDate(2024, 5, 1), QTime(10, 15, 0));
        QCOMPARE(SalesQueue::_asideName("/d/ventas-pendientes.json", time),
                 QStringLiteral("/d/ventas-pendientes.ilegible-20240501-101500.json"));
        // The number goes after the time and before the extension, and is left out when none is
        // given. A name without an extension gets the whole addition at its end.
        QCOMPARE(SalesQueue::_asideName("/d/ventas-pendientes.json", time, 3),
                 QStringLiteral("/d/ventas-pendientes.ilegible-20240501-101500-3.json"));
        QCOMPARE(SalesQueue::_asideName("/d/cola", time),
                 QStringLiteral("/d/cola.ilegible-20240501-101500"));
    }

    // Damaged while the program runs (by hand, by another tool): kept aside too, and the queue
    // goes on from the sales it holds.
    void aFileDamagedMeanwhileIsKeptAside() {
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1")}));
        // The running queue learns of the damage only at its next change, when it reads the file
        // again. That change must keep "a", which by then is only in memory.
        writeFile(*file, "[{\"key\":\"x\",\"payload\":[]}]");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^sales queue: cannot read "));
        QVERIFY(addAll({sale("b", "2")}));
        QCOMPARE(keysOf(current().sales), (QStringList{"a", "b"}));
        QCOMPARE(asideFiles().size(), 1);
        QCOMPARE(contentOf(folder->filePath(asideFiles().first())),
                 QByteArray("[{\"key\":\"x\",\"payload\":[]}]"));
        // Reading back shows that both sales were written to a new file, not just held in memory.
        QVERIFY(open());
        QCOMPARE(keysOf(current().sales), (QStringList{"a", "b"}));
    }

    void uploadsInChargeOrderToEachSalesCompany() {
        QVERIFY(open());
        // Added out of order on purpose: the pass must send them by charge time, as a, b, c, each
        // under its own company.
        QVERIFY(addAll({sale("c", "2024-05-01T12:00:00Z", 7), sale("a", "2024-05-01T10:00:00Z"),
                        sale("b", "2024-05-01T11:00:00Z", 5)}));

        AWAIT(counts, queue().upload());
        QCOMPARE(counts.rejected, 0);
        QCOMPARE(counts.uploaded, 3);
        const auto sent = server->requestsTo("POST", "/sales");
        QCOMPARE(sent.size(), 3);
        QStringList order;
        QList<QByteArray> companies;
        for (const RecordedRequest& request : sent) {
            order << keyOf(request);
            companies << request.header("x-organization-id");
        }
        QCOMPARE(order, (QStringList{"a", "b", "c"}));
        // The sale without a company goes to the selected one, 3.
        QCOMPARE(companies, (QList<QByteArray>{"3", "5", "7"}));
        // The payload goes out exactly as queued. The charge time is not part of it, so the "x"
        // given here makes no difference.
        QCOMPARE(sent.first().body, sale("a", "x").payload());
        QCOMPARE(current().count(), 0);
        QVERIFY(!current().uploading);
        // An emptied queue leaves an empty list in the file and does not delete it.
        QCOMPARE(contentOf(*file), QByteArray("[]"));
    }

    void aRejectedSaleStaysWithItsText_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // null: a body without one
        QTest::addColumn<QString>("kept");
        QTest::newRow("422 with a message") << 422 << "Stock insuficiente"
                                            << "Stock insuficiente";
        QTest::newRow("500 characters") << 422 << QString(500, u'y') << QString(300, u'y');
        // A server error counts as a rejection of this sale, just like a 422, and does not end the
        // pass.
        QTest::newRow("500 without a message") << 500 << QString() << genericText;
    }
    void aRejectedSaleStaysWithItsText() {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        json::Value body = json::Value::object();
        // A null message leaves the body as an empty object, so the generic text has to be used.
        if (!message.isNull())
            body["message"] = message.toStdString();
        server->on("POST", "/sales", answerSales("b", Answer::json(status, body)));
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1"), sale("b", "2"), sale("c", "3")}));

        AWAIT(counts, queue().upload());
        QCOMPARE(counts.rejected, 1);
        QCOMPARE(counts.uploaded, 2);
        // All three went out: the refusal of "b" did not keep "c" from being sent after it.
        QCOMPARE(server->count("POST", "/sales"), 3);
        QCOMPARE(keysOf(current().sales), QStringList{"b"});
        QCOMPARE(current().sales.first().attempts(), 1);
        QCOMPARE(current().sales.first().lastError(), std::optional<QString>(kept));
        QCOMPARE(current().stuck(), 1);

        // Sent again on the next pass, one more rejection each time; the file follows.
        AWAIT(again, queue().upload());
        QCOMPARE(again.rejected, 1);
        QCOMPARE(again.uploaded, 0);
        QVERIFY(open());
        QCOMPARE(current().sales.first().attempts(), 2);
        QCOMPARE(current().sales.first().lastError(), std::optional<QString>(kept));
    }

    void aPassStopsWithoutTouchingTheSale_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("expired");
        QTest::newRow("connection dropped") << Answer::dropped() << false;
        QTest::newRow("session expired") << Answer::json(401, {}) << true;
    }
    void aPassStopsWithoutTouchingTheSale() {
        QFETCH(Answer, answer);
        QFETCH(bool, expired);
        server->on("POST", "/sales", answerSales("b", answer));
        // Refuses the refresh as well, so the 401 ends in an expired session. In the row with the
        // dropped connection this route must not be called at all.
        server->on("POST", "/auth/refresh", Answer::json(401, {}));
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1"), sale("b", "2"), sale("c", "3")}));

        AWAIT(counts, queue().upload());
        QCOMPARE(counts.rejected, 0);
        // Only "a" was accepted. Neither answer to "b" is a verdict on the sale, so it counts
        // neither as uploaded nor as rejected.
        QCOMPARE(counts.uploaded, 1);
        // The network layer may send a dropped request again by itself; "c" never goes out.
        QStringList sent;
        for (const RecordedRequest& request : server->requestsTo("POST", "/sales"))
            sent << keyOf(request);
        sent.removeDuplicates();
        QCOMPARE(sent, (QStringList{"a", "b"}));
        QCOMPARE(server->count("POST", "/auth/refresh"), expired ? 1 : 0);
        QCOMPARE(keysOf(current().sales), (QStringList{"b", "c"}));
        // Equal to a newly built sale, so no attempt was counted and no error text stored.
        QCOMPARE(current().sales.first(), sale("b", "2"));
        QCOMPARE(current().stuck(), 0);
        QVERIFY(!current().uploading);
        QVERIFY(open());
        QCOMPARE(keysOf(current().sales), (QStringList{"b", "c"}));
    }

    void whileAPassRuns() {
        // The delay holds the answer to "a" back for 300 ms, which leaves time to act while the
        // pass is running.
        Answer slow = Answer::json(201, {{"id", 1}});
        slow.delayMs = 300;
        server->on("POST", "/sales", answerSales("a", slow));
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1"), sale("b", "2")}));

        QCoro::Task<UploadCounts> pass = queue().upload();
        // Checked before the event loop runs again: the flag must be up as soon as upload()
        // returns its task, or a second call could start another pass.
        QVERIFY(current().uploading);
        // Waits until the request for "a" has arrived, so that what follows really happens in the
        // middle of the pass.
        QTRY_COMPARE(server->count("POST", "/sales"), 1);

        // A second pass gives nothing and sends nothing.
        AWAIT(second, queue().upload());
        QCOMPARE(second.rejected, 0);
        QCOMPARE(second.uploaded, 0);
        // A sale charged meanwhile is kept, though the pass started without it.
        QVERIFY(addAll({sale("d", "0")}));
        QVERIFY(current().uploading);

        AWAIT(counts, std::move(pass));
        QCOMPARE(counts.uploaded, 2);
        // Just "a" and "b". The new sale "d" has the earliest charge time, yet it waits for a
        // later pass, because this one keeps to the sales it began with.
        QCOMPARE(server->count("POST", "/sales"), 2);
        QCOMPARE(keysOf(current().sales), QStringList{"d"});
        QVERIFY(!current().uploading);
        QVERIFY(open());
        QCOMPARE(keysOf(current().sales), QStringList{"d"});
    }

    void anEmptyQueueSendsNothing() {
        QVERIFY(open());
        AWAIT(counts, queue().upload());
        QCOMPARE(counts.uploaded + counts.rejected, 0);
        // Counts requests to any route, so an empty pass must not even touch the session.
        QCOMPARE(server->requests().size(), 0);
        QVERIFY(!current().uploading);
    }

    // A fresh account has no documents folder yet: the first sale creates it, and the queue
    // reads the file back from there.
    void theFirstSaleCreatesAMissingFolder() {
        *file = folder->filePath("Documentos/nuevo/ventas-pendientes.json");
        // Loading succeeds with the folder missing and gives an empty queue; only a write needs
        // the folder.
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1")}));
        QVERIFY(QFile::exists(*file));
        QVERIFY(open());
        QCOMPARE(keysOf(current().sales), QStringList{"a"});
    }

    void aFailedWriteInAddReachesTheCaller() {
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1")}));
        const QByteArray before = contentOf(*file);
        const QString path = *file;
        *file = unwritable();

        const auto error = support::awaitError(queue().add(sale("b", "2")));
        QVERIFY(support::holds<SalesQueueError>(error));
        // The list is published only after a successful write, so a sale that could not be stored
        // does not appear as queued.
        QCOMPARE(keysOf(current().sales), QStringList{"a"});
        QCOMPARE(contentOf(path), before);

        // The queue is not wedged by the failure.
        *file = path;
        QVERIFY(addAll({sale("c", "3")}));
        QCOMPARE(keysOf(current().sales), (QStringList{"a", "c"}));
    }

    void aFailedWriteEndsThePass() {
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1"), sale("b", "2")}));
        const QString path = *file;
        *file = unwritable();

        const auto error = support::awaitError(queue().upload());
        QVERIFY(support::holds<SalesQueueError>(error));
        QVERIFY(!current().uploading);
        // The server took "a", but it stays until a write says otherwise; its key makes the
        // resend harmless.
        QCOMPARE(server->count("POST", "/sales"), 1);
        QCOMPARE(keysOf(current().sales), (QStringList{"a", "b"}));

        *file = path;
        AWAIT(counts, queue().upload());
        // Both count, since "a" is sent again on this pass.
        QCOMPARE(counts.uploaded, 2);
        QCOMPARE(current().count(), 0);
    }

    // Two programs on one file: each change applies to the file as it is, not to the list its
    // program held, so neither loses the other's sales.
    void twoQueuesOnOneFileKeepEachOthersSales() {
        QVERIFY(open());
        // Opened while the file is still missing, so its own list is empty when the first queue
        // adds "a".
        const auto other = openAnother();
        QVERIFY(other);
        SalesQueue& second = other->notifier(sales_queue::salesQueueProvider);
        QVERIFY(addAll({sale("a", "1")}));
        QVERIFY(support::awaitOrFail(second.add(sale("b", "2")), __FILE__, __LINE__));
        QVERIFY(addAll({sale("c", "3")}));
        QVERIFY(support::awaitOrFail(second.add(sale("d", "4")), __FILE__, __LINE__));
        // Each publishes the file as its own change left it.
        QCOMPARE(keysOf(current().sales), (QStringList{"a", "b", "c"}));
        QCOMPARE(keysOf(other->read(sales_queue::salesQueueProvider).sales),
                 (QStringList{"a", "b", "c", "d"}));
        QVERIFY(open());
        QCOMPARE(keysOf(current().sales), (QStringList{"a", "b", "c", "d"}));
    }

    // A sale one program uploaded is not brought back by another that still held it; a sale the
    // other added meanwhile is not dropped by the upload.
    void aRemovalByAnotherQueueIsNotUndone() {
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1"), sale("b", "2")}));
        const auto other = openAnother();
        QVERIFY(other);
        SalesQueue& second = other->notifier(sales_queue::salesQueueProvider);
        QCOMPARE(other->read(sales_queue::salesQueueProvider).count(), 2);

        // Added after the first queue read the file, so its pass sends only "a" and "b". When it
        // removes them it must start from the file, where "x" also stands.
        QVERIFY(support::awaitOrFail(second.add(sale("x", "0")), __FILE__, __LINE__));
        AWAIT(counts, queue().upload());
        QCOMPARE(counts.uploaded, 2);
        QCOMPARE(keysOf(current().sales), QStringList{"x"});
        QVERIFY(support::awaitOrFail(second.add(sale("c", "3")), __FILE__, __LINE__));
        // This queue still held "a" and "b" from its last change. Writing its own list plus "c"
        // would have brought both uploaded sales back.
        QCOMPARE(keysOf(other->read(sales_queue::salesQueueProvider).sales),
                 (QStringList{"x", "c"}));
        QVERIFY(open());
        QCOMPARE(keysOf(current().sales), (QStringList{"x", "c"}));
    }

    // A rejection counts on the entry as the file has it, another program's rejections included.
    void aRejectionCountsOnTheFilesEntry() {
        server->on("POST", "/sales", Answer::json(422, {{"message", "Sin stock"}}));
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1")}));
        // Reads the file before the first rejection, so its copy of "a" stays at 0 attempts.
        // Counting from that copy would store 1 in the end; counting from the file's entry gives
        // 2.
        const auto other = openAnother();
        QVERIFY(other);
        AWAIT(first, queue().upload());
        QCOMPARE(first.rejected, 1);
        AWAIT(second, other->notifier(sales_queue::salesQueueProvider).upload());
        QCOMPARE(second.rejected, 1);
        QVERIFY(open());
        QCOMPARE(current().sales.first().attempts(), 2);
    }

    // While another program changes the file, a change waits for it and then starts from what it
    // wrote.
    void aChangeWaitsForAnotherProgramsLock() {
        QVERIFY(open());
        // The queue locks the same name, the path of its file plus ".lock", so holding it here
        // stops a change just as another program would.
        QLockFile held(*file + ".lock");
        QVERIFY(held.tryLock(0));
        auto adding = queue().add(sale("a", "1"));
        // Runs the event loop for 300 ms, giving the add time to go wrong: nothing may be
        // published or written while the lock is held.
        QTest::qWait(300);
        QCOMPARE(current().count(), 0);
        QVERIFY(!QFile::exists(*file));
        // Written while the lock is still held. Finding "z" next to "a" afterwards proves that the
        // add read the file only once it had the lock.
        writeFile(*file, "[{\"key\":\"z\",\"payload\":{},\"chargedAt\":\"2\"}]");
        held.unlock();
        AWAIT_VOID(std::move(adding));
        QCOMPARE(keysOf(current().sales), (QStringList{"a", "z"}));
    }

    // A lock file with no owner in it (its program was killed while making it) holds nothing up.
    void anOwnerlessLockIsTakenOver() {
        writeFile(*file + ".lock", "");
        QFile lock(*file + ".lock");
        QVERIFY(lock.open(QIODevice::ReadWrite));
        // Dated a minute back, so it does not look like a lock that another program is just
        // creating. setFileTime needs the file to be open.
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
        // Closed before the queue starts, because on Windows an open handle would keep the lock
        // file from being removed.
        lock.close();
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1")}));
        // The lock is released and its file deleted once the change is done.
        QVERIFY(!QFile::exists(*file + ".lock"));
        QVERIFY(open());
        QCOMPARE(keysOf(current().sales), QStringList{"a"});
    }
};

TENDAL_TEST_GUILESS_MAIN(TestSalesQueue)
#include "tst_sales_queue.moc"
