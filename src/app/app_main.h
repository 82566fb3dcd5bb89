#pragma once

#include <QStringList>

class QWidget;

// The application's entry point, called by the host once its window exists. It fills the
// window with the root view and returns false when start-up failed.
extern "C" Q_DECL_EXPORT bool tendal_app_start(QWidget* window, const QStringList* arguments);
