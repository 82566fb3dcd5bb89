/*
 * Runs ApiClient against real loopback sockets and checks what it sends, how it decodes answers,
 * how it renews a session and how it reports failures. Each data row gets a fresh chain: a started
 * server, a store with old tokens, a holder loaded from that store and a client on top. Tests that
 * need other limits or another server replace just the client. Whole answers come from the fake
 * server, while byte timing and stuck connections come from the two helpers below. Failures are
 * caught as exception pointers and unpacked into flags.
 */
#include "platform/memory_secure_store.h"
#include "services/api/api_client.h"
#include "support/await_task.h"
#include "support/fake_server.h"
#include "support/test_main.h"

#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

using support::Answer;
using support::RecordedRequest;

namespace {

// What a failed call threw, taken apart for assertions.
struct Caught {
    // Set for an exception of any type; when it stands alone, the failure was not an ApiException.
    bool thrown = false;
    // Also set for an expired session, so a test that must tell the two apart has to look at
    // `expired` as well.
    bool api = false;
    bool expired = false;
    // Keeps its default value unless `api` is set, so check that flag before trusting these
    // fields.
    ApiException error;
};

// An exception pointer can be examined only by throwing it again. A null pointer means the call
// succeeded and leaves every flag false.
Caught inspect(const std::exception_ptr& thrown) {
    Caught caught;
    if (!thrown)
        return caught;
    caught.thrown = true;
    try {
        std::rethrow_exception(thrown);
    } catch (const SessionExpiredException& error) {
        // This handler stands before the one for ApiException because the first match wins; the
        // other order would lose the distinction.
        caught.api = caught.expired = true;
        caught.error = error;
    } catch (const ApiException& error) {
        caught.api = true;
        caught.error = error;
    } catch (...) {
    }
    return caught;
}

json::Value parse(const QByteArray& text) {
    return json::Value::parse(text.toStdString());
}

// An absent value becomes "none" while a JSON null becomes "null", so a test can tell "no body"
// from "a body that came out as null".
QByteArray dump(const std::optional<json::Value>& value) {
    return value ? QByteArray::fromStdString(value->dump()) : QByteArray("none");
}

// The bytes are passed on as given, which lets a test send a body that is not valid JSON.
Answer raw(int status, const QByteArray& body) {
    Answer answer;
    answer.status = status;
    answer.rawBody = body;
    return answer;
}

// Answers each request, once it has arrived whole, with the bytes `next` gives for tick 0, 1,
// 2 …, one tick every `everyMs`; it falls silent at the first tick that gives none.
class ScriptedServer : public QTcpServer {
public:
    using Next = std::function<std::optional<QByteArray>(int tick)>;

    ScriptedServer(int everyMs, Next next) : _everyMs(everyMs), _next(std::move(next)) {
        // Each connection gets its own buffer and, once its request is complete, its own timer;
        // only the function that supplies the bytes is shared.
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is drained.
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // The slot's lambda must keep the bytes from one readyRead to the next, since a
                // request may arrive in pieces.
                auto received = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                    // Taken before the new bytes are added, so the answer starts just once, on the
                    // read that completes the request. Later bytes find it already whole and start
                    // no second timer.
                    const bool whole = arrivedWhole(*received);
                    *received += socket->readAll();
                    if (!whole && arrivedWhole(*received))
                        answer(socket);
                });
            }
        });
    }

    // Just the head, then silence.
    static Next once(QByteArray bytes) {
        // Tick 0 gives the bytes and tick 1 gives nothing, which stops the timer. Empty bytes
        // still count as given, so the result is a server that says nothing at all.
        return [bytes](int tick) { return tick == 0 ? std::optional(bytes) : std::nullopt; };
    }

private:
    // The request is whole when the head, its four-byte blank-line mark and the announced body are
    // there. With the mark at index 50 and a length of 10, that takes 64 bytes.
    static bool arrivedWhole(const QByteArray& request) {
        const qsizetype headEnd = request.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        // The leading line break ties the match to the start of a header line, so a longer header
        // name that ends the same way does not match.
        const QRegularExpression length(QStringLiteral("\r\ncontent-length: *(\\d+)"),
                                        QRegularExpression::CaseInsensitiveOption);
        const auto match = length.match(QString::fromLatin1(request.left(headEnd)));
        // Without the header the request counts as having no body and is whole at the end of its
        // head.
        const qsizetype body = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        return request.size() >= headEnd + 4 + body;
    }

    void answer(QTcpSocket* socket) {
        // The socket owns the timer, so a disconnect, which deletes the socket, also ends the
        // ticking.
        auto* ticks = new QTimer(socket);
        ticks->setInterval(_everyMs);
        // The counter lives inside the lambda and therefore starts at 0 for each connection;
        // `mutable` lets it advance.
        connect(ticks, &QTimer::timeout, socket, [this, socket, ticks, tick = 0]() mutable {
            const std::optional<QByteArray> bytes = _next(tick++);
            if (!bytes) {
                // The socket stays open. The client sees a silent peer and not a closed
                // connection, and the timeout tests depend on that.
                ticks->stop();
                return;
            }
            socket->write(*bytes);
        });
        ticks->start();
    }

    int _everyMs;
    Next _next;
};

// A JSON list of exactly `bytes` bytes (at least 3).
QByteArray listOf(qsizetype bytes) {
    // For 21 bytes the first loop stops at 20 and the bracket completes it. For 20 it stops at 18,
    // one space makes 19, and the bracket makes 20.
    QByteArray list("[1");
    list.reserve(bytes);
    while (list.size() + 3 <= bytes)
        list += ",1";
    // Runs at most once for sizes of 3 and up, when the size is even, because the pairs above keep
    // the length even and the bracket makes it odd.
    while (list.size() + 1 < bytes)
        list += ' ';
    return list + ']';
}

