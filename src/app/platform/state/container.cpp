/*
 * Forwards the container's untemplated operations to its graph and keeps the one process-wide
 * container pointer, which is not owned.
 */
#include "platform/state/container.h"

#include <QtGlobal>

namespace state {

namespace {
Container* rootContainer = nullptr;
} // namespace

Container::Container(std::vector<Override> overrides) : _graph(std::move(overrides)) {}

// Clears the pointer only when it names this container, so destroying another one leaves the root
// in place.
Container::~Container() {
    if (rootContainer == this)
        rootContainer = nullptr;
}

void Container::invalidate(const ProviderBase& provider) {
    _graph.invalidate(provider);
}

bool Container::contains(const ProviderBase& provider) const {
    return _graph.find(provider) != nullptr;
}

// Looks without creating: a provider never read gives false.
bool Container::retryPending(const ProviderBase& provider) const {
    const detail::Node* node = _graph.find(provider);
    return node && node->retryPending();
}

void Container::setRetryDelayScale(double scale) {
    _graph.setRetryDelayScale(scale);
}

Container& root() {
    if (!rootContainer)
        qFatal("state::root() used before setRoot()");
    return *rootContainer;
}

void setRoot(Container* container) {
    rootContainer = container;
}

} // namespace state
