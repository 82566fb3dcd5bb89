/*
 * Exercises the fake HTTP server the other tests lean on, by sending it real requests through a
 * QNetworkAccessManager. Each case scripts an answer for a method and path, sends a request, waits
 * for the coroutine and then checks the reply or what the server recorded. Server and manager are
 * made anew for every case, so scripts, recorded requests and counts start empty.
 */
#include "support/await_task.h"
#include "support/fake_server.h"
#include "support/test_main.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <memory>

namespace {

struct Reply {
    // Stays 0 when no HTTP status came back, which is how a dropped connection is told from an
    // answered request.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    json::Value body;
};

// Everything but the manager is taken by value: the coroutine is suspended while the reply is on
// its way, and references to a caller's temporaries would dangle by then. The manager is only
// pointed to and must outlive the task.
QCoro::Task<Reply> send(QNetworkAccessManager* manager, QString method, QUrl url,
                        QByteArray body = {},
                        QList<std::pair<QByteArray, QByteArray>> headers = {}) {
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = manager->sendCustomRequest(request, method.toLatin1(), body);
    co_await reply;
    // Deletion waits for the event loop, and nothing below suspends, so the reply can still be
    // read.
    reply->deleteLater();
    Reply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.error = reply->error();
    const QByteArray data = reply->readAll();
    // Parsing runs with exceptions off: an empty body or one that is not JSON gives a discarded
    // value, so cases about status or errors need no JSON answer.
    out.body = json::Value::parse(data.constData(), data.constData() + data.size(), nullptr, false);
    co_return out;
}

} // namespace

class TestFakeServer : public QObject {
    Q_OBJECT
    std::unique_ptr<support::FakeServer> server;
    std::unique_ptr<QNetworkAccessManager> manager;

    QUrl url(const QString& pathAndQuery) const {
        return QUrl(server->baseUrl().toString() + pathAndQuery);
    }

private slots:
    void init() {
        server = std::make_unique<support::FakeServer>();
        QVERIFY(server->start());
        manager = std::make_unique<QNetworkAccessManager>();
    }
    void cleanup() {
        // The manager goes first, taking its replies along while the server they talk to still
        // exists.
        manager.reset();
        server.reset();
    }

    void recordsMethodPathQueryHeadersAndBody() {
        server->on("POST", "/sales", support::Answer::json(201, {{"id", 7}}));
        AWAIT(reply, send(manager.get(), "POST", url("/sales?x=1&y=dos"), R"({"b":2,"a":1})",
                          {{"X-Organization-Id", "3"}}));
        QCOMPARE(reply.status, 201);
        QCOMPARE(reply.body["id"].get<int>(), 7);
        QCOMPARE(server->requests().size(), 1);
        const auto& r = server->requests().first();
        QCOMPARE(r.method, QStringLiteral("POST"));
        QCOMPARE(r.path, QStringLiteral("/sales"));
        QCOMPARE(r.query.queryItemValue("y"), QStringLiteral("dos"));
        // Sent as X-Organization-Id and looked up in lower case: header names must match whatever
        // their case.
        QCOMPARE(r.header("x-organization-id"), QByteArray("3"));
        // The body has b before a on purpose. An object type that sorts its keys would dump a
        // first and fail here.
        QCOMPARE(QString::fromStdString(r.body.dump()), QStringLiteral(R"({"b":2,"a":1})"));
    }

    void onceAnswersComeFirstThenTheLastingOne() {
        // The lasting answer is scripted before the single one, so the 401 coming first cannot be
        // due to the order of the calls.
        server->on("GET", "/me", support::Answer::json(200, {{"n", "lasting"}}));
        server->once("GET", "/me", support::Answer::json(401, {{"n", "first"}}));
        AWAIT(first, send(manager.get(), "GET", url("/me")));
        AWAIT(second, send(manager.get(), "GET", url("/me")));
        QCOMPARE(first.status, 401);
        QCOMPARE(second.status, 200);
        QCOMPARE(second.body["n"].get<std::string>(), std::string("lasting"));
        QCOMPARE(server->count("GET", "/me"), 2);
    }

    void unscriptedPathsAnswer404() {
        AWAIT(reply, send(manager.get(), "GET", url("/nowhere")));
        QCOMPARE(reply.status, 404);
    }

    void handlersSeeTheRequest() {
        server->on("GET", "/echo", [](const support::RecordedRequest& r) {
            return support::Answer::json(200, {{"q", r.query.queryItemValue("q").toStdString()}});
        });
        AWAIT(reply, send(manager.get(), "GET", url("/echo?q=cab")));
        QCOMPARE(reply.body["q"].get<std::string>(), std::string("cab"));
    }

    void delayedAnswersArriveLaterWithoutBlocking() {
        support::Answer slow = support::Answer::json(200, {{"ok", true}});
        slow.delayMs = 150;
        server->on("GET", "/slow", slow);
        QElapsedTimer clock;
        clock.start();
        AWAIT(reply, send(manager.get(), "GET", url("/slow")));
        // Ten milliseconds under the scripted 150, since a timer may fire slightly early.
        QVERIFY(clock.elapsed() >= 140);
        QCOMPARE(reply.status, 200);
    }

    void aDroppedConnectionGivesNoHttpAnswer() {
        server->on("GET", "/drop", support::Answer::dropped());
        AWAIT(reply, send(manager.get(), "GET", url("/drop")));
        QCOMPARE(reply.status, 0);
        QVERIFY(reply.error != QNetworkReply::NoError);
    }
};

TENDAL_TEST_MAIN(TestFakeServer)
#include "tst_fake_server.moc"
