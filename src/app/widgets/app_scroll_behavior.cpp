/*
 * Gives scroll areas kinetic dragging with the left button through QScroller. Installing puts one
 * filter on the application and then goes over the widgets that already exist; later ones are met
 * at their Polish event. Both ways end in apply(), which marks each area it sets up with a
 * property.
 */
#include "widgets/app_scroll_behavior.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScroller>
#include <QTextEdit>

namespace {

bool takesMouseDrag(QAbstractScrollArea* area) {
    // Editors select text with a drag; combo popups and the like close on a press.
    if (qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area))
        return false;
    if (area->window() && area->window()->windowType() == Qt::Popup)
        return false;
    return true;
}

} // namespace

void AppScrollBehavior::install() {
    static QPointer<AppScrollBehavior> installed;
    // The QPointer clears itself when the application deletes its child, so a later application
    // can install again.
    if (installed || !qApp)
        return;
    installed = new AppScrollBehavior(qApp);
    qApp->installEventFilter(installed);
    for (QWidget* widget : QApplication::allWidgets())
        apply(widget);
}

void AppScrollBehavior::apply(QObject* object) {
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    // An area turned down here gets no mark, so a later call judges it afresh.
    if (!area || area->property("appScrollBehavior").toBool() || !takesMouseDrag(area))
        return;
    area->setProperty("appScrollBehavior", true);
    QWidget* viewport = area->viewport();
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    // This is a copy: the changed metrics count only once they are handed back below.
    QScrollerProperties properties = QScroller::scroller(viewport)->scrollerProperties();
    // No rubber band past the ends: desktop lists stop at their edges.
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    QScroller::scroller(viewport)->setScrollerProperties(properties);
    if (auto* view = qobject_cast<QAbstractItemView*>(area))
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

bool AppScrollBehavior::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish)
        apply(watched);
    // The filter only watches; the widget still gets its Polish event.
    return false;
}
