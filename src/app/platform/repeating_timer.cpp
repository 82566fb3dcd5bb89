/*
 * Makes repeating timers through a replaceable factory, falling back to one built on QTimer when
 * the factory is empty.
 */
#include "platform/repeating_timer.h"

#include <QTimer>

namespace repeating_timer {

namespace {

class QtTimer : public Timer {
public:
    QtTimer() {
        // Reads onTimeout at each tick, so the callback may be set or changed after start(). The
        // timer is a member, so its connection ends with this object.
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            if (onTimeout)
                onTimeout();
        });
    }
    void start(std::chrono::milliseconds every) override { _timer.start(every); }
    void stop() override { _timer.stop(); }
    bool isActive() const override { return _timer.isActive(); }

private:
    QTimer _timer;
};

Factory& factory() {
    static Factory present;
    return present;
}

} // namespace

std::unique_ptr<Timer> make() {
    if (const Factory& present = factory())
        return present();
    return std::make_unique<QtTimer>();
}

void setFactory(Factory replacement) {
    factory() = std::move(replacement);
}

} // namespace repeating_timer
