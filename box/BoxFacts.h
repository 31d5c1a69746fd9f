#pragma once

#include <QString>

// What the box told about itself when it was opened at start-up; kept for the whole run.
struct BoxFacts
{
    int channelCount = 0;  // 0 or less: no working box
    QString deviceSerial;  // column 设备序列号, part of recording file names
    QString usbModuleText; // module id followed by "号", e.g. "1号"
    int usbModuleId = 0;   // column 通道号
};
