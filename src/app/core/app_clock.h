#pragma once

#include <QDateTime>

#include <functional>

// The one clock every "today" of the program reads, so tests can pin the present.
namespace app_clock {

// The present instant, as UTC.
QDateTime now();

// Replaces the device clock; an empty function restores it.
void setSource(std::function<QDateTime()> source);

// Back to the device clock.
void reset();

// Pins the clock to one instant for its lifetime; the source before it comes back on
// destruction, so pins nest.
class FixedNow {
public:
    explicit FixedNow(const QDateTime& instant);
    ~FixedNow();
    FixedNow(const FixedNow&) = delete;
    FixedNow& operator=(const FixedNow&) = delete;

private:
    std::function<QDateTime()> _previous;
};

} // namespace app_clock
