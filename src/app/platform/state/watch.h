#pragma once

#include "platform/state/container.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

namespace state {

// A watch held by its owner as a child object, so it ends when the owner is destroyed.
// Deleting it ends the watch earlier (for instance to watch another family member).
class Watch : public QObject {
public:
    Watch(QObject* owner, Subscription subscription);

private:
    Subscription _subscription;
};

// Calls callback with the provider's value now and after every change, until owner is destroyed.
// Returns null when the first call already destroyed the owner.
template <typename P, typename F>
Watch* watch(Container& container, QObject* owner, const P& provider, F callback) {
    using Value = typename P::Value;
    std::function<void(const Value&)> render = std::move(callback);
    QPointer<Watch> held = new Watch(owner, container.listen(provider, render));
    std::optional<Value> now;
    try {
        now.emplace(container.read(provider));
    } catch (...) {
        detail::warnUnhandled(provider, std::current_exception());
    }
    if (now)
        render(*now);
    return held.data();
}

template <typename P, typename F> Watch* watch(QObject* owner, const P& provider, F callback) {
    return watch(root(), owner, provider, std::move(callback));
}

} // namespace state
