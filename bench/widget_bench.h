#pragma once

#include "style/fonts.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// The body of main() for a benchmark program that shows widgets: offscreen unless told
// otherwise, so the figures do not depend on a display, with the bundled fonts, the light theme
// and no animations.
// `beforeExit` runs while the application object still lives.
inline int runWidgetBenchmarks(int argc, char** argv,
                               const std::function<void()>& beforeExit = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!fonts::registerAppFonts())
        return 1;
    theme::setAnimationsEnabled(false);
    theme::applyTheme(theme::appTheme(theme::Brightness::light));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (beforeExit)
        beforeExit();
    benchmark::Shutdown();
    return 0;
}
