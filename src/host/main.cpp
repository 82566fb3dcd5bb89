#include "host_loader.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    if (!host::hasDisplay()) {
        std::fputs(qPrintable(host::noDisplayHelp()), stderr);
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tendal"));
    QApplication::setOrganizationName(QStringLiteral("Tendal"));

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
    window.show();
    return application.exec();
}
