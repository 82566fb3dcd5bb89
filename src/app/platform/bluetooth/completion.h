#pragma once

#include <coroutine>
#include <exception>
#include <vector>

namespace ble {

// A one-shot event that coroutines await (`co_await completion.ended();`): they resume when it
// completes or fails, at once if it already did. Waiters resume inside complete() or fail(), in
// the order they came, so a completion may be destroyed by one of them: keep it in a shared_ptr
// held by the waiters.
class Completion {
public:
    Completion() = default;
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;

    // Only the first of complete() and fail() counts.
    void complete();
    // Waiters rethrow the error.
    void fail(std::exception_ptr error);
    bool isDone() const { return _done; }

    // Trivially copyable, so it is safe as a temporary inside a co_await.
    struct Awaiter {
        Completion* completion;
        bool await_ready() const noexcept { return completion->_done; }
        void await_suspend(std::coroutine_handle<> waiter) {
            completion->_waiters.push_back(waiter);
        }
        void await_resume() const;
    };
    Awaiter ended() { return Awaiter{this}; }

private:
    void finish();

    bool _done = false;
    std::exception_ptr _error;
    std::vector<std::coroutine_handle<>> _waiters;
};

} // namespace ble
