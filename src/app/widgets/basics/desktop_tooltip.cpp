/*
 * Shows a message under a widget once the pointer has rested on it. An event filter on the widget
 * restarts a single-shot timer at each move, and the timer's end shows the tip through QToolTip.
 * Leaving, pressing or hiding stops the timer and takes the tip down.
 */
#include "widgets/basics/desktop_tooltip.h"

#include <QEvent>
#include <QToolTip>
#include <QWidget>

DesktopTooltip* DesktopTooltip::attach(QWidget* child, const QString& message) {
    if (!child || message.isEmpty())
        return nullptr;
    return new DesktopTooltip(child, message);
}

// The child is also the parent, so the tooltip lives exactly as long as the child unless deleted
// earlier.
DesktopTooltip::DesktopTooltip(QWidget* child, const QString& message)
    : QObject(child), _child(child), _message(message) {
    setObjectName(QStringLiteral("desktopTooltip"));
    _rest.setSingleShot(true);
    _rest.setInterval(restMs);
    connect(&_rest, &QTimer::timeout, this, &DesktopTooltip::show);
    // Hover events report the pointer's moves without a button held.
    child->setAttribute(Qt::WA_Hover);
    child->installEventFilter(this);
}

bool DesktopTooltip::isShowing() const {
    return _showing && QToolTip::isVisible() && QToolTip::text() == _message;
}

void DesktopTooltip::show() {
    if (!_child->isVisible())
        return;
    // Stays set when Qt takes the tip down by itself, so further moves do not bring it back until
    // hide() has run.
    _showing = true;
    const QPoint below = _child->mapToGlobal(QPoint(_child->width() / 2, _child->height() + 8));
    QToolTip::showText(below, _message, _child, _child->rect(), -1);
}

void DesktopTooltip::hide() {
    _rest.stop();
    // QToolTip shows one tip for the whole application; the text check spares one that another
    // widget has put up since.
    if (_showing && QToolTip::text() == _message)
        QToolTip::hideText();
    _showing = false;
}

bool DesktopTooltip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _child)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // The pointer has to rest: every move starts the wait again.
        if (!_showing)
            _rest.start();
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        hide();
        break;
    case QEvent::ToolTip:
        // Qt's own tooltip would come at its own delay.
        return true;
    default:
        break;
    }
    return false;
}
