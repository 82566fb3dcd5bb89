#include "widgets/basics/tap_surface.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QMouseEvent>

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
    setOnTap(_onTap);
}

void TapSurface::setOnTap(std::function<void()> onTap) {
    _onTap = std::move(onTap);
    if (isInteractive())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (!isInteractive())
        setPressed(false);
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

void TapSurface::hideEvent(QHideEvent* event) {
    setPressed(false);
    QWidget::hideEvent(event);
}

void TapSurface::changeEvent(QEvent* event) {
    // A disabled control cannot finish a press.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setPressed(false);
    QWidget::changeEvent(event);
}
