#pragma once

#include <QCoroTask>
#include <QString>
#include <QTest>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace support {

// Text of an escaped exception for a failure message.
QString describeException(const std::exception_ptr& error);

namespace detail {

template <typename T> struct AwaitState {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
};

template <typename T>
QCoro::Task<void> runInto(QCoro::Task<T> task, std::shared_ptr<AwaitState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            state->value = true;
        } else {
            state->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
}

} // namespace detail

// Runs the event loop until the task ends. An exception or a time-out is reported as a test
// failure at file:line and gives an empty result, so the caller can return at once.
template <typename T>
auto awaitOrFail(QCoro::Task<T> task, const char* file, int line, int timeoutMs = 10000) {
    auto state = std::make_shared<detail::AwaitState<T>>();
    auto runner = detail::runInto<T>(std::move(task), state);
    (void)QTest::qWaitFor([&] { return state->done; }, timeoutMs);
    if (!state->done) {
        QTest::qFail("the awaited task did not finish in time", file, line);
    } else if (state->error) {
        const QByteArray text =
            "the awaited task threw: " + describeException(state->error).toUtf8();
        QTest::qFail(text.constData(), file, line);
    }
    if constexpr (std::is_void_v<T>)
        return state->done && !state->error;
    else
        return state->done && !state->error ? std::move(state->value) : std::optional<T>{};
}

// Awaits the task and yields its exception instead of failing: for tests that expect one.
template <typename T> std::exception_ptr awaitError(QCoro::Task<T> task, int timeoutMs = 10000) {
    auto state = std::make_shared<detail::AwaitState<T>>();
    auto runner = detail::runInto<T>(std::move(task), state);
    (void)QTest::qWaitFor([&] { return state->done; }, timeoutMs);
    return state->error;
}

// Whether `error` holds an exception of type E (a null pointer holds none).
template <class E> bool holds(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace support

// `AWAIT(name, task)` declares `name` with the task's value, or fails the test and returns.
#define AWAIT(name, task)                                                                          \
    auto name##_awaited = ::support::awaitOrFail((task), __FILE__, __LINE__);                      \
    if (!name##_awaited)                                                                           \
        return;                                                                                    \
    auto name = std::move(*name##_awaited)

// `AWAIT_VOID(task)` waits for a task without a value, or fails the test and returns.
#define AWAIT_VOID(task)                                                                           \
    if (!::support::awaitOrFail((task), __FILE__, __LINE__))                                       \
    return
