#include "widgets/basics/pressable.h"

#include "style/theme/motion.h"
#include "widgets/basics/scale_effect.h"
#include "widgets/glass/glass.h"

#include <QPropertyAnimation>
#include <QVBoxLayout>

Pressable::Pressable(QWidget* child, std::function<void()> onTap, qreal pressedScale, bool haptic,
                     const QString& semanticLabel, QWidget* parent)
    : TapSurface(std::move(onTap), parent), _child(child), _pressedScale(pressedScale),
      _haptic(haptic) {
    Q_UNUSED(_haptic); // the desktop has no haptic feedback
    setSemanticLabel(semanticLabel);
    // Round controls, most of them: the ring follows their ends.
    setFocusRingShape(-1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

void Pressable::setScale(qreal scale) {
    if (qFuzzyCompare(scale, _scale))
        return;
    _scale = scale;
    const bool scaled = !qFuzzyCompare(scale, 1.0);
    if (scaled && !_effect) {
        _effect = new ScaleEffect(this);
        setGraphicsEffect(_effect);
    }
    if (_effect)
        _effect->setScale(scale);
    if (!scaled && _effect)
        setGraphicsEffect(nullptr); // deletes it
    // A glass child's shadows are drawn by an ancestor; they shrink along.
    if (auto* glass = qobject_cast<Glass*>(_child))
        glass->shadowGeometryChanged();
}

void Pressable::pressedStateChanged(bool pressed) {
    if (_animation)
        _animation->stop();
    const qreal target = pressed ? _pressedScale : 1.0;
    const int duration = theme::animationDuration(pressed ? pressMs : releaseMs);
    if (duration <= 0) {
        setScale(target);
        return;
    }
    auto* animation = new QPropertyAnimation(this, "scale", this);
    animation->setStartValue(_scale);
    animation->setEndValue(target);
    animation->setDuration(duration);
    animation->setEasingCurve(pressed ? theme::easeOutCurve() : theme::overshootCurve());
    _animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
