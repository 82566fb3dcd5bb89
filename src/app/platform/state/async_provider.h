/*
 * Runs coroutine builders as graph nodes and exposes their progress as an AsyncValue.
 * AsyncProvider describes the value and creates an AsyncNode per graph; the node's compute marks
 * it loading and starts settle, which awaits the builder's task and passes the answer to finish.
 * The link between a running build and its node is the shared BuildScope: once its node pointer is
 * null, a late answer is discarded. Coroutines that need the answer park a Waiter on the node
 * through SettleAwaiter, and the graph resumes them after the state is stored.
 */
#pragma once

#include "platform/state/async_value.h"
#include "platform/state/ref.h"

#include <QCoroTask>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace state {

namespace detail {

template <typename T> class AsyncNode;

// Named coroutines rather than lambdas: QCoro's lambda coroutines do not keep their captures.
template <typename T> QCoro::Task<T> ready(T value) {
    co_return value;
}

// Holds the scope by shared pointer because the node may be rebuilt or destroyed while the task
// runs; Graph::cleanup nulls scope->node to cut the build loose. Builder errors are caught here
// and travel to finish as a value.
template <typename T>
QCoro::Task<void> settle(QCoro::Task<T> task, std::shared_ptr<BuildScope> scope) {
    std::optional<T> value;
    std::exception_ptr error;
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    if (scope->node) // else superseded: the answer is dropped
        static_cast<AsyncNode<T>*>(scope->node)->finish(std::move(value), error);
}

// The Waiter is shared between the suspended coroutine and the node's list, so it survives the
// node. After resumption only the waiter is read, never the node, which may have been disposed of
// by then.
struct SettleAwaiter {
    Node& node;
    std::shared_ptr<Waiter> waiter = std::make_shared<Waiter>();

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        waiter->handle = handle;
        node.waiters.push_back(waiter);
    }
    void await_resume() const {
        if (waiter->cancelled)
            throw Superseded();
    }
};

// The node of an async provider. Builds run as coroutines; only the newest build's answer is
// taken, and a failure is retried a few times with a growing delay.
template <typename T> class AsyncNode : public Node {
public:
    using Builder = std::function<QCoro::Task<T>(Ref)>;

    AsyncNode(Graph& graph, const ProviderBase& provider, Builder builder)
        : Node(graph, provider), _builder(std::move(builder)) {
        _retryTimer.setSingleShot(true);
        // Marking the node dirty rebuilds it when the batch ends if it has listeners; otherwise
        // the retry waits for the next read.
        QObject::connect(&_retryTimer, &QTimer::timeout, &_retryTimer, [this] {
            Batch batch(this->graph);
            this->graph.markDirty(*this, Reload::Retry);
        });
    }

    AsyncValue<T> value() const { return _state; }

    // An async notifier's new state.
    void set(AsyncValue<T> state) {
        Batch batch(graph);
        // A pending retry would rebuild the node and replace the state set here.
        cancelRetry();
        const AsyncValue<T> before = _state;
        _state = std::move(state);
        if (!_state.isLoading())
            graph.releaseWaiters(*this, false);
        if (!same(before, _state))
            graph.changed(*this, Change::Set);
    }

    void compute(Reload why) override {
        const AsyncValue<T> before = _state;
        // Graph::changed asks for Reset when a dependency changed, so the earlier value and error
        // are dropped. The other reasons keep both visible while loading.
        if (why == Reload::Reset)
            _state = AsyncValue<T>::loading();
        else
            _state._loading = true;
        // Only an automatic retry continues the count; a build for another reason gets the full
        // number of attempts again.
        if (why != Reload::Retry)
            _retries = 0;
        try {
            // QCoro starts a task at once and lets it run on after the returned Task is dropped,
            // so an immediate answer reaches finish before this call returns.
            settle<T>(_builder(RefAccess::make(scope)), scope);
        } catch (...) {
            // Reached when the builder throws before it hands back a task, which settle cannot
            // catch.
            finish(std::nullopt, std::current_exception());
        }
        if (!same(before, _state))
            graph.changed(*this, Change::Started);
    }

    void finish(std::optional<T> value, std::exception_ptr error) {
        Batch batch(graph);
        const AsyncValue<T> before = _state;
        _state._loading = false;
        // An error leaves _value alone, so an earlier value stays readable beside it; an answer
        // clears the earlier error.
        if (error) {
            _state._error = error;
            scheduleRetry();
        } else {
            _state._value = std::move(value);
            _state._error = nullptr;
            _retries = 0;
        }
        graph.releaseWaiters(*this, false);
        // A build that answered at once reports its change itself.
        if (!building && !same(before, _state))
            graph.changed(*this, Change::Completed);
    }

    void cancelRetry() override { _retryTimer.stop(); }
    bool retryPending() const override { return _retryTimer.isActive(); }

private:
    void scheduleRetry() {
        if (_retries >= maxRetries)
            return;
        // The delay uses the count before it is raised, so at scale 1 the first retry waits 200 ms
        // and the second 400 ms.
        _retryTimer.start(retryDelay(_retries, graph.retryDelayScale()));
        ++_retries;
    }

    Builder _builder;
    AsyncValue<T> _state;
    int _retries = 0;
    QTimer _retryTimer;
};

