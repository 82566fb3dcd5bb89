/*
 * Receives each HTTP request, finds its route, works out who is asking and writes the reply.
 * handleRequest copies the request into a plain Request, applies any simulated fault, and
 * otherwise lets dispatch choose between the public and the guarded route tables. Guarded handlers
 * run only after identify has turned the bearer token and the company header into a Caller, whose
 * pointers lead into the Store. The fault mode is shared state: once set through its own route, it
 * holds for later requests until it is set again. Text folding and user helpers used by other
 * routes are here too.
 */
#include "server.h"

#include "store.h"
#include "tokens.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>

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
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    default:
        return QStringLiteral("OTHER");
    }
}

Request read(const QHttpServerRequest& source) {
    Request r;
    r.method = methodName(source.method());
    // Encoded: a "/" inside a segment (a scanned code) must not split it.
    r.path = source.url().path(QUrl::FullyEncoded);
    r.query = source.query();
    // Names are put in lower case, so look-ups must use lower case as well, as "x-organization-id"
    // does below.
    for (const auto& [name, value] : source.headers())
        r.headers.insert(name.toLower(), value);
    r.rawBody = source.body();
    // An upload's form is read by its own route.
    if (!r.rawBody.trimmed().isEmpty() && !r.header("content-type").startsWith("multipart/")) {
        // With exceptions turned off, bad JSON comes back as a discarded value; it is replaced
        // with null and flagged through bodyIsJson, which dispatch turns into a 400.
        r.body = Json::parse(r.rawBody.constData(), r.rawBody.constData() + r.rawBody.size(),
                             nullptr, false);
        r.bodyIsJson = !r.body.is_discarded();
        if (!r.bodyIsJson)
            r.body = nullptr;
    }
    return r;
}

void write(QHttpServerResponder& responder, const Reply& reply) {
    // A reply carries either a JSON body or raw file bytes; the JSON wins when it is set, even if
    // it is a JSON null.
    const QByteArray data = reply.body ? QByteArray::fromStdString(reply.body->dump()) : reply.file;
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    if (reply.body)
        responder.writeHeader("Content-Type", "application/json; charset=utf-8");
    else if (!reply.fileType.isEmpty())
        responder.writeHeader("Content-Type", reply.fileType);
    if (reply.status != 204) // a 204 must not announce a length
        responder.writeHeader("Content-Length", QByteArray::number(data.size()));
    responder.writeBody(data);
}

// Accepts " 7 " as 7; "0", "-3", "7x" and overflowing numbers give nullopt.
std::optional<long long> positiveInteger(const QByteArray& text) {
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok);
    return ok && value > 0 ? std::optional(value) : std::nullopt;
}

} // namespace

// Zero means no company here, but Store::find and Store::rows read zero as "any company". A
// handler must therefore rule out a null organization before passing this on as a filter.
long long Caller::organizationId() const {
    return organization ? row::id(*organization) : 0;
}

std::string Caller::role() const {
    return membership ? row::text(*membership, "role") : "";
}

namespace {

bool isSuperAdmin(const Json* user) {
    // A missing user or a value that is not an array ends up as "no", without an exception.
    const Json platform = user ? row::value(*user, "platform_roles") : Json();
    return platform.is_array() &&
           std::find(platform.begin(), platform.end(), "SUPER_ADMIN") != platform.end();
}

} // namespace

bool Caller::reachesSupervisor() const {
    return role() == "SUPERVISOR" || reachesAdmin();
}

bool Caller::reachesAdmin() const {
    const std::string company = role();
    // Stricter than the staff flag: SUPPORT sets that flag but does not pass here without a
    // company role.
    return company == "ADMIN" || company == "OWNER" || isSuperAdmin(user);
}

QString bearerToken(const Request& request) {
    const QByteArray value = request.header("authorization").trimmed();
    // The scheme is matched with its exact case and a blank; the 7 below is the length of "Bearer
    // ". Anything else gives an empty token, which identify answers with a 401.
    if (!value.startsWith("Bearer "))
        return {};
    return QString::fromLatin1(value.mid(7).trimmed());
}

bool isPlatformStaff(const Json& user) {
    const Json roles = row::value(user, "platform_roles");
    if (!roles.is_array())
        return false;
    for (const auto& role : roles)
        if (role == "SUPER_ADMIN" || role == "SUPPORT")
            return true;
    return false;
}

