#include "platform/memory_secure_store.h"
#include "services/api/api_client.h"
#include "services/offline/sales_queue.h"
#include "services/session/session_providers.h"
#include "support/await_task.h"
#include "support/fake_server.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

using support::Answer;
using support::RecordedRequest;

Q_DECLARE_METATYPE(support::Answer)

namespace {

const QString genericText = QStringLiteral("No se pudo completar la operación. Intenta de nuevo.");

// A sale body the way checkout builds one; the key travels inside it, as on the real server.
PendingSale sale(const QString& key, const QString& chargedAt,
                 std::optional<qint64> organizationId = std::nullopt) {
    json::Value payload = json::Value::object();
    payload["idempotency_key"] = key.toStdString();
    payload["branch_id"] = 2;
    payload["items"] = json::Value::array(
        {json::Value{{"product_id", 10}, {"quantity", "2"}, {"unit_price", "5.00"}}});
    payload["payments"] =
        json::Value::array({json::Value{{"method", "CASH"}, {"amount", "10.00"}}});
    return PendingSale(key, organizationId, payload, QStringLiteral("10.00"), chargedAt);
}

QString keyOf(const RecordedRequest& request) {
    return QString::fromStdString(request.body.value("idempotency_key", std::string()));
}

QStringList keysOf(const QList<PendingSale>& sales) {
    QStringList keys;
    for (const PendingSale& sale : sales)
        keys << sale.key();
    return keys;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Answers every sale but the one with `key`, which gets `special`.
support::Handler answerSales(const QString& key, Answer special) {
    return [key, special](const RecordedRequest& request) {
        return keyOf(request) == key ? special : Answer::json(201, {{"id", 1}});
    };
}

} // namespace

class TestSalesQueue : public QObject {
    Q_OBJECT
    std::unique_ptr<support::FakeServer> server;
    std::shared_ptr<SessionHolder> holder;
    std::shared_ptr<ApiClient> client;
    std::unique_ptr<QTemporaryDir> folder;
    // Where the queue reads and writes; a test may move it.
    std::shared_ptr<QString> file;
    std::unique_ptr<state::Container> container;

    SalesQueue& queue() { return container->notifier(sales_queue::salesQueueProvider); }
    SalesQueueState current() { return container->read(sales_queue::salesQueueProvider); }

    // A fresh container over the same file, as after a restart; waits for the file to be read.
    bool open(bool waitForLoad = true) {
        container.reset();
        auto locate = file;
        container = std::make_unique<state::Container>(
            std::vector<state::Override>{session::apiClientProvider.overrideWithValue(client),
                                         sales_queue::salesQueueProvider.overrideWith([locate] {
                                             auto queue = std::make_unique<SalesQueue>();
                                             queue->fileLocator = [locate] { return *locate; };
                                             return queue;
                                         })});
        if (!waitForLoad)
            return !current().loaded;
        return QTest::qWaitFor([this] { return current().loaded; });
    }

    // A queue file below a plain file: its folder can never be made.
    QString unwritable() {
        const QString blocker = folder->filePath("bloqueo");
        QFile plain(blocker);
        if (!plain.exists() && plain.open(QIODevice::WriteOnly))
            plain.close();
        return blocker + "/ventas-pendientes.json";
    }

    bool addAll(const QList<PendingSale>& sales) {
        for (const PendingSale& pending : sales) {
            if (!support::awaitOrFail(queue().add(pending), __FILE__, __LINE__))
                return false;
        }
        return true;
    }

private slots:
    void init() {
        server = std::make_unique<support::FakeServer>();
        QVERIFY(server->start());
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
        server->on("POST", "/sales", Answer::json(201, {{"id", 1}}));
    }

