#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QAbstractScrollArea;
class QWidget;

// Lets lists and pages be dragged with the mouse as with a finger. A left-button drag that
// starts anywhere inside a scrolling area (on its rows too) moves the area once the pointer has
// gone the platform's drag distance; the press under it is then cancelled, so a drag never
// ends as a tap. Text fields, sliders and scroll bars keep the mouse for themselves.
class AppScrollBehavior : public QObject {
    Q_OBJECT
public:
    // Installs one behaviour on the application; further calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    struct Drag {
        QPointer<QAbstractScrollArea> area;
        QPointer<QWidget> pressed;
        QPoint start;
        int startX = 0;
        int startY = 0;
        bool moving = false;
    };

    bool _onMove(QEvent* event);

    Drag _drag;
    const QEvent* _lastPress = nullptr;
    bool _cancelling = false;
};
