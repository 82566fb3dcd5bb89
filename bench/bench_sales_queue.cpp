/*
 * Times the offline sales queue on a file of 10,000 sales: loading it, the memory it holds, and
 * adding one sale more; uploading runs at several lengths. Sales are built from a running number
 * and written as one JSON array into a temporary folder, and a container is then opened whose
 * queue reads that path. Loading ends in the event loop, so a benchmark pumps events until the
 * published state says loaded before it uses the queue. The upload pass and its baseline also need
 * the sample server's session, which main stops after the last benchmark.
 */
#include "platform/memory_secure_store.h"
#include "sample_session.h"
#include "services/api/api_client.h"
#include "services/offline/sales_queue.h"
#include "services/session/session_holder.h"
#include "services/session/session_providers.h"
#include "support/bookable_sale.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// CPU time is the UI thread's own work; the file is read, parsed and written on the queue's
// worker, which shows only in the real time. Each goal has a baseline in the same run, so that
// figures of runs on a busy machine compare as ratios:
//   loading      nlohmann's own check that the file is JSON, which builds nothing
//   adding       writing and syncing the whole file once, with nothing else
//   uploading    posting the same sales one after another without the queue
//   memory       the file's own size

namespace {

constexpr int queuedSales = 10'000;

// Thirty-seven seconds apart, in charge order, as the queue writes them.
QString chargedAt(int n) {
    // The product is taken in 64 bits. Sale 2 falls 74 seconds after the start, at 08:01:14, and
    // sale 9,999 a little over four days after it.
    static const QDateTime start(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
    return start.addSecs(qint64(n) * 37).toString(Qt::ISODateWithMs);
}

// A sale body as checkout builds it: two lines, one payment.
PendingSale saleFor(int n) {
    // The number in hexadecimal, padded with zeros to 32 digits: 255 gives thirty zeros and "ff".
    // Different numbers therefore give different keys, and the same number gives the same key
    // again.
    const QString key = QStringLiteral("%1").arg(n, 32, 16, QLatin1Char('0'));
    json::Value payload = json::Value::object();
    payload["idempotency_key"] = key.toStdString();
    payload["branch_id"] = 1;
    payload["cash_register_id"] = 4;
    // The body varies with the number. Sale 15 has customer 1015, since 15 divides by 5, product
    // 115 in its first line and the note "Mesa 3"; sale 16 has a null customer.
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
    // The payment matches the lines: 2 × 12.50, plus 4.00 and its modifier of 1.00, make 30.00.
    // The amount passed to PendingSale below is the same, so a change to the lines has to be
    // carried to both.
    payload["payments"] =
        json::Value::array({json::Value{{"method", "CASH"}, {"amount", "30.00"}}});
    payload["discount"] = "0";
    payload["notes"] = "Mesa " + std::to_string(n % 12);
    return PendingSale(key, n % 3 == 0 ? std::optional<qint64>(7) : std::nullopt, payload,
                       QStringLiteral("30.00"), chargedAt(n));
}

// Each sale is written by its own toJson, so the text follows the format of PendingSale without a
// second description of it here.
std::string fileText(const std::vector<PendingSale>& sales) {
    json::Value list = json::Value::array();
    for (const PendingSale& sale : sales)
        list.push_back(sale.toJson());
    return list.dump();
}

std::string fileText(int count) {
    std::vector<PendingSale> sales;
    for (int n = 0; n < count; ++n)
        sales.push_back(saleFor(n));
    return fileText(sales);
}

// A file that cannot be opened ends the program, because the benchmarks that follow would have
// nothing to load. The QFile closes as the function returns, so the text has left its buffer
// before a queue opens the path.
void writeFile(const QString& path, const std::string& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::terminate();
    file.write(text.data(), qint64(text.size()));
}

// The locator is set before the container receives the queue, so the queue has this path from the
// start. Both lambdas hold the path by value, since they outlive this call. Without a client the
// API provider is left as it is, which is enough for benchmarks that post nothing. The queue may
// still be loading when the container is returned; callers wait on loaded().
std::unique_ptr<state::Container> openQueue(const QString& path,
                                            std::shared_ptr<ApiClient> client = nullptr) {
    std::vector<state::Override> overrides{sales_queue::salesQueueProvider.overrideWith([path] {
        auto queue = std::make_unique<SalesQueue>();
        queue->fileLocator = [path] { return path; };
        return queue;
    })};
    if (client)
        overrides.push_back(session::apiClientProvider.overrideWithValue(client));
    return std::make_unique<state::Container>(std::move(overrides));
}

bool loaded(state::Container& container) {
    return container.read(sales_queue::salesQueueProvider).loaded;
}

using bench_support::await;
using bench_support::noteEnd;
using bench_support::runUntil;

// The second field of statm is the resident set in pages: 25,600 pages of 4,096 bytes are 100 MiB.
// A file that cannot be read, or has too few fields, gives 0.
double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() < 2 ? 0
                             : fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The text is made once and stays in memory, so neither building it nor reading it from disk is
// part of the figure.
void baselineCheckFileOf10000(benchmark::State& state) {
    const std::string text = fileText(queuedSales);
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::accept(text));
    state.counters["file_bytes"] = double(text.size());
}

// What a loaded queue holds beyond the program without it; first, while the heap holds no
// freed memory that the load could reuse.
void memoryOfLoadedQueueOf10000(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("ventas-pendientes.json");
    writeFile(path, fileText(queuedSales));
    const double fileMiB = double(QFile(path).size()) / 1048576.0;
    double growth = 0;
    double kept = 0;
    for (auto _ : state) {
        // Building the file's text has just freed a lot of heap. Given back to the system here, it
        // is not counted in `before`; otherwise the load could fill pages that are already
        // resident and the growth would come out too small.
        malloc_trim(0);
        const double before = residentMiB();
        auto container = openQueue(path);
        runUntil([&] { return loaded(*container); });
        // Objects waiting for deleteLater go before the measurement, so that what they still hold
        // is not counted as part of the loaded queue.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        growth = residentMiB() - before;
        // Without what the allocator keeps of memory freed meanwhile.
        malloc_trim(0);
        kept = residentMiB() - before;
        if (container->read(sales_queue::salesQueueProvider).count() != queuedSales)
            state.SkipWithError("the queue did not load whole");
    }
    state.counters["rss_growth_mib"] = growth;
    state.counters["rss_growth_trimmed_mib"] = kept;
    state.counters["file_mib"] = fileMiB;
    state.counters["growth_per_file_size"] = growth / fileMiB;
}

void loadQueueOf10000(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("ventas-pendientes.json");
    writeFile(path, fileText(queuedSales));
    for (auto _ : state) {
        auto container = openQueue(path);
        runUntil([&] { return loaded(*container); });
        if (container->read(sales_queue::salesQueueProvider).count() != queuedSales)
            state.SkipWithError("the queue did not load whole");
        state.PauseTiming();
        // Destroyed by hand while the timer is paused. Left to the end of the loop body, the
        // container would go after ResumeTiming and its teardown would count as loading.
        container.reset();
        // The last copy of the read list goes with the future's watcher; not part of a load.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = double(QFile(path).size());
}

void baselineWriteAndSyncFileOf10000(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("ventas-pendientes.json");
    const std::string text = fileText(queuedSales);
    for (auto _ : state) {
        // QSaveFile writes to a temporary file and puts it in the place of the old one in
        // commit(), so every iteration replaces the file whole. A short write counts as a failure,
        // as does a failed commit.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
            state.SkipWithError("the write failed");
    }
    state.counters["file_bytes"] = double(text.size());
}

void addToQueueOf10000(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("ventas-pendientes.json");
    writeFile(path, fileText(queuedSales));
    auto container = openQueue(path);
    runUntil([&] { return loaded(*container); });
    SalesQueue& queue = container->notifier(sales_queue::salesQueueProvider);
    // The file holds the numbers 0 to 9,999, so the first sale added is 10,000 and no key repeats.
    // The queue is not reset between iterations: after 20 of them it holds 10,020 sales, and
    // file_bytes gives the size at the end.
    int next = queuedSales;
    for (auto _ : state) {
        bool done = false;
        std::exception_ptr error;
        auto adding = noteEnd(queue.add(saleFor(next++)), &done, &error);
        // Both locals are written through pointers when the add ends, so the body must not be left
        // before `done` is set. Only then does `error` tell whether the add failed.
        runUntil([&] { return done; });
        if (error) {
            state.SkipWithError("the add failed");
            break;
        }
    }
    state.counters["file_bytes"] = double(QFile(path).size());
}

std::vector<PendingSale> bookableSales(int count) {
    std::vector<PendingSale> sales;
    sales.reserve(std::size_t(count));
    for (int n = 0; n < count; ++n)
        sales.push_back(support::bookableSale(chargedAt(n)));
    return sales;
}

// Each post is awaited before the next begins, so one request is under way at a time. The sales
// are built anew for each iteration with the timer paused, and the first failed post ends the
// benchmark.
void baselinePostSales(benchmark::State& state) {
    bench_support::SampleSession* server = bench_support::sampleSession(state);
    if (!server)
        return;
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<PendingSale> sales = bookableSales(count);
        state.ResumeTiming();
        try {
            for (const PendingSale& sale : sales)
                await(server->client->post(QStringLiteral("/sales"), json::Value(sale.payload())));
        } catch (const std::exception&) {
            state.SkipWithError("a post failed");
            break;
        }
    }
    state.SetComplexityN(count);
}

void uploadPass(benchmark::State& state) {
    bench_support::SampleSession* server = bench_support::sampleSession(state);
    if (!server)
        return;
    const int count = int(state.range(0));
    int rewrites = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const QString path = folder.filePath("ventas-pendientes.json");
        writeFile(path, fileText(bookableSales(count)));
        auto container = openQueue(path, server->client);
        runUntil([&] { return loaded(*container); });
        // Each write of the file publishes the list it left, shorter than the one before.
        qsizetype last = container->read(sales_queue::salesQueueProvider).count();
        rewrites = 0;
        // Counts changes of the list's length, not notifications: from 1,000, the lengths 990, 990
        // and 980 make two rewrites. The subscription is declared after `last` and the container,
        // so it is destroyed before them and the listener never outlives what it refers to.
        const state::Subscription counting =
            container->listen(sales_queue::salesQueueProvider, [&](const SalesQueueState& now) {
                if (now.count() != last)
                    ++rewrites;
                last = now.count();
            });
        SalesQueue& queue = container->notifier(sales_queue::salesQueueProvider);
        state.ResumeTiming();
        const UploadCounts counts = await(queue.upload());
        state.PauseTiming();
        // A pass that left sales behind did less work than its length claims, so its time is
        // reported as an error.
        if (counts.uploaded != count)
            state.SkipWithError("not every sale was uploaded");
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
    state.counters["rewrites"] = rewrites;
}

} // namespace

