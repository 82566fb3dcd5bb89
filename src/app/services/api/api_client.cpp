/*
 * Turns each public call into a Request, runs it through _send and returns the parsed JSON or
 * throws. Ordinary requests pass through _fetch, which adds the session's headers and hands a
 * failure to _renewOn401; plain ones skip both and go straight to _transfer, where the network is
 * used. _transfer reports a network failure as a Reply without a status, which _translate makes an
 * offline exception. Requests that meet a 401 together share one renewal through _pendingRenewal.
 * The client may be destroyed while a coroutine waits, so a QPointer is checked before members are
 * used again.
 */
#include "services/api/api_client.h"
#include "core/json/json.h"
#include "platform/async/on_worker.h"
#include "platform/plain_download.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QDebug>
#include <QFile>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <stdexcept>

// A running token renewal that every request meeting a 401 meanwhile waits for.
class PendingRenewal : public QObject {
    Q_OBJECT
public:
    // The signal reaches only those already waiting, so a request that comes later must look at
    // this flag first.
    bool done = false;
    // None means that the renewal failed.
    std::optional<QString> token;

    // The result and the flag are set before the signal, because a waiter can resume inside the
    // emit and reads the token at once.
    void complete(std::optional<QString> result) {
        token = std::move(result);
        done = true;
        emit finished();
    }

signals:
    void finished();
};

