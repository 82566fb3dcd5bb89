#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// The platform's secret storage, behind an interface so tests use memory and the program the
// system keyring. Every operation throws SecureStoreError when the store cannot do it.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // The value under `key`, absent when there is none.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Removing a key that is not there is not an error.
    virtual QCoro::Task<void> remove(QString key) = 0;
};

class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
