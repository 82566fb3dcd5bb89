#pragma once

class QWidget;

// A form that appears hands its first field the keyboard, so typing can start at once; a
// control inside it that the user already chose keeps the focus.
void focusFirstFieldOf(QWidget* screen, QWidget* field);