// Benchmarks run in the order they are registered, so this one has to stay on top. One iteration
// is enough, as the counters keep only the last one's values.
BENCHMARK(memoryOfLoadedQueueOf10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(baselineCheckFileOf10000)->Unit(benchmark::kMillisecond);
BENCHMARK(loadQueueOf10000)->Unit(benchmark::kMillisecond);
BENCHMARK(baselineWriteAndSyncFileOf10000)->Unit(benchmark::kMillisecond);
BENCHMARK(addToQueueOf10000)->Unit(benchmark::kMillisecond);
// The pass and its baseline over the same numbers of sales; the time should grow in step.
void passLengths(benchmark::internal::Benchmark* benchmark) {
    // One iteration each, since a single pass already covers thousands of sales. Complexity() fits
    // the times to the counts given to SetComplexityN; growth in step means that 10,000 sales take
    // about ten times as long as 1,000.
    benchmark->Arg(1000)->Arg(3000)->Arg(10000)->Iterations(1);
    benchmark->Unit(benchmark::kMillisecond)->Complexity();
}
BENCHMARK(baselinePostSales)->Apply(passLengths);
BENCHMARK(uploadPass)->Apply(passLengths);

int main(int argc, char** argv) {
    // The application object comes before any benchmark because the queue and the client deliver
    // their results through the event loop. It also outlives stopSampleSession().
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    bench_support::stopSampleSession();
    benchmark::Shutdown();
    return 0;
}
