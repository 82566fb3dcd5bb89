/*
 * Makes the owner the QObject parent, whose destruction closes the subscription.
 */
#include "platform/state/watch.h"

namespace state {

Watch::Watch(QObject* owner, Subscription subscription)
    : QObject(owner), _subscription(std::move(subscription)) {
    Q_ASSERT(owner);
}

} // namespace state
