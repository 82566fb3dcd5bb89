/*
 * Answers the present instant from a replaceable source, falling back to the device clock when the
 * source is empty. Every swap goes through one locked exchange that hands back the previous
 * source.
 */
#include "core/app_clock.h"

#include <mutex>
#include <utility>

namespace app_clock {

namespace {

// Background workers may read the clock while a test swaps it.
std::mutex& sourceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<QDateTime()>& source() {
    static std::function<QDateTime()> current;
    return current;
}

std::function<QDateTime()> exchange(std::function<QDateTime()> next) {
    const std::lock_guard lock(sourceMutex());
    return std::exchange(source(), std::move(next));
}

} // namespace

QDateTime now() {
    std::function<QDateTime()> current;
    {
        const std::lock_guard lock(sourceMutex());
        // Copied under the lock but called after it is released, so a source that itself touches
        // this clock cannot deadlock.
        current = source();
    }
    return current ? current().toUTC() : QDateTime::currentDateTimeUtc();
}

void setSource(std::function<QDateTime()> next) {
    exchange(std::move(next));
}

void reset() {
    exchange({});
}

FixedNow::FixedNow(const QDateTime& instant)
    : _previous(exchange([utc = instant.toUTC()] { return utc; })) {}

FixedNow::~FixedNow() {
    exchange(std::move(_previous));
}

} // namespace app_clock
