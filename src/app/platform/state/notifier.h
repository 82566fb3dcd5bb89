/*
 * Keeps a state and the methods that change it in one object that a graph node owns. A provider's
 * factory makes the notifier when its node is created; the node hands the notifier's `build` to
 * the base node as its builder and links itself into the notifier. From then on `state`,
 * `setState` and `ref` all go through that node, so the notifier stores no copy of the state.
 * Rebuilds call `build` on the same object, while another container has its own node and so runs
 * the factory again.
 */
#pragma once

#include "platform/state/async_provider.h"
#include "platform/state/provider.h"

#include <functional>
#include <memory>
#include <utility>

namespace state {

namespace detail {
template <typename N> class NotifierNode;
template <typename N> class AsyncNotifierNode;
} // namespace detail

// A state with methods that change it. `build` gives the first state and is run again when a
// watched provider changes; the instance stays the same until the provider is dropped.
// After a co_await in a method, check `lifetime()` before touching members: an auto-dispose
// notifier may be gone.
template <typename S> class Notifier {
public:
    using State = S;

    Notifier() = default;
    virtual ~Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    virtual S build(Ref& ref) = 0;

protected:
    // Rethrows the error of a failed build, and throws std::logic_error when called inside the
    // very first `build`, because the node has no value yet.
    S state() const { return _node->value(); }
    // A state equal to the present one is dropped without telling anyone. A state set from inside
    // `build` does not last, since the value `build` returns is stored over it.
    void setState(S state) { _node->set(std::move(state)); }
    // Made from the node's present scope at each call. A Ref kept from before a rebuild is no
    // longer current, so call this again instead of storing the result.
    Ref ref() const { return detail::RefAccess::make(_node->scope); }
    // Expires with the notifier, not with a rebuild. A shared_ptr got from lock() keeps only the
    // token alive and not the notifier, so lock again after each co_await instead of holding on to
    // it.
    std::weak_ptr<void> lifetime() const { return _alive; }

private:
    template <typename> friend class detail::NotifierNode;

    // Not owned, and null until the NotifierNode constructor sets it: a notifier's own constructor
    // must not use `state`, `setState` or `ref`.
    detail::ValueNode<S>* _node = nullptr;
    std::shared_ptr<char> _alive = std::make_shared<char>();
};

// Like Notifier, for a state that a coroutine fetches. `build` is a member coroutine: after
// each co_await, return at once when `ref.isCurrent()` is false.
template <typename T> class AsyncNotifier {
public:
    using Data = T;

    AsyncNotifier() = default;
    virtual ~AsyncNotifier() = default;
    AsyncNotifier(const AsyncNotifier&) = delete;
    AsyncNotifier& operator=(const AsyncNotifier&) = delete;

    // `ref` is taken by value so that the coroutine frame has its own copy; a reference could
    // dangle after the first suspension. The frame holds `this` only as a bare pointer, hence the
    // check of `ref` before members are touched again.
    virtual QCoro::Task<T> build(Ref ref) = 0;

protected:
    AsyncValue<T> state() const { return _node->value(); }
    // Takes the whole AsyncValue, so a method can publish loading or an error as well as data.
    void setState(AsyncValue<T> state) { _node->set(std::move(state)); }
    Ref ref() const { return detail::RefAccess::make(_node->scope); }
    std::weak_ptr<void> lifetime() const { return _alive; }

private:
    template <typename> friend class detail::AsyncNotifierNode;

    // Not owned; null until the AsyncNotifierNode constructor sets it, as in Notifier.
    detail::AsyncNode<T>* _node = nullptr;
    std::shared_ptr<char> _alive = std::make_shared<char>();
};

namespace detail {

template <typename N> class NotifierNode : public ValueNode<typename N::State> {
public:
    // The base is constructed before `_notifier`, so the builder takes the raw pointer while the
    // parameter still owns the object. The move that follows leaves the object at the same
    // address, which keeps that pointer good. `notifier` must not be null, as the body
    // dereferences it.
    NotifierNode(Graph& graph, const ProviderBase& provider, std::unique_ptr<N> notifier)
        : ValueNode<typename N::State>(graph, provider,
                                       [n = notifier.get()](Ref& ref) { return n->build(ref); }),
          _notifier(std::move(notifier)) {
        // The cast names the base class's `_node` even if N declares a member of that name, and it
        // fails to compile when N does not derive from Notifier of its State.
        static_cast<Notifier<typename N::State>&>(*_notifier)._node = this;
    }
    N& notifier() { return *_notifier; }

private:
    // Destroyed before the base node, so `_node` still points to a live node in the notifier's
    // destructor. The builder's raw pointer is dead afterwards.
    std::unique_ptr<N> _notifier;
};

template <typename N> class AsyncNotifierNode : public AsyncNode<typename N::Data> {
public:
    // Same order as in NotifierNode: the builder captures the raw pointer first, then ownership
    // moves to `_notifier`.
    AsyncNotifierNode(Graph& graph, const ProviderBase& provider, std::unique_ptr<N> notifier)
        : AsyncNode<typename N::Data>(graph, provider,
                                      [n = notifier.get()](Ref ref) { return n->build(ref); }),
          _notifier(std::move(notifier)) {
        static_cast<AsyncNotifier<typename N::Data>&>(*_notifier)._node = this;
    }
    N& notifier() { return *_notifier; }

private:
    std::unique_ptr<N> _notifier;
};

// What the two notifier providers share; Node is the node type, Value what readers get.
template <typename N, typename NodeType, typename ValueType>
class NotifierProviderBase : public ProviderBase {
public:
    using NotifierType = N;
    using Value = ValueType;
    using Factory = std::function<std::unique_ptr<N>()>;
    template <typename Arg> using FamilyBuilder = std::function<std::unique_ptr<N>(Arg)>;

