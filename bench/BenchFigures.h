#pragma once

#include <QtGlobal>

#include <algorithm>
#include <vector>

// The median of run times in nanoseconds, in milliseconds.
inline double medianMs(std::vector<qint64> runs)
{
    std::sort(runs.begin(), runs.end());
    return double(runs[runs.size() / 2]) / 1e6;
}
