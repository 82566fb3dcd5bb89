/*
 * Runs a queue whose head is the notice on screen. _add opens a layer for the first notice; each
 * dismissal fades the card out, removes the head and either shows the next one in the same layer
 * or finishes the layer. _closing is true from the start of that fade to its end and blocks a
 * second dismissal or action meanwhile.
 */
#include "widgets/layers/notify_host.h"

#include "widgets/layers/notice_layer.h"
#include "widgets/layers/notify.h"
#include "widgets/layers/overlay_stack.h"

#include <QPointer>
#include <QVBoxLayout>

#include <utility>

NotifyHost::NotifyHost(QWidget* child, QWidget* parent) : QWidget(parent), _child(child) {
    setObjectName(QStringLiteral("notifyHost"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (child)
        column->addWidget(child);
    Notify::_setHost(this);
}

NotifyHost::~NotifyHost() {
    // The layer is a child of the window's stack, not of this host, so it would otherwise stay
    // behind.
    delete _layer.data();
    // A newer host may have taken the slot; it must keep it.
    if (Notify::_host() == this)
        Notify::_setHost(nullptr);
}

void NotifyHost::_add(Notice notice) {
    // The notice on screen is compared too, even while it fades, since it stays in the queue until
    // the fade ends.
    for (const Notice& queued : std::as_const(_queue)) {
        if (queued.same(notice))
            return;
    }
    _queue.append(std::move(notice));
    // A size of 1 means nothing was showing. Otherwise the notice waits for _dismiss to reach it.
    if (_queue.size() == 1)
        _open();
}

void NotifyHost::_open() {
    if (_queue.isEmpty())
        return;
    const bool fresh = !_layer;
    if (fresh) {
        // The layer lives in the window's stack, which may outlast this host.
        const QPointer<NotifyHost> host = this;
        _layer = new NoticeLayer(
            [host] {
                if (host)
                    host->_dismiss();
            },
            [host] {
                if (host)
                    host->_act();
            });
    }
    // The card must be in place before push or appear starts to show it.
    _layer->setNotice(_queue.first());
    if (fresh)
        layers::OverlayStack::of(this)->push(_layer);
    else
        _layer->appear();
}

void NotifyHost::_dismiss() {
    if (_queue.isEmpty() || _closing || !_layer)
        return;
    _closing = true;
    QPointer<NotifyHost> self = this;
    _layer->disappear([self] {
        if (!self)
            return;
        self->_closing = false;
        if (!self->_queue.isEmpty())
            self->_queue.removeFirst();
        if (!self->_queue.isEmpty()) {
            self->_open();
        } else if (self->_layer) {
            // Gives the focus back to where it was when the first notice of the run opened.
            self->_layer->finish();
            self->_layer = nullptr;
        }
    });
}

void NotifyHost::_act() {
    if (_queue.isEmpty() || _closing || !_queue.first().action)
        return;
    // Copied because _dismiss leads to the removal of the head that holds it.
    const std::function<void()> callback = _queue.first().action->callback;
    _dismiss();
    // Runs while the notice is still closing: what it raises waits in the queue.
    if (callback)
        callback();
}
