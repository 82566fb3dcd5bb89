#pragma once

#include "core/app_config.h"
#include "core/json/json_value.h"
#include "services/api/api_exception.h"
#include "services/session/session_holder.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class PendingRenewal;

// The one way to the REST server: JSON over HTTPS against one base URL. Adds the bearer token
// and the selected company, renews the access token once on a 401 and turns every failure into
// an ApiException.
class ApiClient : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString baseUrl = AppConfig::apiUrl();
        // No response headers yet.
        std::chrono::milliseconds connectTimeout{15000};
        // Longest stall while the request or the answer is on the way.
        std::chrono::milliseconds sendTimeout{30000};
        std::chrono::milliseconds receiveTimeout{30000};
        // From the start of a request to its last answer byte, however steadily bytes trickle.
        std::chrono::milliseconds totalTimeout{120000};
        // An upload carries a whole file first.
        std::chrono::milliseconds uploadTotalTimeout{600000};
        // A longer answer is unreadable: the client stops reading it rather than hold it all.
        qint64 maxAnswerBytes = 32 * 1024 * 1024;
    };

    ApiClient(std::shared_ptr<SessionHolder> session, std::function<void()> onSessionExpired,
              QObject* parent = nullptr);
    ApiClient(std::shared_ptr<SessionHolder> session, std::function<void()> onSessionExpired,
              Options options, QObject* parent = nullptr);
    ~ApiClient() override;

    // Each completes with the decoded answer (null for 204) or throws ApiException.
    QCoro::Task<json::Value> get(QString path, std::optional<json::Value> query = {});
    // `organizationId` names the company itself instead of the selected one.
    QCoro::Task<json::Value> post(QString path, std::optional<json::Value> body = {},
                                  std::optional<qint64> organizationId = {});
    QCoro::Task<json::Value> put(QString path, json::Value body);
    QCoro::Task<json::Value> patch(QString path, json::Value body);
    QCoro::Task<json::Value> del(QString path);
    // A multipart form with the one field "file".
    QCoro::Task<json::Value> upload(QString path, QString fileName, QString localPath);

    // The answer object; anything else throws std::runtime_error (not an ApiException).
    QCoro::Task<json::Value> login(QString username, QString password);
    // Never throws; sends nothing without an access token.
    QCoro::Task<void> logout();

    // Drops entries that are null or whose text is empty; 0 and false stay.
    static std::optional<json::Value> _clean(const std::optional<json::Value>& query);

private:
    struct Request {
        QByteArray method;
        QString path;
        std::optional<json::Value> query;
        std::optional<json::Value> body;
        std::optional<std::pair<QString, QString>> upload; // file name, local path
        QList<std::pair<QByteArray, QByteArray>> headers;
        bool plain = false;   // the auth calls: no interceptors
        bool retried = false; // the one repeat after a renewal
    };
    // What came back; no status when no HTTP answer arrived.
    struct Reply {
        std::optional<int> status;
        QByteArray body;
        bool tooLarge = false; // cut off past the cap: an answer, but an unreadable one
        bool succeeded() const { return !tooLarge && status && *status >= 200 && *status <= 299; }
    };

    QCoro::Task<json::Value> _send(Request request);
    // The main client: interceptors around the transfer.
    QCoro::Task<Reply> _fetch(Request request);
    QCoro::Task<Reply> _transfer(Request request);
    static ApiException _translate(const Reply& reply);

    void _attachHeaders(Request& request) const;
    QCoro::Task<Reply> _renewOn401(Request request, Reply failure);
    QCoro::Task<std::optional<QString>> _renewAccessToken();
    QCoro::Task<void> _runRenewal(std::shared_ptr<PendingRenewal> pending);
    QCoro::Task<std::optional<QString>> _refresh();

    std::shared_ptr<SessionHolder> _session;
    std::function<void()> _onSessionExpired;
    Options _options;
    bool _baseUrlAllowed = false;
    QNetworkAccessManager* _manager = nullptr;
    std::shared_ptr<PendingRenewal> _pendingRenewal;
};
