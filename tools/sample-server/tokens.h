#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

// Opaque random tokens held in memory for the run. A refresh token belongs to one sign-in
// session and is replaced by every renewal; sign-out ends the session and all its tokens.
class Tokens {
public:
    struct Pair {
        QString access;
        QString refresh;
    };

    explicit Tokens(std::chrono::seconds accessLifetime) : _accessLifetime(accessLifetime) {}

    std::chrono::seconds accessLifetime() const { return _accessLifetime; }

    Pair signIn(int userId);
    // A new pair for a live refresh token, which stops working; none otherwise.
    std::optional<Pair> renew(const QString& refreshToken);
    // The user of a known access token that has not expired.
    std::optional<int> userOf(const QString& accessToken) const;
    // Ends the session of a known access token, expired or not; false when it is unknown.
    bool signOut(const QString& accessToken);

private:
    struct Access {
        int userId = 0;
        quint64 session = 0;
        QDeadlineTimer expiry;
    };
    struct Session {
        int userId = 0;
        QString refresh;
    };

    QString issueAccess(int userId, quint64 session);

    std::chrono::seconds _accessLifetime;
    quint64 _nextSession = 1;
    QHash<QString, Access> _access;
    QHash<QString, quint64> _refresh; // refresh token → session
    QHash<quint64, Session> _sessions;
};
