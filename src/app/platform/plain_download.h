#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

// A GET without any of the API's headers, for files kept on hosts that are not our API.
namespace plain_download {

// https anywhere; plain http only to this machine (tests, the sample server).
bool isSecureOrLoopback(const QUrl& url);

struct Limits {
    // A longer answer is dropped, announced or not.
    qint64 maxBytes = 8 * 1024 * 1024;
    // From the start until the request is out; a slow answer is the stall limit's to judge.
    std::chrono::milliseconds connectTimeout{15000};
    // Longest stall once connected.
    std::chrono::milliseconds stallTimeout{20000};
    // Bytes that keep trickling in never outlast this.
    std::chrono::milliseconds totalTimeout{60000};
};

// The whole body of a 200 answer; none for any other status, a refused address, a redirect to
// one, a time-out, a cut-off or too long answer. Never throws.
QCoro::Task<std::optional<QByteArray>> get(QUrl url, Limits limits);
QCoro::Task<std::optional<QByteArray>> get(QNetworkAccessManager& manager, QUrl url, Limits limits);

} // namespace plain_download
