#include "widgets/layers/layer_outcome.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace layers {

void LayerOutcome::resolve(std::any value) {
    if (_resolved)
        return;
    _resolved = true;
    _value = std::move(value);
    for (std::coroutine_handle<> handle : std::exchange(_waiters, {})) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
}

QCoro::Task<std::any> LayerOutcome::wait(std::shared_ptr<LayerOutcome> outcome) {
    // A named awaiter: GCC 12 destroys a temporary one twice across the suspension.
    Awaiter awaiter{outcome};
    co_await awaiter;
    co_return outcome->value();
}

} // namespace layers
