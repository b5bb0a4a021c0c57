#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace zeltra::bench
{

// The main of a widgets benchmark: offscreen unless a platform is asked for,
// one QApplication for every case.
inline int executer_bancs_qt(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace zeltra::bench
