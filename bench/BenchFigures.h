#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <vector>

// Benchmarks need no display: the offscreen platform unless the caller chose one.
inline void useOffscreenPlatformUnlessSet()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The median of run times in nanoseconds, in milliseconds.
inline double medianMs(std::vector<qint64> runs)
{
    std::sort(runs.begin(), runs.end());
    return double(runs[runs.size() / 2]) / 1e6;
}
