/*
 * Keeps entries in a map and logs changes, with flags that make reads or changes throw.
 */
#include "platform/memory_secure_store.h"

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
    if (failReads)
        throw SecureStoreError("secure store unreadable");
    const auto found = entries.constFind(key);
    co_return found == entries.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<void> MemorySecureStore::write(QString key, QString value) {
    if (failWrites)
        throw SecureStoreError("secure store not writable");
    // Logged after the failure check, so a refused write leaves no trace.
    log << QStringLiteral("write ") + key;
    entries.insert(key, value);
    co_return;
}

QCoro::Task<void> MemorySecureStore::remove(QString key) {
    if (failWrites)
        throw SecureStoreError("secure store not writable");
    // Logged even when the key has no entry.
    log << QStringLiteral("remove ") + key;
    entries.remove(key);
    co_return;
}
