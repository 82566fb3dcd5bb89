#pragma once

#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

// The ring that shows which control the keys act on. It shows only while the keys drive the
// window: from a key press until the next press of a pointer, so a control focused by a click
// or in a sheet opened with the mouse shows none.
namespace focus_ring {

// Whether the last input was a key rather than a pointer.
bool keysDrive();

// Tells when keysDrive() changes.
class Notifier : public QObject {
    Q_OBJECT
signals:
    void changed(bool keysDrive);
};
Notifier* notifier();

constexpr qreal penWidth = 2;
// The gap between a round control and a ring drawn around it.
constexpr qreal outsideGap = 3;

// A rounded rectangle with a radius per corner.
QPainterPath roundedRect(const QRectF& rect, qreal topLeft, qreal topRight, qreal bottomRight,
                         qreal bottomLeft);

// The ring of `owner`, drawn over it by a widget of its own: `path` is in the owner's
// coordinates and may reach past the owner's edges, in which case the ring stands in the
// nearest ancestor with room for it (never beyond a scroll area's viewport).
class Overlay : public QWidget {
    Q_OBJECT
public:
    Overlay(QWidget* owner, std::function<QPainterPath()> path);

    QWidget* owner() const { return _owner; }
    // Places the ring again after the owner moved or changed its shape.
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchUpTo(QWidget* host);

    QPointer<QWidget> _owner;
    std::function<QPainterPath()> _path;
    QList<QPointer<QWidget>> _watched;
    QPointF _origin; // where the owner's (0, 0) falls in this widget
};

} // namespace focus_ring
