#pragma once

#include <QString>

// Everything the device event dispatcher keeps about the line and the current call. One instance, owned
// by the desk; the dispatcher sets it, the call-record writer and the finishing routines empty what they
// own, start-up sets the line status.
struct CallState
{
    QString lineStatus; // "空闲", "摘机", "来电", "去电", "软摘机"
};
