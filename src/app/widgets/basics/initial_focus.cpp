#include "widgets/basics/initial_focus.h"

#include <QWidget>

void focusFirstFieldOf(QWidget* screen, QWidget* field) {
    QWidget* focused = screen->window() ? screen->window()->focusWidget() : nullptr;
    if (!focused || !screen->isAncestorOf(focused))
        field->setFocus(Qt::OtherFocusReason);
}
