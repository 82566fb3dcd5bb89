#include "services/offline/sales_queue.h"

#include "services/api/api_error.h"
#include "services/api/api_exception.h"
#include "services/session/session_providers.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent>
#include <QtDebug>

#include <algorithm>
#include <coroutine>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace {

struct Loaded {
    std::optional<QList<PendingSale>> sales; // none when the file could not be read
    QString error;
};

// Runs on the queue's worker thread.
Loaded readQueueFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {QList<PendingSale>(), {}};
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    const QByteArray bytes = file.readAll();
    try {
        const json::Value list = json::Value::parse(bytes.constBegin(), bytes.constEnd());
        if (!list.is_array())
            return {std::nullopt, QStringLiteral("not a list")};
        QList<PendingSale> sales;
        sales.reserve(qsizetype(list.size()));
        for (const json::Value& entry : list)
            sales.push_back(PendingSale::fromJson(entry));
        return {std::move(sales), {}};
    } catch (const std::exception& error) {
        return {std::nullopt, QString::fromUtf8(error.what())};
    }
}

// Runs on the queue's worker thread; gives the error text, null on success.
QString writeQueueFile(const QString& path, const QList<PendingSale>& sales) {
    std::string text;
    try {
        json::Value list = json::Value::array();
        for (const PendingSale& sale : sales)
            list.push_back(sale.toJson());
        // A stray invalid byte in a payload must not keep its sale out of the file.
        text = list.dump(-1, ' ', false, json::Value::error_handler_t::replace);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    // A fresh account may have no documents folder yet; the queue file is the one the load reads,
    // so no other folder will do.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create the folder %1").arg(folder);
    // Written beside the queue file, flushed to disk and renamed over it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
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

SalesQueue::SalesQueue() : _turns(std::make_shared<Turns>()) {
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
    const QFuture<Loaded> reading = QtConcurrent::run(&_worker, &readQueueFile, path);
    const Loaded loaded = co_await reading;
    if (alive.expired())
        co_return;
    if (!loaded.sales) {
        // Left as it is: the next change writes a new file.
        qWarning().noquote() << "sales queue: cannot read" << path << "-" << loaded.error;
        setState(state().copyWith(std::nullopt, std::nullopt, true));
        co_return;
    }
    setState(state().copyWith(_ordered(*loaded.sales), std::nullopt, true));
}

QList<PendingSale> SalesQueue::_ordered(QList<PendingSale> list) {
    if (!std::is_sorted(list.cbegin(), list.cend(), chargedBefore))
        std::stable_sort(list.begin(), list.end(), chargedBefore);
    return list;
}

QCoro::Task<void> SalesQueue::_save(QList<PendingSale> list) {
    const QString path = fileLocator();
    const QFuture<QString> writing = QtConcurrent::run(&_worker, &writeQueueFile, path, list);
    const QString error = co_await writing;
    if (!error.isNull())
        throw SalesQueueError(QStringLiteral("cannot write %1: %2").arg(path, error).toStdString());
}

QCoro::Task<void>
SalesQueue::_apply(std::function<QList<PendingSale>(const QList<PendingSale>&)> change) {
    const auto alive = lifetime();
    const Turn turn = co_await _turns->take();
    if (alive.expired())
        co_return;
    QList<PendingSale> next = change(state().sales);
    co_await _save(next);
    if (alive.expired())
        co_return;
    setState(state().copyWith(std::move(next)));
}

QCoro::Task<void> SalesQueue::add(PendingSale sale) {
    std::function<QList<PendingSale>(const QList<PendingSale>&)> change =
        [sale](const QList<PendingSale>& list) {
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

            std::function<QList<PendingSale>(const QList<PendingSale>&)> change;
            if (rejection) {
                ++counts.rejected;
                change = [refused = sale.failed(*rejection)](const QList<PendingSale>& list) {
                    QList<PendingSale> next = list;
                    for (PendingSale& queued : next) {
                        if (queued.key() == refused.key())
                            queued = refused;
                    }
                    return _ordered(std::move(next));
                };
            } else {
                ++counts.uploaded;
                change = [key = sale.key()](const QList<PendingSale>& list) {
                    return without(list, key);
                };
            }
            // Applied to the list as it stands now: a sale added meanwhile stays.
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
