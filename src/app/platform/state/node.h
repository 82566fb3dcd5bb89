#pragma once

#include "platform/state/async_value.h"
#include "platform/state/provider_base.h"
#include "platform/state/subscription.h"

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace state::detail {

// What one build holds on to; `node` is cleared once a newer build starts or the node goes, so
// late answers and late calls of a superseded build are recognised.
struct BuildScope {
    Node* node = nullptr;
};

struct ListenerEntry {
    Node* node = nullptr; // null once closed
    std::function<void(Node&)> deliver;
};

// A coroutine parked until an async provider settles.
struct Waiter {
    std::coroutine_handle<> handle;
    bool cancelled = false;
};

enum class Freshness { Clean, MaybeDirty, Dirty };

// Why a node is built again, weakest first; the two weaker kinds keep the earlier async value.
enum class Reload { Retry, Refresh, Reset };

// How a value changed. Those awaiting a provider's answer care about a new build, not about the
// answer they are already waiting for.
enum class Change { Started, Completed, Set };

struct Edge {
    Node* node = nullptr;
    bool value = false;  // rebuild on every change
    bool future = false; // rebuild when a new build starts
};

// The state of one provider in one container. Its graph links are public to the graph, which
// alone changes them.
class Node {
public:
    Node(Graph& graph, const ProviderBase& provider) : graph(graph), provider(provider) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Runs the builder and reports a new value through Graph::changed.
    virtual void compute(Reload why) = 0;
    virtual void cancelRetry() {}
    virtual bool retryPending() const { return false; }

    Graph& graph;
    const ProviderBase& provider;
    Freshness freshness = Freshness::Dirty;
    Reload reload = Reload::Reset;
    bool building = false;
    bool checking = false;
    std::shared_ptr<BuildScope> scope;
    std::vector<Edge> dependencies;
    std::vector<Node*> dependents;
    std::vector<std::shared_ptr<ListenerEntry>> listeners;
    std::vector<std::function<void()>> disposers;
    std::vector<Subscription> subscriptions; // made by the current build through Ref::listen
    std::vector<std::shared_ptr<Waiter>> waiters;
};

// Equal new values notify no one; types without == always count as changed.
template <typename T> bool same(const T& a, const T& b) {
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;
}

template <typename T> bool same(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || same(*a, *b);
}

template <typename T> bool same(const AsyncValue<T>& a, const AsyncValue<T>& b) {
    return a.isLoading() == b.isLoading() && a.error() == b.error() && same(a.value(), b.value());
}

} // namespace state::detail
