#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// CPU work that must not hold up the UI thread (reading an answer, its models, serialising it),
// run on a worker and awaited.
namespace async {

// One thread, so that work handed over in some order ends, and its waiters resume, in that
// order: answers reach their callers in the order they arrived. It belongs to the application
// object and is joined with it.
QThreadPool& workerPool();

namespace detail {

template <class R> struct WorkOutcome {
    std::optional<R> value;
    std::exception_ptr error;
};

// The outcome travels as a pointer so that the UI thread neither copies the value out of the
// future nor frees it there: the future's own copy is left moved-from.
template <class R> QCoro::Task<R> collectWork(QFuture<std::shared_ptr<WorkOutcome<R>>> future) {
    const std::shared_ptr<WorkOutcome<R>> outcome = co_await future;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}

} // namespace detail

// Starts `work` on the worker at once and completes with what it returns on the awaiting
// thread; what it throws is rethrown there as it was. `work` and everything it holds are
// destroyed on the worker: give it what it reads by value, sharing nothing mutable. Build the
// callable as a local and start the task into a local before awaiting it.
template <class F> QCoro::Task<std::invoke_result_t<F&>> onWorker(F work) {
    using R = std::invoke_result_t<F&>;
    static_assert(!std::is_void_v<R> && !std::is_reference_v<R>, "work gives a value");
    auto run = [work = std::move(work)]() mutable {
        auto outcome = std::make_shared<detail::WorkOutcome<R>>();
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
        return outcome;
    };
    return detail::collectWork<R>(QtConcurrent::run(&workerPool(), std::move(run)));
}

} // namespace async
