// The sample server's state file (--state): what changes while it runs outlives a restart, and
// a file it cannot use leaves it starting fresh.
#include "core/json/json_value.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/test_main.h"

#include "support/sample_server_process.h"
#include <QCoroNetworkReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include "support/raw_request.h"

#include <QtTest>

#include <memory>
#include <set>

namespace {

using support::dump;
using support::text;

using Reply = support::RawReply;
using Headers = support::RawHeaders;

// Not a coroutine itself: it moves its arguments on and returns the task of sendRaw, so nothing
// has to stay alive here while the request runs.
QCoro::Task<Reply> send(QNetworkAccessManager* manager, QString method, QUrl url, json::Value body,
                        Headers headers) {
    return support::sendRaw(manager, std::move(method), std::move(url), std::move(body),
                            std::move(headers));
}

Headers bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + QByteArray::fromStdString(token)}};
}

// A cash sale of one product at the seller's own branch, that the server accepts.
json::Value validSale() {
    json::Value sale = json::Value::parse(
        R"({"branch_id":1,"warehouse_id":1,"cash_register_id":1,"customer_id":null,)"
        R"("items":[{"product_id":1,"quantity":2}],"payment_term":"CASH","payment_method":"CASH"})");
    // A new key at each call makes two calls two different sales. To repeat a sale, a test sends
    // the same value again, key included.
    sale["idempotency_key"] = QUuid::createUuid().toString(QUuid::Id128).toStdString();
    return sale;
}

// A sample server whose standard error the test reads.
class Server {
public:
    // The process, the base url that start() reads from its output, and the standard error
    // gathered by printed() since the process began.
    QProcess process;
    QString url;
    QByteArray errors;

    // True only once the server has announced its url, so requests can follow at once. The wait
    // also ends when the process stops running, which lets a server that exits early fail without
    // using up the ten seconds.
    bool start(const QStringList& arguments) {
        process.setProgram(QStringLiteral(SAMPLE_SERVER_PATH));
        process.setArguments(arguments);
        process.start();
        if (!process.waitForStarted(10000))
            return false;
        (void)QTest::qWaitFor(
            [&] { return process.canReadLine() || process.state() != QProcess::Running; }, 10000);
        // The whole line has to match, and the port cannot be 0: the server must report the port
        // it was really given, not the one it was asked for. With no line to read, the text is
        // empty, nothing matches and start() returns false.
        static const QRegularExpression line(QStringLiteral(
            "^sample-server listening on (http:\\/\\/127\\.0\\.0\\.1:[1-9][0-9]*)\\n$"));
        const auto match = line.match(QString::fromUtf8(process.readLine()));
        url = match.hasMatch() ? match.captured(1) : QString();
        return !url.isEmpty();
    }
    // What it printed on standard error so far.
    const QByteArray& printed() {
        // The short wait runs the event loop so that output still on its way can arrive. Reading
        // drains the process, hence the appending: counts made on the result cover the whole run,
        // not just the time since the last call.
        QTest::qWait(50);
        errors += process.readAllStandardError();
        return errors;
    }
    // Gone at once, as a killed process goes: nothing is saved on the way out.
    void kill() { support::stopSampleServer(process); }

    // A failed check returns from the test early, and this still stops the process. Where the test
    // has called kill() itself, stopSampleServer meets a process that has already stopped.
    ~Server() { kill(); }
};

// 0 means the server had nothing to complain about in its state, 1 that it gave up on the file
// once.
int timesFresh(const QByteArray& errors) {
    return int(errors.count("starting fresh"));
}

} // namespace

class TestSampleState : public QObject {
    Q_OBJECT
    std::unique_ptr<QNetworkAccessManager> manager;

    // The url is put together before send() is called, so the returned task does not depend on the
    // Server object. The path may carry a query, as in "/sales?search=...".
    QCoro::Task<Reply> call(const Server& server, QString method, QString path,
                            json::Value body = nullptr, Headers headers = {}) {
        return send(manager.get(), method, QUrl(server.url + path), std::move(body),
                    std::move(headers));
    }
    QCoro::Task<Reply> signIn(const Server& server, std::string username, std::string password) {
        return call(server, "POST", "/auth/login",
                    {{"username", username}, {"password", password}});
    }

private slots:
    // One manager serves the tests of this class. Requests find their server by its url, so two
    // runs in one test can share it.
    void initTestCase() { manager = std::make_unique<QNetworkAccessManager>(); }
    void cleanupTestCase() { manager.reset(); }

