/*
 * Loads pictures over http or https, decodes them on a worker thread and keeps the decoded images
 * in a cache that drops the least recently used. A load tries the cache, then joins the pending
 * download for its key or starts one. The download coroutine removes its pending entry, stores the
 * image and only then wakes the waiters. The free functions pick the replacement source if one is
 * set, else a loader owned by the application object. The cache and the pending table have no
 * lock, so a loader is to be used from its own thread.
 */
#include "platform/picture_loader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QtConcurrent>

namespace picture_loader {

// One download that every caller of its URL waits for.
class PendingPicture : public QObject {
    Q_OBJECT
public:
    // Set before finished() is emitted. A caller that finds it true must not wait, because a
    // signal already emitted would never resume it.
    bool done = false;
    std::optional<QImage> picture;

    void complete(std::optional<QImage> result) {
        picture = std::move(result);
        done = true;
        emit finished();
    }

signals:
    void finished();
};

namespace {

bool isLoadable(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// Runs in a worker. The allocation limit turns away a small file that claims a huge picture.
std::optional<QImage> decode(QByteArray bytes, int allocationLimitMb) {
    // The buffer reads through a pointer, so the by-value parameter has to outlive the reader.
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    // Applies the orientation stored with the picture, so a photo taken sideways comes out
    // upright.
    reader.setAutoTransform(true);
    // At four bytes a pixel, 8000 x 8000 needs 256,000,000 bytes, about 244 MB, and is refused
    // under a limit of 128.
    reader.setAllocationLimit(allocationLimitMb);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::shared_ptr<Source>& replacement() {
    static std::shared_ptr<Source> current;
    return current;
}

// The QPointer turns null when the application object deletes its child, so a later call makes a
// new loader instead of using a dangling one.
Source& application() {
    static QPointer<NetworkLoader> loader;
    if (!loader)
        loader = new NetworkLoader(QCoreApplication::instance());
    return *loader;
}

} // namespace

NetworkLoader::NetworkLoader(QObject* parent) : NetworkLoader(Options(), parent) {}

NetworkLoader::NetworkLoader(Options options, QObject* parent)
    : QObject(parent), _options(options), _manager(new QNetworkAccessManager(this)) {}

NetworkLoader::~NetworkLoader() = default;

QCoro::Task<std::optional<QImage>> NetworkLoader::load(QUrl url) {
    if (!isLoadable(url))
        co_return std::nullopt;
    const QString key = url.toString(QUrl::FullyEncoded);
    if (std::optional<QImage> hit = _cached(key))
        co_return hit;
    std::shared_ptr<PendingPicture> pending = _pending.value(key);
    if (!pending) {
        pending = std::make_shared<PendingPicture>();
        // Inserted before _fetch starts, because the coroutine runs at once up to its first
        // suspension and removes this entry when it ends.
        _pending.insert(key, pending);
        // Not awaited here: the download finishes on its own and wakes every waiter.
        auto running = _fetch(url, key, pending);
    }
    // Nothing suspends between this check and the wait, so the signal cannot slip by. Afterwards
    // only the shared `pending` is used, not the loader's members.
    if (!pending->done)
        co_await qCoro(pending.get(), &PendingPicture::finished);
    // A copy: QCoro 0.8 moves from an lvalue given to co_return, which would empty it for the
    // other waiters.
    co_return std::optional<QImage>(pending->picture);
}

QCoro::Task<void> NetworkLoader::_fetch(QUrl url, QString key,
                                        std::shared_ptr<PendingPicture> pending) {
    // The loader may be destroyed while this coroutine is suspended. What decoding needs is copied
    // now, and members are touched later only if `self` is still set.
    QPointer<NetworkLoader> self(this);
    const int allocationLimitMb = _options.allocationLimitMb;
    std::optional<QImage> picture;
    // An exception becomes an empty picture, so that complete() is still reached and the waiters
    // are not left hanging.
    try {
        std::optional<QByteArray> bytes = co_await _download(url);
        if (bytes)
            picture = co_await QtConcurrent::run(decode, std::move(*bytes), allocationLimitMb);
    } catch (...) {
        picture.reset();
    }
    if (self) {
        // A failure is not remembered: with the entry gone and nothing cached, the next load of
        // the address downloads again.
        if (_pending.value(key) == pending)
            _pending.remove(key);
        // Has to come before complete(), which moves the picture away.
        if (picture)
            _remember(key, *picture);
    }
    pending->complete(std::move(picture));
}

QCoro::Task<std::optional<QByteArray>> NetworkLoader::_download(QUrl url) {
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(_options.transferTimeout.count()));
    // Follows redirects from http to http or https, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    const qint64 cap = _options.maxDownloadBytes;
    QNetworkReply* reply = _manager->get(request);

    // Stops reading as soon as the answer says, or turns out to be, longer than the cap.
    auto tooLong = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, tooLong] {
        // The header may be missing, which gives an invalid value; the progress handler below then
        // enforces the cap. With a cap of 8,388,608 an answer of exactly that size passes and one
        // byte more aborts.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap) {
            *tooLong = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, cap, tooLong](qint64 received, qint64) {
                if (received > cap) {
                    *tooLong = true;
                    reply->abort();
                }
            });

