#include "services/offline/sales_queue.h"

#include "core/json/json.h"
#include "services/api/api_error.h"
#include "services/api/api_exception.h"
#include "services/session/session_providers.h"

#include <QCoroFuture>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <coroutine>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sales_queue::detail {

struct KnownFile {
    QString path;
    std::string bytes;
    QList<PendingSale> sales;
};

} // namespace sales_queue::detail

namespace {

using Change = SalesQueue::Change;
using sales_queue::detail::KnownFile;

// How long a change waits for another program's change of the same file.
constexpr int lockWaitMs = 10000;
// A lock file this old may be taken over when no live program holds it.
constexpr int staleLockMs = 1000;

const QString diskFullText =
    QStringLiteral("No hay espacio en el disco para guardar la venta pendiente.");

struct Read {
    std::optional<QList<PendingSale>> sales; // none when the file could not be read
    QString error;
};

// What a load or a change left on the worker thread: the file's list, or why not. Warnings are
// logged by the caller on its own thread.
struct Outcome {
    std::optional<QList<PendingSale>> sales; // none on failure
    QString error;
    SalesQueueError::Cause cause = SalesQueueError::Cause::other;
    QStringList warnings;
};

Outcome failure(QString error, SalesQueueError::Cause cause = SalesQueueError::Cause::other) {
    Outcome outcome;
    outcome.error = std::move(error);
    outcome.cause = cause;
    return outcome;
}

// Runs on the queue's worker thread. A missing file is an empty queue. A file that holds exactly
// what `known` says is not parsed again; one that was parsed becomes the known one.
Read readQueueFile(const QString& path, KnownFile& known) {
    QFile file(path);
    if (!file.exists())
        return {QList<PendingSale>(), {}};
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, file.errorString()};
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    if (known.path == path && known.bytes == text)
        return {known.sales, {}};
    // Bounded like the server's answers: a damaged or hostile file nested deeper than the parser
    // allows is unreadable, never a stack overflow.
    const json::Value list = json::parse(text);
    if (list.is_discarded())
        return {std::nullopt, QStringLiteral("not JSON, or nested too deep")};
    if (!list.is_array())
        return {std::nullopt, QStringLiteral("not a list")};
    try {
        QList<PendingSale> sales;
        sales.reserve(qsizetype(list.size()));
        for (const json::Value& entry : list)
            sales.push_back(PendingSale::fromJson(entry));
        sales = SalesQueue::_ordered(std::move(sales));
        known = KnownFile{path, std::string(text), sales};
        return {std::move(sales), {}};
    } catch (const std::exception& error) {
        return {std::nullopt, QString::fromUtf8(error.what())};
    }
}

// Renames the unreadable file beside itself, never over an earlier one; gives the new path, or
// null with the reason in `error`. Runs under the file's lock.
QString moveAside(const QString& path, QString* error) {
    const QDateTime now = QDateTime::currentDateTime();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const QString target = SalesQueue::_asideName(path, now, attempt);
        if (QFileInfo::exists(target))
            continue;
        QFile file(path);
        // Never replaces an existing file.
        if (file.rename(target))
            return target;
        if (!QFileInfo::exists(target)) {
            *error = file.errorString();
            return {};
        }
    }
    *error = QStringLiteral("every name for it is taken");
    return {};
}

// The file's lock, shared by every program that uses the queue file, held for one change at a
// time. A lock file older than a second counts as stale, but QLockFile removes a stale one only
// when no live process holds it (it keeps a system lock on the file while it owns it), so this
// takes over a lock left by a killed program, even one killed before it wrote its name into the
// file, and never one whose program still runs, however long it takes. Gives the reason in
// `error` when it cannot be had.
bool takeLock(QLockFile& lock, QString* error) {
    lock.setStaleLockTime(staleLockMs);
    // Tried often rather than with QLockFile's own wait, which doubles its pauses from 100 ms:
    // a change by another program takes milliseconds.
    const QDeadlineTimer deadline(lockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError && !deadline.hasExpired()) {
            QThread::msleep(3);
            continue;
        }
        break;
    }
    if (lock.isLocked())
        return true;
    switch (lock.error()) {
    case QLockFile::PermissionError:
        *error = QStringLiteral("cannot create its lock file");
        break;
    case QLockFile::UnknownError:
        *error = QStringLiteral("cannot lock it");
        break;
    default:
        *error = QStringLiteral("another program held its lock for %1 s").arg(lockWaitMs / 1000);
    }
    return false;
}

