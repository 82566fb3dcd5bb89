#pragma once

#include <QStringList>

class QWidget;

// The application's entry point, called by the host once its window exists. It returns at once:
// start-up goes on in the event loop and fills the window with the root view, or with a message
// when the preference store cannot be opened. False means the window cannot be used at all.
extern "C" Q_DECL_EXPORT bool tendal_app_start(QWidget* window, const QStringList* arguments);
