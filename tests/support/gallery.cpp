#include "support/gallery.h"

#include <QCoreApplication>
#include <QDir>

namespace support {

QString galleryFolder() {
    const QString folder =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../gallery")).absolutePath();
    // A suite run before any other that makes it would fail to save.
    QDir().mkpath(folder);
    return folder;
}

} // namespace support
