/*
 * Moves scroll areas by hand from the application's mouse events. A left press records the area
 * under the pointer, where the pointer was and where both bars stood; moves past the drag distance
 * then set the bars from that record, and the release clears it. The press itself still reaches
 * its widget, so until the threshold is passed a click works as usual. When the drag starts, that
 * widget is sent a made-up release, which comes back through this same filter and has to be let
 * through.
 */
#include "widgets/basics/app_scroll_behavior.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace {

bool keepsTheMouse(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QComboBox*>(widget);
}

// An area whose content fits has equal ends on both bars; it is passed over, so a drag inside it
// moves a scrolling area further out.
bool canScroll(const QAbstractScrollArea* area) {
    return area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum() ||
           area->horizontalScrollBar()->maximum() > area->horizontalScrollBar()->minimum();
}

// The nearest area that can scroll and holds `widget` in its viewport, unless something on the
// way handles drags itself.
QAbstractScrollArea* areaFor(QWidget* widget) {
    // Null arrives when the watched object is no widget, as the cast in eventFilter() then fails.
    if (!widget || (widget->window() && widget->window()->windowType() == Qt::Popup))
        return nullptr;
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (keepsTheMouse(w))
            return nullptr;
        // Asking for the viewport leaves out the area's other children, such as its bars.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
            area && area->viewport() == w && canScroll(area))
            return area;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

void AppScrollBehavior::install() {
    static QPointer<AppScrollBehavior> installed;
    if (installed || !qApp)
        return;
    installed = new AppScrollBehavior(qApp);
    qApp->installEventFilter(installed);
}

bool AppScrollBehavior::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Polish:
        // Lists move by pixels, so their rows follow the pointer.
        if (auto* view = qobject_cast<QAbstractItemView*>(watched)) {
            view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        }
        return false;
    case QEvent::MouseButtonPress: {
        // A press the child ignored reaches its parents as the same event: only the first counts.
        if (event == _lastPress)
            return false;
        _lastPress = event;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press of any button drops the drag under way; only a left one can begin another.
        _drag = {};
        if (mouse->button() != Qt::LeftButton)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (QAbstractScrollArea* area = areaFor(widget)) {
            _drag.area = area;
            _drag.pressed = widget;
            _drag.start = mouse->globalPosition().toPoint();
            _drag.startX = area->horizontalScrollBar()->value();
            _drag.startY = area->verticalScrollBar()->value();
        }
        return false;
    }
    case QEvent::MouseMove:
        return _onMove(event);
    case QEvent::MouseButtonRelease: {
        // The release sent by _onMove() comes while moving is already set. Without this check it
        // would be swallowed before reaching the pressed widget, and the record _onMove() goes on
        // to use would be emptied.
        if (_cancelling)
            return false;
        // Read before the record is cleared below.
        const bool moved =
            _drag.moving && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            _drag = {};
        // Presses are told apart by address alone, and a later one may be built at the same
        // address.
        _lastPress = nullptr;
        return moved; // the end of a drag is no tap
    }
    default:
        return false;
    }
}

bool AppScrollBehavior::_onMove(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (!_drag.area || !(mouse->buttons() & Qt::LeftButton))
        return false;
    // Measured from the press, not from the last move. Pressed at y 300 with the bar at 120, a
    // pointer now at 260 gives -40 and sets the bar to 160.
    const QPoint delta = mouse->globalPosition().toPoint() - _drag.start;
    if (!_drag.moving) {
        // With a drag distance of 10, 6 pixels right and 5 down add up to 11 and start the drag.
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return false;
        _drag.moving = true;
        // Lets go of the press where nothing can take it as a tap.
        if (QWidget* pressed = _drag.pressed) {
            const QPointF away(-100000, -100000);
            QMouseEvent cancel(QEvent::MouseButtonRelease, away, pressed->mapToGlobal(away),
                               Qt::LeftButton, Qt::NoButton, mouse->modifiers());
            _cancelling = true;
            QCoreApplication::sendEvent(pressed, &cancel);
            _cancelling = false;
        }
    }
    QAbstractScrollArea* area = _drag.area;
    area->horizontalScrollBar()->setValue(_drag.startX - delta.x());
    area->verticalScrollBar()->setValue(_drag.startY - delta.y());
    return true;
}
