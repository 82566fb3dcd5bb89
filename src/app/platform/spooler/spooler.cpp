/*
 * Holds the one print backend of the process behind a mutex, creating it on first use.
 */
#include "platform/spooler/spooler.h"

#include <mutex>

namespace spooler {

namespace {

std::mutex& currentLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<Backend>& current() {
    static std::shared_ptr<Backend> backend;
    return backend;
}

} // namespace

std::shared_ptr<Backend> backend() {
    const std::lock_guard guard(currentLock());
    if (!current())
        current() = makeSystemBackend();
    // Returned by value under the lock, so a replacement cannot destroy it during the caller's
    // use.
    return current();
}

void setBackend(std::shared_ptr<Backend> replacement) {
    const std::lock_guard guard(currentLock());
    current() = std::move(replacement);
}

} // namespace spooler
