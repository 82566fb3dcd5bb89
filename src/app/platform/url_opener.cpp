/*
 * Hands links and files to the desktop, or to a replacement opener if one is set. Links must pass
 * `isAllowed` and files must lie in one of the given folders; a refusal or an exception gives
 * false.
 */
#include "platform/url_opener.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace url_opener {

namespace {

Opener& opener() {
    static Opener current;
    return current;
}

bool ask(const QUrl& url) {
    try {
        // An opener that tests false leaves the request to QDesktopServices.
        return opener() ? opener()(url) : QDesktopServices::openUrl(url);
    } catch (...) {
        return false;
    }
}

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity pathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity pathCase = Qt::CaseSensitive;
#endif

} // namespace

bool isAllowed(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("tel"))
        return !url.path().trimmed().isEmpty();
    return false;
}

bool open(const QUrl& url) {
    return isAllowed(url) && ask(url);
}

bool openFileIn(const QString& path, const QStringList& folders) {
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return false;
    // Resolves symlinks and "..", so a link inside a folder is judged by its target.
    const QString resolved = file.canonicalFilePath();
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The added slash keeps /data/in from matching /data/inbox/a.pdf. A missing folder gives
        // an empty root, which would otherwise match every absolute Unix path.
        if (!root.isEmpty() && resolved.startsWith(root + QLatin1Char('/'), pathCase))
            return ask(QUrl::fromLocalFile(resolved));
    }
    return false;
}

void setOpener(Opener replacement) {
    opener() = std::move(replacement);
}

} // namespace url_opener