// True when a write into `folder` failed for want of room: the system said so, or less is free
// there than the text needs (Qt reports a write that filled the disk partway as "Unknown
// error").
bool outOfRoom(int code, const QString& folder, qint64 needed) {
    if (code == ENOSPC
#ifdef EDQUOT
        || code == EDQUOT
#endif
    )
        return true;
    QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady() && storage.bytesAvailable() >= 0 &&
           storage.bytesAvailable() < needed;
}

Outcome writeFailure(const QFileDevice& file, int code, const QString& path, qint64 needed) {
    if (outOfRoom(code, QFileInfo(path).absolutePath(), needed))
        return failure(diskFullText, SalesQueueError::Cause::diskFull);
    // Qt has no reason of its own for a short write; the system's is then the one to give.
    const bool unexplained =
        file.error() == QFileDevice::NoError || file.error() == QFileDevice::UnspecifiedError;
    const QString reason = unexplained && code != 0 ? qt_error_string(code) : file.errorString();
    return failure(QStringLiteral("cannot write %1: %2").arg(path, reason));
}

// Runs on the queue's worker thread, under the file's lock; gives a failure, or none. What it
// wrote becomes the known file.
std::optional<Outcome> writeQueueFile(const QString& path, const QList<PendingSale>& sales,
                                      KnownFile& known) {
    std::string text;
    try {
        json::Value list = json::Value::array();
        for (const PendingSale& sale : sales)
            list.push_back(sale.toJson());
        // A stray invalid byte in a payload must not keep its sale out of the file.
        text = list.dump(-1, ' ', false, json::Value::error_handler_t::replace);
    } catch (const std::exception& error) {
        return failure(QStringLiteral("cannot write %1: %2").arg(path, error.what()));
    }
    const qint64 size = qint64(text.size());
    // Written beside the queue file, flushed to disk and renamed over it.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(file, errno, path, size);
    errno = 0;
    if (file.write(text.data(), size) != size) {
        const int code = errno;
        Outcome failed = writeFailure(file, code, path, size);
        file.cancelWriting();
        return failed;
    }
    errno = 0;
    if (!file.commit())
        return writeFailure(file, errno, path, size);
    known = KnownFile{path, std::move(text), sales};
    return std::nullopt;
}

// Moves an unreadable file aside and says where in `outcome`; false when it stays.
bool keepUnreadable(const QString& path, const QString& reason, Outcome& outcome) {
    QString error;
    const QString aside = moveAside(path, &error);
    if (aside.isNull()) {
        outcome.warnings << QStringLiteral("sales queue: cannot read %1 (%2) nor move it aside "
                                           "(%3); nothing is written over it")
                                .arg(path, reason, error);
        return false;
    }
    outcome.warnings << QStringLiteral("sales queue: cannot read %1 (%2); kept it as %3 and "
                                       "started an empty queue")
                            .arg(path, reason, aside);
    return true;
}

// Runs on the queue's worker thread: the file's sales, an unreadable file moved aside first.
Outcome loadQueueFile(const QString& path, const std::shared_ptr<KnownFile>& known) {
    Outcome outcome;
    outcome.sales = QList<PendingSale>();
    // No folder, no file: nothing to read and nowhere to lock yet.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return outcome;
    QLockFile lock(path + QStringLiteral(".lock"));
    QString lockError;
    const bool locked = takeLock(lock, &lockError);
    Read read = readQueueFile(path, *known);
    if (read.sales) {
        outcome.sales = std::move(read.sales);
        return outcome;
    }
    if (!locked) {
        // The next change moves it aside once it holds the lock.
        outcome.warnings << QStringLiteral("sales queue: cannot read %1 (%2) nor lock it (%3)")
                                .arg(path, read.error, lockError);
        return outcome;
    }
    keepUnreadable(path, read.error, outcome);
    return outcome;
}

