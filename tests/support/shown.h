#pragma once

#include <QString>

#include <optional>

namespace support {

// How a test names a value that is not there.
inline const QString absent = QStringLiteral("<absent>");

inline QString shown(const std::optional<QString>& text) {
    return text.value_or(absent);
}

inline QString shown(const std::optional<qint64>& number) {
    return number ? QString::number(*number) : absent;
}

} // namespace support
