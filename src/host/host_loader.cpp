/*
 * Builds the application library's path, looks for a display in the environment and resolves the
 * library's entry point, with null for failure.
 */
#include "host_loader.h"

#include <QDir>
#include <QLibrary>

namespace host {

QString applicationLibraryPath(const QString& programDir) {
    // Names the library without a suffix: QLibrary tries the platform's own, such as .so or .dll.
    return QDir(programDir).filePath(QStringLiteral("data/app"));
}

bool hasDisplay() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    // One variable with a value is enough; one that is set but empty counts as missing.
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

QString noDisplayHelp() {
    return QStringLiteral(
        "Tendal needs a display and none was found (DISPLAY and WAYLAND_DISPLAY are "
        "empty).\nRun it under a virtual display, for example:\n"
        "  xvfb-run -a scripts/run\n");
}

EntryPoint loadApplication(const QString& libraryPath, QString* error) {
    // Never unloaded: widgets of the application live until the process ends.
    auto* library = new QLibrary(libraryPath);
    // Set before load(), which applies it: the library's symbols become available to libraries
    // loaded later.
    library->setLoadHints(QLibrary::ExportExternalSymbolsHint);
    if (!library->load()) {
        if (error)
            *error = library->errorString();
        delete library;
        return nullptr;
    }
    auto entry = reinterpret_cast<EntryPoint>(library->resolve("tendal_app_start"));
    if (!entry && error)
        *error = QStringLiteral("%1 has no entry point tendal_app_start").arg(libraryPath);
    return entry;
}

} // namespace host
