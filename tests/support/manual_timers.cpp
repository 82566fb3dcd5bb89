#include "support/manual_timers.h"

#include "platform/repeating_timer.h"

#include <algorithm>
#include <vector>

namespace support {

class ManualTimer;

struct ManualTimers::Shared {
    std::vector<ManualTimer*> timers;
};

class ManualTimer : public repeating_timer::Timer {
public:
    explicit ManualTimer(std::shared_ptr<ManualTimers::Shared> shared)
        : _shared(std::move(shared)) {
        _shared->timers.push_back(this);
    }
    ~ManualTimer() override { std::erase(_shared->timers, this); }

    void start(std::chrono::milliseconds every) override {
        _every = every;
        _active = true;
    }
    void stop() override { _active = false; }
    bool isActive() const override { return _active; }
    std::chrono::milliseconds every() const { return _every; }

private:
    std::shared_ptr<ManualTimers::Shared> _shared;
    std::chrono::milliseconds _every{0};
    bool _active = false;
};

ManualTimers::ManualTimers() : _shared(std::make_shared<Shared>()) {
    repeating_timer::setFactory(
        [shared = _shared] { return std::make_unique<ManualTimer>(shared); });
}

ManualTimers::~ManualTimers() {
    repeating_timer::setFactory({});
}

int ManualTimers::fire(std::chrono::milliseconds every) {
    // A timeout may stop or destroy other timers: each is looked up again before it runs.
    const std::vector<ManualTimer*> now = _shared->timers;
    int ran = 0;
    for (ManualTimer* timer : now) {
        const auto& live = _shared->timers;
        if (std::find(live.begin(), live.end(), timer) == live.end())
            continue;
        if (!timer->isActive() || timer->every() != every || !timer->onTimeout)
            continue;
        ++ran;
        timer->onTimeout();
    }
    return ran;
}

int ManualTimers::running(std::chrono::milliseconds every) const {
    return int(std::count_if(_shared->timers.begin(), _shared->timers.end(),
                             [every](auto* t) { return t->isActive() && t->every() == every; }));
}

} // namespace support
