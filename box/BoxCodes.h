#pragma once

// The numbers the program and the telephone box agree on: the types of the box's device event and the
// results that tell events of one type apart, and the operations, switches, values and sizes that the
// methods of PhoneBox take. BoxLine (through which the desk speaks to the box), the opener, the simulated
// box itself and the tests of the box name them from here.

// The box records one line: every method that takes a channel is given this one.
inline constexpr int kBoxChannel = 0;

// Method 0: the device type to open.
inline constexpr int kBoxDeviceType = 0;

// The device event's type (its second parameter) and result (its fourth).
namespace BoxEvent {
enum Type : int
{
    OffHook = 1,
    OnHook = 2,
    Ring = 3,
    CallerId = 4, // the text is the caller's number
    Unanswered = 5,
    TalkTimerStop = 17,
    DialTone = 19,
    DialledDigits = 20,
    OutgoingBegins = 21,
    Idle = 27,
    RecordingEnded = 36, // the result is the recording's handle
    SoftHook = 106,
    DialToneNotice = 110,
};

enum Result : int
{
    Plain = 0,             // of a talk-timer stop, an outgoing call that begins
    SoftOffHookResult = 0, // of a soft hook
    SoftDialResult = 1,    // of a soft hook: the dial panel dialled
    DialToneHeard = 203,   // of a dial-tone notice
};
} // namespace BoxEvent

// Method 2: the channel's switches, turned on (1) or off (0).
namespace BoxSwitch {
enum Id : int
{
    PanelLine = 2, // on after a dial from the dial panel, off at every hang-up of the panel
    Speaker = 4,
};
}

// Method 3: channel values.
namespace BoxValue {
enum Id : int
{
    Ring = 32, // its text ends the names of incoming and missed recordings
};
}

// Methods 4 and 5: channel parameters.
namespace BoxParameter {
enum Id : int
{
    AfterOpen = 1, // set to kAfterOpenValue once the box is opened
    RecordingLevel = 52,
};
inline constexpr int kAfterOpenValue = 2;
inline constexpr int kTopRecordingLevel = 7; // levels run 0 (mute) to 7
} // namespace BoxParameter

// Method 6: playback. A start answers the handle, or a text sorting before "0" on failure.
namespace BoxPlayback {
enum Operation : int
{
    Start = 1,
    Volume = 3,
    Pause = 5,
    Resume = 6,
    Loop = 8,
    Stop = 24,
};
}

// Method 7: recording. A start answers the handle; the others take it.
namespace BoxRecording {
enum Operation : int
{
    Start = 1,
    Pause = 2,
    Resume = 3,
    Seconds = 5,
    Path = 8,
    Finish = 9,
};
inline constexpr int kStartFormat = 3; // the value a start is given before the file's path
inline constexpr int kPathSize = 260;  // the value an asking for the path is given after the handle
} // namespace BoxRecording

// Method 12: call control.
namespace BoxCall {
enum Operation : int
{
    Dial = 1,
    HangUp = 4,
    DialledDigits = 52, // the digits dialled on the handset
};
inline constexpr int kDialMode = 0;
} // namespace BoxCall

// Method 13: the disk tool.
namespace BoxDisk {
enum Operation : int
{
    FreeMegabytes = 4,
    TotalMegabytes = 5,
    DriveList = 6, // drive names, comma-separated
};
inline constexpr int kDriveListSize = 128;
} // namespace BoxDisk

// Method 14: channel information.
namespace BoxInfo {
enum Kind : int
{
    ChannelType = 3,
    FunctionModules = 4,
    SerialNumber = 6,
    ChannelCount = 7,
    UsbModule = 8,
};
}

// Method 32: the caller's number, given the size of the text it may fill.
inline constexpr int kBoxCallerNumberSize = 256;
