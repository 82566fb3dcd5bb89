#include "support/gallery.h"

#include <QCoreApplication>
#include <QDir>

namespace support {

QString galleryFolder() {
    const QString folder =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../gallery")).absolutePath();
    // A suite run first, or a build of its own, starts without one.
    QDir().mkpath(folder);
    return folder;
}

} // namespace support