    NotifierProviderBase(QString name, Factory factory, Lifetime lifetime)
        : ProviderBase(std::move(name), lifetime), _factory(std::move(factory)) {}

    // Another notifier (a subclass of N, typically a fake) in one container.
    Override overrideWith(Factory factory) const {
        // The node is still made for this declaration and has the same NodeType, so lookups by
        // address and the casts below go on working. The closure keeps `this`, so the provider
        // must outlive the override. The factory runs once per node, giving each container its own
        // fake.
        return Override{this, [this, factory = std::move(factory)](Graph& graph) {
                            return std::unique_ptr<Node>(new NodeType(graph, *this, factory()));
                        }};
    }

    std::unique_ptr<Node> createNode(Graph& graph) const override {
        return std::make_unique<NodeType>(graph, *this, _factory());
    }
    // The cast is unchecked: `node` must come from this provider's createNode or overrideWith.
    static Value valueOf(Node& node) { return static_cast<NodeType&>(node).value(); }
    // The reference is good only as long as the node; do not keep it beyond the drop of an
    // auto-dispose provider.
    static N& notifierOf(Node& node) { return static_cast<NodeType&>(node).notifier(); }

private:
    Factory _factory;
};

} // namespace detail

template <typename N>
class NotifierProvider
    : public detail::NotifierProviderBase<N, detail::NotifierNode<N>, typename N::State> {
    using Base = detail::NotifierProviderBase<N, detail::NotifierNode<N>, typename N::State>;

public:
    // Only this constructor needs N to be default-constructible; other notifiers come in through a
    // factory.
    explicit NotifierProvider(QString name, Lifetime lifetime = Lifetime::KeepAlive)
        : Base(
              std::move(name), [] { return std::make_unique<N>(); }, lifetime) {}
    NotifierProvider(QString name, typename Base::Factory factory,
                     Lifetime lifetime = Lifetime::KeepAlive)
        : Base(std::move(name), std::move(factory), lifetime) {}

    // Makes the provider of one family member by binding `arg` into an ordinary factory. With
    // `arg` 7, each new node calls builder(7), so a member that was dropped and is read again gets
    // the same argument.
    template <typename Arg>
    static std::unique_ptr<NotifierProvider>
    member(QString name, typename Base::template FamilyBuilder<Arg> builder, Arg arg,
           Lifetime lifetime) {
        return std::make_unique<NotifierProvider>(
            std::move(name),
            [builder = std::move(builder), arg = std::move(arg)] { return builder(arg); },
            lifetime);
    }
};

// Readers get an AsyncValue, which can carry loading or an error, where NotifierProvider rethrows
// the error of a failed build.
template <typename N>
class AsyncNotifierProvider : public detail::NotifierProviderBase<N, detail::AsyncNotifierNode<N>,
                                                                  AsyncValue<typename N::Data>> {
    using Base =
        detail::NotifierProviderBase<N, detail::AsyncNotifierNode<N>, AsyncValue<typename N::Data>>;

public:
    using Data = typename N::Data;

    explicit AsyncNotifierProvider(QString name, Lifetime lifetime = Lifetime::KeepAlive)
        : Base(
              std::move(name), [] { return std::make_unique<N>(); }, lifetime) {}
    AsyncNotifierProvider(QString name, typename Base::Factory factory,
                          Lifetime lifetime = Lifetime::KeepAlive)
        : Base(std::move(name), std::move(factory), lifetime) {}

    template <typename Arg>
    static std::unique_ptr<AsyncNotifierProvider>
    member(QString name, typename Base::template FamilyBuilder<Arg> builder, Arg arg,
           Lifetime lifetime) {
        // The closure owns `arg` and is const, so the stored argument stays unchanged from one
        // node to the next.
        return std::make_unique<AsyncNotifierProvider>(
            std::move(name),
            [builder = std::move(builder), arg = std::move(arg)] { return builder(arg); },
            lifetime);
    }
};

} // namespace state
