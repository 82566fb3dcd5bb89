#include "widgets/feedback/loading_view.h"

#include "style/theme/theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int indicator = 36;
constexpr int padding = 32;
constexpr qreal stroke = 4;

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

QSize LoadingView::sizeHint() const {
    return QSize(indicator + 2 * padding, indicator + 2 * padding);
}

QSize LoadingView::minimumSizeHint() const {
    return sizeHint();
}

void LoadingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF arc(QPointF(width() / 2.0 - indicator / 2.0 + stroke / 2,
                             height() / 2.0 - indicator / 2.0 + stroke / 2),
                     QSizeF(indicator - stroke, indicator - stroke));
    const theme::AppTheme& t = theme::current();
    QPen track(t.scheme.muted, stroke);
    painter.setPen(track);
    painter.drawEllipse(arc);
    QPen pen(t.scheme.primary, stroke, Qt::SolidLine, Qt::RoundCap);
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
