#pragma once

#include <QList>
#include <Qt>

class QWidget;

// The keyboard's way through a part of the window, in the order the eye reads it.
//
// Visual order is the order of the layouts: a box layout's items from its first to its last
// (top to bottom, left to right), a grid's and a form's by row, then by column; a widget inside
// an item is walked the same way before the next item. Children that no layout places (a close
// button over a sheet's corner, the bar floating over the page) come after the content they
// float over. Hidden widgets and everything in them are left out.
namespace focus_order {

// Whether Tab stops at the widget: it takes the focus by Tab, is enabled and shown and hands
// the focus to no proxy.
bool takesTab(const QWidget* widget);

// The widgets under `root` (not root itself) that Tab stops at, in visual order.
QList<QWidget*> chain(const QWidget* root);

// Gives the widget the focus and scrolls every scroll area around it to show it.
void focusByKeys(QWidget* widget, Qt::FocusReason reason);

// Tab (next) or Shift+Tab within root's chain, from the focused widget, round at the ends. From
// a focus outside root: its first or last stop. False when root has no stop.
bool moveWithin(const QWidget* root, bool next);

// Up and Down move between the arrow stops (rows) of one group: the stops under the nearest
// ancestor marked as an arrow scope (a layer, the side menu, the page), else under the window.
void setArrowStop(QWidget* widget, bool on = true);
bool isArrowStop(const QWidget* widget);
void setArrowScope(QWidget* widget);
// Moves from `from` to the arrow stop below (down) or above it; false at the end of the group
// or when `from` is no arrow stop.
bool moveByArrow(QWidget* from, bool down);

} // namespace focus_order
