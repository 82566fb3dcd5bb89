#pragma once

#include "http.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// Opaque random tokens. A refresh token belongs to one sign-in session and is replaced by every
// renewal; sign-out ends the session and all its tokens. Expiry is wall-clock time, so that a
// saved access token keeps its lifetime across a restart.
class Tokens {
public:
    struct Pair {
        QString access;
        QString refresh;
    };

    explicit Tokens(std::chrono::seconds accessLifetime) : _accessLifetime(accessLifetime) {}

    std::chrono::seconds accessLifetime() const { return _accessLifetime; }

    Pair signIn(int userId);
    // A new pair for a live refresh token, which stops working; none otherwise. The session's
    // access tokens that have expired by then are forgotten.
    std::optional<Pair> renew(const QString& refreshToken);
    // The user of a known access token that has not expired.
    std::optional<int> userOf(const QString& accessToken) const;
    // Ends the session of a known access token, expired or not; false when it is unknown.
    bool signOut(const QString& accessToken);

    // Called after every change of the tokens (a sign-in, a renewal, a sign-out).
    void setOnChange(std::function<void()> onChange) { _onChange = std::move(onChange); }
    // Every session and token, for the state file.
    Json saved() const;
    // Takes the tokens of saved(); throws std::runtime_error, changing nothing, for anything
    // else.
    void restore(const Json& saved);

private:
    struct Access {
        int userId = 0;
        quint64 session = 0;
        qint64 expiresAt = 0; // milliseconds since the epoch
    };
    struct Session {
        int userId = 0;
        QString refresh;
    };

    QString issueAccess(int userId, quint64 session);
    void changed() const;

    std::chrono::seconds _accessLifetime;
    quint64 _nextSession = 1;
    QHash<QString, Access> _access;
    QHash<QString, quint64> _refresh; // refresh token → session
    QHash<quint64, Session> _sessions;
    std::function<void()> _onChange;
};
