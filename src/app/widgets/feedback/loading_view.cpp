/*
 * Draws a full track circle and a 100-degree arc over it, which an endless animation turns once
 * every 1.1 seconds. Each animation step stores the angle and asks for a repaint, and painting
 * reads that angle together with the compact flag. The animation is started on show and stopped on
 * hide, so a hidden indicator causes no repaints.
 */
#include "widgets/feedback/loading_view.h"

#include "style/theme/theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int indicator = 36;
constexpr int padding = 32;
constexpr qreal stroke = 4;
constexpr int compactIndicator = 14;
constexpr qreal compactStroke = 2;

} // namespace

LoadingView::LoadingView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loadingView"));
    setAccessibleName(QStringLiteral("Cargando"));
    _turn = new QVariantAnimation(this);
    _turn->setStartValue(0.0);
    _turn->setEndValue(360.0);
    _turn->setDuration(1100);
    _turn->setLoopCount(-1);
    connect(_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _angle = value.toReal();
        update();
    });
}

void LoadingView::setCompact(bool compact) {
    _compact = compact;
    // The size hint depends on the flag, so the surrounding layout has to ask for it again.
    updateGeometry();
    update();
}

QSize LoadingView::sizeHint() const {
    if (_compact)
        return QSize(compactIndicator, compactIndicator);
    return QSize(indicator + 2 * padding, indicator + 2 * padding);
}

QSize LoadingView::minimumSizeHint() const {
    return sizeHint();
}

void LoadingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int diameter = _compact ? compactIndicator : indicator;
    const qreal width = _compact ? compactStroke : stroke;
    // A pen straddles its path, so the path is inset by half the stroke: 36 across with a stroke
    // of 4 gives a path 32 wide.
    const QRectF arc(QPointF(this->width() / 2.0 - diameter / 2.0 + width / 2,
                             height() / 2.0 - diameter / 2.0 + width / 2),
                     QSizeF(diameter - width, diameter - width));
    const theme::AppTheme& t = theme::current();
    QPen track(t.scheme.muted, width);
    painter.setPen(track);
    painter.drawEllipse(arc);
    // At angle 0 the arc starts at twelve o'clock, at 90 at three o'clock; the negative span runs
    // clockwise from there.
    QPen pen(t.scheme.primary, width, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Qt counts sixteenths of a degree, anticlockwise from three o'clock.
    painter.drawArc(arc, int((90 - _angle) * 16), -100 * 16);
}

void LoadingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _turn->start();
}

void LoadingView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _turn->stop();
}
