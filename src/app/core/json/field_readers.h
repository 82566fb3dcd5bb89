#pragma once

#include "core/json/json.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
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

// Each element read as an object by `reader`, in the server's order (a non-object element is
// read as an empty one); a non-list gives none. The elements are read in place, so a large
// answer is not copied. `Row` is what the reader's result is stored as, by default its own type.
template <class Row = void, class Reader>
auto list(const json::Value& object, std::string_view key, Reader&& reader) {
    using Result = std::decay_t<std::invoke_result_t<Reader&, const json::Value&>>;
    using Stored = std::conditional_t<std::is_void_v<Row>, Result, Row>;
    static const json::Value emptyObject = json::Value::object();
    std::vector<Stored> rows;
    const json::Value& elements = json::at(object, key);
    if (!elements.is_array())
        return rows;
    rows.reserve(elements.size());
    for (const json::Value& element : elements)
        rows.push_back(std::invoke(reader, element.is_object() ? element : emptyObject));
    return rows;
}

} // namespace fields