// Runs on the queue's worker thread: applies `change` to the file as it is now, under its lock,
// and writes the result. `held` is what this program last published; it stands in for a file
// that became unreadable since (that file is moved aside).
Outcome changeQueueFile(const QString& path, const Change& change, const QList<PendingSale>& held,
                        const std::shared_ptr<KnownFile>& known) {
    // A fresh account may have no documents folder yet; the queue file is the one the load reads,
    // so no other folder will do.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        const int code = errno;
        if (outOfRoom(code, folder, 0))
            return failure(diskFullText, SalesQueueError::Cause::diskFull);
        return failure(
            QStringLiteral("cannot write %1: cannot create the folder %2").arg(path, folder));
    }
    QLockFile lock(path + QStringLiteral(".lock"));
    QString lockError;
    if (!takeLock(lock, &lockError)) {
        // A full disk takes the lock file but not its owner's line.
        if (lock.error() != QLockFile::LockFailedError && outOfRoom(0, folder, 4096))
            return failure(diskFullText, SalesQueueError::Cause::diskFull);
        return failure(QStringLiteral("cannot write %1: %2").arg(path, lockError));
    }
    Outcome outcome;
    Read read = readQueueFile(path, *known);
    QList<PendingSale> base;
    if (read.sales) {
        base = std::move(*read.sales);
    } else {
        if (!keepUnreadable(path, read.error, outcome)) {
            Outcome failed = failure(
                QStringLiteral("cannot write %1: it cannot be read nor moved aside").arg(path));
            failed.warnings = outcome.warnings;
            return failed;
        }
        base = held;
    }
    QList<PendingSale> next = change(base);
    if (std::optional<Outcome> failed = writeQueueFile(path, next, *known)) {
        failed->warnings = outcome.warnings;
        return std::move(*failed);
    }
    outcome.sales = std::move(next);
    return outcome;
}

void logWarnings(const QStringList& warnings) {
    for (const QString& warning : warnings)
        qWarning().noquote() << warning;
}

QList<PendingSale> without(const QList<PendingSale>& list, const QString& key) {
    QList<PendingSale> out;
    out.reserve(list.size() + 1);
    for (const PendingSale& sale : list) {
        if (sale.key() != key)
            out.push_back(sale);
    }
    return out;
}

bool chargedBefore(const PendingSale& a, const PendingSale& b) {
    return a.chargedAt() < b.chargedAt();
}

} // namespace

// Held while one change reads the list, writes it and publishes it.
class SalesQueue::Turn {
public:
    explicit Turn(std::shared_ptr<Turns> turns) : _turns(std::move(turns)) {}
    Turn(Turn&& other) noexcept = default;
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    Turn& operator=(Turn&&) = delete;
    ~Turn();

private:
    std::shared_ptr<Turns> _turns;
};

// First come, first served. Taking a turn always resumes from the event loop, so that a change
// never runs inside the call that asked for it (the notifier's build above all).
class SalesQueue::Turns : public std::enable_shared_from_this<Turns> {
public:
    struct Awaiter {
        std::shared_ptr<Turns> turns;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) { turns->enqueue(waiting); }
        Turn await_resume() { return Turn(std::move(turns)); }
    };

    Awaiter take() { return Awaiter{shared_from_this()}; }

    void release() {
        if (_waiting.empty()) {
            _held = false;
            return;
        }
        const std::coroutine_handle<> next = _waiting.front();
        _waiting.pop_front();
        resumeLater(next);
    }

private:
    void enqueue(std::coroutine_handle<> waiting) {
        if (_held) {
            _waiting.push_back(waiting);
            return;
        }
        _held = true;
        resumeLater(waiting);
    }
    static void resumeLater(std::coroutine_handle<> waiting) {
        QTimer::singleShot(0, [waiting] { waiting.resume(); });
    }

    bool _held = false;
    std::deque<std::coroutine_handle<>> _waiting;
};

SalesQueue::Turn::~Turn() {
    if (_turns)
        _turns->release();
}

SalesQueue::SalesQueue()
    : _turns(std::make_shared<Turns>()),
      _known(std::make_shared<sales_queue::detail::KnownFile>()) {
    _worker.setMaxThreadCount(1);
}

SalesQueue::~SalesQueue() {
    // A write already handed over still reaches the disk.
    _worker.waitForDone();
}

SalesQueueState SalesQueue::build(state::Ref&) {
    // Takes the first turn now, so that no change can overwrite the file before it was read.
    _load();
    return SalesQueueState{};
}

