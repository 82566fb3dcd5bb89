#pragma once

#include "core/json/field_readers.h"
#include "core/json/json.h"

#include <QtGlobal>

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
        Paginated result;
        result.data = fields::list<T>(answer, "data", reader);
        result.total = fields::integer(answer, "total", 0);
        result.page = fields::integer(answer, "page", 1);
        result.pageCount = fields::integer(answer, "pageCount", 1);
        return result;
    }

    bool operator==(const Paginated&) const = default;
};
