#pragma once

#include <chrono>
#include <memory>

namespace support {

// Takes the place of the program's repeating timers while it lives, so a suite steps polls and
// countdowns itself instead of waiting real seconds.
class ManualTimers {
public:
    ManualTimers();
    ~ManualTimers();
    ManualTimers(const ManualTimers&) = delete;
    ManualTimers& operator=(const ManualTimers&) = delete;

    // One period passes for every running timer of that period; gives how many ran.
    int fire(std::chrono::milliseconds every);
    // The running timers of that period.
    int running(std::chrono::milliseconds every) const;

    struct Shared;

private:
    std::shared_ptr<Shared> _shared;
};

} // namespace support
