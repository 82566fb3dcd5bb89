#pragma once

#include "platform/router/router_config.h"

#include <QList>
#include <QObject>

namespace router {

// Where the application is and how it moves: a stack of locations, the top one shown. Pure
// logic: which widget a location becomes is RouterView's business, so matching and redirects
// are testable without a window.
class Router : public QObject {
    Q_OBJECT
public:
    // One page of the stack. A new id means a fresh page; the same id keeps the page built.
    struct Entry {
        quint64 id = 0;
        Match match;
    };

    // Lands on the initial location at once (through the redirect).
    explicit Router(RouterConfig config, QObject* parent = nullptr);

    const RouterConfig& config() const { return _config; }
    const QList<Entry>& stack() const { return _stack; }
    const Match& current() const { return _stack.last().match; }
    const Location& location() const { return current().state.location; }

    // Replaces the whole stack with the location. The same location keeps its page; the same
    // path with another query is another page.
    void go(const QString& location);
    // Puts the location on top of the present page, which keeps its state below it. Outside
    // the shell, or from a page outside it, it is the same as go.
    void push(const QString& location);
    bool canPop() const { return _stack.size() > 1; }
    // Back to the page below; nothing when there is none.
    void pop();
    // Checks the redirect again for the present location (the session changed).
    void refresh();

signals:
    void locationChanged();

private:
    Entry entry(Match match);
    void replaceWith(Match match);

    RouterConfig _config;
    QList<Entry> _stack;
    quint64 _nextId = 1;
};

} // namespace router
