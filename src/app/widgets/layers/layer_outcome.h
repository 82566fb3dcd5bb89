#pragma once

#include <QCoroTask>

#include <any>
#include <coroutine>
#include <memory>
#include <vector>

namespace layers {

// The value a layer closed with. Shared between the layer and everyone awaiting it, so either
// side may go away first: a destroyed layer resolves it with no value.
class LayerOutcome {
public:
    // The first call wins; the awaiting coroutines resume from the event loop, never from
    // inside the caller (which may be the layer's destructor).
    void resolve(std::any value);
    bool isResolved() const { return _resolved; }
    const std::any& value() const { return _value; }

    // Empty when the layer was dismissed or destroyed without a value.
    static QCoro::Task<std::any> wait(std::shared_ptr<LayerOutcome> outcome);

private:
    struct Awaiter {
        std::shared_ptr<LayerOutcome> outcome;
        bool await_ready() const noexcept { return outcome->_resolved; }
        void await_suspend(std::coroutine_handle<> handle) { outcome->_waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };

    bool _resolved = false;
    std::any _value;
    std::vector<std::coroutine_handle<>> _waiters;
};

} // namespace layers
