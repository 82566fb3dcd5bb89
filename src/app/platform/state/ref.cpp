/*
 * Checks each call against the build its handle came from: `self` throws for a superseded one,
 * while invalidations are skipped.
 */
#include "platform/state/ref.h"

namespace state {

detail::Node& Ref::self() const {
    if (!isCurrent())
        throw Superseded();
    return *_scope->node;
}

void Ref::invalidate(const ProviderBase& provider) const {
    if (isCurrent())
        _scope->node->graph.invalidate(provider);
}

void Ref::invalidateSelf() const {
    if (isCurrent())
        _scope->node->graph.invalidate(_scope->node->provider);
}

// A superseded build's node is out of reach, so a late callback runs now or its cleanup would be
// lost.
void Ref::onDispose(std::function<void()> callback) const {
    if (isCurrent())
        _scope->node->disposers.push_back(std::move(callback));
    else if (callback)
        callback();
}

} // namespace state
