#include "support/gallery.h"

#include <QCoreApplication>
#include <QDir>

namespace support {

QString galleryFolder() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../gallery"))
        .absolutePath();
}

} // namespace support
