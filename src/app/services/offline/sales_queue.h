#pragma once

#include "platform/state/state.h"
#include "services/offline/pending_sale.h"
#include "services/offline/sales_queue_state.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <stdexcept>

// The queue file could not be written.
class SalesQueueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct UploadCounts {
    int rejected = 0;
    int uploaded = 0;

    friend bool operator==(const UploadCounts&, const UploadCounts&) = default;
};

// Sales charged while the server could not be reached, kept in a file until they are uploaded
// in charge order, each to the company it was charged in. Every change rewrites the whole file
// atomically before it is published, so a crash leaves either the old or the new queue.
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
    // written; the published queue is then unchanged.
    QCoro::Task<void> add(PendingSale sale);
    // One pass at a time; (0, 0) at once while one runs or when nothing is queued. Stops without
    // touching the current sale when offline or when the session expired; a rejected sale stays
    // with its error. A failed write or an unexpected error ends the pass and is rethrown.
    QCoro::Task<UploadCounts> upload();

    QCoro::Task<void> _load();
    // Sorted by charge time as plain text; an empty time comes first.
    static QList<PendingSale> _ordered(QList<PendingSale> list);
    QCoro::Task<void> _save(QList<PendingSale> list);

private:
    class Turns;
    class Turn;

    QCoro::Task<void> _apply(std::function<QList<PendingSale>(const QList<PendingSale>&)> change);

    // One thread, so that reads and writes of the file keep their order.
    QThreadPool _worker;
    // Changes run one after the other, each from the list the one before left.
    std::shared_ptr<Turns> _turns;
};

namespace sales_queue {

extern const state::NotifierProvider<SalesQueue> salesQueueProvider;

} // namespace sales_queue
