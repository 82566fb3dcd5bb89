/*
 * Keeps a graph of provider nodes up to date by marking first and rebuilding later. A change marks
 * the node Dirty and everything downstream MaybeDirty; ensureFresh then walks dependencies first
 * and rebuilds just what is Dirty. begin and end bracket a batch, and the outermost end runs
 * flush, which updates listened nodes, calls listeners and resumes waiting coroutines until
 * nothing is queued. Auto-dispose nodes without listeners or dependents are collected from a
 * zero-delay timer.
 */
#include "platform/state/graph.h"

#include "platform/state/errors.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace state::detail {

namespace {

// Far above any real graph; reached only when providers keep changing each other.
constexpr int maxSteps = 100000;

// Rethrows to get at the exception's type, so the pointer must not be null.
QString describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Confines an exception to the callback that threw it, so the remaining disposers, updates and
// listeners still run.
void runGuarded(const std::function<void()>& callback, const char* what) {
    try {
        callback();
    } catch (...) {
        qWarning().noquote() << "state:" << what << "threw:" << describe(std::current_exception());
    }
}

template <typename T> void eraseValue(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

// Doubles from 200 ms and caps at 6400 before scaling: retry 0 gives 200, retry 3 gives 1600,
// retry 5 and later 6400. With scale 0.01, retry 0 waits 2 ms. A negative scale gives 0.
std::chrono::milliseconds retryDelay(int retry, double scale) {
    const double ms = std::min(200.0 * std::pow(2.0, retry), 6400.0) * scale;
    return std::chrono::milliseconds(std::llround(std::max(ms, 0.0)));
}

void warnUnhandled(const ProviderBase& provider, const std::exception_ptr& error) {
    qWarning().noquote() << "state:" << provider.name() << "failed:" << describe(error);
}

Graph::Graph(std::vector<Override> overrides) {
    // If a provider is overridden twice, the later entry wins.
    for (auto& entry : overrides)
        _overrides[entry.provider] = std::move(entry.createNode);
}

Graph::~Graph() {
    // Set first, because disposers can call back into the graph: from here on no new node is made,
    // no change spreads, no disposal is queued and no flush starts.
    _destroying = true;
    for (auto& [provider, node] : _nodes) {
        node->cancelRetry();
        if (node->scope) {
            node->scope->node = nullptr;
            node->scope.reset();
        }
        for (const auto& disposer : std::exchange(node->disposers, {}))
            runGuarded(disposer, "onDispose");
    }
    std::vector<std::shared_ptr<Waiter>> parked;
    for (auto& [provider, node] : _nodes) {
        node->subscriptions.clear();
        // A subscription may outlive the graph; with a null node, removeListener does nothing.
        for (const auto& entry : node->listeners)
            entry->node = nullptr;
        node->listeners.clear();
        for (auto& waiter : node->waiters) {
            waiter->cancelled = true;
            parked.push_back(waiter);
        }
        node->waiters.clear();
    }
    _nodes.clear();
    // Parked builds are told to stop only now, when nothing of this graph can be reached.
    for (const auto& waiter : _resume)
        parked.push_back(waiter);
    _resume.clear();
    for (const auto& waiter : parked)
        waiter->handle.resume();
}

Node& Graph::nodeFor(const ProviderBase& provider) {
    if (auto it = _nodes.find(&provider); it != _nodes.end())
        return *it->second;
    if (_destroying)
        throw Superseded();
    auto replaced = _overrides.find(&provider);
    std::unique_ptr<Node> created =
        replaced != _overrides.end() ? replaced->second(*this) : provider.createNode(*this);
    Node& node = *created;
    _nodes.emplace(&provider, std::move(created));
    considerDisposal(node); // a plain read keeps an auto-dispose provider only until the next turn
    return node;
}

Node* Graph::find(const ProviderBase& provider) const {
    auto it = _nodes.find(&provider);
    return it == _nodes.end() ? nullptr : it->second.get();
}

Node& Graph::fresh(const ProviderBase& provider) {
    Node& node = nodeFor(provider);
    // Catches a cycle during a build: A reads B, whose build reads A while A is still building.
    if (node.building)
        throw std::logic_error(("state: " + provider.name() + " depends on itself").toStdString());
    ensureFresh(node);
    return node;
}

Node& Graph::depend(Node& dependent, const ProviderBase& provider, bool future) {
    Node& node = fresh(provider);
    // An async build that has already suspended no longer counts as building, so watching itself
    // gets past fresh and is caught here.
    if (&node == &dependent)
        throw std::logic_error(("state: " + provider.name() + " watches itself").toStdString());
    // Each dependency has a single edge whose flags add up: read once as a value and once as a
    // future, it carries both. changed relies on this when it stops at the first match.
    auto edge = std::find_if(dependent.dependencies.begin(), dependent.dependencies.end(),
                             [&](const Edge& e) { return e.node == &node; });
    if (edge == dependent.dependencies.end()) {
        dependent.dependencies.push_back(Edge{&node, !future, future});
        node.dependents.push_back(&dependent);
    } else {
        edge->value = edge->value || !future;
        edge->future = edge->future || future;
    }
    return node;
}

void Graph::ensureFresh(Node& node) {
    if (node.freshness == Freshness::Clean || node.building || node.checking)
        return;
    // Dependencies first, so that builds run in dependency order; a node that was only
    // possibly stale is built again only when one of them really changed.
    node.checking = true;
    // Iterates over a copy because builders run during the loop.
    const auto dependencies = node.dependencies;
    for (const Edge& edge : dependencies)
        ensureFresh(*edge.node);
    node.checking = false;
    // A dependency that really changed has marked this node Dirty through changed during the loop.
    // Still being MaybeDirty means none did, so the present value stands.
    if (node.freshness == Freshness::MaybeDirty) {
        node.freshness = Freshness::Clean;
        return;
    }
    rebuild(node);
}

void Graph::rebuild(Node& node) {
    cleanup(node);
    node.scope = std::make_shared<BuildScope>(BuildScope{&node});
    // Set before compute, so that a mark made during the build is kept instead of being
    // overwritten afterwards.
    node.freshness = Freshness::Clean;
    const Reload why = std::exchange(node.reload, Reload::Retry);
    node.building = true;
    // compute has to keep builder errors to itself, as AsyncNode does; an exception passing
    // through here would leave building set.
    node.compute(why);
    node.building = false;
}

void Graph::cleanup(Node& node) {
    if (node.scope) {
        // Cuts off the running build, whose late answer settle then drops.
        node.scope->node = nullptr;
        node.scope.reset();
    }
    for (const auto& disposer : std::exchange(node.disposers, {}))
        runGuarded(disposer, "onDispose");
    auto subscriptions = std::exchange(node.subscriptions, {});
    subscriptions.clear();
    // Dependencies are collected afresh by every build.
    for (const Edge& edge : std::exchange(node.dependencies, {})) {
        eraseValue(edge.node->dependents, &node);
        considerDisposal(*edge.node);
    }
}

void Graph::changed(Node& node, Change change) {
    if (_destroying)
        return;
    const auto dependents = node.dependents;
    for (Node* dependent : dependents) {
        for (const Edge& edge : dependent->dependencies) {
            if (edge.node != &node)
                continue;
            // A future edge ignores Completed, because the build awaiting that answer is resumed
            // as a waiter; rebuilding it would throw away the work that was waiting. Started and
            // Set do restart it.
            if (edge.value || (edge.future && change != Change::Completed))
                markDirty(*dependent, Reload::Reset);
            break;
        }
    }
    if (!node.listeners.empty() &&
        std::find(_changed.begin(), _changed.end(), &node) == _changed.end())
        _changed.push_back(&node);
}

void Graph::markDirty(Node& node, Reload reload) {
    node.cancelRetry();
    // Dependents were marked when the node first became Dirty, so only the reason is merged, the
    // greater one winning.
    if (node.freshness == Freshness::Dirty) {
        node.reload = std::max(node.reload, reload);
        return;
    }
    node.reload = reload;
    node.freshness = Freshness::Dirty;
    _stale.push_back(&node);
    for (Node* dependent : node.dependents)
        markMaybe(*dependent);
}

void Graph::markMaybe(Node& node) {
    // A node that is already marked has marked its own dependents, so the walk stops; shared
    // dependencies are not walked repeatedly.
    if (node.freshness != Freshness::Clean)
        return;
    node.freshness = Freshness::MaybeDirty;
    _stale.push_back(&node);
    for (Node* dependent : node.dependents)
        markMaybe(*dependent);
}

void Graph::invalidate(const ProviderBase& provider) {
    Node* node = find(provider);
    if (!node)
        return;
    Batch batch(*this);
    markDirty(*node, Reload::Refresh);
}

std::shared_ptr<ListenerEntry> Graph::addListener(Node& node, std::function<void(Node&)> deliver) {
    auto entry = std::make_shared<ListenerEntry>(ListenerEntry{&node, std::move(deliver)});
    node.listeners.push_back(entry);
    return entry;
}

void Graph::removeListener(ListenerEntry& entry) {
    // Nulling the entry makes a second removal harmless and tells a delivery in progress to skip
    // it.
    Node* node = std::exchange(entry.node, nullptr);
    if (!node)
        return;
    std::erase_if(node->listeners, [&](const auto& e) { return e.get() == &entry; });
    considerDisposal(*node);
}

// Only queues the coroutines; flush resumes them, so their code does not run in the middle of the
// caller's state change.
void Graph::releaseWaiters(Node& node, bool cancelled) {
    for (auto& waiter : std::exchange(node.waiters, {})) {
        waiter->cancelled = cancelled;
        _resume.push_back(std::move(waiter));
    }
}

void Graph::begin() {
    ++_depth;
}

void Graph::end() {
    if (--_depth == 0 && !_destroying)
        flush();
}

void Graph::flush() {
    // Keeps the depth above zero so that batches opened by updates, listeners or coroutines do not
    // start a nested flush; what they queue is picked up by this loop.
    ++_depth;
    int steps = 0;
    while (steps < maxSteps) {
        // Only what is listened to is brought up to date now; the rest waits for its next read.
        while (!_stale.empty() && steps < maxSteps) {
            // The list is taken whole because updates append to _stale while it is walked.
            for (Node* node : std::exchange(_stale, {})) {
                ++steps;
                if (node->listeners.empty())
                    continue;
                runGuarded([&] { ensureFresh(*node); }, "an update");
            }
        }
        if (_changed.empty() && _resume.empty())
            break;
        for (Node* node : std::exchange(_changed, {}))
            deliver(*node);
        for (const auto& waiter : std::exchange(_resume, {}))
            waiter->handle.resume();
        ++steps;
    }
    if (steps >= maxSteps) {
        qWarning("state: providers keep changing each other; updates stopped");
        _stale.clear();
        _changed.clear();
    }
    --_depth;
}

void Graph::deliver(Node& node) {
    // The copy holds shared pointers, so entries stay alive when a listener removes itself or
    // others.
    const auto entries = node.listeners;
    for (const auto& entry : entries) {
        if (entry->node != &node)
            continue; // closed by an earlier listener
        // An earlier listener may have changed what this one reads.
        runGuarded([&] { ensureFresh(node); }, "an update");
        runGuarded([&] { entry->deliver(node); }, "a listener");
    }
}

void Graph::considerDisposal(Node& node) {
    if (_destroying || !node.provider.autoDispose() || !node.listeners.empty() ||
        !node.dependents.empty())
        return;
    // Stores the provider, not the node, because the node may be gone before the timer fires;
    // collect looks it up again.
    _candidates.push_back(&node.provider);
    if (_collectScheduled)
        return;
    _collectScheduled = true;
    // Deferred: a rebuild drops and takes up its dependencies again within the same turn.
    QTimer::singleShot(0, &_context, [this] { collect(); });
}

void Graph::collect() {
    _collectScheduled = false;
    Batch batch(*this);
    while (!_candidates.empty()) {
        const ProviderBase* provider = _candidates.back();
        _candidates.pop_back();
        Node* node = find(*provider);
        // Checked afresh, since the node may have gained a listener or dependent since it was
        // queued. Disposing of it can queue its dependencies, which this same loop then handles:
        // if A alone used B, both go in one pass.
        if (node && node->listeners.empty() && node->dependents.empty() && !node->building)
            dispose(*node);
    }
}

void Graph::dispose(Node& node) {
    node.cancelRetry();
    cleanup(node);
    // The waiters resume when the batch in collect ends, by which time the node is erased; their
    // cancelled flag makes them throw Superseded.
    releaseWaiters(node, true);
    // Both queues hold raw node pointers, so they must be purged before the erase below frees the
    // node.
    eraseValue(_stale, &node);
    eraseValue(_changed, &node);
    _nodes.erase(&node.provider);
}

} // namespace state::detail
