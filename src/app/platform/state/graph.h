#pragma once

#include "platform/state/node.h"

#include <QObject>

#include <chrono>
#include <exception>
#include <unordered_map>
#include <vector>

namespace state::detail {

inline constexpr int maxRetries = 10;

// Wait before retry number `retry` (0 for the first) of a failed async provider.
std::chrono::milliseconds retryDelay(int retry, double scale);

// Logs an error that no reader took.
void warnUnhandled(const ProviderBase& provider, const std::exception_ptr& error);

// The dependency graph of one container. A change marks what depends on it; at the end of the
// outermost operation the watched nodes are brought up to date, dependencies first, and only then
// are listeners told, so that no listener sees a half-updated graph.
class Graph {
public:
    explicit Graph(std::vector<Override> overrides);
    ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    Node& nodeFor(const ProviderBase& provider);
    Node* find(const ProviderBase& provider) const;
    // The provider's node, built and up to date.
    Node& fresh(const ProviderBase& provider);
    // Like fresh; `dependent` is marked when the node changes (only on a new build for `future`).
    Node& depend(Node& dependent, const ProviderBase& provider, bool future);
    void ensureFresh(Node& node);

    void changed(Node& node, Change change);
    void markDirty(Node& node, Reload reload);
    void invalidate(const ProviderBase& provider);

    std::shared_ptr<ListenerEntry> addListener(Node& node, std::function<void(Node&)> deliver);
    void removeListener(ListenerEntry& entry);
    // Parked coroutines go on once the current operation has settled.
    void releaseWaiters(Node& node, bool cancelled);

    void begin();
    void end();

    double retryDelayScale() const { return _retryDelayScale; }
    void setRetryDelayScale(double scale) { _retryDelayScale = scale; }

private:
    void rebuild(Node& node);
    void cleanup(Node& node);
    void markMaybe(Node& node);
    void flush();
    void deliver(Node& node);
    void considerDisposal(Node& node);
    void collect();
    void dispose(Node& node);

    std::unordered_map<const ProviderBase*, std::function<std::unique_ptr<Node>(Graph&)>>
        _overrides;
    std::unordered_map<const ProviderBase*, std::unique_ptr<Node>> _nodes;
    std::vector<Node*> _stale;
    std::vector<Node*> _changed;
    std::vector<std::shared_ptr<Waiter>> _resume;
    std::vector<const ProviderBase*> _candidates;
    int _depth = 0;
    bool _collectScheduled = false;
    bool _destroying = false;
    double _retryDelayScale = 1.0;
    QObject _context; // ends the scheduled collection with the graph
};

// Holds off the update of the graph until the outermost batch ends.
class Batch {
public:
    explicit Batch(Graph& graph) : _graph(graph) { _graph.begin(); }
    ~Batch() { _graph.end(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    Graph& _graph;
};

} // namespace state::detail
