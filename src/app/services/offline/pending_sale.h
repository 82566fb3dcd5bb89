#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// One sale charged without an answer from the server, kept until it is uploaded. Copies share
// the payload, so that a queue of thousands can be copied and changed on the UI thread.
class PendingSale {
public:
    static constexpr qsizetype maxErrorLength = 300;

    PendingSale(QString key, std::optional<qint64> organizationId, json::Value payload,
                QString total, QString chargedAt, qint64 attempts = 0,
                std::optional<QString> lastError = std::nullopt);

    // Unlike the server models this is our own file: a value of a wrong type throws
    // std::runtime_error, so that a damaged file is never half read.
    static PendingSale fromJson(const json::Value& map);
    json::Value toJson() const;

    // A copy with one more rejection and its text, cut to maxErrorLength.
    PendingSale failed(const QString& message) const;

    // The sale body's idempotency key.
    const QString& key() const { return _key; }
    // The company the sale was charged in; none sends it to the selected one.
    std::optional<qint64> organizationId() const { return _organizationId; }
    // The POST "/sales" body as checkout built it.
    const json::Value& payload() const { return *_payload; }
    const QString& total() const { return _total; }
    // UTC ISO-8601; orders the queue.
    const QString& chargedAt() const { return _chargedAt; }
    qint64 attempts() const { return _attempts; }
    const std::optional<QString>& lastError() const { return _lastError; }

    friend bool operator==(const PendingSale& a, const PendingSale& b);

private:
    QString _key;
    std::optional<qint64> _organizationId;
    std::shared_ptr<const json::Value> _payload;
    QString _total;
    QString _chargedAt;
    qint64 _attempts = 0;
    std::optional<QString> _lastError;
};
