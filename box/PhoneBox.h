#pragma once

#include "box/BoxCodes.h"
#include "box/BoxReply.h"

#include <QObject>
#include <QString>

// The telephone recording box as the program drives it: the methods of the box's control, named by
// role, and its one device event; the numbers they take and give are named in box/BoxCodes.h. The
// channel argument is always kBoxChannel. Events are always delivered queued, never from inside a
// method call, because the event dispatcher calls the box while it handles an event.
class PhoneBox : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~PhoneBox() override = default;

    // Method 0: open the device; "1" means opened.
    virtual BoxReply openDevice(int deviceType, int reserved, const QString& option) = 0;
    // Method 2: a BoxSwitch of the channel, on = 1 / off = 0.
    virtual BoxReply setSwitch(int channel, int switchId, int on) = 0;
    // Method 3: a BoxValue of the channel.
    virtual BoxReply channelValue(int channel, int valueId) = 0;
    // Method 4: set a BoxParameter of the channel.
    virtual BoxReply setParameter(int channel, int parameterId, int value) = 0;
    // Method 5: read a BoxParameter of the channel.
    virtual BoxReply readParameter(int channel, int parameterId) = 0;
    // Method 6: a BoxPlayback operation. Start (handle 0, value 0, path) -> handle, "-1" on failure;
    // Loop takes 1 on / 0 off.
    virtual BoxReply playback(int channel, int operation, int handle, int value, const QString& text) = 0;
    // Method 7: a BoxRecording operation. Start (kStartFormat, 0, path) -> handle; the others take the
    // handle: Path (handle, kPathSize) -> path; Seconds -> seconds recorded; Finish closes the file ->
    // "-1" when the file could not take all of the audio. The end of a recording (RecordingEnded) gives
    // its handle as the result.
    virtual BoxReply recording(int channel, int operation, int a, int b, const QString& text) = 0;
    // Method 12: a BoxCall operation. Dial (kDialMode, number); HangUp; DialledDigits -> the digits.
    virtual BoxReply callControl(int channel, int operation, int value, const QString& text) = 0;
    // Method 13: a BoxDisk operation: the drive names, or a drive's total or free megabytes.
    virtual BoxReply diskTool(int operation, int reserved, const QString& text1, const QString& text2,
                              int value, int size) = 0;
    // Method 14: a kind of BoxInfo about the channel.
    virtual BoxReply channelInfo(int channel, int kind) = 0;
    // Method 32: the caller's number as the box read it.
    virtual BoxReply callerNumber(int channel, int reserved, const QString& text, int size) = 0;

signals:
    // The control's one event: its BoxEvent type, its result value and its text (for example the
    // caller's number).
    void deviceEvent(int eventType, int result, const QString& text);
};
