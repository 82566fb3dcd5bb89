/*
 * Runs each keyring operation as a QtKeychain job on a thread of its own and awaits the result as
 * a future. read(), write() and remove() pass run() a function that makes their job; run() settles
 * the future once, by the job's end or by the timeout, and the caller turns the Outcome into a
 * value or a SecureStoreError.
 */
#include "platform/keychain_secure_store.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QThread>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <functional>
#include <memory>

namespace {

// The keyring's library loads itself, agrees on a key and talks to the Secret Service where its
// job lives: on this thread, not the UI thread. It belongs to the application object and is
// joined with it.
class KeyringThread : public QThread {
public:
    explicit KeyringThread(QObject* owner) : QThread(owner) {
        setObjectName(QStringLiteral("keyring"));
        start();
    }
    // Ends the event loop and blocks until the thread has finished what it is doing.
    ~KeyringThread() override {
        quit();
        wait();
    }
};

// Lives on the keyring thread; jobs are made through it.
QObject* keyringContext() {
    // Clears itself when the context is deleted at the end of its thread, so a later call starts a
    // new thread instead of using a dead object.
    static QPointer<QObject> context;
    if (!context) {
        auto* thread = new KeyringThread(QCoreApplication::instance());
        context = new QObject;
        context->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, context, &QObject::deleteLater);
    }
    return context;
}

// How a job ended. The defaults describe a timeout: while ended is false, the other fields mean
// nothing and must not be read as success, although error says NoError.
struct Outcome {
    bool ended = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// Makes the job on the keyring thread, starts it and gives how it ended. One that has not ended
// within `timeout` is left to delete itself, because the keyring may still call back into it.
QFuture<Outcome> run(std::function<QKeychain::Job*()> make, std::chrono::milliseconds timeout) {
    auto promise = std::make_shared<QPromise<Outcome>>();
    promise->start();
    QFuture<Outcome> future = promise->future();
    // Queued to the keyring thread, where make() also runs. The caller gets the future back
    // without waiting.
    QMetaObject::invokeMethod(keyringContext(), [make = std::move(make), promise, timeout] {
        QKeychain::Job* job = make();
        // The handlers below decide when the job is deleted, since that differs between a normal
        // end and a timeout.
        job->setAutoDelete(false);
        // Makes the job fail rather than store secrets in plain text when there is no keyring.
        job->setInsecureFallback(false);
        // Guards the promise against being finished twice. Both handlers run on the job's thread,
        // so a plain bool is enough. With a 5 s timeout and an answer after 7 s, the timer settles
        // it and the late answer returns early.
        auto settled = std::make_shared<bool>(false);
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [promise, settled](QKeychain::Job* ended) {
                             if (std::exchange(*settled, true))
                                 return;
                             Outcome outcome{true, ended->error(), ended->errorString(), {}};
                             // Only read jobs carry text; for the others the cast gives null and
                             // the text stays empty.
                             if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(ended))
                                 outcome.text = read->textData();
                             ended->deleteLater();
                             promise->addResult(std::move(outcome));
                             promise->finish();
                         });
        QTimer::singleShot(timeout, job, [job, promise, settled] {
            if (std::exchange(*settled, true))
                return;
            // From now on the job deletes itself if it does finish.
            job->setAutoDelete(true);
            promise->addResult(Outcome{});
            promise->finish();
        });
        // Started last, when both ways of settling are in place.
        job->start();
    });
    return future;
}

template <class Job> Job* newJob(const QString& service, const QString& key) {
    auto* job = new Job(service);
    job->setKey(key);
    return job;
}

// Always throws, which is why read() needs no return after its default case. The message names the
// key but never the value.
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
    // Everything is captured by copy, because the function runs later and on the other thread.
    auto make = [service = _service, key]() -> QKeychain::Job* {
        return newJob<QKeychain::ReadPasswordJob>(service, key);
    };
    const QFuture<Outcome> reading = run(std::move(make), _timeout);
    const Outcome outcome = co_await reading;
    // Checked before the error, which is still NoError after a timeout.
    if (!outcome.ended)
        fail("read", key, timedOut());
    switch (outcome.error) {
    case QKeychain::NoError:
        co_return outcome.text;
    case QKeychain::EntryNotFound:
        // A missing entry is an ordinary answer, distinct from an entry holding empty text.
        co_return std::nullopt;
    default:
        fail("read", key, outcome.errorString);
    }
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value) {
    auto make = [service = _service, key, value]() -> QKeychain::Job* {
        auto* job = newJob<QKeychain::WritePasswordJob>(service, key);
        job->setTextData(value);
        return job;
    };
    const QFuture<Outcome> writing = run(std::move(make), _timeout);
    const Outcome outcome = co_await writing;
    if (!outcome.ended)
        fail("write", key, timedOut());
    if (outcome.error != QKeychain::NoError)
        fail("write", key, outcome.errorString);
}

QCoro::Task<void> KeychainSecureStore::remove(QString key) {
    auto make = [service = _service, key]() -> QKeychain::Job* {
        return newJob<QKeychain::DeletePasswordJob>(service, key);
    };
    const QFuture<Outcome> removing = run(std::move(make), _timeout);
    const Outcome outcome = co_await removing;
    if (!outcome.ended)
        fail("remove", key, timedOut());
    // Removing what is not there counts as done, so remove() can be repeated.
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        fail("remove", key, outcome.errorString);
}
