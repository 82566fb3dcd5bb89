#pragma once

#include "platform/secure_store.h"

#include <QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// The signed-in user's two tokens and the selected company, in memory and in secure storage.
// Fields change before the storage writes are awaited, so a request started during a write
// already carries the new values.
class SessionHolder {
public:
    static inline const QString accessTokenKey = QStringLiteral("erp_access_token");
    static inline const QString refreshTokenKey = QStringLiteral("erp_refresh_token");
    static inline const QString companyIdKey = QStringLiteral("erp_company_id");

    explicit SessionHolder(std::shared_ptr<SecureStore> store);

    // Reads the three entries; on any failure deletes them and returns an empty holder. Never
    // throws.
    static QCoro::Task<std::shared_ptr<SessionHolder>> load(std::shared_ptr<SecureStore> store);

    const std::optional<QString>& accessToken() const { return _accessToken; }
    const std::optional<QString>& refreshToken() const { return _refreshToken; }
    const std::optional<qint64>& organizationId() const { return _organizationId; }

    // Each throws SecureStoreError when a write fails. The tokens keep their new values; the
    // company goes back to the one before, so requests never name a company that is not kept.
    QCoro::Task<void> saveTokens(QString accessToken, QString refreshToken);
    QCoro::Task<void> saveOrganization(std::optional<qint64> id);
    QCoro::Task<void> clear();

private:
    std::shared_ptr<SecureStore> _store;
    std::optional<QString> _accessToken;
    std::optional<QString> _refreshToken;
    std::optional<qint64> _organizationId;
};
