#pragma once

#include "models/json.h"

#include <QtGlobal>

#include <functional>
#include <vector>

// One page of a list answer. A missing or unreadable envelope is an empty first and last page.
template <class T> struct Paginated {
    std::vector<T> data;
    qint64 total = 0;
    qint64 page = 1;
    qint64 pageCount = 1;

    // `reader` is called once per element with an object (a non-object element is read as an
    // empty one); whatever it throws is not caught here.
    template <class Reader> static Paginated fromJson(const json::Value& answer, Reader&& reader) {
        static const json::Value emptyObject = json::Value::object();
        Paginated result;
        const json::Value& rows = json::at(answer, "data");
        if (rows.is_array()) {
            result.data.reserve(rows.size());
            for (const auto& row : rows)
                result.data.push_back(std::invoke(reader, row.is_object() ? row : emptyObject));
        }
        result.total = json::asInt(json::at(answer, "total")).value_or(0);
        result.page = json::asInt(json::at(answer, "page")).value_or(1);
        result.pageCount = json::asInt(json::at(answer, "pageCount")).value_or(1);
        return result;
    }
};
