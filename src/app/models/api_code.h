#pragma once

#include "core/json/json_value.h"

#include <QString>

#include <optional>
#include <string>

// Lookups shared by the value classes over a fixed table of server codes (roles, modules,
// business kinds). `Code` needs `values()` and `api()`.
namespace api_code {

// Exact, case-sensitive match of the server's text.
template <class Code> std::optional<Code> find(const QString& text) {
    for (const Code code : Code::values()) {
        if (code.api() == text)
            return code;
    }
    return std::nullopt;
}

// Anything that is not a text is none.
template <class Code> std::optional<Code> find(const json::Value& value) {
    if (!value.is_string())
        return std::nullopt;
    return find<Code>(QString::fromStdString(value.get_ref<const std::string&>()));
}

} // namespace api_code
