/*
 * Paints a sliding switch whose value is the button's checked state, while _position, from 0 to 1,
 * says where the thumb is drawn. A click only reports the opposite value to onChanged. The caller
 * answers with setValue, which changes the checked state at once and lets the animation bring
 * _position after it, so the two differ during a slide.
 */
#include "widgets/inputs/toggle_switch.h"

#include "style/theme/box_shadow.h"
#include "style/theme/motion.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

// Blends each channel, alpha included, in a straight line: from 200 to 100 at t 0.25 gives 175.
QColor mix(const QColor& from, const QColor& to, qreal t) {
    const auto channel = [t](int a, int b) { return qRound(a + (b - a) * t); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

} // namespace

ToggleSwitch::ToggleSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : QAbstractButton(parent), _onChanged(std::move(onChanged)), _position(value ? 1 : 0) {
    setObjectName(QStringLiteral("switch"));
    setCheckable(true);
    setChecked(value);
    // Tab reaches the switch, but a click doesn't move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setEnabled(bool(_onChanged));
    const theme::SwitchTheme& t = theme::current().toggle;
    setFixedSize(t.width, t.height);
    _animation = new QVariantAnimation(this);
    _animation->setEasingCurve(theme::easeOutCurve());
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _position = v.toReal();
        update();
    });
    // nextCheckState does nothing, so isChecked() is still the old value here and its negation is
    // the value asked for. setChecked doesn't emit clicked, so setValue never calls back into
    // onChanged.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_onChanged)
            _onChanged(!isChecked());
    });
}

void ToggleSwitch::setValue(bool value) {
    if (value == isChecked())
        return;
    setChecked(value);
    const qreal target = value ? 1 : 0;
    // A slide still running would go on writing _position over the new target.
    _animation->stop();
    // A hidden switch, or a duration of zero, jumps straight to the target.
    const int ms = isVisible() ? theme::animationDuration(theme::current().toggle.animationMs) : 0;
    if (ms <= 0) {
        _position = target;
        update();
        return;
    }
    // Starting from the drawn position keeps a reversal smooth: switched off at 0.4, the thumb
    // turns back from 0.4 instead of jumping to 1.
    _animation->setStartValue(_position);
    _animation->setEndValue(target);
    _animation->setDuration(ms);
    _animation->start();
}

QSize ToggleSwitch::sizeHint() const {
    const theme::SwitchTheme& t = theme::current().toggle;
    return QSize(t.width, t.height);
}

void ToggleSwitch::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    update();
}

void ToggleSwitch::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppTheme& app = theme::current();
    const theme::SwitchTheme& t = app.toggle;
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF track(rect());
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(t.trackOff, t.trackOn, _position));
    painter.drawRoundedRect(track, radius, radius);
    if (hasFocus()) {
        painter.setPen(QPen(app.scheme.focusRing, 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its path, so an inset of 1 keeps the whole ring inside
        // the widget.
        painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
    const qreal diameter = track.height() - 2 * t.margin;
    // Travel is the width left after both margins and the thumb. A 40 by 24 track with a margin of
    // 2 has a thumb of 20 and a travel of 16, so position 0.5 puts its left edge at 10.
    const qreal travel = track.width() - 2 * t.margin - diameter;
    const QRectF thumb(t.margin + travel * _position, t.margin, diameter, diameter);
    theme::paintBoxShadow(painter, thumb, diameter / 2, theme::shadows::switchThumb);
    painter.setPen(Qt::NoPen);
    painter.setBrush(t.thumb);
    painter.drawEllipse(thumb);
}
