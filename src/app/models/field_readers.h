#pragma once

#include "models/json.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// A model field read from one key of an object; a non-object reads as one without the key.
namespace fields {

inline std::optional<QString> text(const json::Value& object, std::string_view key) {
    return json::asString(json::at(object, key));
}

inline QString text(const json::Value& object, std::string_view key, const QString& fallback) {
    return text(object, key).value_or(fallback);
}

inline std::optional<qint64> integer(const json::Value& object, std::string_view key) {
    return json::asInt(json::at(object, key));
}

inline qint64 integer(const json::Value& object, std::string_view key, qint64 fallback) {
    return integer(object, key).value_or(fallback);
}

// Each element read as an object by `reader`, in the server's order; a non-list gives none.
template <class Reader>
auto list(const json::Value& object, std::string_view key, Reader&& reader) {
    using T = std::decay_t<decltype(reader(std::declval<const json::Value&>()))>;
    std::vector<T> rows;
    for (const json::Value& element : json::asJsonList(json::at(object, key)))
        rows.push_back(reader(element));
    return rows;
}

} // namespace fields
