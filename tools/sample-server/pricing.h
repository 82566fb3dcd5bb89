#pragma once

#include "http.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Store;

// Pricing of sale lines from the catalog, shared by the booked sales and the made-up history.
namespace pricing {

// Thrown while a sale is checked, so that each check stays one line.
struct Refused {
    Reply reply;
};

[[noreturn]] void refuse(const std::string& field, const std::string& message);

bool present(const Json& body, const char* key);
// The integer under key, else 0.
long long idIn(const Json& body, const char* key);

// A modifier group's options that can be picked, by position, then id.
std::vector<const Json*> optionsOf(const Json& group);

struct PricedLine {
    Json item;
    std::int64_t total = 0;
};

// One requested line priced as the client's picker prices it; throws Refused. `index` names
// the line in the refusal.
PricedLine priceLine(const Store& store, long long orgId, const Json& line, std::size_t index);

} // namespace pricing
