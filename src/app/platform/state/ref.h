#pragma once

#include "platform/state/errors.h"
#include "platform/state/graph.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace state {

template <typename Arg, typename P> class Family;
class Ref;

namespace detail {
template <typename T> QCoro::Task<T> awaitData(Ref ref, const ProviderBase* provider);
struct RefAccess;

// Registers a listener on an up-to-date node; errors of a sync provider go to onError.
template <typename P>
Subscription subscribe(Graph& graph, const P& provider,
                       std::function<void(const typename P::Value&)> onValue,
                       std::function<void(std::exception_ptr)> onError) {
    Node& node = graph.fresh(provider);
    auto deliver = [&provider, onValue = std::move(onValue),
                    onError = std::move(onError)](Node& target) {
        std::optional<typename P::Value> value;
        try {
            value.emplace(P::valueOf(target));
        } catch (...) {
            if (onError)
                onError(std::current_exception());
            else
                warnUnhandled(provider, std::current_exception());
            return;
        }
        onValue(*value);
    };
    return Subscription(graph.addListener(node, std::move(deliver)));
}
} // namespace detail

// What a builder (or a notifier) uses to reach other providers. A cheap handle to one build:
// once a newer build starts or the provider is dropped it is no longer current, and its calls
// throw Superseded (invalidations are ignored, onDispose callbacks run at once).
class Ref {
public:
    // The provider's value; this provider is built again when it changes.
    template <typename P> typename P::Value watch(const P& provider) const;
    // The provider's value, without depending on it.
    template <typename P> typename P::Value read(const P& provider) const;
    // Calls back on every change of the provider until this provider is rebuilt or dropped.
    template <typename P, typename F> void listen(const P& provider, F onValue) const;
    // The answer of an async provider: its data, or its error thrown. This provider is built
    // again when the other one starts a new build, not when the awaited answer comes.
    template <typename P> QCoro::Task<typename P::Data> watchFuture(const P& provider) const;
    template <typename P> typename P::NotifierType& notifier(const P& provider) const;

    void invalidate(const ProviderBase& provider) const;
    template <typename Arg, typename P> void invalidate(const Family<Arg, P>& family) const;
    void invalidateSelf() const;
    // Runs before the next build and when the provider is dropped.
    void onDispose(std::function<void()> callback) const;

    // False once a newer build started or the provider was dropped: drop what you were doing.
    bool isCurrent() const { return _scope && _scope->node; }

private:
    friend struct detail::RefAccess;
    explicit Ref(std::shared_ptr<detail::BuildScope> scope) : _scope(std::move(scope)) {}
    detail::Node& self() const;

    std::shared_ptr<detail::BuildScope> _scope;
};

namespace detail {

struct RefAccess {
    static Ref make(std::shared_ptr<BuildScope> scope) { return Ref(std::move(scope)); }
    static Node& dependOnFuture(const Ref& ref, const ProviderBase& provider) {
        Node& me = ref.self();
        Batch batch(me.graph);
        return me.graph.depend(me, provider, true);
    }
};

} // namespace detail

template <typename P> typename P::Value Ref::watch(const P& provider) const {
    detail::Node& me = self();
    detail::Batch batch(me.graph);
    return P::valueOf(me.graph.depend(me, provider, false));
}

template <typename P> typename P::Value Ref::read(const P& provider) const {
    detail::Node& me = self();
    detail::Batch batch(me.graph);
    return P::valueOf(me.graph.fresh(provider));
}

template <typename P, typename F> void Ref::listen(const P& provider, F onValue) const {
    detail::Node& me = self();
    detail::Batch batch(me.graph);
    me.subscriptions.push_back(detail::subscribe(
        me.graph, provider, std::function<void(const typename P::Value&)>(std::move(onValue)), {}));
}

template <typename P> QCoro::Task<typename P::Data> Ref::watchFuture(const P& provider) const {
    return detail::awaitData<typename P::Data>(*this, &provider);
}

template <typename P> typename P::NotifierType& Ref::notifier(const P& provider) const {
    detail::Node& me = self();
    detail::Batch batch(me.graph);
    return P::notifierOf(me.graph.fresh(provider));
}

template <typename Arg, typename P> void Ref::invalidate(const Family<Arg, P>& family) const {
    family.forEach([this](const P& member) { invalidate(member); });
}

} // namespace state
