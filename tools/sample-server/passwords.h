#pragma once

#include "http.h"

#include <QString>

#include <optional>
#include <string>

// Passwords of the demo users: the data files hold them in plain text; one that a user chose is
// kept as a salted digest ("password_digest"), so the state file never holds it.
namespace passwords {

// Whether the typed password is the user's.
bool matches(const Json& user, const std::string& typed);
// The values that give the user that password and lift the demand to change it.
Json chosen(const std::string& password);
// Why a new password breaks the rules (at least 8 UTF-16 code units, a digit 0-9 and a
// character outside A-Z, a-z and 0-9), or none.
std::optional<std::string> refusal(const QString& password);

} // namespace passwords
