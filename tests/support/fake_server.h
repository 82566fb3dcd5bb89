#pragma once

#include "core/json/json_value.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <deque>
#include <functional>
#include <map>

namespace support {

// One request as the fake server received it.
struct RecordedRequest {
    QString method;  // "GET", "POST", …
    QString path;    // without the query
    QString rawPath; // as it came, percent-encoded
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray rawBody;
    json::Value body; // the parsed JSON body; discarded when the body was not JSON, null when empty

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// What the fake server answers to one request.
struct Answer {
    int status = 200;
    json::Value body = json::Value::object();
    int delayMs = 0;     // wait before answering
    bool drop = false;   // close the connection without an answer
    bool silent = false; // never answer (a server that hangs)
    QByteArray rawBody;  // sent as it stands instead of `body` when not empty
    QList<std::pair<QByteArray, QByteArray>> headers;

    static Answer json(int status, json::Value body) {
        Answer a;
        a.status = status;
        a.body = std::move(body);
        return a;
    }
    static Answer dropped() {
        Answer a;
        a.drop = true;
        return a;
    }
    static Answer hanging() {
        Answer a;
        a.silent = true;
        return a;
    }
};

using Handler = std::function<Answer(const RecordedRequest&)>;

// A scriptable REST server on 127.0.0.1 in the test's own event loop. Answers are looked up by
// method and path: first the one-shot answers queued for it, then the lasting one, else 404.
class FakeServer : public QAbstractHttpServer {
public:
    FakeServer();

    // Listens on a free loopback port; false when none could be had.
    bool start();
    quint16 port() const { return _port; }
    QUrl baseUrl() const;

    void on(const QString& method, const QString& path, Answer answer);
    void on(const QString& method, const QString& path, Handler handler);
    // Answers the next request to method and path once, before any lasting answer.
    void once(const QString& method, const QString& path, Answer answer);
    void clearScript();

    const QList<RecordedRequest>& requests() const { return _requests; }
    QList<RecordedRequest> requestsTo(const QString& method, const QString& path) const;
    int count(const QString& method, const QString& path) const;
    void clearRequests() { _requests.clear(); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    using Key = std::pair<QString, QString>;
    Answer answerFor(const RecordedRequest& request);
    void respond(const QHttpServerRequest& request, QTcpSocket* socket, const Answer& answer);

    quint16 _port = 0;
    std::map<Key, Handler> _lasting;
    std::map<Key, std::deque<Answer>> _once;
    QList<RecordedRequest> _requests;
};

} // namespace support
