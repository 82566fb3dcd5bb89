#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <string_view>
#include <vector>

// Loose readers for server JSON: a missing key, a null or an unexpected type never throws, it
// gives a fixed fallback that the model then replaces with its own default.
namespace json {

// The value under `key`, or a shared null when `object` is not an object or lacks the key.
const Value& at(const Value& object, std::string_view key);

// Text form of any value; absent only for null. Floats are written in plain decimal notation,
// shortest round trip and always with a fraction ("2.5", "3.0"), so decimal readers accept them.
std::optional<QString> asString(const Value& value);

// Integers as they are, floats cut toward zero, other values parsed from their trimmed text.
std::optional<qint64> asInt(const Value& value);

// A copy of an object; anything else gives an empty object.
Value asJson(const Value& value);

// Each element of a list through `asJson` (non-objects become empty objects); else empty.
std::vector<Value> asJsonList(const Value& value);

// Each element's text form, null as "null"; a non-list gives an empty list.
QStringList asStringList(const Value& value);

// The three truth-value rules the models apply per field.
bool boolOrFalse(const Value& value);
bool trueUnlessFalse(const Value& value);
bool trueOnlyIfTrue(const Value& value);

// Reads JSON text; text that is not JSON, or nests deeper than `maxDepth`, gives a discarded
// value. The depth bound keeps a hostile answer from exhausting the stack, and an object with
// many keys costs time in step with its size.
Value parse(std::string_view text, int maxDepth = 512);

} // namespace json
