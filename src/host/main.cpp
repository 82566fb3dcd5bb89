#include "host_loader.h"
#include "single_instance.h"

#include <QApplication>
#include <QStandardPaths>
#include <QWidget>

#include <cstdio>

namespace {

// Shown, restored from the task bar and given the focus.
void bringForward(QWidget& window) {
    window.show();
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.raise();
    window.activateWindow();
    // A benchmark or a test outside the process learns it happened.
    if (qEnvironmentVariableIsSet("TENDAL_STARTUP_PROBE")) {
        std::fputs("came-forward\n", stdout);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!host::hasDisplay()) {
        std::fputs(qPrintable(host::noDisplayHelp()), stderr);
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tendal"));
    QApplication::setOrganizationName(QStringLiteral("Tendal"));

    // One program per user: a second start brings the first one's window forward and ends.
    host::SingleInstance instance(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (instance.start() == host::SingleInstance::Start::elsewhere)
        return 0;

    QString error;
    const auto entry = host::loadApplication(
        host::applicationLibraryPath(QCoreApplication::applicationDirPath()), &error);
    if (!entry) {
        std::fprintf(stderr, "Tendal could not load its application: %s\n", qPrintable(error));
        return 1;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tendal"));
    window.resize(1280, 800);
    // Every argument after the program name goes to the application untouched.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!entry(&window, &arguments))
        return 1;
    instance.onComeForward = [&window] { bringForward(window); };
    window.show();
    return application.exec();
}