namespace {

using Headers = QList<std::pair<QByteArray, QByteArray>>;

const QByteArray authorizationHeader = QByteArrayLiteral("Authorization");
const QByteArray organizationHeader = QByteArrayLiteral("x-organization-id");

// HTTP header names ignore case, so "X-Organization-Id" counts as the same header.
bool hasHeader(const Headers& headers, const QByteArray& name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

// Replaces rather than adds: a request repeated after a renewal still carries the old bearer
// token, and two values must not go out.
void setHeader(Headers& headers, const QByteArray& name, const QByteArray& value) {
    headers.removeIf(
        [&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

// Errors that Qt derives from an HTTP status; every other error means no usable answer.
bool isHttpAnswer(QNetworkReply::NetworkError error) {
    // A status alone does not prove a whole answer. A 404 arrives as ContentNotFoundError and
    // passes, while a connection closed halfway through a 200 falls to the default.
    switch (error) {
    case QNetworkReply::NoError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}

// Null for an empty body, none when it is not JSON.
std::optional<json::Value> decode(const QByteArray& body) {
    // The two results differ for the caller: an empty body is a readable null, while a body such
    // as "{oops" gives none and makes even a 200 fail in _send.
    if (body.trimmed().isEmpty())
        return json::Value();
    json::Value value = json::parse(std::string_view(body.constData(), size_t(body.size())));
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

// Guards the probe, which one thread may set while a worker reads it.
QMutex decodeProbeMutex;

std::function<void()>& decodeProbeSlot() {
    static std::function<void()> probe;
    return probe;
}

// Returns a copy, so the lock is released before the probe runs and a probe that blocks does not
// hold up others.
std::function<void()> decodeProbe() {
    const QMutexLocker lock(&decodeProbeMutex);
    return decodeProbeSlot();
}

// Compact output. The replace handler swaps invalid UTF-8 for the replacement character, where the
// default handler would throw.
QByteArray encode(const json::Value& value) {
    return QByteArray::fromStdString(
        value.dump(-1, ' ', false, json::Value::error_handler_t::replace));
}

// Strings go without their JSON quotes, everything else as JSON text: "abc" gives abc, 5 gives 5,
// true gives true.
QString queryText(const json::Value& value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromUtf8(encode(value));
}

// Qt takes these times as int, so the value is clamped before the cast: -5 becomes 0 and anything
// above 2147483647 becomes that. A 0 switches Qt's transfer limit off, but makes a QTimer fire at
// once.
int milliseconds(std::chrono::milliseconds duration) {
    return int(std::clamp<std::chrono::milliseconds::rep>(duration.count(), 0,
                                                          std::numeric_limits<int>::max()));
}

// Judges by the extension alone and never opens the file: "photo.png" gives image/png, and a name
// without a known extension gives the generic binary type.
QByteArray contentTypeFor(const QString& fileName) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QByteArrayLiteral("application/octet-stream");
    return type.name().toLatin1();
}

// The caller owns the returned form, and the form owns the open file. A file that cannot be opened
// throws before anything is sent.
QHttpMultiPart* fileForm(const QString& fileName, const QString& localPath) {
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    auto* file = new QFile(localPath, form);
    if (!file->open(QIODevice::ReadOnly)) {
        // Takes the QFile along, since it is a child of the form.
        delete form;
        throw std::runtime_error("the file to upload cannot be read");
    }
    // A line break would end the header early, so both kinds are removed. Backslashes are escaped
    // before quotes; the other way round, the backslash added for a quote would itself be doubled.
    // A name a"b becomes a\"b.
    QString quoted = fileName;
    quoted.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    QHttpPart part;
    part.setRawHeader("Content-Disposition",
                      "form-data; name=\"file\"; filename=\"" + quoted.toUtf8() + "\"");
    part.setRawHeader("Content-Type", contentTypeFor(fileName));
    // The part reads from the device while sending and does not own it, which is why the file must
    // live as long as the form.
    part.setBodyDevice(file);
    form->append(part);
    return form;
}

// For a coroutine that resumes after its client is gone: callers get the same offline exception as
// for a lost connection.
[[noreturn]] void throwCancelled() {
    throw ApiException(std::nullopt, std::nullopt, true);
}

} // namespace

ApiClient::ApiClient(std::shared_ptr<SessionHolder> session, std::function<void()> onSessionExpired,
                     QObject* parent)
    : ApiClient(std::move(session), std::move(onSessionExpired), Options{}, parent) {}

ApiClient::ApiClient(std::shared_ptr<SessionHolder> session, std::function<void()> onSessionExpired,
                     Options options, QObject* parent)
    : QObject(parent), _session(std::move(session)), _onSessionExpired(std::move(onSessionExpired)),
      _options(std::move(options)), _manager(new QNetworkAccessManager(this)) {
    // A redirect would carry the bearer token to wherever it points.
    _manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    const QUrl base(_options.baseUrl);
    // Plain http would put the tokens on the wire; only the local machine is exempt.
    _baseUrlAllowed = plain_download::isSecureOrLoopback(base);
    // A refused address does not fail the construction. Each transfer then returns an empty Reply,
    // so callers see an offline error. The parts of the address that may hold credentials are left
    // out of the log.
    if (!_baseUrlAllowed)
        qWarning().noquote()
            << "The API base URL setting (TENDAL_API_URL or preference \"api_url\") must be an "
               "https address, or http on a loopback address; every request is refused:"
            << base.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

ApiClient::~ApiClient() = default;

// Like its siblings, takes its arguments by value: the coroutine may still run after the caller's
// own objects are gone.
QCoro::Task<json::Value> ApiClient::get(QString path, std::optional<json::Value> query) {
    Request request;
    request.method = "GET";
    request.path = std::move(path);
    request.query = _clean(query);
    co_return co_await _send(std::move(request));
}

QCoro::Task<json::Value> ApiClient::post(QString path, std::optional<json::Value> body,
                                         std::optional<qint64> organizationId) {
    Request request;
    request.method = "POST";
    request.path = std::move(path);
    request.body = std::move(body);
    // Set before _attachHeaders runs, which leaves an organization header alone when it finds one.
    if (organizationId)
        request.headers.append({organizationHeader, QByteArray::number(*organizationId)});
    co_return co_await _send(std::move(request));
}

QCoro::Task<json::Value> ApiClient::put(QString path, json::Value body) {
    Request request;
    request.method = "PUT";
    request.path = std::move(path);
    request.body = std::move(body);
    co_return co_await _send(std::move(request));
}

QCoro::Task<json::Value> ApiClient::patch(QString path, json::Value body) {
    Request request;
    request.method = "PATCH";
    request.path = std::move(path);
    request.body = std::move(body);
    co_return co_await _send(std::move(request));
}

QCoro::Task<json::Value> ApiClient::del(QString path) {
    Request request;
    request.method = "DELETE";
    request.path = std::move(path);
    co_return co_await _send(std::move(request));
}

// Only the path is kept in the request. Each attempt opens the file anew, so the repeat after a
// 401 sends it from the start. An unreadable file reaches the caller as std::runtime_error, not as
// an ApiException.
QCoro::Task<json::Value> ApiClient::upload(QString path, QString fileName, QString localPath) {
    Request request;
    request.method = "POST";
    request.path = std::move(path);
    request.upload = std::pair{std::move(fileName), std::move(localPath)};
    co_return co_await _send(std::move(request));
}

QCoro::Task<json::Value> ApiClient::login(QString username, QString password) {
    Request request;
    request.method = "POST";
    request.path = QStringLiteral("/auth/login");
    json::Value body = json::Value::object();
    body["username"] = username.toStdString();
    body["password"] = password.toStdString();
    request.body = std::move(body);
    // Wrong credentials answered with a 401 must reach the caller as they are, not start a token
    // renewal.
    request.plain = true;
    json::Value answer = co_await _send(std::move(request));
    if (!answer.is_object())
        throw std::runtime_error("unexpected answer to the sign-in");
    co_return answer;
}

QCoro::Task<void> ApiClient::logout() {
    const std::optional<QString> token = _session->accessToken();
    if (!token)
        co_return;
    Request request;
    request.method = "GET";
    request.path = QStringLiteral("/auth/logout");
    // Set by hand, because a plain request does not pass through _attachHeaders.
    request.headers.append({authorizationHeader, "Bearer " + token->toUtf8()});
    request.plain = true;
    try {
        // Goes past _send, so the body is not decoded and an error status does not throw.
        co_await _transfer(std::move(request));
    } catch (...) {
        // Signing out goes on locally whatever the server says.
    }
}

// No query stays none, and a value that is not an object becomes an empty object. For example
// {"q":"","page":0,"x":null} becomes {"page":0}; if nothing is left, _transfer adds no query.
std::optional<json::Value> ApiClient::_clean(const std::optional<json::Value>& query) {
    if (!query)
        return std::nullopt;
    json::Value cleaned = json::Value::object();
    if (!query->is_object())
        return cleaned;
    for (const auto& [key, value] : query->items()) {
        if (value.is_null() || queryText(value).isEmpty())
            continue;
        cleaned[key] = value;
    }
    return cleaned;
}

// The common end of all calls but logout: gets the Reply, decodes it on a worker and decides
// between a value and an exception.
QCoro::Task<json::Value> ApiClient::_send(Request request) {
    Reply reply;
    if (request.plain)
        reply = co_await _transfer(std::move(request));
    else
        reply = co_await _fetch(std::move(request));
    // succeeded() is true only with a status present, so the dereference after it is valid.
    const bool noContent = reply.succeeded() && *reply.status == 204;
    // Failures go through the worker too, so that answers reach their callers in the order they
    // arrived.
    auto reading = [body = std::move(reply.body), unread = noContent || !reply.status] {
        if (const auto probe = decodeProbe())
            probe();
        return unread ? std::optional<json::Value>(json::Value()) : decode(body);
    };
    auto decoding = async::onWorker(std::move(reading));
    std::optional<json::Value> body = co_await std::move(decoding);
    // Only the body was moved out, so status and tooLarge still hold. An error page that is not
    // JSON keeps its status and gets null as data.
    if (!reply.succeeded())
        throw _translate(reply, std::move(body).value_or(json::Value()));
    if (noContent)
        co_return json::Value();
    // A success the client cannot read is no success.
    if (!body)
        throw ApiException(reply.status, json::Value(), false);
    co_return std::move(*body);
}

// The probe runs on the worker just before decoding. It is shared by all clients, and an empty
// function removes it.
void ApiClient::_setDecodeProbe(std::function<void()> probe) {
    const QMutexLocker lock(&decodeProbeMutex);
    decodeProbeSlot() = std::move(probe);
}

QCoro::Task<ApiClient::Reply> ApiClient::_fetch(Request request) {
    QPointer<ApiClient> self(this);
    // Reads the session at each attempt, so a repeat picks up the token saved by the renewal.
    _attachHeaders(request);
    // Passes a copy, because the request is still needed whole if a 401 calls for a repeat.
    Reply reply = co_await _transfer(request);
    if (!self)
        throwCancelled();
    if (reply.succeeded())
        co_return reply;
    co_return co_await _renewOn401(std::move(request), std::move(reply));
}

// Makes one HTTP exchange. Two timers and the size cap can abort it; each sets a flag first, and
// the code after the wait tells from the flags what happened.
QCoro::Task<ApiClient::Reply> ApiClient::_transfer(Request request) {
    if (!_baseUrlAllowed)
        co_return Reply{};

    QString address = _options.baseUrl;
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    address +=
        request.path.startsWith(QLatin1Char('/')) ? request.path : QLatin1Char('/') + request.path;
    QUrl url(address);
    if (request.query && !request.query->empty()) {
        // Encoded by hand: QUrlQuery leaves "+" alone, which servers read as a blank.
        QStringList pairs;
        // A query already in the path stays in front: "/items?x=1" with {"q":"a+b"} gives
        // x=1&q=a%2Bb.
        if (url.hasQuery())
            pairs.append(url.query(QUrl::FullyEncoded));
        for (const auto& [key, value] : request.query->items())
            pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(key)) +
                                             '=' + QUrl::toPercentEncoding(queryText(value))));
        // The pairs are already percent-encoded, and strict mode keeps Qt from correcting them.
        url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    }

    QNetworkRequest networkRequest(url);
    networkRequest.setRawHeader("Accept", "application/json");
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    const bool sendsBody = request.body || request.upload;
    // Bounds every stall, the upload's included; the total has a deadline of its own.
    networkRequest.setTransferTimeout(
        milliseconds(sendsBody ? std::max(_options.sendTimeout, _options.receiveTimeout)
                               : _options.receiveTimeout));

    QNetworkReply* reply = nullptr;
    if (request.upload) {
        QHttpMultiPart* form = fileForm(request.upload->first, request.upload->second);
        reply = _manager->sendCustomRequest(networkRequest, request.method, form);
        // The form is read during the whole upload, so it must not die before the reply; as its
        // child it is freed with it.
        form->setParent(reply);
    } else {
        QByteArray data;
        if (request.body) {
            // Set only when there is a body, so a GET or DELETE without one declares no content
            // type.
            networkRequest.setRawHeader("Content-Type", "application/json");
            data = encode(*request.body);
        }
        reply = _manager->sendCustomRequest(networkRequest, request.method, data);
    }

    // Qt has no connect time-out of its own. The limit covers setting up a new connection,
    // from its start to the finished TLS handshake; a kept-alive one is up already, and what
    // follows (a slow answer) is the transfer limit's to judge. Qt 6.4 does not say when a
    // request without a body went out over plain http, which is loopback only: connected at
    // once or refused.
    auto timedOut = std::make_shared<bool>(false);
    auto* connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    connectTimer->setInterval(milliseconds(_options.connectTimeout));
    // The flag is set before the abort, because aborting finishes the reply at once and can resume
    // the code that reads the flag.
    QObject::connect(connectTimer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    // The timer starts only when a socket begins to connect, so a request on a reused connection
    // never starts it. Any of the signals below shows that the connection stands and stops it.
    if (url.scheme() == QLatin1String("https"))
        QObject::connect(reply, &QNetworkReply::socketStartedConnecting, connectTimer,
                         qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::encrypted, connectTimer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::requestSent, connectTimer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, connectTimer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::readyRead, connectTimer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::uploadProgress, connectTimer,
                     [connectTimer](qint64 sent, qint64) {
                         // A progress report of zero bytes does not prove a connection.
                         if (sent > 0)
                             connectTimer->stop();
                     });

    // Bytes that keep trickling in never reset this one.
    auto* deadline = new QTimer(reply);
    // With the default limits, a server sending one byte every 20 seconds never trips the
    // 30-second stall limit, but is cut off here after 120 seconds.
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    deadline->start(
        milliseconds(request.upload ? _options.uploadTotalTimeout : _options.totalTimeout));

    // Read as it arrives, so that an answer past the cap is dropped before it is held whole:
    // refused at once when it announces its length, else once its bytes pass the cap.
    const qint64 cap = _options.maxAnswerBytes;
    // Shared between the slots and the coroutine, as the flags are, so each side sees what the
    // other wrote.
    auto received = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    const auto refuse = [reply, received, tooLarge] {
        *tooLarge = true;
        // Frees what was held at once instead of waiting for the queued abort.
        received->clear();
        // Not from within the reply's own signal.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, tooLarge, refuse] {
        bool known = false;
        // Without a usable Content-Length, known stays false and the byte count in the readyRead
        // slot decides. An answer of exactly the cap passes; one byte more is refused.
        const qint64 length =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (!*tooLarge && known && length > cap)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, cap, received, tooLarge, refuse] {
                         // Read even after a refusal, so that bytes arriving before the queued
                         // abort do not pile up in the reply.
                         const QByteArray bytes = reply->readAll();
                         if (*tooLarge)
                             return;
                         received->append(bytes);
                         if (received->size() > cap)
                             refuse();
                     });

    co_await reply;
    // Deletion waits for the event loop, so the reply can still be read below. The timers and the
    // form go with it.
    reply->deleteLater();

    Reply outcome;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Picks up bytes not yet taken by the readyRead slot. An aborted reply is closed and has
    // nothing more to give.
    if (!*tooLarge && reply->isOpen()) {
        received->append(reply->readAll());
        *tooLarge = received->size() > cap;
    }
    // Must come before the error check: the abort leaves a cancel error, which would turn this
    // into an offline failure. A 200 past the cap thus keeps its status, but succeeded() is false
    // and _send throws with null data.
    if (*tooLarge && status.isValid()) {
        outcome.status = status.toInt();
        outcome.tooLarge = true;
        co_return outcome;
    }
    // A reply cut off after its headers has a status but no whole body: no answer either.
    if (*timedOut || !status.isValid() || !isHttpAnswer(reply->error()))
        co_return outcome;
    outcome.status = status.toInt();
    outcome.body = std::move(*received);
    co_return outcome;
}

// The missing status is the only sign of an offline failure; any HTTP answer keeps its status and
// body.
ApiException ApiClient::_translate(const Reply& reply, json::Value body) {
    if (!reply.status)
        return ApiException(std::nullopt, std::nullopt, true);
    return ApiException(reply.status, std::move(body), false);
}

// The session's token replaces any earlier one, while the selected organization gives way to one
// the request already names.
void ApiClient::_attachHeaders(Request& request) const {
    if (const auto& token = _session->accessToken())
        setHeader(request.headers, authorizationHeader, "Bearer " + token->toUtf8());
    if (const auto& organization = _session->organizationId();
        organization && !hasHeader(request.headers, organizationHeader))
        setHeader(request.headers, organizationHeader, QByteArray::number(*organization));
}

// Returns every failure but a first 401 unchanged. A first 401 leads to a renewal and one repeat
// through _fetch. If that gets a 401 too, the nested call returns it because retried is set, and
// this one reports the expired session.
QCoro::Task<ApiClient::Reply> ApiClient::_renewOn401(Request request, Reply failure) {
    if (!failure.status || *failure.status != 401 || request.retried)
        co_return failure;
    QPointer<ApiClient> self(this);
    const std::optional<QString> token = co_await _renewAccessToken();
    if (!self)
        throwCancelled();
    if (!token) {
        // Called before the throw, so the owner hears of the expiry whether or not the caller
        // handles the exception. Each waiting request makes this call for itself.
        if (_onSessionExpired)
            _onSessionExpired();
        throw SessionExpiredException::instance();
    }
    request.retried = true;
    setHeader(request.headers, authorizationHeader, "Bearer " + token->toUtf8());
    Reply repeat = co_await _fetch(std::move(request));
    if (!self)
        throwCancelled();
    // A Reply without a status does not equal 401, so losing the connection during the repeat does
    // not end the session.
    if (repeat.status == 401 && _onSessionExpired)
        _onSessionExpired();
    co_return repeat;
}

// The first caller starts the renewal and later ones join it. If three requests get a 401
// together, one refresh is sent and all three repeat with its token.
QCoro::Task<std::optional<QString>> ApiClient::_renewAccessToken() {
    // This own reference keeps the object alive after _runRenewal has cleared the member.
    std::shared_ptr<PendingRenewal> pending = _pendingRenewal;
    if (!pending) {
        pending = std::make_shared<PendingRenewal>();
        // Stored before the renewal starts, because that runs at once up to its first wait and may
        // even finish there, for example without a refresh token. It then finds and clears its own
        // entry.
        _pendingRenewal = pending;
        // Not awaited here: the renewal finishes on its own and wakes every waiter.
        auto running = _runRenewal(pending);
    }
    // Waiting for a signal that has already been emitted would never end.
    if (!pending->done)
        co_await qCoro(pending.get(), &PendingRenewal::finished);
    co_return pending->token;
}

QCoro::Task<void> ApiClient::_runRenewal(std::shared_ptr<PendingRenewal> pending) {
    QPointer<ApiClient> self(this);
    std::optional<QString> token;
    try {
        token = co_await _refresh();
    } catch (...) {
        // Any exception becomes a missing token, so that complete() is still reached and no waiter
        // hangs.
        token.reset();
    }
    // Cleared before the waiters wake: one that meets a new 401 must start a new renewal, not read
    // this finished one.
    if (self && _pendingRenewal == pending)
        _pendingRenewal.reset();
    pending->complete(std::move(token));
}

// Trades the refresh token for a new pair and returns the new access token, or none when there is
// no refresh token or the answer is unusable.
QCoro::Task<std::optional<QString>> ApiClient::_refresh() {
    const std::optional<QString> refreshToken = _session->refreshToken();
    if (!refreshToken)
        co_return std::nullopt;
    QPointer<ApiClient> self(this);
    // Holds the session itself, so that saving does not depend on the client's member.
    std::shared_ptr<SessionHolder> session = _session;

    Request request;
    request.method = "POST";
    request.path = QStringLiteral("/auth/refresh");
    json::Value body = json::Value::object();
    body["refresh_token"] = refreshToken->toStdString();
    request.body = std::move(body);
    // A 401 to the refresh itself must not start a renewal, which would wait for this very one.
    request.plain = true;
    const json::Value answer = co_await _send(std::move(request));
    if (!self || !answer.is_object())
        co_return std::nullopt;

    const auto access = answer.find("access_token");
    if (access == answer.end() || !access->is_string())
        co_return std::nullopt;
    // The server may leave out the refresh token or send null; the current one then stays in use.
    QString newRefresh = *refreshToken;
    if (const auto refresh = answer.find("refresh_token");
        refresh != answer.end() && !refresh->is_null()) {
        // A token of the wrong type rejects the whole answer before anything is saved.
        if (!refresh->is_string())
            co_return std::nullopt;
        newRefresh = QString::fromStdString(refresh->get<std::string>());
    }
    const QString newAccess = QString::fromStdString(access->get<std::string>());
    // Saved before returning, so the repeated requests find the new token in the session. If
    // saving throws, _runRenewal treats the renewal as failed.
    co_await session->saveTokens(newAccess, newRefresh);
    co_return newAccess;
}

#include "api_client.moc"
