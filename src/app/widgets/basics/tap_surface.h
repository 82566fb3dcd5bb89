#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace focus_ring {
class Overlay;
}

// A control that reacts to taps when it has a callback: pressed while the pointer is down on
// it, a tap when it is released inside, nothing when the pointer left first. Without a
// callback it reacts to nothing and is announced as a disabled button.
//
// The keyboard reaches it too: Tab stops at it (a click does not move the focus), Enter,
// Return and Space tap it, and it shows the focus ring while the keys drive the window. A row
// marked as an arrow stop moves to the row above or below with Up and Down.
class TapSurface : public QWidget {
    Q_OBJECT
public:
    explicit TapSurface(std::function<void()> onTap, QWidget* parent = nullptr);
    ~TapSurface() override;

    bool isInteractive() const { return bool(_onTap); }
    bool isPressed() const { return _pressed; }
    void setOnTap(std::function<void()> onTap);
    QString semanticLabel() const { return _semanticLabel; }
    void setSemanticLabel(const QString& label);

    // Whether the focus ring shows: the control has the keyboard focus and the keys drive.
    bool showsFocusRing() const;
    // Up and Down move from this row to the next row of its group (focus_order).
    void setArrowStop(bool on);

signals:
    void tapped();
    void pressedChanged(bool pressed);

protected:
    // A completed tap: the signal, then the callback.
    void activate();
    // Called when the pressed state changes (never for a change to the same value).
    virtual void pressedStateChanged(bool pressed);

    // The ring's outline in this control's coordinates; empty for a control that shows its
    // focus in its own way. By default a rounded rectangle just inside the edges, of the
    // radius and the gap set below.
    virtual QPainterPath focusRingPath() const;
    // A negative radius rounds the ends fully (a pill, a circle); a gap draws the ring that far
    // outside the control instead of inside it.
    void setFocusRingShape(qreal radius, qreal gap = 0);
    // Places the ring again after the shape changed.
    void updateFocusRing();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setPressed(bool pressed);
    void dropFocusRing();

    std::function<void()> _onTap;
    QString _semanticLabel;
    bool _pressed = false;
    // The policy this class set last; an owner that set another keeps its own.
    Qt::FocusPolicy _ownPolicy = Qt::NoFocus;
    qreal _ringRadius = 12;
    qreal _ringGap = 0;
    QPointer<focus_ring::Overlay> _ring;
    QMetaObject::Connection _keysWatch;
};
