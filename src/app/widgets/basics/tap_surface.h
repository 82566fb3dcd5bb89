#pragma once

#include <QWidget>

#include <functional>

// A control that reacts to taps when it has a callback: pressed while the pointer is down on
// it, a tap when it is released inside, nothing when the pointer left first. Without a
// callback it reacts to nothing and is announced as a disabled button.
class TapSurface : public QWidget {
    Q_OBJECT
public:
    explicit TapSurface(std::function<void()> onTap, QWidget* parent = nullptr);

    bool isInteractive() const { return bool(_onTap); }
    bool isPressed() const { return _pressed; }
    void setOnTap(std::function<void()> onTap);
    QString semanticLabel() const { return _semanticLabel; }
    void setSemanticLabel(const QString& label);

signals:
    void tapped();
    void pressedChanged(bool pressed);

protected:
    // A completed tap: the signal, then the callback.
    void activate();
    // Called when the pressed state changes (never for a change to the same value).
    virtual void pressedStateChanged(bool pressed);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setPressed(bool pressed);

    std::function<void()> _onTap;
    QString _semanticLabel;
    bool _pressed = false;
};