// The node is looked up again on each pass, because it may have been replaced or be loading again
// after the suspension. An error kept from an earlier build is not thrown while a reload is
// running.
template <typename T> QCoro::Task<T> awaitData(Ref ref, const ProviderBase* provider) {
    for (;;) {
        auto& node = static_cast<AsyncNode<T>&>(RefAccess::dependOnFuture(ref, *provider));
        const AsyncValue<T> state = node.value();
        if (!state.isLoading()) {
            if (state.hasError())
                std::rethrow_exception(state.error());
            co_return *state.value();
        }
        SettleAwaiter settled{node};
        co_await settled;
    }
}

} // namespace detail

// A value fetched by a coroutine. Its value is an AsyncValue: loading, then data or error.
// The builder must be a named coroutine function or a capture-less lambda taking Ref by value.
template <typename T> class AsyncProvider : public ProviderBase {
public:
    using Data = T;
    using Value = AsyncValue<T>;
    using Builder = std::function<QCoro::Task<T>(Ref)>;
    template <typename Arg> using FamilyBuilder = std::function<QCoro::Task<T>(Ref, Arg)>;

    AsyncProvider(QString name, Builder builder, Lifetime lifetime = Lifetime::KeepAlive)
        : ProviderBase(std::move(name), lifetime), _builder(std::move(builder)) {}

    // The value is copied into each build, so a rebuild yields the same data again.
    Override overrideWithValue(T value) const {
        return overrideWith([value = std::move(value)](Ref) { return detail::ready<T>(value); });
    }
    // The node is created under this provider's identity, so its key in the graph, its name and
    // its lifetime stay the same; only the builder differs. The override keeps a pointer to this
    // provider, which must outlive it.
    Override overrideWith(Builder builder) const {
        return Override{this, [this, builder = std::move(builder)](detail::Graph& graph) {
                            return std::unique_ptr<detail::Node>(
                                new detail::AsyncNode<T>(graph, *this, builder));
                        }};
    }

    std::unique_ptr<detail::Node> createNode(detail::Graph& graph) const override {
        return std::make_unique<detail::AsyncNode<T>>(graph, *this, _builder);
    }
    static Value valueOf(detail::Node& node) {
        return static_cast<detail::AsyncNode<T>&>(node).value();
    }
    template <typename Arg>
    static std::unique_ptr<AsyncProvider> member(QString name, FamilyBuilder<Arg> builder, Arg arg,
                                                 Lifetime lifetime) {
        return std::make_unique<AsyncProvider>(
            std::move(name),
            [builder = std::move(builder), arg = std::move(arg)](Ref ref) {
                // The stored argument is kept, not moved out, because the builder runs again on
                // every rebuild.
                return builder(std::move(ref), arg);
            },
            lifetime);
    }

private:
    Builder _builder;
};

} // namespace state
