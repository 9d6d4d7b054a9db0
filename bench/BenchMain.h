// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QString>

#include <benchmark/benchmark.h>

// What a benchmark program's main does once its Qt application exists: no debug logging, then
// Google Benchmark with the command line.
inline int runBenchmarks(int argc, char** argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// The window benchmarks paint on the offscreen platform unless told otherwise, with settings of
// their own.
inline void useOffscreenPlatform()
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
}