// The size is written in hexadecimal, so 4096 bytes start with "1000". Empty input would give the
// zero chunk that ends a body, so callers pass at least one byte.
QByteArray chunk(const QByteArray& bytes) {
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}

// A listener whose one-place backlog is taken, so a further connection never completes.
class Backlogged {
public:
    // Setup can stop halfway, so each descriptor is closed only if it was opened.
    ~Backlogged() {
        if (_filler >= 0)
            ::close(_filler);
        if (_listener >= 0)
            ::close(_listener);
    }
    // Gives the port to connect to, or nothing when a step fails or the system completes the
    // connection anyway. The object must outlive the attempt, because its two sockets are what
    // keep the queue full. Call it once per object, as it overwrites both descriptors.
    std::optional<quint16> start() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so the system picks a free one; getsockname below writes the chosen
        // port back into the same structure.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_listener < 0 ||
            ::bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(_listener, 0) != 0 ||
            ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return std::nullopt;
        // This connection is never accepted, so it keeps occupying the waiting place.
        _filler = ::socket(AF_INET, SOCK_STREAM, 0);
        if (_filler < 0 || ::connect(_filler, reinterpret_cast<sockaddr*>(&address), length) != 0)
            return std::nullopt;
        // A second try shows whether this system really leaves it hanging.
        const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(probe, reinterpret_cast<sockaddr*>(&address), length);
        // A non-blocking connect reports its outcome as writability. A poll result of 0 after 300
        // ms means no outcome came, which is the hanging state the caller needs.
        pollfd wait{probe, POLLOUT, 0};
        const bool hangs = ::poll(&wait, 1, 300) == 0;
        ::close(probe);
        if (!hangs)
            return std::nullopt;
        return ntohs(address.sin_port);
    }

private:
    // Minus one marks a descriptor that was not opened, since 0 is a valid one.
    int _listener = -1;
    int _filler = -1;
};

} // namespace

class TestApiClient : public QObject {
    Q_OBJECT
    static constexpr qint64 answerCap = 64 * 1024;
    std::unique_ptr<support::FakeServer> server;
    std::shared_ptr<MemorySecureStore> store;
    std::shared_ptr<SessionHolder> holder;
    std::unique_ptr<ApiClient> client;
    // Counts how often the client reported the end of the session through its callback.
    int expired = 0;

    ApiClient::Options optionsFor(const QString& baseUrl) const {
        ApiClient::Options options;
        options.baseUrl = baseUrl;
        return options;
    }

    // The old client is destroyed before its successor is built. The new one uses whatever holder
    // is current, so a changed holder calls for a new client.
    void makeClient(ApiClient::Options options) {
        client.reset();
        client = std::make_unique<ApiClient>(
            holder, [this] { ++expired; }, std::move(options));
    }

    // A holder loaded from the store, so one without a refresh token can be had.
    bool loadHolder() {
        // The result is empty when loading failed, which is passed on as false so that the
        // caller's QVERIFY stops the test.
        auto loaded = support::awaitOrFail(SessionHolder::load(store), __FILE__, __LINE__);
        if (!loaded)
            return false;
        holder = *loaded;
        // The previous client was built with the previous holder, so it is replaced here too. The
        // server must already be listening, because its address is read now.
        makeClient(optionsFor(server->baseUrl().toString()));
        return true;
    }

    // Lets a data row name the call to make. The keys are out of alphabetical order and the amount
    // is text, so a body that was sorted or had its number reformatted would show.
    QCoro::Task<json::Value> call(const QString& name) {
        const json::Value body = parse(R"({"z":1,"a":"12.50","n":0.25})");
        if (name == "get")
            return client->get("/x");
        if (name == "post")
            return client->post("/x", body);
        if (name == "post without body")
            return client->post("/x");
        if (name == "post for 7")
            return client->post("/x", body, 7);
        if (name == "put")
            return client->put("/x", body);
        if (name == "patch")
            return client->patch("/x", body);
        if (name == "delete")
            return client->del("/x");
        // A name that matches nothing above also ends here, so a misspelt row would log in.
        return client->login("ana", "secreto");
    }

    // Every method is answered on the path, so a call sent with the wrong method is still recorded
    // and fails on the method check, not on a missing route.
    void answerEveryMethod(const QString& path, const Answer& answer) {
        for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"})
            server->on(method, path, answer);
    }

    void scriptRefresh(Answer answer) { server->on("POST", "/auth/refresh", std::move(answer)); }

    // The old token gets a 401 and the renewed one gets its own path back, so a test can see that
    // each repeated call received its own answer.
    static Answer unlessRenewed(const RecordedRequest& request) {
        if (request.header("authorization") == "Bearer new-access")
            return Answer::json(200, {{"path", request.path.toStdString()}});
        return Answer::json(401, {{"message", "first"}});
    }

private slots:
    // The order matters: the server needs its port before the client is built, and the store needs
    // its entries before the holder is loaded from it.
    void init() {
        server = std::make_unique<support::FakeServer>();
        QVERIFY(server->start());
        store = std::make_shared<MemorySecureStore>();
        store->entries[SessionHolder::accessTokenKey] = "old-access";
        store->entries[SessionHolder::refreshTokenKey] = "old-refresh";
        store->entries[SessionHolder::companyIdKey] = "3";
        // The fixture object is shared by all rows, so the count would otherwise carry over.
        expired = 0;
        QVERIFY(loadHolder());
    }

