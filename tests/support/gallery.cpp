#include "support/gallery.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace support {

QString galleryFolder() {
    const QString folder =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../gallery")).absolutePath();
    // A suite run first, or a build of its own, starts without one.
    QDir().mkpath(folder);
    return folder;
}

bool saveShot(QWidget& window, const QString& name) {
    QCoreApplication::processEvents();
    return window.grab().save(QDir(galleryFolder()).filePath(name));
}

} // namespace support
