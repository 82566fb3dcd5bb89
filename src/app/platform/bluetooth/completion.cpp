#include "platform/bluetooth/completion.h"

#include <utility>

namespace ble {

void Completion::complete() {
    if (_done)
        return;
    finish();
}

void Completion::fail(std::exception_ptr error) {
    if (_done)
        return;
    _error = std::move(error);
    finish();
}

void Completion::Awaiter::await_resume() const {
    if (completion->_error)
        std::rethrow_exception(completion->_error);
}

void Completion::finish() {
    _done = true;
    // A resumed waiter may destroy this object: nothing of it is read after the first resume.
    const std::vector<std::coroutine_handle<>> waiters = std::exchange(_waiters, {});
    for (const std::coroutine_handle<> waiter : waiters)
        waiter.resume();
}

} // namespace ble
