#pragma once

#include "platform/secure_store.h"

#include <QMap>
#include <QStringList>

// A secure store in memory, for tests. It can be told to fail, to stand for a damaged keyring.
class MemorySecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    QMap<QString, QString> entries;
    bool failReads = false;
    bool failWrites = false;
    // Every write and removal in order, as "write <key>" or "remove <key>".
    QStringList log;
};
