/*
 * Checks a typed password against a user's row and builds the values that replace it. chosen()
 * writes the three-part text that matches() later splits and recomputes, so both must keep one
 * layout and go through digest(). refusal() is separate: chosen() does not call it, so the rules
 * hold only where a caller asks first.
 */
#include "passwords.h"

#include "store.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace {

QByteArray digest(const QByteArray& salt, const std::string& password) {
    return QCryptographicHash::hash(salt + QByteArray::fromStdString(password),
                                    QCryptographicHash::Sha256)
        .toHex();
}

bool isAsciiLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

} // namespace

namespace passwords {

// "sha256:<salt in hex>:<digest in hex>"
bool matches(const Json& user, const std::string& typed) {
    // Once a digest is kept it alone decides; the plain "password" counts only without one.
    const std::string kept = row::text(user, "password_digest");
    if (kept.empty())
        return !typed.empty() && row::text(user, "password") == typed;
    // Hex digits hold no colon, so a well-formed value splits into exactly three parts.
    const QList<QByteArray> parts = QByteArray::fromStdString(kept).split(':');
    return parts.size() == 3 && parts[0] == "sha256" &&
           digest(QByteArray::fromHex(parts[1]), typed) == parts[2];
}

Json chosen(const std::string& password) {
    std::array<quint32, 4> words{};
    // Four 32-bit words make a 16-byte salt, stored as 32 hex digits.
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray salt(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return {{"password", nullptr},
            {"password_digest",
             "sha256:" + salt.toHex().toStdString() + ":" + digest(salt, password).toStdString()},
            {"must_change_password", false}};
}

std::optional<std::string> refusal(const QString& password) {
    const bool hasDigit = std::any_of(password.begin(), password.end(), [](QChar c) {
        return c.unicode() >= '0' && c.unicode() <= '9';
    });
    // Letters outside ASCII count as symbols: "contraseñ1" passes through its ñ.
    const bool hasSymbol = !std::all_of(password.begin(), password.end(), isAsciiLetterOrDigit);
    if (password.size() < 8 || !hasDigit || !hasSymbol)
        return "La contraseña nueva necesita al menos 8 caracteres, un número y un símbolo";
    return std::nullopt;
}

} // namespace passwords
