/*
 * Keeps the widgets in step with the router's stack. A locationChanged runs sync, which calls
 * syncOnce until no further move came in while pages were being built. A top page outside a shell
 * is held alone in _outside; within a shell, the stack's entries have their pages in _shellPages,
 * keyed by entry id, so an unchanged id finds its old widget. The two kinds exclude each other:
 * showing one drops the other.
 */
#include "platform/router/router_view.h"

#include "platform/router/shell_frame.h"

#include <QStackedLayout>
#include <QStackedWidget>

namespace router {

namespace {

// Later, not now: the page may be the one whose button started this navigation.
void discard(QWidget* widget) {
    if (!widget)
        return;
    // Deletion waits for the event loop, so the widget is hidden at once.
    widget->hide();
    widget->deleteLater();
}

// Stands in for a frame when the shell route has no builder.
class BareFrame : public ShellFrame {
public:
    explicit BareFrame(QWidget* pages) {
        auto* layout = new QStackedLayout(this);
        layout->addWidget(pages);
    }
    void showLocation(const RouterState&) override {}
};

} // namespace

RouterView::RouterView(std::shared_ptr<Router> router, QWidget* parent)
    : QWidget(parent), _router(std::move(router)) {
    setObjectName(QStringLiteral("routerView"));
    _layout = new QStackedLayout(this);
    connect(_router.get(), &Router::locationChanged, this, &RouterView::sync);
    // The router landed on its first location before this connection existed, so no signal will
    // announce it.
    sync();
}

QWidget* RouterView::currentPage() const {
    const quint64 top = _router->stack().last().id;
    if (_outside && _outsideId == top)
        return _outside;
    return _shellPages.value(top);
}

void RouterView::sync() {
    // A page built here may navigate at once; its move is shown after this one.
    if (_syncing) {
        _again = true;
        return;
    }
    _syncing = true;
    do {
        _again = false;
        syncOnce();
    } while (_again);
    _syncing = false;
}

QWidget* RouterView::build(const Router::Entry& entry) {
    const RouterConfig& config = _router->config();
    const Match& match = entry.match;
    QWidget* page = nullptr;
    if (match.isError()) {
        if (config.errorPage)
            page = config.errorPage(match.state);
    } else if (const PageRoute* route = pageRoute(config, match); route && route->page) {
        page = route->page(match.state);
    }
    // An empty widget stands in for a missing or null page, so the layouts have something to show.
    return page ? page : new QWidget;
}

void RouterView::dropShell() {
    for (const auto& page : std::as_const(_shellPages))
        discard(page);
    _shellPages.clear();
    discard(_frame);
    _frame = nullptr;
    _pages = nullptr;
    _frameRoute = -1;
}

void RouterView::dropOutside() {
    discard(_outside);
    _outside = nullptr;
    _outsideId = 0;
}

void RouterView::syncOnce() {
    // A copy, since a page builder may navigate and change the router's stack while the loop below
    // still walks it and top refers into it.
    const QList<Router::Entry> stack = _router->stack();
    const Router::Entry& top = stack.last();

    if (!top.match.inShell()) {
        dropShell();
        if (_outside && _outsideId == top.id)
            return;
        dropOutside();
        QWidget* page = build(top);
        _outside = page;
        _outsideId = top.id;
        _layout->addWidget(page);
        _layout->setCurrentWidget(page);
        return;
    }

    dropOutside();
    if (_frame && _frameRoute != top.match.route)
        dropShell();
    if (!_frame) {
        const auto& shell = std::get<ShellRoute>(_router->config().routes[top.match.route]);
        auto* pages = new QStackedWidget;
        pages->setObjectName(QStringLiteral("routerPages"));
        _pages = pages;
        _frame = shell.frame ? shell.frame(pages) : nullptr;
        if (!_frame)
            _frame = new BareFrame(pages);
        _frameRoute = top.match.route;
        _layout->addWidget(_frame);
    }

    QHash<quint64, QPointer<QWidget>> kept;
    for (const Router::Entry& entry : stack) {
        QPointer<QWidget> page = _shellPages.take(entry.id);
        // The pointer is null for a new entry and also for a page destroyed elsewhere; both are
        // built.
        if (!page) {
            page = build(entry);
            _pages->addWidget(page);
        }
        kept.insert(entry.id, page);
    }
    // What was not taken belongs to entries no longer in the stack: with pages 1, 2 and 3 and a
    // stack of 1 and 2, page 3 is left here.
    for (const auto& gone : std::as_const(_shellPages)) {
        if (gone)
            _pages->removeWidget(gone);
        discard(gone);
    }
    _shellPages = kept;
    if (QWidget* page = _shellPages.value(top.id))
        _pages->setCurrentWidget(page);
    _layout->setCurrentWidget(_frame);
    _frame->showLocation(top.match.state);
}

} // namespace router
