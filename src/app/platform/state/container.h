#pragma once

#include "platform/state/async_provider.h"
#include "platform/state/family.h"
#include "platform/state/graph.h"
#include "platform/state/ref.h"
#include "platform/state/subscription.h"

#include <exception>
#include <functional>
#include <vector>

namespace state {

// Owns the value of every provider it was asked for, for its own life. The application has one
// (see root()); tests make their own. Declarations must outlive the container.
class Container {
public:
    explicit Container(std::vector<Override> overrides = {});
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // The value; a sync provider whose builder threw rethrows that error.
    template <typename P> typename P::Value read(const P& provider) {
        detail::Batch batch(_graph);
        return P::valueOf(_graph.fresh(provider));
    }

    // Calls onValue on every later change (not now). An error of a sync provider goes to
    // onError, or to the log without one.
    template <typename P, typename F>
    [[nodiscard]] Subscription listen(const P& provider, F onValue,
                                      std::function<void(std::exception_ptr)> onError = {}) {
        detail::Batch batch(_graph);
        return detail::subscribe(_graph, provider,
                                 std::function<void(const typename P::Value&)>(std::move(onValue)),
                                 std::move(onError));
    }

    template <typename P> typename P::NotifierType& notifier(const P& provider) {
        detail::Batch batch(_graph);
        return P::notifierOf(_graph.fresh(provider));
    }

    // An async provider's answer once it is no longer loading: its data, or its error thrown.
    // A build superseded meanwhile is waited past; disposal throws Superseded.
    template <typename P> QCoro::Task<typename P::Data> settled(const P& provider) {
        for (;;) {
            detail::Node* node = nullptr;
            typename P::Value value;
            {
                detail::Batch batch(_graph);
                node = &_graph.fresh(provider);
                value = P::valueOf(*node);
            }
            if (!value.isLoading()) {
                if (value.hasError())
                    std::rethrow_exception(value.error());
                co_return *value.value();
            }
            detail::SettleAwaiter waiting{*node};
            co_await waiting;
        }
    }

    // Builds the provider again; an async one keeps its value until the new answer.
    void invalidate(const ProviderBase& provider);
    template <typename Arg, typename P> void invalidate(const Family<Arg, P>& family) {
        family.forEach([this](const P& member) { invalidate(member); });
    }

    // Whether the provider has a state here now (it is dropped when auto-dispose).
    bool contains(const ProviderBase& provider) const;
    bool retryPending(const ProviderBase& provider) const;
    // Multiplies the retry delays; tests make them short.
    void setRetryDelayScale(double scale);

private:
    detail::Graph _graph;
};

// The application's container, set by the entry point.
Container& root();
void setRoot(Container* container);

} // namespace state
