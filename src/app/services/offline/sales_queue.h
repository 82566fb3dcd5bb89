#pragma once

#include "platform/state/state.h"
#include "services/offline/pending_sale.h"
#include "services/offline/sales_queue_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace sales_queue::detail {
// The file as this queue last read or wrote it; kept on the worker thread.
struct KnownFile;
} // namespace sales_queue::detail

// The queue file could not be written. A full disk says so in Spanish, for the person at the
// counter; other causes name the file and the system's reason.
class SalesQueueError : public std::runtime_error {
public:
    enum class Cause { other, diskFull };

    explicit SalesQueueError(const std::string& what, Cause cause = Cause::other)
        : std::runtime_error(what), _cause(cause) {}

    Cause cause() const { return _cause; }

private:
    Cause _cause;
};

struct UploadCounts {
    int rejected = 0;
    int uploaded = 0;

    friend bool operator==(const UploadCounts&, const UploadCounts&) = default;
};

// Sales charged while the server could not be reached, kept in a file until they are uploaded
// in charge order, each to the company it was charged in. Every change rewrites the whole file
// atomically before it is published, so a crash leaves either the old or the new queue.
//
// Several programs may share the file: each change takes the file's lock ("<file>.lock"),
// reads the file afresh and applies itself to what it holds (an add adds, a removal removes),
// so no program writes a list that lacks another's sales or brings back one it removed. What
// is published is the file as that change left it.
//
// A file that cannot be read (not JSON, nested deeper than the parser allows, an entry of a
// wrong type) is never written over: it is renamed beside itself to
// "<name>.ilegible-<yyyyMMdd-HHmmss>.<suffix>", said once in the log, and the queue goes on
// from an empty list.
class SalesQueue : public state::Notifier<SalesQueueState> {
public:
    SalesQueue();
    ~SalesQueue() override;

    SalesQueueState build(state::Ref& ref) override;

    // Asked afresh for every read and write.
    std::function<QString()> fileLocator = defaultFile;
    // "ventas-pendientes.json" in the documents folder.
    static QString defaultFile();

    // Replaces a queued sale with the same key. Throws SalesQueueError when the file cannot be
    // written (its cause says when the disk is full); the published queue is then unchanged.
    QCoro::Task<void> add(PendingSale sale);
    // One pass at a time; (0, 0) at once while one runs or when nothing is queued. Stops without
    // touching the current sale when offline or when the session expired; a rejected sale stays
    // with its error. A failed write or an unexpected error ends the pass and is rethrown.
    QCoro::Task<UploadCounts> upload();

    // A change of the list, applied to the file's content under its lock.
    using Change = std::function<QList<PendingSale>(const QList<PendingSale>&)>;

    QCoro::Task<void> _load();
    // Sorted by charge time as plain text; an empty time comes first.
    static QList<PendingSale> _ordered(QList<PendingSale> list);
    // The name an unreadable file at `path` is moved to, stamped with `time`; `attempt` above 1
    // tells it from an earlier one of the same second.
    static QString _asideName(const QString& path, const QDateTime& time, int attempt = 1);

private:
    class Turns;
    class Turn;

    QCoro::Task<void> _apply(Change change);

    // One thread, so that reads and writes of the file keep their order.
    QThreadPool _worker;
    // Changes run one after the other, each from the list the one before left.
    std::shared_ptr<Turns> _turns;
    // Touched on the worker thread only: while the file holds exactly what this queue last read
    // or wrote, a change starts from that list without parsing the file again.
    std::shared_ptr<sales_queue::detail::KnownFile> _known;
};

namespace sales_queue {

extern const state::NotifierProvider<SalesQueue> salesQueueProvider;

} // namespace sales_queue
