#pragma once

#include <nlohmann/json.hpp>

namespace json {

// Server data keeps its key order and tells integers from floats, so it is never read into
// QJsonObject (which sorts keys and folds numbers into double).
using Value = nlohmann::ordered_json;

} // namespace json
