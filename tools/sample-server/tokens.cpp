#include "tokens.h"

#include <QRandomGenerator>

#include <array>
#include <iterator>

namespace {

QString randomToken() {
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words)).toHex());
}

} // namespace

QString Tokens::issueAccess(int userId, quint64 session) {
    const QString token = randomToken();
    _access.insert(token, Access{userId, session, QDeadlineTimer(_accessLifetime)});
    return token;
}

Tokens::Pair Tokens::signIn(int userId) {
    const quint64 session = _nextSession++;
    const QString refresh = randomToken();
    _sessions.insert(session, Session{userId, refresh});
    _refresh.insert(refresh, session);
    return Pair{issueAccess(userId, session), refresh};
}

std::optional<Tokens::Pair> Tokens::renew(const QString& refreshToken) {
    const auto found = _refresh.constFind(refreshToken);
    if (found == _refresh.constEnd())
        return std::nullopt;
    const quint64 session = *found;
    _refresh.erase(found);
    Session& owner = _sessions[session];
    owner.refresh = randomToken();
    _refresh.insert(owner.refresh, session);
    return Pair{issueAccess(owner.userId, session), owner.refresh};
}

std::optional<int> Tokens::userOf(const QString& accessToken) const {
    const auto found = _access.constFind(accessToken);
    if (found == _access.constEnd() || found->expiry.hasExpired())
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
    return true;
}
