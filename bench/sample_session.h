#pragma once

// What the benchmarks that talk to the sample server share: waiting for a task from the event
// loop, and the server itself, started once for the run with a client signed in as its seller.
#include "services/api/api_client.h"
#include "services/session/session_holder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <memory>
#include <optional>

namespace bench_support {

// Sleeps in the event loop rather than spinning, so CPU time stays the UI thread's work.
template <typename Done> void runUntil(Done done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

template <typename T>
QCoro::Task<void> noteEnd(QCoro::Task<T> task, std::optional<T>* value, bool* done,
                          std::exception_ptr* error) {
    try {
        value->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

QCoro::Task<void> noteEnd(QCoro::Task<void> task, bool* done, std::exception_ptr* error);

// The task's value, from the event loop; rethrows what escaped it.
template <typename T> T await(QCoro::Task<T> task) {
    std::optional<T> value;
    bool done = false;
    std::exception_ptr error;
    auto running = noteEnd(std::move(task), &value, &done, &error);
    runUntil([&] { return done; });
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

struct SampleSession {
    QString baseUrl;
    std::shared_ptr<SessionHolder> holder;
    std::shared_ptr<ApiClient> client;
};

// The running server and its seller, started at the first call; none, with the benchmark
// skipped, when it did not start.
SampleSession* sampleSession(benchmark::State& state);

// Stops the server; called before the application object goes.
void stopSampleSession();

} // namespace bench_support
