#pragma once

#include "core/json/json_value.h"

#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <string>

namespace support {

// JSON written with single quotes, which reads more easily inside C++ string literals.
inline json::Value parse(QString text) {
    return json::Value::parse(text.replace(u'\'', u'"').toStdString());
}

// The text under `key`; empty when it is missing or not a text.
inline std::string text(const json::Value& value, const char* key) {
    const auto found = value.is_object() ? value.find(key) : value.end();
    return found != value.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The value as compact JSON, for comparing whole bodies.
inline QString dump(const json::Value& value) {
    return QString::fromStdString(value.dump());
}

inline QString idText(const json::Value& value) {
    return QString::number(value.value("id", qint64(0)));
}

// A money text as the server writes it ("45.50") in cents; -1 for anything else.
inline qint64 cents(const json::Value& amount) {
    static const QRegularExpression shape(QStringLiteral("^(-?)(\\d+)\\.(\\d\\d)$"));
    const auto match = shape.match(
        amount.is_string() ? QString::fromStdString(amount.get<std::string>()) : QString());
    if (!match.hasMatch())
        return -1;
    const qint64 whole = match.captured(2).toLongLong() * 100 + match.captured(3).toLongLong();
    return match.captured(1).isEmpty() ? whole : -whole;
}

} // namespace support
