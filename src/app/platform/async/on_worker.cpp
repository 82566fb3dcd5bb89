#include "platform/async/on_worker.h"

#include <QCoreApplication>
#include <QPointer>

namespace async {

QThreadPool& workerPool() {
    // Asked for on the UI thread only. A pool of a later application object replaces one gone
    // with the earlier.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        pool->setObjectName(QStringLiteral("async::workerPool"));
    }
    return *pool;
}

} // namespace async
