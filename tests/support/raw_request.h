#pragma once

#include "core/json/json_value.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

class QNetworkAccessManager;

namespace support {

// A request sent past the client, for suites that check a server's own answers.
struct RawReply {
    int status = 0;
    json::Value body;
};

using RawHeaders = QList<std::pair<QByteArray, QByteArray>>;

QCoro::Task<RawReply> sendRaw(QNetworkAccessManager* manager, QString method, QUrl url,
                              json::Value body, RawHeaders headers);

} // namespace support
