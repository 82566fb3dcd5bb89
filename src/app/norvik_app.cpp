/*
 * A plain widget whose object name lets style sheets and findChild address it.
 */
#include "norvik_app.h"

NorvikApp::NorvikApp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NorvikApp"));
}