    co_await reply;
    reply->deleteLater();
    // Without an HTTP answer the attribute is empty and reads as 0, which falls outside 200 to
    // 299.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (*tooLong || reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return std::nullopt;
    QByteArray body = reply->readAll();
    if (body.isEmpty() || body.size() > cap)
        co_return std::nullopt;
    co_return body;
}

std::optional<QImage> NetworkLoader::_cached(const QString& key) {
    const auto found = _entries.constFind(key);
    if (found == _entries.constEnd())
        return std::nullopt;
    // splice moves the node without invalidating iterators, so those held in _entries stay good.
    _recent.splice(_recent.begin(), _recent, *found);
    return (*found)->image;
}

// Keeps _cachedBytes equal to the summed sizes of the images in _recent, with one _entries
// iterator for each node. With the default 64 MB, sixteen pictures of 4,000,000 bytes fit and a
// seventeenth pushes out the oldest.
void NetworkLoader::_remember(const QString& key, const QImage& image) {
    const qint64 size = image.sizeInBytes();
    if (size > _options.cacheBytes)
        return;
    if (const auto found = _entries.constFind(key); found != _entries.constEnd()) {
        _cachedBytes -= (*found)->image.sizeInBytes();
        _recent.erase(*found);
        _entries.erase(found);
    }
    _recent.push_front({key, image});
    _entries.insert(key, _recent.begin());
    _cachedBytes += size;
    // The new entry sits at the front and fits by itself, so the loop stops before reaching it and
    // back() never meets an empty list.
    while (_cachedBytes > _options.cacheBytes) {
        // A reference into the list: its size and key must be used before pop_back() destroys the
        // node.
        const Entry& oldest = _recent.back();
        _cachedBytes -= oldest.image.sizeInBytes();
        _entries.remove(oldest.key);
        _recent.pop_back();
    }
}

// Records the address before the lookup, so requests for unknown pictures are listed too.
QCoro::Task<std::optional<QImage>> FixedSource::load(QUrl url) {
    requested.append(url);
    const auto found = _pictures.constFind(url);
    if (found == _pictures.constEnd())
        co_return std::nullopt;
    co_return QImage(*found);
}

// The reference does not keep a replacement alive; it holds only until setCurrent() lets that
// source go.
Source& current() {
    return replacement() ? *replacement() : application();
}

void setCurrent(std::shared_ptr<Source> source) {
    replacement() = std::move(source);
}

// Keeps a replaced source alive until it answers.
QCoro::Task<std::optional<QImage>> load(QUrl url) {
    const std::shared_ptr<Source> kept = replacement();
    Source& source = kept ? *kept : application();
    co_return co_await source.load(std::move(url));
}

} // namespace picture_loader

#include "picture_loader.moc"
