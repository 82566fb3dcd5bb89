/*
 * Keeps a window's layers in one list, bottom to top, and makes the widget order, the size and the
 * keyboard focus follow it. A layer enters through push, is reported to layerClosing when its
 * close begins and leaves through layerGone, or through forget when it is destroyed. Between the
 * first two and the last it stays listed but top() passes over it. Each layer carries in
 * _savedFocus the widget that gets the focus back, and that pointer is handed on when layers close
 * out of order.
 */
#include "widgets/layers/overlay_stack.h"

#include "widgets/layers/layer.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>

namespace layers {

OverlayStack::OverlayStack(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("overlayStack"));
    setGeometry(window->rect());
    hide();
    window->installEventFilter(this);
}

OverlayStack::~OverlayStack() {
    // The layers go with their stack; their farewell must not reach a half-destroyed one.
    for (const QPointer<Layer>& layer : std::as_const(_layers)) {
        if (layer)
            layer->_stack = nullptr;
    }
}

OverlayStack* OverlayStack::of(QWidget* inWindow) {
    if (!inWindow)
        return nullptr;
    // Looking first keeps it to one stack per window; the new one becomes the window's child and
    // is deleted with it.
    if (OverlayStack* stack = find(inWindow))
        return stack;
    return new OverlayStack(inWindow->window());
}

OverlayStack* OverlayStack::find(const QWidget* inWindow) {
    if (!inWindow)
        return nullptr;
    // Only direct children count, so the stack of another window nested below this one is not
    // mistaken for its own.
    return inWindow->window()->findChild<OverlayStack*>(QString(), Qt::FindDirectChildrenOnly);
}

bool OverlayStack::anyOpenIn(const QWidget* inWindow) {
    const OverlayStack* stack = find(inWindow);
    return stack && stack->isAnyOpen();
}

void OverlayStack::push(Layer* layer) {
    if (!layer || _layers.contains(layer))
        return;
    qsizetype at = _layers.size();
    if (layer->tier() == Layer::Tier::modal) {
        // A modal layer goes in just below the first notice: with [A, notice], pushing B gives [A,
        // B, notice].
        for (qsizetype i = 0; i < _layers.size(); ++i) {
            if (_layers[i] && _layers[i]->tier() == Layer::Tier::notice) {
                at = i;
                break;
            }
        }
    }
    // Read before the insertion, after which top() may already be the new layer.
    Layer* previousTop = top();
    layer->setParent(this);
    layer->setGeometry(rect());
    _layers.insert(at, layer);
    layer->_stack = this;
    restack();
    show();
    raise();

    if (top() == layer) {
        // The focus is remembered only if it lies in this window; a widget of another window must
        // not receive it on close.
        QWidget* focused = QApplication::focusWidget();
        if (focused && focused->window() == window())
            layer->_savedFocus = focused;
    } else if (previousTop) {
        // Opened under a notice: it gives the focus back where the notice would have.
        layer->_savedFocus = previousTop->_savedFocus;
        previousTop->_savedFocus = nullptr;
    }
    layer->show();
    layer->open();
    emit layersChanged();
}

Layer* OverlayStack::top() const {
    for (qsizetype i = _layers.size() - 1; i >= 0; --i) {
        if (_layers[i] && !_layers[i]->isClosing())
            return _layers[i];
    }
    return nullptr;
}

QList<Layer*> OverlayStack::layers() const {
    QList<Layer*> result;
    for (const QPointer<Layer>& layer : _layers) {
        if (layer)
            result << layer.data();
    }
    return result;
}

// Passes the focus on. If an open layer stands above, the focus stays there and only the saved
// widgets are mended: with A below B, where B saved a field inside A, closing A makes B return to
// what A had saved. If none does, the focus goes back now.
void OverlayStack::layerClosing(Layer* layer) {
    const qsizetype at = _layers.indexOf(layer);
    bool openAbove = false;
    for (qsizetype i = at + 1; i < _layers.size(); ++i) {
        Layer* above = _layers[i];
        if (!above || above->isClosing())
            continue;
        openAbove = true;
        // What the layer above would give the focus back to may live in this one.
        if (!above->_savedFocus || layer->isAncestorOf(above->_savedFocus))
            above->_savedFocus = layer->_savedFocus;
    }
    if (!openAbove) {
        QWidget* target = layer->_savedFocus;
        if (Layer* next = top()) {
            // The saved widget is used only if it lies inside the next open layer; otherwise that
            // layer picks its own, so that the focus does not land beneath it.
            if (target && next->isAncestorOf(target))
                target->setFocus(Qt::OtherFocusReason);
            else
                next->takeFocus();
        } else if (target) {
            target->setFocus(Qt::OtherFocusReason);
        }
        // Reached with the focus still inside the closing layer when no other widget took it; keys
        // must not go on reaching a layer that is fading out.
        if (QWidget* focused = QApplication::focusWidget();
            focused && (focused == layer || layer->isAncestorOf(focused)))
            focused->clearFocus();
    }
    emit layersChanged();
}

void OverlayStack::layerGone(Layer* layer) {
    _layers.removeAll(layer);
    _layers.removeAll(nullptr);
    layer->hide();
    // Deletion waits for the event loop, as the caller may still be running inside the layer.
    layer->deleteLater();
    if (_layers.isEmpty())
        hide();
    emit layersChanged();
}

void OverlayStack::forget(Layer* layer) {
    const qsizetype removed = _layers.removeIf(
        [layer](const QPointer<Layer>& held) { return held.isNull() || held.data() == layer; });
    // After layerGone the entry is already out, so the destructor's later call does not announce
    // the same removal twice.
    if (removed == 0)
        return;
    if (_layers.isEmpty())
        hide();
    emit layersChanged();
}

// Raising from bottom to top leaves the last entry highest, which reproduces the list's order.
void OverlayStack::restack() {
    for (const QPointer<Layer>& layer : _layers) {
        if (layer)
            layer->raise();
    }
}

bool OverlayStack::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            for (const QPointer<Layer>& layer : _layers) {
                if (layer)
                    layer->setGeometry(rect());
            }
        } else if (event->type() == QEvent::ChildAdded && isVisible()) {
            // A page added to the window later must not cover the layers.
            QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace layers
