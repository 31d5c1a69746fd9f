#pragma once

#include "box/BoxReply.h"

#include <QObject>
#include <QString>

// The telephone recording box as the program drives it: the methods of the box's control, named by
// role, with the control's operation codes, and its one device event. The channel argument is always
// 0 in this program. Events are always delivered queued, never from inside a method call, because the
// event dispatcher calls the box while it handles an event.
class PhoneBox : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~PhoneBox() override = default;

    // Method 0: open the device; "1" means opened.
    virtual BoxReply openDevice(int deviceType, int reserved, const QString& option) = 0;
    // Method 2: a switch of the channel (4 = speaker, 2 = dial-panel line), on = 1 / off = 0.
    virtual BoxReply setSwitch(int channel, int switchId, int on) = 0;
    // Method 3: a channel value (32 = the ring value).
    virtual BoxReply channelValue(int channel, int valueId) = 0;
    // Method 4: set a channel parameter (52 = recording level 0-7, 1 = set to 2 after opening).
    virtual BoxReply setParameter(int channel, int parameterId, int value) = 0;
    // Method 5: read a channel parameter (52 = recording level).
    virtual BoxReply readParameter(int channel, int parameterId) = 0;
    // Method 6: playback. 1 start (handle 0, value 0, path) -> handle, "-1" on failure; 3 volume;
    // 5 pause; 6 resume; 24 stop; 8 loop (value 1 on / 0 off).
    virtual BoxReply playback(int channel, int operation, int handle, int value, const QString& text) = 0;
    // Method 7: recording. 1 start (3, 0, path) -> handle; 2 pause; 3 resume; 8 (handle, 260) -> path;
    // 5 (handle, 0) -> seconds recorded; 9 (handle, 0) finish the file -> "-1" when the file could not
    // take all of the audio. The end of a recording (event 36) gives its handle as the result.
    virtual BoxReply recording(int channel, int operation, int a, int b, const QString& text) = 0;
    // Method 12: call control. 1 dial (0, number); 4 hang up; 52 -> the digits dialled on the handset.
    virtual BoxReply callControl(int channel, int operation, int value, const QString& text) = 0;
    // Method 13: disk tool. 6 -> drive names, comma-separated; 5 total and 4 free megabytes of a drive.
    virtual BoxReply diskTool(int operation, int reserved, const QString& text1, const QString& text2,
                              int value, int size) = 0;
    // Method 14: channel information. 3 type, 4 function modules, 6 serial, 7 channel count, 8 USB module.
    virtual BoxReply channelInfo(int channel, int kind) = 0;
    // Method 32: the caller's number as the box read it.
    virtual BoxReply callerNumber(int channel, int reserved, const QString& text, int size) = 0;

signals:
    // The control's one event: its type, its result value and its text (for example the caller's number).
    void deviceEvent(int eventType, int result, const QString& text);
};
