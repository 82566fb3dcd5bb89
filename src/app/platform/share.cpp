/*
 * Hands a text or file to whichever sharer is current: a replacement set through setCurrent, or
 * else the one DesktopSharer. The free functions pick the sharer and wait for its outcome. For a
 * file, the desktop one strips the name to its last part, writes the bytes in a worker thread, and
 * only after that succeeds touches the clipboard and opens the file. A default Outcome means
 * failure and carries no path.
 */
#include "platform/share.h"

#include "platform/clipboard.h"
#include "platform/downloads.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <optional>

namespace share {

namespace {

std::shared_ptr<Sharer>& replacement() {
    static std::shared_ptr<Sharer> current;
    return current;
}

// Number 1 is the plain name; later numbers go before the last extension: "a.pdf" with 2 gives "a
// (2).pdf", and "a.tar.gz" gives "a.tar (2).gz".
QString candidate(const QString& folder, const QString& name, int number) {
    if (number == 1)
        return QDir(folder).filePath(name);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in front is part of the name, so ".env" becomes ".env (2)".
    const bool hasExtension = dot > 0;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    return QDir(folder).filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(number).arg(extension));
}

// Runs in a worker. Creating with NewOnly never overwrites a file, not even one that appeared
// since the name was chosen.
std::optional<QString> writeNewFile(QByteArray bytes, QString name) {
    const std::optional<QString> folder = downloads::folder();
    if (!folder)
        return std::nullopt;
    for (int number = 1; number < 10000; ++number) {
        const QString path = candidate(*folder, name, number);
        if (QFileInfo::exists(path))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // The file appeared between the check above and the open, so the next number is tried;
            // a failure without such a file ends the search.
            if (QFileInfo::exists(path))
                continue;
            return std::nullopt;
        }
        // flush brings out write errors still hidden by the buffer; a partly written file is
        // removed rather than left behind.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.close();
            file.remove();
            return std::nullopt;
        }
        return path;
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<Outcome> DesktopSharer::shareText(QString text) {
    if (text.isEmpty())
        co_return Outcome{};
    clipboard::setText(text);
    co_return Outcome{Outcome::copied, {}};
}

QCoro::Task<Outcome> DesktopSharer::shareFile(QByteArray bytes, QString fileName, QString,
                                              QString text) {
    // Only a bare name: a path in it must not lead out of the downloads folder.
    const QString name = QFileInfo(fileName).fileName();
    // QFileInfo gives an empty name for a path ending in "/", and ".." for "a/..".
    if (bytes.isEmpty() || name.isEmpty() || name == QLatin1String("..") ||
        name == QLatin1String("."))
        co_return Outcome{};
    const std::optional<QString> path = co_await QtConcurrent::run(writeNewFile, bytes, name);
    if (!path)
        co_return Outcome{};
    if (!text.isEmpty())
        clipboard::setText(text);
    downloads::openFile(*path);
    co_return Outcome{Outcome::saved, *path};
}

QCoro::Task<Outcome> RecordingSharer::shareText(QString text) {
    shared.append({text, {}, {}, {}});
    co_return Outcome(answer); // a copy: co_return would move from the member
}

QCoro::Task<Outcome> RecordingSharer::shareFile(QByteArray bytes, QString fileName,
                                                QString mimeType, QString text) {
    shared.append({text, bytes, fileName, mimeType});
    co_return Outcome(answer);
}

namespace {

Sharer& desktop() {
    static DesktopSharer sharer;
    return sharer;
}

} // namespace

// The caller gets no share in ownership: the reference to a replacement lasts only while something
// still holds it.
Sharer& current() {
    return replacement() ? *replacement() : desktop();
}

void setCurrent(std::shared_ptr<Sharer> sharer) {
    replacement() = std::move(sharer);
}

// Each keeps a replaced sharer alive until it answers.
QCoro::Task<Outcome> shareText(QString text) {
    const std::shared_ptr<Sharer> kept = replacement();
    Sharer& sharer = kept ? *kept : desktop();
    co_return co_await sharer.shareText(std::move(text));
}

QCoro::Task<Outcome> shareFile(QByteArray bytes, QString fileName, QString mimeType, QString text) {
    const std::shared_ptr<Sharer> kept = replacement();
    Sharer& sharer = kept ? *kept : desktop();
    co_return co_await sharer.shareFile(std::move(bytes), std::move(fileName), std::move(mimeType),
                                        std::move(text));
}

} // namespace share
