/*
 * Gives API exceptions their printable form, built from status and body for both toString and
 * what, and holds the shared expired-session exception.
 */
#include "services/api/api_exception.h"

#include <utility>

namespace {

// A 404 with {"a":1} prints as ApiException(404, {"a":1}), an offline failure as
// ApiException(null, null).
std::string _describe(const ApiException& error) {
    std::string text = "ApiException(";
    text += error.statusCode ? std::to_string(*error.statusCode) : "null";
    text += ", ";
    // A body with broken UTF-8 must still print rather than throw.
    text += error.data ? error.data->dump(-1, ' ', false, json::Value::error_handler_t::replace)
                       : "null";
    text += ")";
    return text;
}

} // namespace

ApiException::ApiException(std::optional<int> statusCode, std::optional<json::Value> data,
                           bool offline)
    : statusCode(statusCode), data(std::move(data)), offline(offline) {}

QString ApiException::toString() const {
    return QString::fromStdString(_describe(*this));
}

const char* ApiException::what() const noexcept {
    try {
        // Kept in a member because the returned pointer must outlast the call; the next call
        // rewrites it.
        _what = _describe(*this);
    } catch (...) {
        // An exception leaving a noexcept function would end the program, so a literal stands in.
        return "ApiException";
    }
    return _what.c_str();
}

SessionExpiredException::SessionExpiredException() : ApiException(401, std::nullopt, false) {}

const SessionExpiredException& SessionExpiredException::instance() {
    static const SessionExpiredException shared;
    return shared;
}
