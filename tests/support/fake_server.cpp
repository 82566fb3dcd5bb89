#include "fake_server.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace support {

namespace {

QString methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("OTHER");
    }
}

RecordedRequest record(const QHttpServerRequest& request) {
    RecordedRequest r;
    r.method = methodName(request.method());
    r.path = request.url().path();
    r.rawPath = request.url().path(QUrl::FullyEncoded);
    r.query = request.query();
    for (const auto& [name, value] : request.headers())
        r.headers.insert(name.toLower(), value);
    r.rawBody = request.body();
    if (!r.rawBody.isEmpty())
        r.body = json::Value::parse(r.rawBody.constData(), r.rawBody.constData() + r.rawBody.size(),
                                    nullptr, false);
    return r;
}

void writeAnswer(QHttpServerResponder& responder, const Answer& answer) {
    const QByteArray data =
        answer.rawBody.isEmpty() ? QByteArray::fromStdString(answer.body.dump()) : answer.rawBody;
    responder.writeStatusLine(QHttpServerResponder::StatusCode(answer.status));
    responder.writeHeader("Content-Type", "application/json");
    for (const auto& [name, value] : answer.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(data.size()));
    responder.writeBody(data);
}

} // namespace

FakeServer::FakeServer() = default;

bool FakeServer::start() {
    _port = listen(QHostAddress::LocalHost, 0);
    return _port != 0;
}

QUrl FakeServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_port));
}

void FakeServer::on(const QString& method, const QString& path, Answer answer) {
    _lasting[{method, path}] = [answer](const RecordedRequest&) { return answer; };
}

void FakeServer::on(const QString& method, const QString& path, Handler handler) {
    _lasting[{method, path}] = std::move(handler);
}

void FakeServer::once(const QString& method, const QString& path, Answer answer) {
    _once[{method, path}].push_back(std::move(answer));
}

void FakeServer::clearScript() {
    _lasting.clear();
    _once.clear();
}

QList<RecordedRequest> FakeServer::requestsTo(const QString& method, const QString& path) const {
    QList<RecordedRequest> out;
    for (const auto& r : _requests)
        if (r.method == method && r.path == path)
            out.append(r);
    return out;
}

int FakeServer::count(const QString& method, const QString& path) const {
    return int(requestsTo(method, path).size());
}

Answer FakeServer::answerFor(const RecordedRequest& request) {
    const Key key{request.method, request.path};
    if (auto it = _once.find(key); it != _once.end() && !it->second.empty()) {
        Answer answer = std::move(it->second.front());
        it->second.pop_front();
        return answer;
    }
    if (auto it = _lasting.find(key); it != _lasting.end())
        return it->second(request);
    return Answer::json(404, {{"message", "not scripted: " + request.method.toStdString() + " " +
                                              request.path.toStdString()}});
}

bool FakeServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    RecordedRequest recorded = record(request);
    _requests.append(recorded);
    const Answer answer = answerFor(recorded);
    if (answer.silent)
        return true;
    if (answer.drop) {
        // Not from inside the server's own read handler: the socket is still in use there.
        QTimer::singleShot(answer.delayMs, socket, [socket] { socket->abort(); });
        return true;
    }
    if (answer.delayMs <= 0) {
        respond(request, socket, answer);
        return true;
    }
    // The responder must be made now, while the request is current; it is written later.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    QPointer<QTcpSocket> guardSocket(socket);
    QTimer::singleShot(answer.delayMs, this, [responder, answer, guardSocket] {
        if (!guardSocket)
            return;
        writeAnswer(*responder, answer);
    });
    return true;
}

void FakeServer::respond(const QHttpServerRequest& request, QTcpSocket* socket,
                         const Answer& answer) {
    QHttpServerResponder responder = makeResponder(request, socket);
    writeAnswer(responder, answer);
}

void FakeServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    respond(request, socket, Answer::json(404, {{"message", "missing"}}));
}

} // namespace support
