#pragma once

#include "platform/router/router.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class QStackedLayout;
class QStackedWidget;

namespace router {

class ShellFrame;

// Shows a router's top page: alone, or inside its shell's frame. Pages lower in the stack stay
// built (hidden) until they are popped or the stack is replaced.
class RouterView : public QWidget {
    Q_OBJECT
public:
    explicit RouterView(std::shared_ptr<Router> router, QWidget* parent = nullptr);

    Router& router() const { return *_router; }
    // The page on top, inside or outside the frame.
    QWidget* currentPage() const;
    // Null outside the shell.
    ShellFrame* frame() const { return _frame; }

private:
    void sync();
    void syncOnce();
    QWidget* build(const Router::Entry& entry);
    void dropShell();
    void dropOutside();

    std::shared_ptr<Router> _router;
    QStackedLayout* _layout = nullptr;
    bool _syncing = false;
    bool _again = false;

    QPointer<QWidget> _outside;
    quint64 _outsideId = 0;

    QPointer<ShellFrame> _frame;
    int _frameRoute = -1;
    QPointer<QStackedWidget> _pages;
    QHash<quint64, QPointer<QWidget>> _shellPages;
};

} // namespace router