    // The first run makes one change of each kind (logins, a sale, a password, a logout) and is
    // killed. The second run, on the same file, is asked about each of them. As the kill leaves no
    // time to save, a change passes only if it was already on disk by then.
    void aRestartKeepsSessionsPasswordsAndSales() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // In a folder that does not exist yet.
        const QString state = dir.filePath(QStringLiteral("tendal/sample-server.json"));
        const QStringList arguments{"--port", "0", "--state", state};

        Server first;
        QVERIFY(first.start(arguments));
        // A file that does not exist yet is an ordinary first start, not a damaged state, so no
        // notice is due.
        QCOMPARE(timesFresh(first.printed()), 0);
        AWAIT(owner, signIn(first, "dueno", "dueno123"));
        QCOMPARE(owner.status, 200);
        const std::string access = text(owner.body, "access_token");
        const std::string refresh = text(owner.body, "refresh_token");
        AWAIT(seller, signIn(first, "vendedor", "vendedor123"));
        const std::string sellerToken = text(seller.body, "access_token");
        const json::Value sale = validSale();
        AWAIT(posted, call(first, "POST", "/sales", sale, bearer(sellerToken)));
        QCOMPARE(posted.status, 201);
        // Kept as JSON and put into paths with dump(), which for a number gives its plain digits:
        // 12 becomes "/sales/12".
        const json::Value id = posted.body["id"];
        const std::string code = text(posted.body, "code");
        // Kept whole, to be compared with the second run's answer for the same sale.
        AWAIT(detail, call(first, "GET", "/sales/" + QString::fromStdString(id.dump()), nullptr,
                           bearer(sellerToken)));
        QCOMPARE(detail.status, 200);
        AWAIT(newcomer, signIn(first, "nuevo", "nuevo123"));
        // Taken before the password changes and used again at the very end, to see that this
        // session survives both the change and the restart.
        const std::string newcomerToken = text(newcomer.body, "access_token");
        AWAIT(changed, call(first, "PATCH", "/me/password",
                            {{"current_password", "nuevo123"}, {"password", "Nuevo#2026"}},
                            bearer(newcomerToken)));
        QCOMPARE(changed.status, 200);
        AWAIT(leaving, signIn(first, "supervisor", "supervisor123"));
        const std::string leavingToken = text(leaving.body, "access_token");
        AWAIT(logout, call(first, "GET", "/auth/logout", nullptr, bearer(leavingToken)));
        QCOMPARE(logout.status, 204);
        first.kill();

        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        // accept() parses without throwing, so a half-written file shows up as a failed check.
        QVERIFY(json::Value::accept(saved.constData(), saved.constData() + saved.size()));
        QVERIFY2(!saved.contains("Nuevo#2026"), "a chosen password is kept only as a digest");
        // Masks out the two bits that matter: neither the group nor others may read a file that
        // holds sessions.
        QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());

        Server second;
        QVERIFY(second.start(arguments));
        QCOMPARE(timesFresh(second.printed()), 0);

        // The owner is still signed in, and the refresh token renews once.
        AWAIT(context, call(second, "GET", "/me/context", nullptr, bearer(access)));
        QCOMPARE(context.status, 200);
        QCOMPARE(text(context.body, "username"), std::string("dueno"));
        AWAIT(renewed, call(second, "POST", "/auth/refresh", {{"refresh_token", refresh}}));
        QCOMPARE(renewed.status, 200);
        // The same token a second time: the renewal above used it up.
        AWAIT(replayed, call(second, "POST", "/auth/refresh", {{"refresh_token", refresh}}));
        QCOMPARE(replayed.status, 401);
        // A session that ended stays ended.
        AWAIT(gone, call(second, "GET", "/me/context", nullptr, bearer(leavingToken)));
        QCOMPARE(gone.status, 401);

        // The sale is there as it was, found by its code, and its key books nothing new.
        AWAIT(again, call(second, "GET", "/sales/" + QString::fromStdString(id.dump()), nullptr,
                          bearer(sellerToken)));
        QCOMPARE(again.status, 200);
        QCOMPARE(dump(again.body), dump(detail.body));
        AWAIT(listed, call(second, "GET", "/sales?search=" + QString::fromStdString(code), nullptr,
                           bearer(sellerToken)));
        // Compared as text through dump(), so that a mismatch prints both values.
        QCOMPARE(dump(listed.body["total"]), dump(1));
        QCOMPARE(dump(listed.body["data"][0]["id"]), dump(id));
        AWAIT(found, call(second, "GET", "/search?q=" + QString::fromStdString(code), nullptr,
                          bearer(sellerToken)));
        QVERIFY2(dump(found.body).contains(QString::fromStdString(code)),
                 qPrintable(dump(found.body)));
        // The same value as in the first run, with the same idempotency key. The answer is again
        // 201, but with the id of the sale already booked.
        AWAIT(repeated, call(second, "POST", "/sales", sale, bearer(sellerToken)));
        QCOMPARE(repeated.status, 201);
        QCOMPARE(dump(repeated.body["id"]), dump(id));

        // A new sale and the made-up history of this run take ids and codes of their own.
        AWAIT(next, call(second, "POST", "/sales", validSale(), bearer(sellerToken)));
        QCOMPARE(next.status, 201);
        QVERIFY(next.body["id"] != id);
        std::set<std::string> ids;
        std::set<std::string> codes;
        qint64 total = -1;
        // Reads pages until as many different ids are known as the server counts. The total is -1
        // until the first answer, which lets the loop begin. With 250 sales and full pages, the
        // ids grow to 100, 200 and 250, and the loop ends after page 3.
        for (int page = 1; total < 0 || qint64(ids.size()) < total; ++page) {
            AWAIT(list, call(second, "GET", "/sales?limit=100&page=" + QString::number(page),
                             nullptr, bearer(sellerToken)));
            QCOMPARE(list.status, 200);
            total = list.body["total"].get<qint64>();
            // An empty page before the total is reached would otherwise keep the loop going
            // without end.
            QVERIFY(!list.body["data"].empty());
            for (const auto& row : list.body["data"]) {
                // insert() reports false for a value already in the set, so an id or a code shared
                // by two sales fails here, even when they are on different pages.
                QVERIFY2(ids.insert(row["id"].dump()).second, qPrintable(dump(row["id"])));
                QVERIFY2(codes.insert(text(row, "code")).second, text(row, "code").c_str());
            }
        }
        // The sale from before the restart has to be among those listed, not only reachable by its
        // id.
        QVERIFY(ids.count(id.dump()));

        // The chosen password is the one, without the demand.
        AWAIT(oldPassword, signIn(second, "nuevo", "nuevo123"));
        QCOMPARE(oldPassword.status, 401);
        AWAIT(newPassword, signIn(second, "nuevo", "Nuevo#2026"));
        QCOMPARE(newPassword.status, 200);
        // The session opened before the change is still accepted, and it no longer asks for a new
        // password.
        AWAIT(lifted, call(second, "GET", "/me/context", nullptr, bearer(newcomerToken)));
        QCOMPARE(dump(lifted.body["mustChangePassword"]), dump(false));
    }

    // Follows one product's stock through a sale of 5, a restart, a repeat of that sale and a sale
    // that is too large. The stock read after the restart is 19, so it stood at 24 before. A
    // server that forgot the sale would show 24 again, and one that booked the repeat would end at
    // 14.
    void aRestartKeepsTheLoweredStock() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList arguments{"--port", "0", "--state", dir.filePath("state.json")};
        json::Value sale = validSale();
        // Replaces only the items; the idempotency key from validSale() stays and is used again
        // for the repeat.
        sale["items"] = json::Value::parse(R"([{"product_id":1,"quantity":5}])");
        // The checks read the first row found, so this search has to put product 1 first.
        const auto stockIn = [this](const Server& server, const std::string& token) {
            return call(server, "GET", "/products?warehouse_id=1&search=caf-500", nullptr,
                        bearer(token));
        };

        Server first;
        QVERIFY(first.start(arguments));
        AWAIT(login, signIn(first, "vendedor", "vendedor123"));
        const std::string token = text(login.body, "access_token");
        AWAIT(posted, call(first, "POST", "/sales", sale, bearer(token)));
        QCOMPARE(posted.status, 201);
        first.kill();

        Server second;
        QVERIFY(second.start(arguments));
        AWAIT(stock, stockIn(second, token));
        QCOMPARE(text(stock.body["data"][0], "stock"), std::string("19"));
        // The kept key answers its sale and takes nothing more; what is left still bounds a sale.
        AWAIT(repeated, call(second, "POST", "/sales", sale, bearer(token)));
        // The whole answer is compared, not just the id: the repeat returns what the first request
        // was told.
        QCOMPARE(dump(repeated.body), dump(posted.body));
        json::Value tooMuch = validSale();
        tooMuch["items"] = json::Value::parse(R"([{"product_id":1,"quantity":20}])");
        // This sale has a key of its own, so it is judged as a new one: 20 asked with 19 left is
        // refused, and the stock read afterwards must be unchanged.
        AWAIT(refused, call(second, "POST", "/sales", tooMuch, bearer(token)));
        QCOMPARE(refused.status, 422);
        AWAIT(after, stockIn(second, token));
        QCOMPARE(text(after.body["data"][0], "stock"), std::string("19"));
    }

    void anAccessTokenKeepsItsExpiryAcrossARestart() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString state = dir.filePath(QStringLiteral("state.json"));
        Server first;
        QVERIFY(first.start({"--port", "0", "--access-ttl", "2", "--state", state}));
        AWAIT(login, signIn(first, "vendedor", "vendedor123"));
        QCOMPARE(login.status, 200);
        // Started after the answer has come, so the token is at least as old as this clock says.
        QElapsedTimer since;
        since.start();
        const std::string access = text(login.body, "access_token");
        const std::string refresh = text(login.body, "refresh_token");
        first.kill();
        // Waits only for what is left of 2.5 seconds, which is past the two-second lifetime. If
        // stopping the server took 300 ms, 2200 remain; if it took longer than 2500, the wait is 0
        // rather than negative.
        QTest::qWait(int(std::max<qint64>(0, 2500 - since.elapsed())));

        // A longer lifetime for new tokens leaves the saved one as it was.
        Server second;
        QVERIFY(second.start({"--port", "0", "--state", state}));
        AWAIT(expired, call(second, "GET", "/me/context", nullptr, bearer(access)));
        QCOMPARE(expired.status, 401);
        // That the refresh token still works shows that the session itself was kept, so the 401
        // above comes from the expiry and not from a forgotten login.
        AWAIT(renewed, call(second, "POST", "/auth/refresh", {{"refresh_token", refresh}}));
        QCOMPARE(renewed.status, 200);
        AWAIT(context, call(second, "GET", "/me/context", nullptr,
                            bearer(text(renewed.body, "access_token"))));
        QCOMPARE(context.status, 200);
    }

    // The rows go from content that does not parse to content that is nearly right, so that a
    // check made only on the outer shape is not enough to pass.
    void aDamagedStateFileStartsFresh_data() {
        QTest::addColumn<QByteArray>("content"); // "<half>" for the first half of a real one
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("sesiones: muchas\n");
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]");
        QTest::newRow("another version") << QByteArray(R"({"version": 99})");
        QTest::newRow("no tokens")
            << QByteArray(R"({"version": 1, "store": {}, "sales": {"posted": [], "answers": []}})");
        // Complete in its outline, but next_session is a string where the row after this one has a
        // number.
        QTest::newRow("tokens of the wrong kind") << QByteArray(
            R"({"version": 1, "tokens": {"next_session": "two", "sessions": [], "access": []},)"
            R"( "store": {}, "sales": {"posted": [], "answers": []}})");
        // The tokens are well formed here and the fault sits deep inside one posted sale, which
        // has a code but no id. One bad entry is enough to give up the whole file.
        QTest::newRow("a sale without its id") << QByteArray(
            R"({"version": 1, "tokens": {"next_session": 1, "sessions": [], "access": []},)"
            R"( "store": {}, "sales": {"posted": [{"organization_id": 1,)"
            R"( "issued_at": "2026-01-01T12:00:00.000Z", "sale": {"code": "V-000001"}}],)"
            R"( "answers": []}})");
        // Only a marker: the real content comes from a server run, so the test makes it when it
        // reaches this row.
        QTest::newRow("cut in half") << QByteArray("<half>");
    }
    void aDamagedStateFileStartsFresh() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString state = dir.filePath(QStringLiteral("state.json"));
        const QStringList arguments{"--port", "0", "--state", state};
        std::string oldToken;
        // Runs a server, gives it a login and a sale to save, and keeps the first half of its
        // file: 1001 bytes would leave 500. The opening brace is then left without its closing
        // one. For the other rows oldToken stays empty, which skips the check on it further down.
        if (content == "<half>") {
            Server earlier;
            QVERIFY(earlier.start(arguments));
            AWAIT(login, signIn(earlier, "dueno", "dueno123"));
            oldToken = text(login.body, "access_token");
            AWAIT(posted, call(earlier, "POST", "/sales", validSale(), bearer(oldToken)));
            QCOMPARE(posted.status, 201);
            earlier.kill();
            QFile file(state);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray whole = file.readAll();
            content = whole.left(whole.size() / 2);
        }
        {
            // The inner block closes the file, and so flushes it, before the server starts to read
            // it.
            QFile file(state);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }

        Server server;
        QVERIFY(server.start(arguments));
        QCOMPARE(timesFresh(server.printed()), 1);
        // The notice has to name the file, written the way the platform writes paths. The errors
        // can be read directly because printed() has just gathered them.
        QVERIFY2(server.errors.contains(QDir::toNativeSeparators(state).toUtf8()),
                 server.errors.constData());
        if (!oldToken.empty()) {
            // Nothing is rescued from the half that could be read: the earlier session is gone
            // with the rest.
            AWAIT(forgotten, call(server, "GET", "/me/context", nullptr, bearer(oldToken)));
            QCOMPARE(forgotten.status, 401);
        }
        AWAIT(login, signIn(server, "dueno", "dueno123"));
        QCOMPARE(login.status, 200);
        const std::string token = text(login.body, "access_token");
        AWAIT(context, call(server, "GET", "/me/context", nullptr, bearer(token)));
        QCOMPARE(context.status, 200);
        // Still 1 over the whole run: saving after the login must not bring the notice up again.
        QCOMPARE(timesFresh(server.printed()), 1);
        server.kill();

        // The first change wrote a whole state in its place, which the next start takes.
        Server next;
        QVERIFY(next.start(arguments));
        QCOMPARE(timesFresh(next.printed()), 0);
        AWAIT(kept, call(next, "GET", "/me/context", nullptr, bearer(token)));
        QCOMPARE(kept.status, 200);
    }

    void aStateFileThatCannotBeWrittenLeavesTheServerServing() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A folder where the file should be: it can be neither read nor replaced.
        const QString state = dir.filePath(QStringLiteral("state.json"));
        QVERIFY(QDir().mkpath(state));
        Server server;
        QVERIFY(server.start({"--port", "0", "--state", state}));
        // A folder in place of the file is reported like a damaged file, and the server starts all
        // the same.
        QCOMPARE(timesFresh(server.printed()), 1);
        // Two logins are two changes to save. Both saves fail, yet both logins have to be answered
        // as usual.
        for (int i = 0; i < 2; ++i) {
            AWAIT(login, signIn(server, "dueno", "dueno123"));
            QCOMPARE(login.status, 200);
        }
        // Said once, not at every change.
        QCOMPARE(int(server.printed().count("cannot write the state file")), 1);
        // The failed saves must not have removed or replaced the folder.
        QVERIFY(QFileInfo(state).isDir());
    }

    // The counterpart to the tests above: with no --state, the token is unknown after a restart.
    // This shows that it is the file that carries sessions over. No notice is due either, since no
    // file was asked for.
    void withoutAStateFileNothingOutlivesARestart() {
        Server first;
        QVERIFY(first.start({"--port", "0"}));
        AWAIT(login, signIn(first, "dueno", "dueno123"));
        QCOMPARE(login.status, 200);
        first.kill();
        Server second;
        QVERIFY(second.start({"--port", "0"}));
        AWAIT(context, call(second, "GET", "/me/context", nullptr,
                            bearer(text(login.body, "access_token"))));
        QCOMPARE(context.status, 401);
        QCOMPARE(timesFresh(second.printed()), 0);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestSampleState)
#include "tst_sample_state.moc"
