#pragma once

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

// The theme's on/off switch. A tap reports the opposite of its value through onChanged; the
// caller sets the new value with setValue and the thumb slides there. Without onChanged it is
// disabled.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    ToggleSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool value);
    // 0 off to 1 on, animated.
    qreal position() const { return _position; }

    QSize sizeHint() const override;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void(bool)> _onChanged;
    qreal _position;
    QVariantAnimation* _animation;
};
