#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A repeating timer behind a seam, so a view that polls or counts down can be stepped by a test
// instead of waiting real seconds.
namespace repeating_timer {

class Timer {
public:
    virtual ~Timer() = default;
    // Restarts it when it runs; each period calls onTimeout.
    virtual void start(std::chrono::milliseconds every) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    std::function<void()> onTimeout;
};

using Factory = std::function<std::unique_ptr<Timer>()>;

// A timer of the present factory: Qt's own unless a test replaced it.
std::unique_ptr<Timer> make();
// An empty factory restores Qt's timers.
void setFactory(Factory factory);

} // namespace repeating_timer