    void cleanup() {
        container.reset();
        client.reset();
        holder.reset();
        server.reset();
        folder.reset();
    }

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
        const json::Value map = json::Value::parse(entry.toStdString());
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(std::exception, PendingSale::fromJson(map));
            return;
        }
        const PendingSale read = PendingSale::fromJson(map);
        QCOMPARE(read.key(), QStringLiteral("k"));
        QCOMPARE(read.organizationId(), std::nullopt);
        QCOMPARE(read.total(), QStringLiteral("0"));
        QCOMPARE(read.chargedAt(), QString(""));
        QCOMPARE(read.attempts(), 0);
        QCOMPARE(read.lastError(), std::nullopt);
    }

    void failedCountsAndCutsTheText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept");
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("short") << "Sin stock"
                               << "Sin stock";
        QTest::newRow("500 characters") << QString(500, u'x') << QString(300, u'x');
        QTest::newRow("pair across the cut") << QString(299, u'x') + emoji << QString(299, u'x');
    }
    void failedCountsAndCutsTheText() {
        QFETCH(QString, message);
        QFETCH(QString, kept);
        const PendingSale once = sale("a", "t").failed(message);
        QCOMPARE(once.lastError(), std::optional<QString>(kept));
        QCOMPARE(once.attempts(), 1);
        QCOMPARE(once.failed(message).attempts(), 2);
        QCOMPARE(once.payload(), sale("a", "t").payload());
    }

    void stuckCountsOnlyRejectedSales() {
        SalesQueueState queued;
        queued.sales = {sale("a", "1"), sale("b", "2").failed("No"), sale("c", "3"),
                        sale("d", "4").failed("No").failed("Otra vez")};
        QCOMPARE(queued.count(), 4);
        QCOMPARE(queued.stuck(), 2);
        QCOMPARE(queued.copyWith(std::nullopt, true).stuck(), 2);
        QCOMPARE(queued.copyWith(QList<PendingSale>{}).stuck(), 0);
    }

    void writesTheFileFormat() {
        QVERIFY(open());
        json::Value payload = json::Value::object();
        payload["z"] = 1;
        payload["a"] = "x";
        const PendingSale refused("k2", 7, payload, "12.50", "2024-05-01T10:00:00.000Z", 2,
                                  QStringLiteral("Sin stock"));
        const PendingSale plain("k1", std::nullopt, json::Value::object(), "0",
                                "2024-05-01T09:00:00.000Z");
        QVERIFY(addAll({refused, plain}));
        QCOMPARE(
            contentOf(*file),
            QByteArray("[{\"key\":\"k1\",\"organizationId\":null,\"payload\":{},\"total\":\"0\","
                       "\"chargedAt\":\"2024-05-01T09:00:00.000Z\",\"attempts\":0,"
                       "\"lastError\":null},"
                       "{\"key\":\"k2\",\"organizationId\":7,\"payload\":{\"z\":1,\"a\":\"x\"},"
                       "\"total\":\"12.50\",\"chargedAt\":\"2024-05-01T10:00:00.000Z\","
                       "\"attempts\":2,\"lastError\":\"Sin stock\"}]"));

        QVERIFY(open());
        QCOMPARE(current().sales, (QList<PendingSale>{plain, refused}));
    }

    void sameKeyReplacesTheQueuedSale() {
        QVERIFY(open());
        PendingSale again = sale("a", "2024-05-01T08:00:00Z");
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
        writeFile(*file, "[{\"key\":\"x\",\"payload\":{},\"chargedAt\":\"0\"}]");
        QVERIFY(open(false));
        // Neither may start from a list the other one or the file read has not yet published.
        auto first = queue().add(sale("a", "1"));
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
        const QByteArray untimed = "{\"key\":\"u\",\"payload\":{}}";
        QTest::newRow("missing file") << QByteArray() << QStringList();
        QTest::newRow("empty list") << QByteArray("[]") << QStringList();
        QTest::newRow("out of order, an untimed one first")
            << "[" + entryB + "," + untimed + "," + entryA + "]" << QStringList{"u", "a", "b"};
        QTest::newRow("one payload not an object")
            << "[" + entryA + ",{\"key\":\"c\",\"payload\":\"x\"}," + entryB + "]" << QStringList();
        QTest::newRow("an element not an object") << "[" + entryA + ",3]" << QStringList();
        QTest::newRow("not a list") << entryA << QStringList();
        QTest::newRow("torn") << "[" + entryA + ",{\"key\":\"b\",\"pay" << QStringList();
        QTest::newRow("empty file") << QByteArray("") << QStringList();
    }
    void loadsTheFile() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, keys);
        if (!content.isNull())
            writeFile(*file, content);

        QVERIFY(open());
        QCOMPARE(keysOf(current().sales), keys);
        QVERIFY(!current().uploading);
        // A file that could not be read is kept for a person to look at.
        QCOMPARE(QFile::exists(*file), !content.isNull());
        QCOMPARE(contentOf(*file), content.isNull() ? QByteArray() : content);
    }

    void uploadsInChargeOrderToEachSalesCompany() {
        QVERIFY(open());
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
        QCOMPARE(sent.first().body, sale("a", "x").payload());
        QCOMPARE(current().count(), 0);
        QVERIFY(!current().uploading);
        QCOMPARE(contentOf(*file), QByteArray("[]"));
    }

    void aRejectedSaleStaysWithItsText_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // null: a body without one
        QTest::addColumn<QString>("kept");
        QTest::newRow("422 with a message") << 422 << "Stock insuficiente"
                                            << "Stock insuficiente";
        QTest::newRow("500 characters") << 422 << QString(500, u'y') << QString(300, u'y');
        QTest::newRow("500 without a message") << 500 << QString() << genericText;
    }
    void aRejectedSaleStaysWithItsText() {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        json::Value body = json::Value::object();
        if (!message.isNull())
            body["message"] = message.toStdString();
        server->on("POST", "/sales", answerSales("b", Answer::json(status, body)));
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1"), sale("b", "2"), sale("c", "3")}));

        AWAIT(counts, queue().upload());
        QCOMPARE(counts.rejected, 1);
        QCOMPARE(counts.uploaded, 2);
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
        server->on("POST", "/auth/refresh", Answer::json(401, {}));
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1"), sale("b", "2"), sale("c", "3")}));

        AWAIT(counts, queue().upload());
        QCOMPARE(counts.rejected, 0);
        QCOMPARE(counts.uploaded, 1);
        // The network layer may send a dropped request again by itself; "c" never goes out.
        QStringList sent;
        for (const RecordedRequest& request : server->requestsTo("POST", "/sales"))
            sent << keyOf(request);
        sent.removeDuplicates();
        QCOMPARE(sent, (QStringList{"a", "b"}));
        QCOMPARE(server->count("POST", "/auth/refresh"), expired ? 1 : 0);
        QCOMPARE(keysOf(current().sales), (QStringList{"b", "c"}));
        QCOMPARE(current().sales.first(), sale("b", "2"));
        QCOMPARE(current().stuck(), 0);
        QVERIFY(!current().uploading);
        QVERIFY(open());
        QCOMPARE(keysOf(current().sales), (QStringList{"b", "c"}));
    }

    void whileAPassRuns() {
        Answer slow = Answer::json(201, {{"id", 1}});
        slow.delayMs = 300;
        server->on("POST", "/sales", answerSales("a", slow));
        QVERIFY(open());
        QVERIFY(addAll({sale("a", "1"), sale("b", "2")}));

        QCoro::Task<UploadCounts> pass = queue().upload();
        QVERIFY(current().uploading);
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
        QCOMPARE(server->requests().size(), 0);
        QVERIFY(!current().uploading);
    }

    // A fresh account has no documents folder yet: the first sale creates it, and the queue
    // reads the file back from there.
    void theFirstSaleCreatesAMissingFolder() {
        *file = folder->filePath("Documentos/nuevo/ventas-pendientes.json");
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
        QCOMPARE(counts.uploaded, 2);
        QCOMPARE(current().count(), 0);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestSalesQueue)
#include "tst_sales_queue.moc"
