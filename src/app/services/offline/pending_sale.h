#pragma once

#include "core/json/json_value.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One sale charged without an answer from the server, kept until it is uploaded. Copies share
// one block, so that a queue of thousands can be copied and changed on the UI thread. The body
// is kept as the JSON text the file holds, not as a parsed tree: a queue of 10,000 then costs
// a few megabytes, and writing the file joins texts instead of serializing trees.
class PendingSale {
public:
    static constexpr qsizetype maxErrorLength = 300;

    PendingSale(QString key, std::optional<qint64> organizationId, const json::Value& payload,
                QString total, QString chargedAt, qint64 attempts = 0,
                std::optional<QString> lastError = std::nullopt);

    // Unlike the server models this is our own file: a value of a wrong type throws
    // std::runtime_error, so that a damaged file is never half read.
    static PendingSale fromJson(const json::Value& map);
    json::Value toJson() const;
    // An entry the queue file's reader took apart; `payloadText` is the text of a JSON object,
    // already checked.
    static PendingSale fromFile(QString key, std::optional<qint64> organizationId,
                                std::string_view payloadText, QString total, QString chargedAt,
                                qint64 attempts, std::optional<QString> lastError);

    // A copy with one more rejection and its text, cut to maxErrorLength.
    PendingSale failed(const QString& message) const;

    // The sale body's idempotency key.
    const QString& key() const;
    // The company the sale was charged in; none sends it to the selected one.
    std::optional<qint64> organizationId() const;
    // The POST "/sales" body as checkout built it, read from its text on every call.
    json::Value payload() const;
    std::string_view payloadText() const;
    const QString& total() const;
    // UTC ISO-8601; orders the queue.
    const QString& chargedAt() const;
    qint64 attempts() const;
    const std::optional<QString>& lastError() const;

    // The entry as the queue file holds it: the object of toJson() in its key order, compact.
    const QByteArray& fileText() const;

    friend bool operator==(const PendingSale& a, const PendingSale& b);

private:
    struct Data;

    PendingSale(QString key, std::optional<qint64> organizationId, std::string_view payloadText,
                QString total, QString chargedAt, qint64 attempts,
                std::optional<QString> lastError);

    std::shared_ptr<const Data> _data;
};
