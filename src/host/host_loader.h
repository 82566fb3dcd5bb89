#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace host {

// Where the application library lives: the folder "data" beside the program.
QString applicationLibraryPath(const QString& programDir);

// True when a windowing system can be reached (or a platform was named explicitly).
bool hasDisplay();

// The text shown when there is no display, naming a way to run the program anyway.
QString noDisplayHelp();

using EntryPoint = bool (*)(QWidget* window, const QStringList* arguments);

// Loads the application library and returns its entry point, or null with a reason in *error.
EntryPoint loadApplication(const QString& libraryPath, QString* error);

} // namespace host
