#pragma once

#include "core/json/json_value.h"

#include <QString>

namespace support {

// JSON written with single quotes, which reads more easily inside C++ string literals.
inline json::Value parse(QString text) {
    return json::Value::parse(text.replace(u'\'', u'"').toStdString());
}

} // namespace support
