/*
 * Finds a folder for the user's files and opens files from the same candidate folders, so whatever
 * folder() returned is also accepted by openFile().
 */
#include "platform/downloads.h"

#include "platform/url_opener.h"

#include <QDir>
#include <QStandardPaths>

namespace downloads {

namespace {

// In order of preference: folder() takes the first that works.
const QStandardPaths::StandardLocation candidates[] = {QStandardPaths::DownloadLocation,
                                                       QStandardPaths::DocumentsLocation};

} // namespace

std::optional<QString> folder() {
    for (const auto location : candidates) {
        const QString path = QStandardPaths::writableLocation(location);
        // mkpath() also succeeds when the folder already exists.
        if (!path.isEmpty() && QDir().mkpath(path))
            return path;
    }
    return std::nullopt;
}

bool openFile(const QString& path) {
    QStringList folders;
    for (const auto location : candidates)
        folders << QStandardPaths::writableLocation(location);
    return url_opener::openFileIn(path, folders);
}

} // namespace downloads
