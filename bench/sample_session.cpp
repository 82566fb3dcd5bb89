/*
 * Starts the sample server at the first request, signs in and keeps one session for the later
 * callers. A throwaway client logs in, its tokens go into a memory store, and the shared holder
 * and client are built from that store. One global owns server and session until stopSampleSession
 * drops both.
 */
#include "sample_session.h"

#include "platform/memory_secure_store.h"
#include "support/sample_server_process.h"

#include <QProcess>

namespace bench_support {

// Both paths set `done`; otherwise runUntil would wait on after a task that threw.
QCoro::Task<void> noteEnd(QCoro::Task<void> task, bool* done, std::exception_ptr* error) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

namespace {

struct Running {
    QProcess process;
    std::optional<SampleSession> session;

    ~Running() {
        // The client goes first, while the server it talks to is still up.
        session.reset();
        support::stopSampleServer(process);
    }
};

std::unique_ptr<Running> running;

} // namespace

SampleSession* sampleSession(benchmark::State& state) {
    if (!running) {
        // Set before the attempt, so a failed start is not repeated: later calls find no session
        // and skip at once.
        running = std::make_unique<Running>();
        const QString baseUrl =
            support::startSampleServer(running->process, QStringLiteral(SAMPLE_SERVER_PATH),
                                       {QStringLiteral("--port"), QStringLiteral("0"),
                                        QStringLiteral("--access-ttl"), QStringLiteral("86400")});
        if (!baseUrl.isEmpty()) {
            ApiClient::Options options;
            options.baseUrl = baseUrl;
            auto guest = std::make_shared<ApiClient>(
                std::make_shared<SessionHolder>(std::make_shared<MemorySecureStore>()), [] {},
                options);
            try {
                const json::Value tokens =
                    await(guest->login(QStringLiteral("vendedor"), QStringLiteral("vendedor123")));
                auto store = std::make_shared<MemorySecureStore>();
                store->entries[SessionHolder::accessTokenKey] =
                    QString::fromStdString(tokens.at("access_token").get<std::string>());
                store->entries[SessionHolder::refreshTokenKey] =
                    QString::fromStdString(tokens.at("refresh_token").get<std::string>());
                const std::shared_ptr<SessionHolder> holder = await(SessionHolder::load(store));
                running->session = SampleSession{baseUrl, holder,
                                                 std::make_shared<ApiClient>(
                                                     holder, [] {}, options)};
            } catch (const std::exception&) {
            }
        }
    }
    if (!running->session) {
        state.SkipWithError("the sample server did not start");
        return nullptr;
    }
    // Points into the global, so it dangles once stopSampleSession has run.
    return &*running->session;
}

void stopSampleSession() {
    running.reset();
}

} // namespace bench_support
