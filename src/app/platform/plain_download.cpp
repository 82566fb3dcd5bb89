/*
 * Fetches a whole body over https, or over http from this machine, and answers with none when a
 * check fails. The address is checked before the request and again at each redirect, while timers
 * and size checks may abort the reply. The result is judged only after the reply has finished.
 * Timers and handlers are tied to the reply, so they end when it is deleted.
 */
#include "platform/plain_download.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace plain_download {

namespace {

QNetworkAccessManager& application() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

int ms(std::chrono::milliseconds value) {
    return static_cast<int>(value.count());
}

} // namespace

bool isSecureOrLoopback(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    // Compared by name because QHostAddress parses only numeric addresses and looks nothing up.
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(url.host()) && address.isLoopback();
}

QCoro::Task<std::optional<QByteArray>> get(QUrl url, Limits limits) {
    QCoro::Task<std::optional<QByteArray>> fetched = get(application(), std::move(url), limits);
    co_return co_await std::move(fetched);
}

QCoro::Task<std::optional<QByteArray>> get(QNetworkAccessManager& manager, QUrl url,
                                           Limits limits) {
    if (!isSecureOrLoopback(url))
        co_return std::nullopt;
    QNetworkRequest request(url);
    // Counts only while no bytes move, unlike the deadline below, which progress does not extend.
    request.setTransferTimeout(ms(limits.stallTimeout));
    // Each hop is held to the same rule as the first address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    // Under this policy a redirect waits until redirectAllowed() is emitted. A refusal is queued
    // so that the reply is not aborted inside its own signal.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& next) {
        if (isSecureOrLoopback(next))
            emit reply->redirectAllowed();
        else
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });

    auto* connecting = new QTimer(reply);
    connecting->setSingleShot(true);
    QObject::connect(connecting, &QTimer::timeout, reply, &QNetworkReply::abort);
    // The first sign of a working connection stops the timer. Plain http never emits encrypted, so
    // there the later signals do it.
    QObject::connect(reply, &QNetworkReply::encrypted, connecting, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::requestSent, connecting, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, connecting, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::readyRead, connecting, &QTimer::stop);
    connecting->start(ms(limits.connectTimeout));
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(ms(limits.totalTimeout));

    // Stops reading as soon as the answer says, or turns out to be, longer than the cap.
    const qint64 cap = limits.maxBytes;
    // Shared by the handlers and this coroutine. The reply may finish without error before the
    // queued abort runs, so the flag is checked as well as the error.
    auto tooLong = std::make_shared<bool>(false);
    const auto refuse = [reply, tooLong] {
        *tooLong = true;
        // Not from within the reply's own signal.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, refuse] {
        // A missing or unreadable length leaves this false, and the count of received bytes
        // decides instead.
        bool known = false;
        const qint64 length =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > cap)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [cap, refuse](qint64 received, qint64) {
                         if (received > cap)
                             refuse();
                     });

    co_await reply;
    reply->deleteLater();
    // Stricter than any 2xx: a 204 or a partial 206 gives none.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (*tooLong || reply->error() != QNetworkReply::NoError || status != 200)
        co_return std::nullopt;
    // An empty body is a valid result here: it comes back as an empty array, not as none.
    QByteArray body = reply->readAll();
    if (body.size() > cap)
        co_return std::nullopt;
    co_return body;
}

} // namespace plain_download
