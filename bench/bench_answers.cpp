// One request whose answer is a list of 5,000 products, from a loopback server on a thread of
// its own. CPU time is the UI thread's own work (reading the bytes, parsing, reading the models,
// serialising for the read cache); what a worker does shows only in the real time.
#include "models/paginated.h"
#include "models/product.h"
#include "platform/memory_secure_store.h"
#include "platform/prefs_store.h"
#include "services/api/api_client.h"
#include "services/offline/read_cache.h"
#include "services/session/session_holder.h"
#include "services/session/session_providers.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets both the number of rows the server sends and the number each benchmark demands back, so a
// short answer counts as an error and not as a fast run.
constexpr int products = 5'000;

// A product as the catalogue sends it, with a variant and stock in two warehouses.
json::Value product(int n) {
    const std::string id = std::to_string(n);
    json::Value p = json::Value::object();
    p["id"] = n;
    p["organization_id"] = 1;
    p["code"] = "P-" + id;
    p["barcode"] = "777000" + id;
    p["name"] = "Café en grano Caranavi 500 g #" + id;
    p["description"] = "Café de altura, tostado medio.";
    p["kind"] = "PRODUCT";
    p["brand"] = "Yungas Altos";
    p["image_url"] = nullptr;
    p["cost"] = "30.00";
    p["price"] = "45.50";
    p["price_bulk"] = "40.00";
    p["tracks_stock"] = true;
    p["min_stock"] = "5";
    p["enabled"] = true;
    p["published"] = true;
    p["tracks_margin"] = true;
    // Spreads the rows over categories 1 to 12: n = 11 gives 12, n = 12 gives 1 again.
    p["category_id"] = 1 + n % 12;
    p["unit_id"] = 1;
    p["pos_position"] = n;
    p["option_name"] = "Tamaño";
    p["variants"] = json::Value::array({json::Value{
        {"id", n * 10}, {"name", "1 kg"}, {"price", "85.00"}, {"sku", "P-" + id + "-1"}}});
    p["modifier_groups"] = json::Value::array();
    p["stock"] = json::Value{{"1", "24"}, {"3", "10"}};
    return p;
}

// Runs once, when World builds its server, so the cost of making and dumping the list stays out of
// the measurements. The total and the page count agree with the list: 5,000 rows on a single page.
QByteArray productsAnswer() {
    json::Value list = json::Value::array();
    for (int n = 1; n <= products; ++n)
        list.push_back(product(n));
    json::Value answer = json::Value::object();
    answer["data"] = std::move(list);
    answer["total"] = products;
    answer["page"] = 1;
    answer["pageCount"] = 1;
    return QByteArray::fromStdString(answer.dump());
}

// Answers every request on a kept-alive connection with the same bytes; the bench's UI thread
// does none of the serving.
class ServerThread : public QThread {
public:
    explicit ServerThread(QByteArray body) : _body(std::move(body)) {}

    quint16 port() const { return _port; }

    // Returns once the server listens. The port stays 0 until run() stores the real one, and the
    // system never hands out 0 for a listening socket, so a non-zero value means "ready". Call it
    // before port() goes into a URL.
    void startAndWait() {
        start();
        while (_port == 0)
            QThread::yieldCurrentThread();
    }

protected:
    // The server and its sockets are created here and not in the constructor, so they belong to
    // this thread and their slots run in its event loop, away from the thread being measured.
    void run() override {
        QTcpServer server;
        // Without a listener the port would stay 0 and startAndWait() would wait for ever, so the
        // process ends here instead.
        if (!server.listen(QHostAddress::LocalHost))
            std::terminate();
        // The header and the body are joined once; the lambdas below capture copies that share
        // these bytes, as QByteArray is implicitly shared. Content-Length lets the client find the
        // end of an answer while the connection stays open.
        const QByteArray response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                    "Content-Length: " +
                                    QByteArray::number(_body.size()) + "\r\n\r\n" + _body;
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, response] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // One buffer per connection, kept between readyRead signals, because a request's
                // head may arrive in pieces.
                auto pending = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [socket, pending, response] {
                                     pending->append(socket->readAll());
                                     qsizetype end = 0;
                                     // A blank line ends a request's head, and each one found is
                                     // answered. Two heads in one read give two answers; half a
                                     // head stays in the buffer for the next read. Request bodies
                                     // are not looked at, which suits the GET requests sent here.
                                     while ((end = pending->indexOf("\r\n\r\n")) >= 0) {
                                         pending->remove(0, end + 4);
                                         socket->write(response);
                                     }
                                 });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Stored after the handler is connected, because this releases the waiting thread. A
        // client that connects before exec() starts waits in the listen queue.
        _port = server.serverPort();
        exec();
    }

private:
    QByteArray _body;
    // Written by the server's thread and read by the one that waits, hence atomic.
    std::atomic<quint16> _port{0};
};

