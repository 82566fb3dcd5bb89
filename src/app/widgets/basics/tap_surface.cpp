#include "widgets/basics/tap_surface.h"

#include "widgets/basics/focus_order.h"
#include "widgets/basics/focus_ring.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

class TapSurfaceAccessible : public QAccessibleWidget {
public:
    explicit TapSurfaceAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (!static_cast<TapSurface*>(widget())->isInteractive())
            s.disabled = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const auto* surface = static_cast<TapSurface*>(widget());
            if (!surface->semanticLabel().isEmpty())
                return surface->semanticLabel();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* tapSurfaceFactory(const QString&, QObject* object) {
    if (auto* surface = qobject_cast<TapSurface*>(object))
        return new TapSurfaceAccessible(surface);
    return nullptr;
}

} // namespace

TapSurface::TapSurface(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap)) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(tapSurfaceFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Heard from the start, so the first key press already counts.
    focus_ring::notifier();
    setFocusPolicy(_ownPolicy);
    setOnTap(_onTap);
}

TapSurface::~TapSurface() {
    dropFocusRing();
}

void TapSurface::dropFocusRing() {
    // Later, not now: the ring may stand in an ancestor that is walking its children (hiding
    // them) at this very moment.
    if (_ring) {
        _ring->hide();
        _ring->deleteLater();
        _ring = nullptr;
    }
}

void TapSurface::setOnTap(std::function<void()> onTap) {
    _onTap = std::move(onTap);
    if (isInteractive())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (!isInteractive())
        setPressed(false);
    // Only Tab moves the focus here: a click leaves it where it was.
    if (focusPolicy() == _ownPolicy) {
        _ownPolicy = isInteractive() ? Qt::TabFocus : Qt::NoFocus;
        setFocusPolicy(_ownPolicy);
    }
    updateFocusRing();
}

bool TapSurface::showsFocusRing() const {
    return isInteractive() && hasFocus() && focus_ring::keysDrive();
}

void TapSurface::setArrowStop(bool on) {
    focus_order::setArrowStop(this, on);
}

QPainterPath TapSurface::focusRingPath() const {
    const qreal inset = _ringGap > 0 ? -_ringGap : focus_ring::penWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal radius = _ringRadius < 0 ? std::min(box.width(), box.height()) / 2
                                         : _ringRadius + (_ringGap > 0 ? _ringGap : -inset);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

void TapSurface::setFocusRingShape(qreal radius, qreal gap) {
    _ringRadius = radius;
    _ringGap = gap;
    updateFocusRing();
}

void TapSurface::updateFocusRing() {
    // A control that shows its focus itself paints it anew.
    update();
    const bool show = showsFocusRing() && isVisible() && !focusRingPath().isEmpty();
    if (!show) {
        dropFocusRing();
        return;
    }
    if (_ring)
        _ring->place();
    else
        _ring = new focus_ring::Overlay(this, [this] { return focusRingPath(); });
}

void TapSurface::setSemanticLabel(const QString& label) {
    _semanticLabel = label;
    setAccessibleName(label);
}

void TapSurface::pressedStateChanged(bool) {
    update();
}

void TapSurface::setPressed(bool pressed) {
    if (pressed == _pressed)
        return;
    _pressed = pressed;
    pressedStateChanged(pressed);
    emit pressedChanged(pressed);
}

void TapSurface::mousePressEvent(QMouseEvent* event) {
    if (!isInteractive() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setPressed(true);
    event->accept();
}

void TapSurface::mouseMoveEvent(QMouseEvent* event) {
    // Dragging off cancels the press and the tap.
    if (!_pressed) {
        event->ignore();
        return;
    }
    if (!rect().contains(event->position().toPoint()))
        setPressed(false);
    event->accept();
}

void TapSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !_pressed) {
        event->ignore();
        return;
    }
    setPressed(false);
    event->accept();
    if (rect().contains(event->position().toPoint()))
        activate();
}

void TapSurface::activate() {
    if (!isInteractive())
        return;
    // The callback may delete this control: signal first.
    const auto onTap = _onTap;
    emit tapped();
    onTap();
}

void TapSurface::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (plain && isInteractive()) {
            event->accept();
            // A held key taps once.
            if (!event->isAutoRepeat())
                activate(); // may delete this control
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (plain && focus_order::isArrowStop(this)) {
            // At the end of its group a row keeps the focus; the keys go nowhere else.
            focus_order::moveByArrow(this, event->key() == Qt::Key_Down);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // Escape and the rest go on to the parents (a layer closes on Escape).
    QWidget::keyPressEvent(event);
}

void TapSurface::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!_keysWatch)
        _keysWatch = connect(focus_ring::notifier(), &focus_ring::Notifier::changed, this,
                             &TapSurface::updateFocusRing);
    updateFocusRing();
}

void TapSurface::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    disconnect(_keysWatch);
    _keysWatch = {};
    updateFocusRing();
}

void TapSurface::hideEvent(QHideEvent* event) {
    setPressed(false);
    QWidget::hideEvent(event);
    updateFocusRing();
}

void TapSurface::changeEvent(QEvent* event) {
    // A disabled control cannot finish a press.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setPressed(false);
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateFocusRing();
}
