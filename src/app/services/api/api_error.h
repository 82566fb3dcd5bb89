#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QStringList>

#include <exception>

// The one short Spanish text a failed call shows: session and connection first, then the
// server's own message, then a text by status, then a generic text.
namespace api_error {

QString errorMessage(const std::exception& error);
// Accepts any thrown object (or none) and never rethrows.
QString errorMessage(const std::exception_ptr& error);

// Texts of a nested object's values, depth first in key order; other kinds are skipped.
QStringList _flatten(const json::Value& map);

// Server messages shaped like "auth.INVALID_CREDENTIALS" are machine codes, never shown.
bool _isInternalCode(const QString& text);

} // namespace api_error
