#pragma once

#include <variant>

// Signed in: the holder has both tokens.
struct SignedIn {
    bool operator==(const SignedIn&) const = default;
};

// Signed out; `expired` when the session ended because the token could not be renewed, so the
// sign-in screen can say why.
struct SignedOut {
    bool expired = false;
    bool operator==(const SignedOut&) const = default;
};

using SessionState = std::variant<SignedIn, SignedOut>;

inline bool isSignedIn(const SessionState& state) {
    return std::holds_alternative<SignedIn>(state);
}

inline bool isExpired(const SessionState& state) {
    const auto* out = std::get_if<SignedOut>(&state);
    return out && out->expired;
}
