/*
 * Holds the process-wide Bluetooth central and the pause function, each replaceable and each
 * falling back to a default when the replacement is empty. The slots are unlocked, so set them
 * before drivers run.
 */
#include "platform/bluetooth/central.h"

#include "platform/bluetooth/completion.h"

#include <QTimer>

namespace ble {

namespace {

std::shared_ptr<Central>& replaced() {
    static std::shared_ptr<Central> central;
    return central;
}

WaitFunction& replacedWait() {
    static WaitFunction wait;
    return wait;
}

QCoro::Task<void> timerWait(std::chrono::milliseconds duration) {
    // Shared by the timer's callback and this coroutine, so it lasts until both are done with it.
    const auto elapsed = std::make_shared<Completion>();
    QTimer::singleShot(duration, [elapsed] { elapsed->complete(); });
    co_await elapsed->ended();
}

} // namespace

std::shared_ptr<Central> central() {
    if (replaced())
        return replaced();
    // Never destroyed: its Qt objects must not outlive the application object.
    static const auto* platform = new std::shared_ptr<Central>(makeQtCentral());
    // A copy of the pointer, so callers keep their central even if setCentral runs later.
    return *platform;
}

void setCentral(std::shared_ptr<Central> replacement) {
    replaced() = std::move(replacement);
}

QCoro::Task<void> wait(std::chrono::milliseconds duration) {
    if (replacedWait())
        return replacedWait()(duration);
    return timerWait(duration);
}

void setWait(WaitFunction replacement) {
    replacedWait() = std::move(replacement);
}

} // namespace ble
