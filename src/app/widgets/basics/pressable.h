#pragma once

#include "widgets/basics/tap_surface.h"

#include <QPointer>

class QPropertyAnimation;
class ScaleEffect;

// Gives its child the press behaviour of the floating controls: the child shrinks to
// `pressedScale` while pressed and springs back when released. Without `onTap` it is
// disabled: it reacts to nothing and shows the default cursor.
class Pressable : public TapSurface {
    Q_OBJECT
    Q_PROPERTY(qreal scale READ scale WRITE setScale)
public:
    Pressable(QWidget* child, std::function<void()> onTap, qreal pressedScale = 0.94,
              bool haptic = false, const QString& semanticLabel = {}, QWidget* parent = nullptr);

    QWidget* child() const { return _child; }
    qreal pressedScale() const { return _pressedScale; }
    // The scale the child is drawn at now.
    qreal scale() const { return _scale; }

    static constexpr int pressMs = 90;
    static constexpr int releaseMs = 260;

protected:
    void pressedStateChanged(bool pressed) override;

private:
    void setScale(qreal scale);

    QWidget* _child;
    qreal _pressedScale;
    bool _haptic;
    qreal _scale = 1.0;
    // Installed only while the child is drawn scaled: Qt draws nested effects badly.
    QPointer<ScaleEffect> _effect;
    QPointer<QPropertyAnimation> _animation;
};