std::string displayName(const Json& user) {
    std::string name = row::text(user, "name");
    const std::string last = row::text(user, "last_name");
    // The blank goes in only between two names, so a user with just a last name gets no leading
    // space.
    if (!last.empty())
        name += (name.empty() ? "" : " ") + last;
    return name.empty() ? row::text(user, "username") : name;
}

SampleServer::SampleServer(const Store& store, const Tokens& tokens)
    : _store(store), _tokens(tokens) {}

QString SampleServer::baseUrl() {
    // The list is empty until the server listens, so an address asked for earlier is empty.
    const QList<quint16> ports = serverPorts();
    return ports.isEmpty() ? QString() : QStringLiteral("http://127.0.0.1:%1").arg(ports.front());
}

void SampleServer::addPublic(const QString& method, const QString& path, PublicHandler handler) {
    // The key is the method and path together; adding the same pair again replaces the earlier
    // handler.
    _public[{method, path}] = std::move(handler);
}

void SampleServer::add(const QString& method, const QString& path, Handler handler) {
    _private[{method, path}] = std::move(handler);
}

bool SampleServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const Request incoming = read(request);
    Reply reply;
    // Tested ahead of the faults, so a server in Drop mode can still be switched back.
    if (incoming.path == QLatin1String("/__faults")) {
        reply = switchFault(incoming, *socket);
    } else {
        // The bookings a client sends once under an idempotency key.
        const bool sale = incoming.method == QLatin1String("POST") &&
                          (incoming.path == QLatin1String("/sales") ||
                           incoming.path == QLatin1String("/receivables/payments"));
        // Drop cuts each request other than the switch, before dispatch, so nothing is carried
        // out. The other modes touch only the two booking routes.
        if (_fault == Fault::Drop) {
            socket->abort();
            return true;
        }
        if (sale && _fault == Fault::Fail500) {
            reply = failure(500, "Falla simulada del servidor.");
        } else {
            // For the commit-then modes the handler must run first: its effects stay, and only the
            // answer is lost or swapped for a 500. Fail500 skips this step, so nothing is booked.
            reply = dispatch(incoming);
            if (sale && _fault == Fault::CommitThenDrop) {
                socket->abort(); // booked, but the client never hears of it
                return true;
            }
            if (sale && _fault == Fault::CommitThen500)
                reply = failure(500, "Falla simulada del servidor.");
        }
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    write(responder, reply);
    if (_log) {
        std::printf("%s %s %d\n", qPrintable(incoming.method), qPrintable(incoming.path),
                    reply.status);
        // Flushed per line so that a program reading the output through a pipe sees the request at
        // once.
        std::fflush(stdout);
    }
    // True tells Qt that the request was taken care of; an unknown route has already had its 404
    // from dispatch.
    return true;
}

Reply SampleServer::switchFault(const Request& request, const QTcpSocket& socket) {
    // No token guards it, so only this machine may flip it, whatever address the server binds.
    if (!socket.peerAddress().isLoopback())
        return failure(403, "El interruptor de fallas solo se usa desde esta máquina.");
    if (request.method != QLatin1String("POST"))
        return failure(405, "El interruptor de fallas solo acepta POST.");
    static const std::map<std::string, Fault> modes = {{"none", Fault::None},
                                                       {"500", Fault::Fail500},
                                                       {"drop", Fault::Drop},
                                                       {"commit-then-drop", Fault::CommitThenDrop},
                                                       {"commit-then-500", Fault::CommitThen500}};
    // A "bank" order is looked for first, so a body with both "bank" and "mode" goes to the bank
    // and leaves the fault mode as it was.
    if (request.bodyIsJson && request.body.is_object() && request.body.contains("bank"))
        return _bank ? _bank(request.body) : failure(404, "Este servidor no tiene banco.");
    const Json mode = request.bodyIsJson ? row::value(request.body, "mode") : Json();
    // The type is tested before get, which would throw on a mode that is not a string.
    const auto found = mode.is_string() ? modes.find(mode.get<std::string>()) : modes.end();
    if (found == modes.end())
        return fieldFailure(400, "mode",
                            "El modo debe ser none, 500, drop, commit-then-drop o "
                            "commit-then-500.");
    _fault = found->second;
    return Reply::json(200, {{"mode", found->first}});
}

void SampleServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    write(responder, failure(404, "No encontrado"));
}

