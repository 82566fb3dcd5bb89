#include "widgets/feedback/loading_view.h"

#include "style/theme/theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int indicator = 36;
constexpr int padding = 32;
constexpr qreal stroke = 4;

} // namespace

LoadingView::LoadingView(QWidget* parent)
    : QWidget(parent), _indicator(indicator), _padding(padding), _stroke(stroke) {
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

LoadingView::LoadingView(Inline look, QWidget* parent) : LoadingView(parent) {
    _indicator = look.diameter;
    _padding = 0;
    _stroke = look.stroke;
    _color = look.color;
    setFixedSize(sizeHint());
}

void LoadingView::setColor(const theme::ThemeColor& color) {
    if (_color == color)
        return;
    _color = color;
    update();
}

QSize LoadingView::sizeHint() const {
    return QSize(_indicator + 2 * _padding, _indicator + 2 * _padding);
}

QSize LoadingView::minimumSizeHint() const {
    return sizeHint();
}

void LoadingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF arc(QPointF(width() / 2.0 - _indicator / 2.0 + _stroke / 2,
                             height() / 2.0 - _indicator / 2.0 + _stroke / 2),
                     QSizeF(_indicator - _stroke, _indicator - _stroke));
    const theme::AppTheme& t = theme::current();
    const QColor trackColor = _color ? _color->withOpacity(0.2).resolve(t) : t.scheme.muted;
    const QColor arcColor = _color ? _color->resolve(t) : t.scheme.primary;
    painter.setPen(QPen(trackColor, _stroke));
    painter.drawEllipse(arc);
    QPen pen(arcColor, _stroke, Qt::SolidLine, Qt::RoundCap);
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
