/*
 * Collects licence producers in one shared, mutex-guarded list and runs them on each read, so
 * nothing is cached between calls.
 */
#include "core/licenses.h"

#include <QFile>
#include <QMutex>

namespace licenses {

namespace {

struct Registry {
    QMutex mutex;
    QList<Producer> producers;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

QString assetText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

void add(Producer producer) {
    const QMutexLocker lock(&registry().mutex);
    registry().producers.append(std::move(producer));
}

QList<Entry> entries() {
    QList<Producer> producers;
    {
        // Only the copy is made under the lock: a producer that itself calls add() would otherwise
        // deadlock on the non-recursive mutex, and its file reading would hold up other threads.
        const QMutexLocker lock(&registry().mutex);
        producers = registry().producers;
    }
    QList<Entry> result;
    for (const Producer& producer : producers)
        result.append(producer());
    return result;
}

void addBundledFonts() {
    add([] {
        return Entry{{QStringLiteral("Poppins")},
                     assetText(QStringLiteral(":/assets/fonts/OFL-Poppins.txt"))};
    });
}

} // namespace licenses
