#pragma once

#include "core/json/json_value.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

// A failed server call: the HTTP status and decoded body when an answer arrived, `offline`
// when none did.
class ApiException : public std::exception {
public:
    ApiException() = default;
    ApiException(std::optional<int> statusCode, std::optional<json::Value> data,
                 bool offline = false);

    std::optional<int> statusCode;
    std::optional<json::Value> data;
    bool offline = false;

    // "ApiException(<status>, <data>)", "null" standing for a missing part.
    QString toString() const;
    const char* what() const noexcept override;

private:
    mutable std::string _what;
};

// The access token could not be renewed; the session has already been ended when it is raised.
class SessionExpiredException : public ApiException {
public:
    SessionExpiredException();

    static const SessionExpiredException& instance();
};
