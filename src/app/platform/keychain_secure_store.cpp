#include "platform/keychain_secure_store.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace {

// Starts the job and waits for its end. Gives false on time-out; the job is then left to delete
// itself, because the keyring may still call back into it later.
QCoro::Task<bool> finishes(QKeychain::Job* job, std::chrono::milliseconds timeout) {
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    // Connected before the start, so the end cannot be missed.
    auto finished = qCoro(job, &QKeychain::Job::finished, timeout);
    job->start();
    const auto ended = co_await std::move(finished);
    if (!ended)
        job->setAutoDelete(true);
    co_return ended.has_value();
}

[[noreturn]] void fail(const char* action, const QString& key, const QString& reason) {
    throw SecureStoreError(QStringLiteral("secure storage could not %1 %2: %3")
                               .arg(action, key, reason)
                               .toStdString());
}

QString timedOut() {
    return QStringLiteral("the keyring did not answer");
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service, std::chrono::milliseconds timeout)
    : _service(std::move(service)), _timeout(timeout) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    auto* job = new QKeychain::ReadPasswordJob(_service);
    job->setKey(key);
    if (!co_await finishes(job, _timeout))
        fail("read", key, timedOut());
    job->deleteLater();
    switch (job->error()) {
    case QKeychain::NoError:
        co_return job->textData();
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    default:
        fail("read", key, job->errorString());
    }
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value) {
    auto* job = new QKeychain::WritePasswordJob(_service);
    job->setKey(key);
    job->setTextData(value);
    if (!co_await finishes(job, _timeout))
        fail("write", key, timedOut());
    job->deleteLater();
    if (job->error() != QKeychain::NoError)
        fail("write", key, job->errorString());
}

QCoro::Task<void> KeychainSecureStore::remove(QString key) {
    auto* job = new QKeychain::DeletePasswordJob(_service);
    job->setKey(key);
    if (!co_await finishes(job, _timeout))
        fail("remove", key, timedOut());
    job->deleteLater();
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail("remove", key, job->errorString());
}
