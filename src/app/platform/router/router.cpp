/*
 * Resolves each navigation to a match, changes the page stack and emits locationChanged. The stack
 * is filled in the constructor and never becomes empty, which current() depends on. go, a push
 * that cannot stack and a refresh whose result differs end in replaceWith, which leaves a single
 * entry.
 */
#include "platform/router/router.h"

#include "platform/router/refresh_counter.h"

namespace router {

namespace {

bool sameShell(const Match& a, const Match& b) {
    return a.inShell() && b.inShell() && a.route == b.route;
}

} // namespace

Router::Router(RouterConfig config, QObject* parent) : QObject(parent), _config(std::move(config)) {
    _stack << entry(resolve(_config, _config.initialLocation));
    if (_config.refreshListenable)
        connect(_config.refreshListenable.get(), &RefreshCounter::changed, this, &Router::refresh);
}

Router::Entry Router::entry(Match match) {
    return Entry{_nextId++, std::move(match)};
}

void Router::replaceWith(Match match) {
    if (_stack.size() == 1 && _stack.last().match.state.location == match.state.location &&
        _stack.last().match.isError() == match.isError()) {
        return;
    }
    Entry kept;
    // The page the user is on stays when the stack collapses onto it.
    if (current().state.location == match.state.location && !current().isError())
        kept = _stack.last();
    // Ids start at 1, so id 0 means that no entry was kept and a fresh one is needed.
    _stack = {kept.id ? kept : entry(std::move(match))};
    emit locationChanged();
}

void Router::go(const QString& location) {
    replaceWith(resolve(_config, location));
}

void Router::push(const QString& location) {
    Match landed = resolve(_config, location);
    if (!sameShell(landed, current())) {
        replaceWith(std::move(landed));
        return;
    }
    _stack << entry(std::move(landed));
    emit locationChanged();
}

void Router::pop() {
    if (!canPop())
        return;
    _stack.removeLast();
    emit locationChanged();
}

void Router::refresh() {
    const Match landed = resolve(_config, location().toString());
    // An unchanged result leaves the whole stack alone; replaceWith would drop the pages below the
    // top.
    if (landed.state.location == location() && landed.isError() == current().isError())
        return;
    replaceWith(landed);
}

} // namespace router
