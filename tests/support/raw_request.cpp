#include "support/raw_request.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace support {

QCoro::Task<RawReply> sendRaw(QNetworkAccessManager* manager, QString method, QUrl url,
                              json::Value body, RawHeaders headers) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QByteArray data;
    if (!body.is_null()) {
        data = QByteArray::fromStdString(body.dump());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    }
    QNetworkReply* reply = manager->sendCustomRequest(request, method.toLatin1(), data);
    co_await reply;
    reply->deleteLater();
    RawReply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    out.body =
        json::Value::parse(answer.constData(), answer.constData() + answer.size(), nullptr, false);
    co_return out;
}

} // namespace support
