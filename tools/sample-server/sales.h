#pragma once

#include "http.h"

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct Caller;
class Store;

// The sales booked during the run. The server prices every sale from its own catalog; a
// repeated idempotency key within a company gets the answer of the sale it first booked.
class SalesBook {
public:
    explicit SalesBook(const Store& store) : _store(store) {}

    Reply post(const Json& body, const Caller& caller);
    // One page of the company's sales, newest first: {"data", "total", "page", "pageCount"}.
    Json page(const Caller& caller, long long page, long long limit) const;

private:
    struct Booked {
        long long organizationId = 0;
        Json sale;
    };

    // The priced sale, or why it is refused.
    std::variant<Json, Reply> build(const Json& body, const Caller& caller);

    const Store& _store;
    long long _nextId = 1;
    std::map<long long, long long> _lastCode; // per company
    std::vector<Booked> _sales;
    std::map<std::pair<long long, std::string>, Reply> _answers; // (company, key) → first answer
};
