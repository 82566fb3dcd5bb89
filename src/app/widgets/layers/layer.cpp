#include "widgets/layers/layer.h"

#include "style/theme/motion.h"
#include "widgets/basics/focus_order.h"
#include "widgets/layers/overlay_stack.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

namespace layers {

Layer::Layer(Tier tier) : _tier(tier) {
    setFocusPolicy(Qt::NoFocus);
    // Up and Down walk the rows of this layer only.
    focus_order::setArrowScope(this);
    _animation = new QVariantAnimation(this);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _progress = value.toReal();
        update();
    });
    connect(_animation, &QVariantAnimation::finished, this, [this] {
        const qreal target = _animation->endValue().toReal();
        _progress = target;
        if (target >= 1)
            endSnapshot();
        update();
        if (auto done = std::exchange(_animationDone, {}))
            done();
    });
    connect(qApp, &QApplication::focusChanged, this, &Layer::onFocusChanged);
}

Layer::~Layer() {
    // QWidget's own destructor still moves the focus; this part must not hear of it.
    disconnect(qApp, nullptr, this, nullptr);
    _animation->disconnect(this);
    // An opener still waiting learns that nothing came.
    _outcome->resolve({});
    // Told here, while this is still a Layer: by the time QWidget's destructor says
    // "destroyed", the stack's pointer to it no longer points to a Layer.
    if (_stack)
        _stack->forget(this);
}

void Layer::setBarrier(QColor color, bool dismissible) {
    _barrier = color;
    _barrierDismissible = dismissible;
    update();
}

bool Layer::dismiss() {
    if (_closing || !canClose())
        return false;
    finish({});
    return true;
}

void Layer::finish(std::any value) {
    if (_closing)
        return;
    _closing = true;
    _outcome->resolve(std::move(value));
    emit closing();
    auto* stack = qobject_cast<OverlayStack*>(parentWidget());
    if (!stack) {
        deleteLater();
        return;
    }
    stack->layerClosing(this);
    beginSnapshot();
    QPointer<Layer> self = this;
    animateTo(0, _closeMs, [self] {
        if (!self)
            return;
        if (auto* owner = qobject_cast<OverlayStack*>(self->parentWidget()))
            owner->layerGone(self);
        else
            self->deleteLater();
    });
}

QCoro::Task<std::any> Layer::result() const {
    return LayerOutcome::wait(_outcome);
}

Layer* Layer::of(const QWidget* inside) {
    for (const QWidget* widget = inside; widget; widget = widget->parentWidget()) {
        if (auto* layer = qobject_cast<const Layer*>(widget))
            return const_cast<Layer*>(layer);
    }
    return nullptr;
}

bool Layer::finishFrom(const QWidget* inside, std::any value) {
    Layer* layer = of(inside);
    if (!layer || layer->isClosing())
        return false;
    layer->finish(std::move(value));
    return true;
}

bool Layer::dismissFrom(const QWidget* inside) {
    Layer* layer = of(inside);
    return layer && layer->dismiss();
}

void Layer::setPanel(QWidget* panel) {
    if (_panel == panel)
        return;
    if (_panel) {
        if (_panel->isAncestorOf(QApplication::focusWidget()))
            setFocus(Qt::OtherFocusReason);
        _panel->hide();
        _panel->deleteLater();
    }
    _panel = panel;
    _snapshot = QPixmap();
    if (_panel) {
        _panel->setParent(this);
        _panel->hide();
    }
    update();
}

QRect Layer::panelGeometry() const {
    if (!_panel)
        return {};
    const QSize size = _panel->sizeHint().boundedTo(this->size());
    QRect rect(QPoint(), size);
    rect.moveCenter(this->rect().center());
    return rect;
}

Layer::PanelLook Layer::panelLook(qreal progress) const {
    PanelLook look;
    look.opacity = progress;
    return look;
}

void Layer::paintPanelBackground(QPainter&, const QRectF&) const {}

void Layer::setDurations(int openMs, int closeMs) {
    _openMs = openMs;
    _closeMs = closeMs;
}

void Layer::animateTo(qreal target, int fullMs, std::function<void()> done) {
    _animation->stop();
    const int run = ++_animationRun;
    const qreal distance = std::abs(target - _progress);
    // With animations off (tests) every transition ends on the next event-loop turn.
    const int ms = theme::animationDuration(int(std::lround(fullMs * distance)));
    if (ms <= 0) {
        _progress = target;
        if (target >= 1)
            endSnapshot();
        update();
        _animationDone = {};
        // Always after the caller returns, as a real animation would.
        QTimer::singleShot(0, this, [this, run, done = std::move(done)] {
            if (run == _animationRun && done)
                done();
        });
        return;
    }
    _animationDone = std::move(done);
    _animation->setStartValue(_progress);
    _animation->setEndValue(target);
    _animation->setDuration(ms);
    _animation->start();
}