// Sleeps in the event loop rather than spinning, so CPU time stays the UI thread's work.
template <typename Done> void runUntil(Done done) {
    // The condition is tested again after each wake-up, so whatever makes it true has to happen in
    // an event of this thread; a change from another thread that posts no event could go
    // unnoticed.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Carries a task's outcome out through pointers to the locals of run(), which stay valid because
// run() does not return before the flag is set. The flag is therefore written last, after success
// and failure alike.
template <typename T>
QCoro::Task<void> into(QCoro::Task<T> task, std::optional<T>* value, std::exception_ptr* error,
                       bool* done) {
    try {
        value->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

// Runs the task to its end in the event loop; empty when it threw.
template <typename T> std::optional<T> run(QCoro::Task<T> task) {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    // QCoro starts a task at once, so the flag may already be set here if nothing had to wait; the
    // loop below then handles no events.
    auto running = into(std::move(task), &value, &error, &done);
    runUntil([&] { return done; });
    return value;
}

// Everything the benchmarks share. Members are destroyed from the last to the first, so the
// container, the client and the store are let go before the temporary folder deletes its
// directory.
struct World {
    ServerThread server{productsAnswer()};
    QTemporaryDir folder;
    std::shared_ptr<SessionHolder> holder =
        std::make_shared<SessionHolder>(std::make_shared<MemorySecureStore>());
    std::shared_ptr<PreferencesStore> store;
    std::shared_ptr<ApiClient> client;
    std::unique_ptr<state::Container> container;

    // The order matters: the server has to listen before its port goes into the base URL, and the
    // store and the client have to exist before the container's overrides take them.
    World() {
        server.startAndWait();
        store = *run(PreferencesStore::open(folder.filePath(QStringLiteral("prefs.sqlite"))));
        ApiClient::Options options;
        options.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        client = std::make_shared<ApiClient>(
            holder, [] {}, options);
        // The providers get the same objects the benchmarks use directly, so the cached request
        // goes through the same client and server as the plain one.
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            session::sessionHolderProvider.overrideWithValue(holder),
            preferences::preferencesProvider.overrideWithValue(store),
            session::apiClientProvider.overrideWithValue(client),
        });
    }
    // Ending the event loop lets run() return and destroy the server on its own thread. The wait
    // is needed because destroying a QThread that is still running aborts the program.
    ~World() {
        server.quit();
        server.wait();
    }
};

// Set by main() before the benchmarks run. It is a pointer because a World needs the application
// object, which does not exist yet when globals are initialised.
World* theWorld = nullptr;

World& world() {
    return *theWorld;
}

// Its value is the Ref it was built with, which gives code outside any provider a Ref to hand to
// cachedGet().
const state::Provider<state::Ref> refProbe{QStringLiteral("refProbe"),
                                           [](state::Ref& ref) { return ref; }};

// The answer as the caller gets it; dropping it is the caller's business, not timed.
void getProducts(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        std::optional<json::Value> answer = run(w.client->get(QStringLiteral("/products")));
        if (!answer || (*answer)["data"].size() != products) {
            // The library requires leaving the loop after an error is reported, hence the break.
            state.SkipWithError("the answer did not arrive whole");
            break;
        }
        state.PauseTiming();
        answer.reset();
        state.ResumeTiming();
    }
}

// Through the read cache, which also stores the answer's text.
void cachedGetProducts(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        const state::Ref ref = w.container->read(refProbe);
        std::optional<json::Value> answer =
            run(read_cache::cachedGet(ref, QStringLiteral("/products")));
        if (!answer || (*answer)["data"].size() != products) {
            state.SkipWithError("the answer did not arrive whole");
            break;
        }
        state.PauseTiming();
        answer.reset();
        state.ResumeTiming();
    }
}

// The client is taken as a shared pointer by value, so the coroutine keeps it alive while
// suspended. The reader is a named local for the same reason: it lives in the coroutine's frame
// until the reading has finished.
QCoro::Task<Paginated<Product>> productPage(std::shared_ptr<ApiClient> api) {
    json::Value answer = co_await api->get(QStringLiteral("/products"));
    const auto reader = [](const json::Value& v) { return Product::fromJson(v); };
    auto reading = Paginated<Product>::read(std::move(answer), reader);
    co_return co_await std::move(reading);
}

// A page as a paged list asks for it: the answer read into models.
void readProductPage(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        std::optional<Paginated<Product>> page = run(productPage(w.client));
        if (!page || page->data.size() != std::size_t(products)) {
            state.SkipWithError("the page did not arrive whole");
            break;
        }
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(getProducts)->Unit(benchmark::kMillisecond);
BENCHMARK(cachedGetProducts)->Unit(benchmark::kMillisecond);
BENCHMARK(readProductPage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Declared after the application, so it is destroyed first, and its event-loop work has an
    // application throughout. The early return below also runs its destructor and so joins the
    // server's thread.
    World instance;
    theWorld = &instance;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
