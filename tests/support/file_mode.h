#pragma once

#include <QString>

#include <sys/stat.h>

namespace support {

// The permission bits in octal, as chmod takes them ("700"); "missing" when there is nothing.
inline QString modeOf(const QString& path) {
    struct stat info {};
    if (::stat(path.toUtf8().constData(), &info) != 0)
        return QStringLiteral("missing");
    return QString::number(info.st_mode & 07777, 8);
}

} // namespace support
