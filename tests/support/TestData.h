#pragma once

#include <QString>

// Path of a fixture under tests/data (CTest passes the folder in VOICEDESK_TEST_DATA).
inline QString testDataFile(const QString& name)
{
    return qEnvironmentVariable("VOICEDESK_TEST_DATA") + QLatin1Char('/') + name;
}