// Takes the request by value because it fills in pathArgument on its own copy. It tries the exact
// path, then "{id}" as the last segment, then "{id}" as the last but one, so a fixed path wins
// over a pattern.
Reply SampleServer::dispatch(Request request) {
    const std::pair key{request.method, request.path};
    auto open = _public.find(key);
    auto guarded = _private.find(key);
    const qsizetype slash = request.path.lastIndexOf(QLatin1Char('/'));
    // For "/sales/42" the slash is at 6, the key becomes "/sales/{id}" and the argument "42". A
    // path with one segment or with a trailing slash has no last segment to replace and is
    // skipped.
    if (open == _public.end() && guarded == _private.end() && slash > 0 &&
        slash + 1 < request.path.size()) {
        const std::pair any{request.method, request.path.left(slash) + QStringLiteral("/{id}")};
        open = _public.find(any);
        guarded = _private.find(any);
        request.pathArgument = request.path.mid(slash + 1);
    }
    // An action on a record: ".../<id>/cancel".
    const qsizetype before = slash > 0 ? request.path.lastIndexOf(QLatin1Char('/'), slash - 1) : -1;
    // For "/sales/42/cancel" before is 6 and slash is 9, so the key is "/sales/{id}/cancel" and
    // the argument is the 9 - 6 - 1 = 2 characters "42".
    if (open == _public.end() && guarded == _private.end() && before > 0 && before + 1 < slash) {
        const std::pair any{request.method, request.path.left(before) + QStringLiteral("/{id}") +
                                                request.path.mid(slash)};
        open = _public.find(any);
        guarded = _private.find(any);
        request.pathArgument = request.path.mid(before + 1, slash - before - 1);
    }
    if (open == _public.end() && guarded == _private.end())
        return failure(404, "No encontrado");
    // Comes after the route search and before the token check: an unknown path gets its 404
    // whatever the body, and broken JSON gets a 400 even without a token.
    if (!request.bodyIsJson)
        return failure(400, "El cuerpo de la solicitud no es JSON válido.");
    // If a route were in both tables, the public one would answer and no caller would be
    // identified.
    if (open != _public.end())
        return open->second(request);
    auto caller = identify(request);
    if (auto* stop = std::get_if<Reply>(&caller))
        return *stop;
    return guarded->second(request, std::get<Caller>(caller));
}

std::variant<Caller, Reply> SampleServer::identify(const Request& request) const {
    const QString token = bearerToken(request);
    if (token.isEmpty())
        return failure(401, "Falta el token de acceso.");
    const auto userId = _tokens.userOf(token);
    // The user is looked up again on each request, so a token whose user is not in the store gets
    // the same 401 as an unknown token.
    const Json* user = userId ? _store.find("users", *userId) : nullptr;
    if (!user)
        return failure(401, "El token de acceso no es válido o venció.");

    Caller caller;
    caller.user = user;
    caller.staff = isPlatformStaff(*user);
    // A header that is present must name a usable company; there is no falling back to the default
    // one.
    if (request.headers.contains("x-organization-id")) {
        const auto wanted = positiveInteger(request.header("x-organization-id"));
        if (!wanted)
            return failure(400, "El encabezado x-organization-id no es válido.");
        caller.organization = _store.find("organizations", *wanted);
        caller.membership = caller.organization ? _store.membership(*user, *wanted) : nullptr;
        // Staff learn that a company does not exist. Others get the same 403 for a missing company
        // as for one they do not belong to.
        if (!caller.organization && caller.staff)
            return failure(404, "Empresa no encontrada.");
        // Staff may pass without a membership, in which case role() is empty and handlers must
        // rely on the staff flag or the platform roles.
        if (!caller.membership && !caller.staff)
            return failure(403, "No tienes acceso a esta empresa.");
        return caller;
    }
    // The assignment inside the condition is intended. Without a membership, staff get the first
    // company in the table, and other users go on with a null organization, which handlers have to
    // check.
    if ((caller.membership = _store.defaultMembership(*user)))
        caller.organization =
            _store.find("organizations", row::integer(*caller.membership, "organization_id"));
    else if (caller.staff && !_store.rows("organizations").empty())
        caller.organization = _store.rows("organizations").front();
    return caller;
}

QString folded(const QString& text) {
    // Decomposing splits "ú" into "u" and a combining accent, and the loop drops the accent. "ñ"
    // loses its tilde the same way, so "Ñandú" becomes "nandu".
    const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}

// Folds the values but not the needle, so the caller must have folded it. An empty needle is
// contained in any non-empty value and would match; empty values are skipped.
bool matches(const QString& needle, std::initializer_list<std::string> values) {
    for (const std::string& value : values)
        if (!value.empty() && folded(QString::fromStdString(value)).contains(needle))
            return true;
    return false;
}
