/*
 * Slides a bar across a faint track with an endless animation that stores its phase and asks for a
 * repaint. Painting works from the stored phase alone, so a bar that has never been animated is
 * still drawn, at its initial phase.
 */
#include "widgets/feedback/thin_progress_bar.h"

#include "style/theme/motion.h"
#include "style/theme/theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr qreal barShare = 0.4;

} // namespace

ThinProgressBar::ThinProgressBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("thinProgressBar"));
    setFixedHeight(thickness);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Cargando"));
    _animation = new QVariantAnimation(this);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(cycleMs);
    _animation->setLoopCount(-1);
    // The easing applies to each cycle, so the motion is slowest at both ends, where the bar is
    // out of sight and the phase jumps back to 0.
    _animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _phase = v.toReal();
        update();
    });
}

// False while hidden, and also while shown with animations turned off.
bool ThinProgressBar::isRunning() const {
    return _animation->state() == QAbstractAnimation::Running;
}

QSize ThinProgressBar::sizeHint() const {
    return QSize(120, thickness);
}

void ThinProgressBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // With animations off (tests) the bar stands still where it is.
    if (theme::animationsEnabled())
        _animation->start();
}

void ThinProgressBar::hideEvent(QHideEvent* event) {
    _animation->stop();
    QWidget::hideEvent(event);
}

void ThinProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = theme::current().scheme.primary;
    painter.fillRect(rect(), theme::withOpacity(primary, 0.18));
    // The bar enters from the left edge and leaves at the right one.
    const qreal bar = width() * barShare;
    // At a width of 200 the bar is 80 wide: phase 0 puts its left edge at -80, phase 0.35 at 18
    // and phase 1 at 200.
    const qreal left = -bar + _phase * (width() + bar);
    painter.fillRect(QRectF(left, 0, bar, height()), primary);
}
