#pragma once

#include "platform/secure_store.h"

#include <chrono>

// Secure storage in the system keyring (a Secret Service on Linux). Never falls back to plain
// files: without a keyring every operation fails.
class KeychainSecureStore : public SecureStore {
public:
    static inline const QString defaultService = QStringLiteral("Tendal");

    // A job that has not ended within `timeout` counts as failed: a missing Secret Service
    // may leave it hanging.
    explicit KeychainSecureStore(QString service = defaultService,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(5));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString _service;
    std::chrono::milliseconds _timeout;
};
