/*
 * Computes a value synchronously and keeps either that value or the exception its builder threw. A
 * Provider holds only the builder; createNode or an override wraps it in a ValueNode, the graph
 * runs `compute`, and `valueOf` reads the result. An equal new value is not reported to the graph,
 * which spares dependents a rebuild, while a thrown error is always reported.
 */
#pragma once

#include "platform/state/ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace state {

namespace detail {

// The node of a sync provider or notifier: a value, or the error its builder threw.
template <typename T> class ValueNode : public Node {
public:
    using Builder = std::function<T(Ref&)>;

    ValueNode(Graph& graph, const ProviderBase& provider, Builder builder)
        : Node(graph, provider), _builder(std::move(builder)) {}

    T value() const {
        if (_error)
            std::rethrow_exception(_error);
        if (!_value)
            throw std::logic_error("state: read before its first build");
        return *_value;
    }

    // A notifier's new state.
    void set(T value) {
        // Dependents are updated and listeners told when this batch ends, or with the outer batch
        // if one is already open.
        Batch batch(graph);
        // With 3 stored, set(3) stops here and set(4) goes on. After a failed build there is no
        // value, so any state counts as new.
        if (!_error && _value && same(*_value, value))
            return;
        _value = std::move(value);
        _error = nullptr;
        graph.changed(*this, Change::Set);
    }

    void compute(Reload) override {
        // Tied to this build's scope, so a copy that the builder keeps stops being current once a
        // newer build starts.
        Ref ref = RefAccess::make(scope);
        try {
            T value = _builder(ref);
            // Must be worked out before the move below overwrites the old value. Going from 2 to 2
            // reports nothing; a first build or a recovery from an error does report.
            const bool changed = _error || !_value || !same(*_value, value);
            _value = std::move(value);
            _error = nullptr;
            if (changed)
                graph.changed(*this, Change::Set);
        } catch (...) {
            // The old value goes too, so readers get the error and not an outdated result.
            _value.reset();
            _error = std::current_exception();
            graph.changed(*this, Change::Set);
        }
    }

private:
    Builder _builder;
    std::optional<T> _value;
    std::exception_ptr _error;
};

} // namespace detail

// A value computed from other providers. Reading it while its builder throws rethrows that error.
template <typename T> class Provider : public ProviderBase {
public:
    using Value = T;
    using Builder = std::function<T(Ref&)>;
    template <typename Arg> using FamilyBuilder = std::function<T(Ref&, Arg)>;

    Provider(QString name, Builder builder, Lifetime lifetime = Lifetime::KeepAlive)
        : ProviderBase(std::move(name), lifetime), _builder(std::move(builder)) {}

    // The builder watches nothing, so no other provider's change rebuilds it, and an invalidation
    // yields the same value again.
    Override overrideWithValue(T value) const {
        return overrideWith([value = std::move(value)](Ref&) { return value; });
    }
    Override overrideWith(Builder builder) const {
        // Keeps `this` in the closure, so the provider must outlive the override.
        return Override{this, [this, builder = std::move(builder)](detail::Graph& graph) {
                            return std::unique_ptr<detail::Node>(
                                new detail::ValueNode<T>(graph, *this, builder));
                        }};
    }

    std::unique_ptr<detail::Node> createNode(detail::Graph& graph) const override {
        return std::make_unique<detail::ValueNode<T>>(graph, *this, _builder);
    }
    static T valueOf(detail::Node& node) {
        return static_cast<detail::ValueNode<T>&>(node).value();
    }
    template <typename Arg>
    static std::unique_ptr<Provider> member(QString name, FamilyBuilder<Arg> builder, Arg arg,
                                            Lifetime lifetime) {
        // Binds `arg` into a plain builder, so each rebuild of this member sees the same argument.
        return std::make_unique<Provider>(
            std::move(name),
            [builder = std::move(builder), arg = std::move(arg)](Ref& ref) {
                return builder(ref, arg);
            },
            lifetime);
    }

private:
    Builder _builder;
};

} // namespace state
