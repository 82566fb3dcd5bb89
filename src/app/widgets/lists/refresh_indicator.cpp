/*
 * Paints a round card with a three-quarter arc that turns while the widget is visible. showEvent
 * starts the looping animation and hideEvent stops it; each value it yields becomes the angle that
 * paintEvent reads, so showing or hiding the widget is enough to run it.
 */
#include "widgets/lists/refresh_indicator.h"

#include "style/theme/box_shadow.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

// Room around the card for its shadow.
constexpr int shadowRoom = 8;

} // namespace

RefreshIndicator::RefreshIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("refreshIndicator"));
    setAccessibleName(QStringLiteral("Actualizando"));
    // The card floats over a list, so clicks have to pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    _turn = new QVariantAnimation(this);
    _turn->setStartValue(0.0);
    _turn->setEndValue(360.0);
    _turn->setDuration(1100);
    // Loops until stop(); 0 and 360 degrees paint the same arc, so the wrap does not show.
    _turn->setLoopCount(-1);
    connect(_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _angle = value.toReal();
        update();
    });
}

QList<QKeySequence> RefreshIndicator::keys() {
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Refresh);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)})
        if (!keys.contains(key))
            keys << key;
    return keys;
}

QSize RefreshIndicator::sizeHint() const {
    return QSize(diameter + 2 * shadowRoom, diameter + 2 * shadowRoom);
}

void RefreshIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppTheme& t = theme::current();
    const QRectF card(shadowRoom, shadowRoom, diameter, diameter);
    theme::paintBoxShadow(painter, card, diameter / 2.0,
                          theme::shadows::refreshIndicator(t.brightness));
    painter.setPen(QPen(t.scheme.border, 1));
    painter.setBrush(t.scheme.card);
    painter.drawEllipse(card.adjusted(0.5, 0.5, -0.5, -0.5));

    // With diameter 40, arc 20 and stroke 2.5 the inset is 10 + 1.25 = 11.25, which leaves a ring
    // 17.5 wide. The pen adds 1.25 on either side, so the painted arc measures 20 across.
    const qreal inset = (diameter - arc) / 2.0 + stroke / 2;
    const QRectF ring = card.adjusted(inset, inset, -inset, -inset);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(t.scheme.primary, stroke, Qt::SolidLine, Qt::RoundCap));
    // Sixteenths of a degree, anticlockwise from three o'clock.
    painter.drawArc(ring, int((90 - _angle) * 16), -270 * 16);
}

void RefreshIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _turn->start();
}

void RefreshIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _turn->stop();
}
