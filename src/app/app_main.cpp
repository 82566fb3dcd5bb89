#include "app_main.h"

#include "core/fonts.h"
#include "norvik_app.h"

#include <QVBoxLayout>
#include <QWidget>

extern "C" Q_DECL_EXPORT bool tendal_app_start(QWidget* window, const QStringList* arguments) {
    Q_UNUSED(arguments); // the command line is not read
    fonts::registerAppFonts();
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NorvikApp(window));
    return true;
}
