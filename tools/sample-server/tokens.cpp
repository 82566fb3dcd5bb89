#include "tokens.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <array>
#include <iterator>
#include <stdexcept>

namespace {

QString randomToken() {
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words)).toHex());
}

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

const Json& member(const Json& object, const char* key, bool (Json::*is)() const noexcept) {
    if (!object.is_object() || !object.contains(key) || !(object[key].*is)())
        throw std::runtime_error(std::string("tokens: bad or missing \"") + key + "\"");
    return object[key];
}

QString token(const Json& object, const char* key) {
    const QString text =
        QString::fromStdString(member(object, key, &Json::is_string).get<std::string>());
    if (text.isEmpty())
        throw std::runtime_error(std::string("tokens: empty \"") + key + "\"");
    return text;
}

} // namespace

void Tokens::changed() const {
    if (_onChange)
        _onChange();
}

QString Tokens::issueAccess(int userId, quint64 session) {
    const QString token = randomToken();
    const qint64 lifetime = std::chrono::milliseconds(_accessLifetime).count();
    _access.insert(token, Access{userId, session, now() + lifetime});
    return token;
}

Tokens::Pair Tokens::signIn(int userId) {
    const quint64 session = _nextSession++;
    const QString refresh = randomToken();
    _sessions.insert(session, Session{userId, refresh});
    _refresh.insert(refresh, session);
    Pair pair{issueAccess(userId, session), refresh};
    changed();
    return pair;
}

std::optional<Tokens::Pair> Tokens::renew(const QString& refreshToken) {
    const auto found = _refresh.constFind(refreshToken);
    if (found == _refresh.constEnd())
        return std::nullopt;
    const quint64 session = *found;
    _refresh.erase(found);
    // The client goes on with the new access token; the expired ones would only pile up.
    const qint64 moment = now();
    for (auto it = _access.begin(); it != _access.end();)
        it = it->session == session && it->expiresAt <= moment ? _access.erase(it) : std::next(it);
    Session& owner = _sessions[session];
    owner.refresh = randomToken();
    _refresh.insert(owner.refresh, session);
    Pair pair{issueAccess(owner.userId, session), owner.refresh};
    changed();
    return pair;
}

std::optional<int> Tokens::userOf(const QString& accessToken) const {
    const auto found = _access.constFind(accessToken);
    if (found == _access.constEnd() || found->expiresAt <= now())
        return std::nullopt;
    return found->userId;
}

bool Tokens::signOut(const QString& accessToken) {
    const auto found = _access.constFind(accessToken);
    if (found == _access.constEnd())
        return false;
    const quint64 session = found->session;
    _refresh.remove(_sessions.value(session).refresh);
    _sessions.remove(session);
    for (auto it = _access.begin(); it != _access.end();)
        it = it->session == session ? _access.erase(it) : std::next(it);
    changed();
    return true;
}

Json Tokens::saved() const {
    Json sessions = Json::array();
    for (auto it = _sessions.constBegin(); it != _sessions.constEnd(); ++it)
        sessions.push_back({{"id", it.key()},
                            {"user_id", it->userId},
                            {"refresh_token", it->refresh.toStdString()}});
    Json access = Json::array();
    for (auto it = _access.constBegin(); it != _access.constEnd(); ++it)
        access.push_back({{"token", it.key().toStdString()},
                          {"session", it->session},
                          {"user_id", it->userId},
                          {"expires_at_ms", it->expiresAt}});
    return {{"next_session", _nextSession}, {"sessions", sessions}, {"access", access}};
}

void Tokens::restore(const Json& saved) {
    QHash<quint64, Session> sessions;
    QHash<QString, quint64> refresh;
    QHash<QString, Access> access;
    quint64 next = member(saved, "next_session", &Json::is_number_unsigned).get<quint64>();
    for (const Json& s : member(saved, "sessions", &Json::is_array)) {
        const quint64 id = member(s, "id", &Json::is_number_unsigned).get<quint64>();
        const QString token = ::token(s, "refresh_token");
        sessions.insert(id,
                        Session{member(s, "user_id", &Json::is_number_integer).get<int>(), token});
        refresh.insert(token, id);
        next = std::max(next, id + 1);
    }
    for (const Json& a : member(saved, "access", &Json::is_array)) {
        const quint64 session = member(a, "session", &Json::is_number_unsigned).get<quint64>();
        if (!sessions.contains(session))
            throw std::runtime_error("tokens: an access token of an unknown session");
        access.insert(token(a, "token"),
                      Access{member(a, "user_id", &Json::is_number_integer).get<int>(), session,
                             member(a, "expires_at_ms", &Json::is_number_integer).get<qint64>()});
    }
    _nextSession = next;
    _sessions = std::move(sessions);
    _refresh = std::move(refresh);
    _access = std::move(access);
}
