#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class QWidget;

// Driving widgets by the keyboard alone, as a user of a till does.
namespace support {

// What a test reads of a control the keys reach: its accessible label, else its text, else
// its object name.
QString describe(const QWidget* widget);
// The control that has the keyboard focus, described; "<none>" without one.
QString focused();
// Presses the key where the keyboard sends it: on the focused control, else on the window.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Every stop Tab (Shift+Tab when not forward) reaches from the focus (from nowhere: the first
// stop Tab gives), that one included, until it comes round to it again (at most 200).
QList<QWidget*> tabWalk(bool forward = true);
QStringList describeAll(const QList<QWidget*>& widgets);
// Whether the widget's focus ring stands on screen.
bool showsRing(const QWidget* widget);
// How many focus rings stand on screen in the window.
int ringsShown(const QWidget* window);

} // namespace support