    void cleanup() {
        // The client goes first because it works with the holder and may still be talking to the
        // server.
        client.reset();
        holder.reset();
        server.reset();
    }

    void attachesHeaders_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("company");
        QTest::newRow("get") << "get" << true << QByteArray("Bearer old-access") << QByteArray("3");
        QTest::newRow("delete") << "delete" << true << QByteArray("Bearer old-access")
                                << QByteArray("3");
        // The holder says 3 and the call says 7; 7 must be sent.
        QTest::newRow("explicit company wins")
            << "post for 7" << true << QByteArray("Bearer old-access") << QByteArray("7");
        QTest::newRow("signed out") << "get" << false << QByteArray() << QByteArray();
        // A session is held here, yet login must send neither its token nor its company.
        QTest::newRow("login carries neither") << "login" << true << QByteArray() << QByteArray();
    }
    void attachesHeaders() {
        QFETCH(QString, call);
        QFETCH(bool, signedIn);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, company);
        if (!signedIn)
            AWAIT_VOID(holder->clear());
        answerEveryMethod("/x", Answer::json(200, {}));
        // Login accepts nothing but an object as its answer, so it gets one of its own.
        server->on("POST", "/auth/login", Answer::json(200, {{"access_token", "t"}}));

        AWAIT(answer, this->call(call));
        // A single request also shows that no renewal slipped in between.
        QCOMPARE(server->requests().size(), 1);
        const RecordedRequest& request = server->requests().first();
        QCOMPARE(request.header("accept"), QByteArray("application/json"));
        QCOMPARE(request.header("authorization"), authorization);
        QCOMPARE(request.header("x-organization-id"), company);
    }

    void sendsMethodAndBody_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("body");
        // Compared byte for byte with what was received, so key order and the text "12.50" must
        // survive.
        const QByteArray written = R"({"z":1,"a":"12.50","n":0.25})";
        QTest::newRow("get") << "get"
                             << "GET" << QByteArray();
        QTest::newRow("post") << "post"
                              << "POST" << written;
        QTest::newRow("post without body") << "post without body"
                                           << "POST" << QByteArray();
        QTest::newRow("put") << "put"
                             << "PUT" << written;
        QTest::newRow("patch") << "patch"
                               << "PATCH" << written;
        QTest::newRow("delete") << "delete"
                                << "DELETE" << QByteArray();
    }
    void sendsMethodAndBody() {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QByteArray, body);
        answerEveryMethod("/x", Answer::json(200, {}));

        AWAIT(answer, this->call(call));
        QCOMPARE(server->requests().size(), 1);
        const RecordedRequest& request = server->requests().first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, QStringLiteral("/x"));
        QCOMPARE(request.rawBody, body);
        // A call without a body must not announce a content type either, and that includes a POST.
        QCOMPARE(request.header("content-type"),
                 body.isEmpty() ? QByteArray() : QByteArray("application/json"));
    }

    void decodesAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("object keeps its order")
            << 200 << QByteArray(R"({"b":1,"a":[true,null,12.5]})")
            << QByteArray(R"({"b":1,"a":[true,null,12.5]})");
        QTest::newRow("created list") << 201 << QByteArray("[1,2]") << QByteArray("[1,2]");
        // The scripted body is to be ignored: status 204 decodes to null whatever comes with it.
        QTest::newRow("no content") << 204 << QByteArray(R"({"ignored":1})") << QByteArray("null");
    }
    void decodesAnswers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        server->on("GET", "/x", raw(status, body));
        AWAIT(answer, client->get("/x"));
        QCOMPARE(dump(answer), expected);
    }

    void failuresCarryStatusAndBody_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("not found") << 404 << QByteArray(R"({"message":"No existe"})")
                                   << QByteArray() << QByteArray(R"({"message":"No existe"})");
        QTest::newRow("bad request") << 400 << QByteArray(R"({"message":["a","b"]})")
                                     << QByteArray() << QByteArray(R"({"message":["a","b"]})");
        // A body that cannot be parsed becomes JSON null and the status is kept, so the caller
        // still learns that the server answered 422.
        QTest::newRow("malformed error body")
            << 422 << QByteArray(R"({"errors":)") << QByteArray() << QByteArray("null");
        QTest::newRow("html error page")
            << 502 << QByteArray("<html>bad gateway</html>") << QByteArray() << QByteArray("null");
        // A success status does not help when the body is unreadable: the call fails and carries
        // the 200.
        QTest::newRow("unreadable success")
            << 200 << QByteArray("not json") << QByteArray() << QByteArray("null");
        QTest::newRow("redirect is not followed")
            << 302 << QByteArray("{}") << QByteArray("/elsewhere") << QByteArray("{}");
    }
    void failuresCarryStatusAndBody() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, location);
        QFETCH(QByteArray, data);
        Answer answer = raw(status, body);
        if (!location.isEmpty())
            answer.headers.append({"Location", location});
        server->on("GET", "/x", answer);
        // The redirect's target would answer with success, so following it would show up as a
        // missing exception and a second request.
        server->on("GET", "/elsewhere", Answer::json(200, {}));

        const Caught caught = inspect(support::awaitError(client->get("/x")));
        QVERIFY(caught.api);
        QVERIFY(!caught.expired);
        QCOMPARE(caught.error.statusCode, std::optional<int>(status));
        QCOMPARE(dump(caught.error.data), data);
        // The server answered, so even a 502 must not look like a lost connection.
        QVERIFY(!caught.error.offline);
        QCOMPARE(server->requests().size(), 1);
    }

    void cleansQuery() {
        // No query at all stays absent and does not become an empty object.
        QCOMPARE(dump(ApiClient::_clean(std::nullopt)), QByteArray("none"));
        // Null and empty text are dropped, whereas 0 and false are real values and must stay.
        QCOMPARE(dump(ApiClient::_clean(parse(R"({"a":null,"b":"","c":0,"d":false,"e":"x"})"))),
                 QByteArray(R"({"c":0,"d":false,"e":"x"})"));

        server->on("GET", "/q", Answer::json(200, {}));
        // The same rule is checked again on a real request, to show that the call applies it.
        AWAIT(answer, client->get("/q", parse(R"({"a":null,"b":"","c":0,"d":false})")));
        QCOMPARE(server->requests().first().query.query(QUrl::FullyEncoded),
                 QStringLiteral("c=0&d=false"));
    }

    void writesQueryValuesAsText() {
        server->on("GET", "/q", Answer::json(200, {}));
        // The text holds characters with a meaning of their own in a query, plus a non-ASCII
        // letter, so wrong escaping would split or change the value.
        AWAIT(answer, client->get("/q", parse(R"({"s":"a+b & c=d ñ","n":12.5,"i":-3,"t":true})")));
        using Item = QPair<QString, QString>;
        const QList<Item> expected{{"s", "a+b & c=d ñ"}, {"n", "12.5"}, {"i", "-3"}, {"t", "true"}};
        QCOMPARE(server->requests().first().query.queryItems(QUrl::FullyDecoded), expected);
    }

    void concurrentUnauthorizedShareOneRenewal_data() {
        QTest::addColumn<QByteArray>("refreshAnswer");
        QTest::addColumn<QString>("storedRefresh");
        QTest::newRow("new refresh token")
            << QByteArray(R"({"access_token":"new-access","refresh_token":"new-refresh"})")
            << "new-refresh";
        // When the answer brings no new refresh token, or a null one, the old one must stay in use
        // and in the store.
        QTest::newRow("refresh token missing")
            << QByteArray(R"({"access_token":"new-access"})") << "old-refresh";
        QTest::newRow("refresh token null")
            << QByteArray(R"({"access_token":"new-access","refresh_token":null})") << "old-refresh";
    }
    void concurrentUnauthorizedShareOneRenewal() {
        QFETCH(QByteArray, refreshAnswer);
        QFETCH(QString, storedRefresh);
        server->on("GET", "/a", &TestApiClient::unlessRenewed);
        server->on("GET", "/b", &TestApiClient::unlessRenewed);
        // Held back so that the second 401 surely lands while the renewal runs.
        Answer refresh = Answer::json(200, parse(refreshAnswer));
        refresh.delayMs = 100;
        scriptRefresh(refresh);

        // Both calls are started before either is awaited, so both go out with the old token and
        // both are refused.
        auto first = client->get("/a");
        auto second = client->get("/b");
        AWAIT(a, std::move(first));
        AWAIT(b, std::move(second));
        QCOMPARE(dump(a), QByteArray(R"({"path":"/a"})"));
        QCOMPARE(dump(b), QByteArray(R"({"path":"/b"})"));

        const auto renewals = server->requestsTo("POST", "/auth/refresh");
        // Two refusals must lead to one renewal, with the second call waiting for the first one's
        // result. A second renewal would send the same refresh token again.
        QCOMPARE(renewals.size(), 1);
        QCOMPARE(renewals.first().rawBody, QByteArray(R"({"refresh_token":"old-refresh"})"));
        // The renewal identifies itself by the token in its body and carries neither the expired
        // access token nor the company.
        QCOMPARE(renewals.first().header("authorization"), QByteArray());
        QCOMPARE(renewals.first().header("x-organization-id"), QByteArray());
        for (const QString path : {"/a", "/b"}) {
            const auto sent = server->requestsTo("GET", path);
            // One refused attempt and one repeat; the repeat must carry the new token and the same
            // company as before.
            QCOMPARE(sent.size(), 2);
            QCOMPARE(sent.last().header("authorization"), QByteArray("Bearer new-access"));
            QCOMPARE(sent.last().header("x-organization-id"), QByteArray("3"));
        }
        // Memory and store are checked separately, because a token renewed only in memory would be
        // lost with the holder.
        QCOMPARE(holder->accessToken(), std::optional<QString>("new-access"));
        QCOMPARE(holder->refreshToken(), std::optional<QString>(storedRefresh));
        QCOMPARE(store->entries.value(SessionHolder::accessTokenKey), QStringLiteral("new-access"));
        QCOMPARE(store->entries.value(SessionHolder::refreshTokenKey), storedRefresh);
        QCOMPARE(expired, 0);
    }

    void failedRenewalEndsSession_data() {
        QTest::addColumn<QByteArray>("refreshAnswer"); // empty: the connection is dropped
        QTest::addColumn<int>("refreshStatus");
        QTest::addColumn<bool>("refreshTokenHeld");
        QTest::addColumn<bool>("storageFails");
        QTest::addColumn<bool>("refreshSent");
        const QByteArray good = R"({"access_token":"new-access"})";
        QTest::newRow("access token is a number")
            << QByteArray(R"({"access_token":5})") << 200 << true << false << true;
        // A missing or null refresh token is acceptable, but one of the wrong type makes the whole
        // renewal fail, even with a good access token.
        QTest::newRow("refresh token of another type")
            << QByteArray(R"({"access_token":"new-access","refresh_token":5})") << 200 << true
            << false << true;
        QTest::newRow("answer is a list") << QByteArray("[]") << 200 << true << false << true;
        QTest::newRow("refresh refused") << QByteArray("{}") << 401 << true << false << true;
        // The status 0 is not used here, since the empty answer selects a dropped connection.
        QTest::newRow("no connection") << QByteArray() << 0 << true << false << true;
        // The server grants the renewal, but a token that cannot be stored still ends the session.
        QTest::newRow("storage write fails") << good << 200 << true << true << true;
        QTest::newRow("no refresh token held") << good << 200 << false << false << false;
    }
    void failedRenewalEndsSession() {
        QFETCH(QByteArray, refreshAnswer);
        QFETCH(int, refreshStatus);
        QFETCH(bool, refreshTokenHeld);
        QFETCH(bool, storageFails);
        QFETCH(bool, refreshSent);
        // The holder from the setup has already read the token, so removing the entry takes effect
        // only after loading a new one.
        if (!refreshTokenHeld) {
            store->entries.remove(SessionHolder::refreshTokenKey);
            QVERIFY(loadHolder());
        }
        // Set after the holder was loaded, so what fails is the writing of the renewed token.
        store->failWrites = storageFails;
        server->on("GET", "/a", &TestApiClient::unlessRenewed);
        scriptRefresh(refreshAnswer.isEmpty() ? Answer::dropped()
                                              : raw(refreshStatus, refreshAnswer));

        const Caught caught = inspect(support::awaitError(client->get("/a")));
        QVERIFY(caught.expired);
        // The caller gets the status of its own refused request and not the renewal's outcome.
        // Even a dropped renewal therefore does not count as offline.
        QCOMPARE(caught.error.statusCode, std::optional<int>(401));
        QVERIFY(!caught.error.offline);
        QCOMPARE(expired, 1);
        // Qt itself re-sends once when a connection closes before any answer, so only
        // whether a renewal was tried is certain.
        QCOMPARE(server->count("POST", "/auth/refresh") > 0, refreshSent);
        // Without a renewed token the original call must not be sent again.
        QCOMPARE(server->count("GET", "/a"), 1);
    }

    // The renewal succeeds, yet the repeated call is refused as well. The session is reported as
    // ended once, but the caller receives the plain ApiException with the second answer's body.
    // Two calls and one renewal show that no loop starts.
    void unauthorizedRepeatEndsSession() {
        server->on("GET", "/a", [](const RecordedRequest& request) {
            const bool renewed = request.header("authorization") == "Bearer new-access";
            return Answer::json(401, {{"message", renewed ? "second" : "first"}});
        });
        scriptRefresh(Answer::json(200, {{"access_token", "new-access"}}));

        const Caught caught = inspect(support::awaitError(client->get("/a")));
        QVERIFY(caught.api);
        QVERIFY(!caught.expired);
        QCOMPARE(caught.error.statusCode, std::optional<int>(401));
        QCOMPARE(dump(caught.error.data), QByteArray(R"({"message":"second"})"));
        QCOMPARE(expired, 1);
        QCOMPARE(server->count("GET", "/a"), 2);
        QCOMPARE(server->count("POST", "/auth/refresh"), 1);
    }

    void login_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("object") << 200 << QByteArray(R"({"access_token":"a","user":{"id":1}})")
                                << "object";
        // Valid JSON that is not an object fails with an exception outside the ApiException
        // family, since the server itself reported no error.
        QTest::newRow("list") << 200 << QByteArray("[1]") << "type failure";
        QTest::newRow("text") << 200 << QByteArray(R"("hola")") << "type failure";
        QTest::newRow("no content") << 204 << QByteArray("{}") << "type failure";
        QTest::newRow("unauthorized is not renewed")
            << 401 << QByteArray(R"({"message":"auth.INVALID_CREDENTIALS"})") << "401";
    }
    void login() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, outcome);
        server->on("POST", "/auth/login", raw(status, answer));
        // A renewal would succeed if it were tried, so the single recorded request proves that a
        // refused login does not try one.
        scriptRefresh(Answer::json(200, {{"access_token", "new-access"}}));

        std::optional<json::Value> value;
        // Waiting for the error yields just the exception, so the value is written out through a
        // pointer. Both pointers are parameters because a coroutine keeps copies of its
        // parameters, whereas captures stay in the lambda object.
        auto task = [](ApiClient* client, std::optional<json::Value>* into) -> QCoro::Task<void> {
            *into = co_await client->login("ana", "secreto");
        };
        const Caught caught = inspect(support::awaitError(task(client.get(), &value)));
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(server->requests().first().rawBody,
                 QByteArray(R"({"username":"ana","password":"secreto"})"));
        // Wrong credentials are not an expired session, so the callback must stay silent.
        QCOMPARE(expired, 0);
        if (outcome == "object") {
            QVERIFY(!caught.thrown);
            QCOMPARE(dump(value), answer);
        } else if (outcome == "type failure") {
            QVERIFY(caught.thrown);
            QVERIFY(!caught.api);
        } else {
            QVERIFY(caught.api);
            QVERIFY(!caught.expired);
            QCOMPARE(caught.error.statusCode, std::optional<int>(401));
        }
    }

    // Logging out must succeed for the caller whatever the server does; an exception that got out
    // would fail the awaiting line.
    void logoutSwallowsFailures_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("drop");
        QTest::newRow("server error") << true << false;
        QTest::newRow("connection dropped") << true << true;
        QTest::newRow("signed out sends nothing") << false << false;
    }
    void logoutSwallowsFailures() {
        QFETCH(bool, signedIn);
        QFETCH(bool, drop);
        if (!signedIn)
            AWAIT_VOID(holder->clear());
        server->on("GET", "/auth/logout", drop ? Answer::dropped() : Answer::json(500, {}));

        AWAIT_VOID(client->logout());
        const auto sent = server->requestsTo("GET", "/auth/logout");
        QCOMPARE(sent.isEmpty(), !signedIn);
        // Compared with the logout count and not with 1, because Qt may send again after a dropped
        // connection. It still shows that nothing else, such as a renewal, was sent.
        QCOMPARE(server->requests().size(), sent.size());
        if (signedIn) {
            QCOMPARE(sent.first().header("authorization"), QByteArray("Bearer old-access"));
            // Logout carries the token but, unlike ordinary calls, no company.
            QCOMPARE(sent.first().header("x-organization-id"), QByteArray());
        }
    }

    void transportFailuresAreOffline_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("connectMs");
        QTest::addColumn<int>("receiveMs");
        // In the first two rows the failure comes at once and the limits play no part. Each later
        // row has one short limit and one of 60 seconds, so the short one is what ends the call.
        QTest::newRow("connection dropped") << "dropped" << 15000 << 30000;
        QTest::newRow("connection refused") << "refused" << 15000 << 30000;
        // The connect limit also covers the TLS handshake: the socket connects, but the server
        // sends nothing back.
        QTest::newRow("TLS handshake never answered") << "silent tls" << 200 << 60000;
        // Here the receive limit of 300 ms has to end the call, although no connection was ever
        // made.
        QTest::newRow("loopback connection never completes") << "unaccepted" << 60000 << 300;
        QTest::newRow("no answer begins") << "silent" << 60000 << 200;
        QTest::newRow("request read, never answered") << "hanging" << 60000 << 200;
        // The head promises 100 bytes and 5 arrive, so the limit must also apply between pieces of
        // a body.
        QTest::newRow("body stalls after the headers") << "stall" << 60000 << 200;
    }
    void transportFailuresAreOffline() {
        QFETCH(QString, kind);
        QFETCH(int, connectMs);
        QFETCH(int, receiveMs);
        std::unique_ptr<QTcpServer> other;
        QString baseUrl = server->baseUrl().toString();
        // Declared outside the branch so that its sockets stay open, and the queue full, until the
        // call below has ended.
        Backlogged backlogged;
        if (kind == "dropped" || kind == "hanging") {
            server->on("GET", "/x", kind == "dropped" ? Answer::dropped() : Answer::hanging());
        } else if (kind == "unaccepted") {
            const std::optional<quint16> port = backlogged.start();
            if (!port)
                QSKIP("this system completes connections beyond a full backlog");
            baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(*port);
        } else {
            // This server serves the remaining kinds: it sends a cut-off answer for the stall and
            // nothing for the silent ones.
            other = std::make_unique<ScriptedServer>(
                0, ScriptedServer::once(kind == "stall"
                                            ? QByteArray("HTTP/1.1 200 OK\r\nContent-Type: "
                                                         "application/json\r\n"
                                                         "Content-Length: 100\r\n\r\n{\"a\":")
                                            : QByteArray()));
            QVERIFY(other->listen(QHostAddress::LocalHost, 0));
            baseUrl = QStringLiteral("%1://127.0.0.1:%2")
                          .arg(kind == "silent tls" ? "https" : "http")
                          .arg(other->serverPort());
            // The port is read before closing, so the client is sent to a port that nobody listens
            // on any more.
            if (kind == "refused")
                other->close();
        }
        ApiClient::Options options = optionsFor(baseUrl);
        options.connectTimeout = std::chrono::milliseconds(connectMs);
        options.sendTimeout = options.receiveTimeout = std::chrono::milliseconds(receiveMs);
        makeClient(options);

        const Caught caught = inspect(support::awaitError(client->get("/x")));
        QVERIFY(caught.api);
        QVERIFY(caught.error.offline);
        // This holds for the stalled body too: its 200 had arrived, but a status without its
        // answer is not reported.
        QVERIFY(!caught.error.statusCode);
        QVERIFY(!caught.error.data);
        QCOMPARE(expired, 0);
    }

    // The connect limit ends once the request is sent: a long answer is not "no connection".
    void aSlowAnswerAfterAQuickConnectIsWaitedFor_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("GET") << QByteArray("GET");
        QTest::newRow("DELETE") << QByteArray("DELETE");
        QTest::newRow("POST") << QByteArray("POST");
    }
    void aSlowAnswerAfterAQuickConnectIsWaitedFor() {
        QFETCH(QByteArray, method);
        Answer slow = Answer::json(200, {{"ok", true}});
        // The delay of 600 ms is four times the connect limit of 150 ms and far below the receive
        // limit. The call succeeds only if the connect limit stopped counting in time.
        slow.delayMs = 600;
        server->on(method, "/informe", slow);
        ApiClient::Options options = optionsFor(server->baseUrl().toString());
        options.connectTimeout = std::chrono::milliseconds(150);
        options.sendTimeout = options.receiveTimeout = std::chrono::milliseconds(5000);
        makeClient(options);

        // POST sends a body and the other two do not, so the end of the connect phase is checked
        // with and without an upload.
        QCoro::Task<json::Value> call = method == "GET" ? client->get("/informe")
                                        : method == "DELETE"
                                            ? client->del("/informe")
                                            : client->post("/informe", json::Value::object());
        AWAIT(answer, std::move(call));
        QCOMPARE(dump(answer), QByteArray("{\"ok\":true}"));
    }

    // Past the cap an answer is one the client cannot read: its status, no body, not offline.
    void anAnswerPastTheCapIsUnreadable_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("framing"); // "length": announced, "chunked": not
        QTest::addColumn<qint64>("bytes");    // of the body; -1: a stream without end
        QTest::addColumn<bool>("readable");
        const qint64 cap = answerCap;
        // This length lies above 2147483647, the largest signed 32-bit number, so it also checks
        // that the size is not cut down to a small or negative one.
        QTest::newRow("announced past the cap") << 200 << "length" << qint64(3000000000) << false;
        QTest::newRow("failure announced past the cap")
            << 500 << "length" << qint64(3000000000) << false;
        // The cap is inclusive: a body of exactly 65536 bytes must still be read.
        QTest::newRow("announced at the cap") << 200 << "length" << cap << true;
        QTest::newRow("chunked past the cap") << 200 << "chunked" << 4 * cap << false;
        // Such a body has no end to wait for, so the cap is what must stop the call.
        QTest::newRow("chunked without end") << 200 << "chunked" << qint64(-1) << false;
        QTest::newRow("chunked at the cap") << 200 << "chunked" << cap << true;
    }
    void anAnswerPastTheCapIsUnreadable() {
        QFETCH(int, status);
        QFETCH(QString, framing);
        QFETCH(qint64, bytes);
        QFETCH(bool, readable);
        const bool chunked = framing == "chunked";
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n";
        head += chunked ? QByteArray("Transfer-Encoding: chunked\r\n\r\n")
                        : "Content-Length: " + QByteArray::number(bytes) + "\r\n\r\n";
        // A few bytes of a body announced as huge; else the body in pieces, or pieces forever.
        const bool endless = bytes < 0;
        QByteArrayList parts;
        // A length above 1048576 is merely announced. Just two bytes follow, which spares building
        // gigabytes and lets the client judge by the header.
        if (!chunked && bytes > 16 * answerCap) {
            parts << "[1";
        } else if (!endless) {
            const QByteArray body = listOf(bytes);
            // At the cap this makes 16 pieces of 4096 bytes.
            for (qsizetype at = 0; at < body.size(); at += 4096)
                parts << body.mid(at, 4096);
        }
        // Also 4096 bytes; repeated after the opening "[1" it keeps the endless list well formed
        // up to any point.
        const QByteArray piece = QByteArray(",1").repeated(2048);
        // Tick 0 sends the head and tick n sends piece n - 1. With 16 chunked pieces, tick 17
        // sends the closing chunk and tick 18 falls silent. The values are copied into the lambda
        // because the timer calls it later, while the client is waiting.
        ScriptedServer other(1, [=](int tick) -> std::optional<QByteArray> {
            if (tick == 0)
                return head;
            const qsizetype index = tick - 1;
            if (endless)
                return chunk(index == 0 ? QByteArray("[1") : piece);
            if (index < parts.size())
                return chunked ? chunk(parts[index]) : parts[index];
            // Only chunked framing needs an end mark; otherwise the announced length tells the
            // client when the body is complete.
            if (index == parts.size() && chunked)
                return QByteArray("0\r\n\r\n");
            return std::nullopt;
        });
        QVERIFY(other.listen(QHostAddress::LocalHost, 0));
        ApiClient::Options options =
            optionsFor(QStringLiteral("http://127.0.0.1:%1").arg(other.serverPort()));
        options.maxAnswerBytes = answerCap;
        options.sendTimeout = options.receiveTimeout = std::chrono::milliseconds(3000);
        makeClient(options);

        const Caught caught = inspect(support::awaitError(client->get("/me/context")));
        if (readable) {
            // The message is part of the check so that a failing row shows what the client threw.
            QVERIFY2(!caught.thrown, qPrintable(caught.error.toString()));
            return;
        }
        QVERIFY(caught.api);
        QVERIFY(!caught.error.offline);
        // The status came with the head and is kept, for a 200 as well as a 500, while the body is
        // given up as JSON null.
        QCOMPARE(caught.error.statusCode, std::optional<int>(status));
        QCOMPARE(dump(caught.error.data), QByteArray("null"));
        QCOMPARE(expired, 0);
    }

    // A deadline over the whole request: an answer dripping in never resets it.
    void aDrippingAnswerEndsAsOffline_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("totalMs");
        QTest::addColumn<int>("uploadTotalMs");
        QTest::addColumn<bool>("offline");
        // The whole answer takes 22 ticks of 40 ms, about 880 ms, so a limit of 300 ms cuts it off
        // and one of 8000 ms does not.
        QTest::newRow("past the deadline") << "get" << 300 << 60000 << true;
        // The upload limit is the short one here, so an ordinary call that used it by mistake
        // would fail. The next row turns this round for an upload.
        QTest::newRow("within the deadline") << "get" << 8000 << 300 << false;
        QTest::newRow("an upload has its own") << "upload" << 300 << 8000 << false;
        QTest::newRow("an upload past its own") << "upload" << 60000 << 300 << true;
    }
    void aDrippingAnswerEndsAsOffline() {
        QFETCH(QString, call);
        QFETCH(int, totalMs);
        QFETCH(int, uploadTotalMs);
        QFETCH(bool, offline);
        const QByteArray body = listOf(21);
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                "Content-Length: " +
                                QByteArray::number(body.size()) + "\r\n\r\n";
        // One byte at a time, far within the stall limit.
        ScriptedServer other(40, [=](int tick) -> std::optional<QByteArray> {
            if (tick == 0)
                return head;
            // Tick 1 sends the first byte and tick 21 the last one of the 21.
            if (tick > body.size())
                return std::nullopt;
            return body.mid(tick - 1, 1);
        });
        QVERIFY(other.listen(QHostAddress::LocalHost, 0));
        ApiClient::Options options =
            optionsFor(QStringLiteral("http://127.0.0.1:%1").arg(other.serverPort()));
        // Pauses of 40 ms stay far below this limit, so it cannot be what ends the call.
        options.sendTimeout = options.receiveTimeout = std::chrono::milliseconds(5000);
        options.totalTimeout = std::chrono::milliseconds(totalMs);
        options.uploadTotalTimeout = std::chrono::milliseconds(uploadTotalMs);
        makeClient(options);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath("foto.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("jpeg bytes");
        // Closing writes out the buffered bytes, so the upload reads the complete file.
        file.close();

        QCoro::Task<json::Value> task =
            call == "upload" ? client->upload("/uploads/productos", "foto.jpg", file.fileName())
                             : client->get("/me/context");
        const Caught caught = inspect(support::awaitError(std::move(task)));
        if (!offline) {
            QVERIFY2(!caught.thrown, qPrintable(caught.error.toString()));
            return;
        }
        QVERIFY(caught.api);
        QVERIFY(caught.error.offline);
        // The head with its 200 arrived long before the deadline, yet the cut-off answer is
        // reported without a status.
        QVERIFY(!caught.error.statusCode);
    }

    void uploadsOneFileField_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("jpeg") << "foto.jpg" << QByteArray("image/jpeg");
        // The extension is matched whatever its case, and an unknown one falls back to the general
        // binary type.
        QTest::newRow("png") << "logo.PNG" << QByteArray("image/png");
        QTest::newRow("unknown extension") << "datos.zzq" << QByteArray("application/octet-stream");
    }
    void uploadsOneFileField() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contentType);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The local file has no extension, so the type must come from the name passed to the call.
        // The content looks like a PNG in every row, so guessing from it would fail the others.
        const QString localPath = dir.filePath("picked");
        QFile file(localPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the data contains a zero byte, at which a plain C string
        // would end: 8 signature-like bytes and 14 of text make 22.
        const QByteArray bytes("\x89PNG\r\n\x00\x01 picture bytes", 22);
        file.write(bytes);
        file.close();
        // The repeat after a renewal must carry the whole file again.
        server->once("POST", "/uploads/productos", Answer::json(401, {}));
        // The one-time 401 above is used up by the first attempt, and this answer serves the
        // repeat.
        server->on("POST", "/uploads/productos", Answer::json(201, {{"key", "k"}, {"url", "u"}}));
        scriptRefresh(Answer::json(200, {{"access_token", "new-access"}}));

        AWAIT(answer, client->upload("/uploads/productos", fileName, localPath));
        QCOMPARE(dump(answer), QByteArray(R"({"key":"k","url":"u"})"));
        const auto sent = server->requestsTo("POST", "/uploads/productos");
        QCOMPARE(sent.size(), 2);
        // Both attempts get the same checks, since a file read to its end by the first would leave
        // the second one empty.
        for (const RecordedRequest& request : sent) {
            QVERIFY(request.header("content-type").startsWith("multipart/form-data; boundary="));
            QVERIFY(request.rawBody.contains("Content-Disposition: form-data; name=\"file\"; "
                                             "filename=\"" +
                                             fileName.toUtf8() + "\""));
            QVERIFY(request.rawBody.contains("Content-Type: " + contentType + "\r\n"));
            QVERIFY(request.rawBody.contains(bytes));
        }
        QCOMPARE(sent.last().header("authorization"), QByteArray("Bearer new-access"));
    }

    // A file that cannot be read is a local matter: the exception is not an ApiException and no
    // request goes out.
    void unreadableUploadIsNoServerFailure() {
        const Caught caught = inspect(support::awaitError(
            client->upload("/uploads/productos", "a.jpg", "/nonexistent/a.jpg")));
        QVERIFY(caught.thrown);
        QVERIFY(!caught.api);
        QVERIFY(server->requests().isEmpty());
    }

    void plainHttpOnlyOnLoopback_data() {
        QTest::addColumn<QString>("baseUrl"); // %1 is the fake server's port
        QTest::addColumn<bool>("allowed");
        QTest::newRow("http elsewhere") << "http://example.com" << false;
        QTest::newRow("private address") << "http://192.168.1.10:%1" << false;
        // The text begins like the loopback address but is an ordinary host name, so comparing the
        // beginning is not enough.
        QTest::newRow("name that looks local") << "http://127.0.0.1.example.com:%1" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1:%1" << false;
        QTest::newRow("no address") << "" << false;
        QTest::newRow("loopback address") << "http://127.0.0.1:%1" << true;
        QTest::newRow("loopback name") << "http://localhost:%1" << true;
    }
    void plainHttpOnlyOnLoopback() {
        QFETCH(QString, baseUrl);
        QFETCH(bool, allowed);
        server->on("GET", "/x", Answer::json(200, {{"ok", true}}));
        // Registered before the client exists, so the warning is caught whenever it is printed.
        // QtTest fails a test whose expected message does not appear, so this also demands the
        // warning.
        if (!allowed)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"api_url\".*https"));
        // Rows without the marker are used as they are, because filling in a missing marker makes
        // Qt print a warning of its own.
        makeClient(optionsFor(baseUrl.contains("%1") ? baseUrl.arg(server->port()) : baseUrl));

        const std::exception_ptr thrown = support::awaitError(client->get("/x"));
        if (allowed) {
            QVERIFY(!thrown);
            QCOMPARE(server->requests().size(), 1);
            return;
        }
        const Caught caught = inspect(thrown);
        QVERIFY(caught.api);
        // A refused address looks to the caller like a lost connection, and nothing may have
        // reached the server.
        QVERIFY(caught.error.offline);
        QVERIFY(server->requests().isEmpty());
    }
};

TENDAL_TEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
