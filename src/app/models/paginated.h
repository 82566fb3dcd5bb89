#pragma once

#include "core/json/field_readers.h"
#include "core/json/json.h"
#include "platform/async/on_worker.h"

#include <QCoroTask>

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

    // fromJson on the worker of async::onWorker, which also frees the answer: a long page costs
    // the UI thread nothing. `reader` runs there and must share nothing mutable.
    template <class Reader> static QCoro::Task<Paginated> read(json::Value answer, Reader reader) {
        auto reading = [answer = std::move(answer), reader = std::move(reader)] {
            return fromJson(answer, reader);
        };
        auto running = async::onWorker(std::move(reading));
        co_return co_await std::move(running);
    }

    bool operator==(const Paginated&) const = default;
};