QString SalesQueue::defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/ventas-pendientes.json");
}

QCoro::Task<void> SalesQueue::_load() {
    const auto alive = lifetime();
    const Turn turn = co_await _turns->take();
    if (alive.expired())
        co_return;
    const QString path = fileLocator();
    const QFuture<Outcome> reading = QtConcurrent::run(&_worker, &loadQueueFile, path, _known);
    Outcome loaded = co_await reading;
    logWarnings(loaded.warnings);
    if (alive.expired())
        co_return;
    setState(state().copyWith(std::move(*loaded.sales), std::nullopt, true));
}

QList<PendingSale> SalesQueue::_ordered(QList<PendingSale> list) {
    if (!std::is_sorted(list.cbegin(), list.cend(), chargedBefore))
        std::stable_sort(list.begin(), list.end(), chargedBefore);
    return list;
}

QString SalesQueue::_asideName(const QString& path, const QDateTime& time, int attempt) {
    const QFileInfo file(path);
    QString name = file.completeBaseName() + QStringLiteral(".ilegible-") +
                   time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (attempt > 1)
        name += u'-' + QString::number(attempt);
    if (!file.suffix().isEmpty())
        name += u'.' + file.suffix();
    return file.dir().filePath(name);
}

QCoro::Task<void> SalesQueue::_apply(Change change) {
    const auto alive = lifetime();
    const Turn turn = co_await _turns->take();
    if (alive.expired())
        co_return;
    const QString path = fileLocator();
    const QFuture<Outcome> changing = QtConcurrent::run(&_worker, &changeQueueFile, path,
                                                        std::move(change), state().sales, _known);
    Outcome changed = co_await changing;
    logWarnings(changed.warnings);
    if (!changed.sales)
        throw SalesQueueError(changed.error.toStdString(), changed.cause);
    if (alive.expired())
        co_return;
    setState(state().copyWith(std::move(*changed.sales)));
}

QCoro::Task<void> SalesQueue::add(PendingSale sale) {
    Change change = [sale](const QList<PendingSale>& list) {
        QList<PendingSale> next = without(list, sale.key());
        next.push_back(sale);
        return _ordered(std::move(next));
    };
    co_await _apply(std::move(change));
}

QCoro::Task<UploadCounts> SalesQueue::upload() {
    UploadCounts counts;
    const SalesQueueState start = state();
    if (start.uploading || start.sales.isEmpty())
        co_return counts;
    const auto alive = lifetime();
    setState(start.copyWith(std::nullopt, true));

    std::exception_ptr failure;
    try {
        const std::shared_ptr<ApiClient> api = ref().read(session::apiClientProvider);
        for (const PendingSale& sale : start.sales) {
            bool stop = false;
            std::optional<QString> rejection;
            try {
                co_await api->post(QStringLiteral("/sales"), sale.payload(), sale.organizationId());
            } catch (const SessionExpiredException&) {
                stop = true;
            } catch (const ApiException& error) {
                if (error.offline)
                    stop = true;
                else
                    rejection = api_error::errorMessage(error);
            }
            if (alive.expired())
                co_return counts;
            if (stop)
                break;

            // Each applies to the file as it stands now: a sale added meanwhile, here or by
            // another program, stays; one another program removed is not brought back.
            Change change;
            if (rejection) {
                ++counts.rejected;
                change = [key = sale.key(), message = *rejection](const QList<PendingSale>& list) {
                    QList<PendingSale> next = list;
                    for (PendingSale& queued : next) {
                        if (queued.key() == key)
                            queued = queued.failed(message);
                    }
                    return next;
                };
            } else {
                ++counts.uploaded;
                change = [key = sale.key()](const QList<PendingSale>& list) {
                    return without(list, key);
                };
            }
            co_await _apply(std::move(change));
            if (alive.expired())
                co_return counts;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired()) {
        if (failure)
            std::rethrow_exception(failure);
        co_return counts;
    }
    setState(state().copyWith(std::nullopt, false));
    if (failure)
        std::rethrow_exception(failure);
    co_return counts;
}

namespace sales_queue {

const state::NotifierProvider<SalesQueue> salesQueueProvider{QStringLiteral("salesQueue")};

} // namespace sales_queue
