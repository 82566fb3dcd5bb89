/*
 * Ties a listener's registration to one movable handle.
 */
#include "platform/state/subscription.h"

#include "platform/state/graph.h"

namespace state {

Subscription::Subscription(std::shared_ptr<detail::ListenerEntry> entry)
    : _entry(std::move(entry)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Overwriting `_entry` alone would leave the old listener registered in its node.
        close();
        _entry = std::move(other._entry);
    }
    return *this;
}

Subscription::~Subscription() {
    close();
}

void Subscription::close() {
    if (!_entry)
        return;
    // Emptied before the removal, so a repeated close() does nothing. A null node means the entry
    // is already closed.
    auto entry = std::move(_entry);
    if (entry->node)
        entry->node->graph.removeListener(*entry);
}

bool Subscription::isActive() const {
    return _entry && _entry->node;
}

} // namespace state
