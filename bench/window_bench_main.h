// The main of a benchmark program that draws as the window does: Qt's application with the
// window's fonts (offscreen unless a platform is named), then the benchmarks.
#pragma once

#include "app/paint/fonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace tamsel::bench {

inline int run_window_benchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the window program starts.
    QApplication app(argc, argv);
    install_font_substitutions();
    QApplication::setFont(window_default_font());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tamsel::bench
