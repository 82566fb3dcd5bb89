#include "services/offline/sales_queue.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <exception>
#include <memory>
#include <string>
#include <vector>

// CPU time is the UI thread's own work; the file is read, parsed and written on the queue's
// worker, which shows only in the real time.

namespace {

constexpr int queuedSales = 10'000;

// Thirty-seven seconds apart, in charge order, as the queue writes them.
QString chargedAt(int n) {
    static const QDateTime start(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
    return start.addSecs(qint64(n) * 37).toString(Qt::ISODateWithMs);
}

// A sale body as checkout builds it: two lines, one payment.
PendingSale saleFor(int n) {
    const QString key = QStringLiteral("%1").arg(n, 32, 16, QLatin1Char('0'));
    json::Value payload = json::Value::object();
    payload["idempotency_key"] = key.toStdString();
    payload["branch_id"] = 1;
    payload["cash_register_id"] = 4;
    payload["customer_id"] = n % 5 == 0 ? json::Value(1000 + n) : json::Value();
    payload["items"] = json::Value::array(
        {json::Value{{"product_id", 100 + n % 500},
                     {"variant_id", nullptr},
                     {"quantity", "2"},
                     {"unit_price", "12.50"},
                     {"modifiers", json::Value::array()}},
         json::Value{
             {"product_id", 7},
             {"variant_id", 3},
             {"quantity", "1"},
             {"unit_price", "4.00"},
             {"modifiers", json::Value::array({json::Value{{"id", 2}, {"price", "1.00"}}})}}});
    payload["payments"] =
        json::Value::array({json::Value{{"method", "CASH"}, {"amount", "30.00"}}});
    payload["discount"] = "0";
    payload["notes"] = "Mesa " + std::to_string(n % 12);
    return PendingSale(key, n % 3 == 0 ? std::optional<qint64>(7) : std::nullopt, payload,
                       QStringLiteral("30.00"), chargedAt(n));
}

void writeQueueFile(const QString& path, int count) {
    json::Value list = json::Value::array();
    for (int n = 0; n < count; ++n)
        list.push_back(saleFor(n).toJson());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::terminate();
    file.write(QByteArray::fromStdString(list.dump()));
}

std::unique_ptr<state::Container> openQueue(const QString& path) {
    return std::make_unique<state::Container>(
        std::vector<state::Override>{sales_queue::salesQueueProvider.overrideWith([path] {
            auto queue = std::make_unique<SalesQueue>();
            queue->fileLocator = [path] { return path; };
            return queue;
        })});
}

bool loaded(state::Container& container) {
    return container.read(sales_queue::salesQueueProvider).loaded;
}

// Sleeps in the event loop rather than spinning, so CPU time stays the UI thread's work.
template <typename Done> void runUntil(Done done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QCoro::Task<void> noteEnd(QCoro::Task<void> task, bool* done, std::exception_ptr* error) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

void loadQueueOf10000(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("ventas-pendientes.json");
    writeQueueFile(path, queuedSales);
    for (auto _ : state) {
        auto container = openQueue(path);
        runUntil([&] { return loaded(*container); });
        if (container->read(sales_queue::salesQueueProvider).count() != queuedSales)
            state.SkipWithError("the queue did not load whole");
        state.PauseTiming();
        container.reset();
        // The last copy of the read list goes with the future's watcher; not part of a load.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = double(QFile(path).size());
}

void addToQueueOf10000(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("ventas-pendientes.json");
    writeQueueFile(path, queuedSales);
    auto container = openQueue(path);
    runUntil([&] { return loaded(*container); });
    SalesQueue& queue = container->notifier(sales_queue::salesQueueProvider);
    int next = queuedSales;
    for (auto _ : state) {
        bool done = false;
        std::exception_ptr error;
        auto adding = noteEnd(queue.add(saleFor(next++)), &done, &error);
        runUntil([&] { return done; });
        if (error) {
            state.SkipWithError("the add failed");
            break;
        }
    }
    state.counters["file_bytes"] = double(QFile(path).size());
}

} // namespace

BENCHMARK(loadQueueOf10000)->Unit(benchmark::kMillisecond);
BENCHMARK(addToQueueOf10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
