#include "support/keyboard.h"

#include "widgets/basics/focus_ring.h"
#include "widgets/basics/tap_surface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace support {

QString describe(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("<none>");
    if (const auto* surface = qobject_cast<const TapSurface*>(widget);
        surface && !surface->semanticLabel().isEmpty())
        return surface->semanticLabel();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
        button && !button->text().isEmpty())
        return button->text();
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    return widget->objectName();
}

QString focused() {
    return describe(QApplication::focusWidget());
}

void press(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (target)
        QTest::keyClick(target, Qt::Key(key), modifiers);
}

QStringList describeAll(const QList<QWidget*>& widgets) {
    QStringList described;
    for (const QWidget* widget : widgets)
        described << describe(widget);
    return described;
}

QList<QWidget*> tabWalk(bool forward) {
    const auto step = [forward] {
        press(forward ? Qt::Key_Tab : Qt::Key_Backtab,
              forward ? Qt::NoModifier : Qt::ShiftModifier);
    };
    QList<QWidget*> seen;
    QWidget* first = QApplication::focusWidget();
    if (!first) {
        step();
        first = QApplication::focusWidget();
    }
    for (QWidget* at = first; at && seen.size() < 200;) {
        seen << at;
        step();
        at = QApplication::focusWidget();
        if (at == first)
            break;
    }
    return seen;
}

bool showsRing(const QWidget* widget) {
    if (!widget)
        return false;
    for (const auto* ring : widget->window()->findChildren<focus_ring::Overlay*>()) {
        if (ring->owner() == widget && ring->isVisible())
            return true;
    }
    return false;
}

int ringsShown(const QWidget* window) {
    int shown = 0;
    for (const auto* ring : window->findChildren<focus_ring::Overlay*>()) {
        if (ring->isVisible())
            ++shown;
    }
    return shown;
}

} // namespace support
