#pragma once

#include "http.h"

#include <QAbstractHttpServer>

class QTcpSocket;

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <variant>

class Store;
class Tokens;

// Who is asking, and in which company, for requests that need a signed-in user.
struct Caller {
    const Json* user = nullptr;
    const Json* organization = nullptr; // null when the user belongs to no company
    const Json* membership = nullptr;   // the user's membership of it, null for staff outside it
    bool staff = false;                 // "SUPER_ADMIN" or "SUPPORT"

    long long organizationId() const;
    std::string role() const; // the company role, empty without membership
    // SUPERVISOR, ADMIN or OWNER of the company, or the platform's SUPER_ADMIN.
    bool reachesSupervisor() const;
    // ADMIN or OWNER of the company, or the platform's SUPER_ADMIN.
    bool reachesAdmin() const;
};

// Routes by exact method and path; a path ending in "/{id}" (or in "/{id}/<word>") takes any
// segment in that place, given to the handler as the request's pathArgument. Public routes see the
// bare request; the others first get a live bearer token and the company of "x-organization-id"
// (else the user's default company).
class SampleServer : public QAbstractHttpServer {
public:
    using PublicHandler = std::function<Reply(const Request&)>;
    using Handler = std::function<Reply(const Request&, const Caller&)>;

    SampleServer(const Store& store, const Tokens& tokens);

    void addPublic(const QString& method, const QString& path, PublicHandler handler);
    void add(const QString& method, const QString& path, Handler handler);
    // "http://127.0.0.1:<port>" once it listens, for addresses of its own in answers.
    QString baseUrl();
    // One line per answered request on standard output: "GET /me/context 200".
    void setRequestLog(bool on) { _log = on; }

    // What the fault switch (POST /__faults, loopback peers only) makes the server do.
    enum class Fault { None, Fail500, Drop, CommitThenDrop, CommitThen500 };
    // Who answers the switch's {"bank": …} orders, which play the bank for a QR charge.
    void setBank(std::function<Reply(const Json& order)> bank) { _bank = std::move(bank); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Reply dispatch(Request request);
    // The fault switch's own route, which no fault touches.
    Reply switchFault(const Request& request, const QTcpSocket& socket);
    // The caller, or the failure that stops the request.
    std::variant<Caller, Reply> identify(const Request& request) const;

    const Store& _store;
    const Tokens& _tokens;
    std::map<std::pair<QString, QString>, PublicHandler> _public;
    std::map<std::pair<QString, QString>, Handler> _private;
    bool _log = false;
    Fault _fault = Fault::None;
    std::function<Reply(const Json&)> _bank;
};

// Bearer token of the request, empty when there is none.
QString bearerToken(const Request& request);
bool isPlatformStaff(const Json& user);
// "Name Last name", else the user name.
std::string displayName(const Json& user);
// Lower case without accents, so "azucar" finds "Azúcar".
QString folded(const QString& text);
// Whether a folded needle is in any of the values.
bool matches(const QString& needle, std::initializer_list<std::string> values);