QWidget* Layer::focusTarget() {
    if (_innerFocus && isAncestorOf(_innerFocus) && _innerFocus->isVisible() &&
        _innerFocus->isEnabled())
        return _innerFocus;
    if (_panel && _panel->isVisible()) {
        if (QWidget* proxy = _panel->focusProxy())
            return proxy;
        // The first control in visual order.
        const QList<QWidget*> stops = focus_order::chain(_panel);
        if (!stops.isEmpty())
            return stops.first();
    }
    return this;
}

void Layer::relayout() {
    if (_panel && _snapshot.isNull() && _panel->isVisible())
        _panel->setGeometry(panelGeometry());
    update();
}

void Layer::open() {
    _progress = 0;
    beginSnapshot();
    animateTo(1, _openMs, [this] { takeFocus(); });
    // While the panel is still a picture the layer itself holds the focus (Escape works).
    takeFocus();
}

void Layer::takeFocus() {
    if (_closing || !isTopOfStack())
        return;
    QWidget* target = focusTarget();
    if (QApplication::focusWidget() != target)
        target->setFocus(Qt::OtherFocusReason);
}

void Layer::onFocusChanged(QWidget*, QWidget* now) {
    if (!now)
        return;
    if (now != this && isAncestorOf(now)) {
        _innerFocus = now;
        return;
    }
    // Modal: the focus may not wander to the page or to a lower layer.
    if (now != this && !_closing && now->window() == window() && isTopOfStack())
        takeFocus();
}

void Layer::beginSnapshot() {
    if (!_panel || !theme::animationsEnabled())
        return;
    if (_panel->isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
    _panel->setGeometry(panelGeometry());
    _panel->show();
    if (_panel->layout())
        _panel->layout()->activate();
    // Only the panel's own painting: the surface under it is the layer's to draw.
    const qreal ratio = devicePixelRatioF();
    _snapshot = QPixmap(_panel->size() * ratio);
    _snapshot.setDevicePixelRatio(ratio);
    _snapshot.fill(Qt::transparent);
    _panel->render(&_snapshot, QPoint(), QRegion(), QWidget::DrawChildren);
    _panel->hide();
    update();
}

void Layer::endSnapshot() {
    _snapshot = QPixmap();
    if (_panel && !_closing) {
        _panel->setGeometry(panelGeometry());
        _panel->show();
    }
    update();
}

bool Layer::isTopOfStack() const {
    auto* stack = qobject_cast<const OverlayStack*>(parentWidget());
    return stack && stack->top() == this;
}

void Layer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_barrier.alpha() > 0 && _progress > 0) {
        QColor barrier = _barrier;
        barrier.setAlphaF(_barrier.alphaF() * std::clamp<qreal>(_progress, 0, 1));
        painter.fillRect(rect(), barrier);
    }
    if (!_panel)
        return;
    const PanelLook look = panelLook(_progress);
    if (look.opacity <= 0)
        return;
    const QRectF rect = panelGeometry();
    painter.setOpacity(std::min<qreal>(look.opacity, 1));
    painter.translate(rect.center() + look.offset);
    painter.scale(look.scale, look.scale);
    painter.translate(-rect.center());
    paintPanelBackground(painter, rect);
    if (!_snapshot.isNull())
        painter.drawPixmap(rect.topLeft(), _snapshot);
}

void Layer::resizeEvent(QResizeEvent*) {
    relayout();
}

void Layer::keyPressEvent(QKeyEvent* event) {
    // The back key asks to leave as Escape does, so a layer that refuses one refuses both.
    if ((event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) && isTopOfStack()) {
        dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Layer::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (_closing || !isTopOfStack())
        return;
    // The mouse's back button, anywhere over the layer, is a request to leave it.
    if (event->button() == Qt::BackButton) {
        dismiss();
        return;
    }
    if (!_barrierDismissible)
        return;
    if (!panelGeometry().contains(event->position().toPoint()))
        dismiss();
}

void Layer::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void Layer::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void Layer::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void Layer::wheelEvent(QWheelEvent* event) {
    event->accept();
}

bool Layer::focusNextPrevChild(bool next) {
    // Tab cycles inside the layer, in visual order, instead of leaving for the page below.
    focus_order::moveWithin(this, next);
    return true;
}

bool Layer::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

} // namespace layers
