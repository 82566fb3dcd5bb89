#pragma once

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <list>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Pictures shown from network addresses (product photos, logos, avatars).
namespace picture_loader {

class PendingPicture;

class Source {
public:
    virtual ~Source() = default;
    // The decoded picture at `url`; none when it cannot be had. Never throws.
    virtual QCoro::Task<std::optional<QImage>> load(QUrl url) = 0;
};

// Fetches with a plain client of its own: picture hosts never see the API's token or company,
// and a slow picture never holds up an API call.
class NetworkLoader : public QObject, public Source {
    Q_OBJECT
public:
    struct Options {
        // A longer answer is aborted.
        qint64 maxDownloadBytes = 8 * 1024 * 1024;
        // Decoded pixels kept, least recently used dropped first.
        qint64 cacheBytes = 64 * 1024 * 1024;
        // QImageReader's limit for one decoded picture, in megabytes.
        int allocationLimitMb = 128;
        // Longest stall, connect included.
        std::chrono::milliseconds transferTimeout{20000};
    };

    explicit NetworkLoader(QObject* parent = nullptr);
    explicit NetworkLoader(Options options, QObject* parent = nullptr);
    ~NetworkLoader() override;

    // Only http and https; callers for one URL share one download.
    QCoro::Task<std::optional<QImage>> load(QUrl url) override;

private:
    QCoro::Task<void> _fetch(QUrl url, QString key, std::shared_ptr<PendingPicture> pending);
    QCoro::Task<std::optional<QByteArray>> _download(QUrl url);
    std::optional<QImage> _cached(const QString& key);
    void _remember(const QString& key, const QImage& image);

    struct Entry {
        QString key;
        QImage image;
    };

    Options _options;
    QNetworkAccessManager* _manager = nullptr;
    QHash<QString, std::shared_ptr<PendingPicture>> _pending;
    std::list<Entry> _recent; // most recent first
    QHash<QString, std::list<Entry>::iterator> _entries;
    qint64 _cachedBytes = 0;
};

// Answers from a fixed table at once; stands in for the network in tests.
class FixedSource : public Source {
public:
    void set(const QUrl& url, const QImage& image) { _pictures.insert(url, image); }
    QCoro::Task<std::optional<QImage>> load(QUrl url) override;

    QList<QUrl> requested;

private:
    QHash<QUrl, QImage> _pictures;
};

// The application's loader (made on first use, living until the application ends) unless replaced.
Source& current();
// Null restores the application's loader.
void setCurrent(std::shared_ptr<Source> source);

QCoro::Task<std::optional<QImage>> load(QUrl url);

} // namespace picture_loader
