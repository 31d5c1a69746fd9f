#pragma once

#include "box/BoxReply.h"

#include <QString>

#include <functional>

class CallRecordWriter;
class OperationsLog;
class PhoneBox;
struct CallState;
struct StartupSettings;

// The end of a call's recording and the pause and resume buttons. Finishing asks the box for the file's
// path and seconds while the recording is still open, has it close the file, stores the call with the
// audio (or only its path, when the settings say so) and refreshes the call log.
class CallFinisher
{
public:
    CallFinisher(CallState& state, const StartupSettings& settings, OperationsLog& log, PhoneBox& box,
                 CallRecordWriter& writer, std::function<void()> refreshCallLog);

    void finishIncomingCall();
    void finishOutgoingCall();
    void finishMissedCall();

    // The front page's 暂停录音超级按钮1 / 录音超级按钮1 and the dial panel's pause and resume buttons:
    // they address the recording started last, whatever state the box has it in.
    void pauseRecording();
    void resumeRecording();

private:
    void finish(const BoxReply& handle, const QString& logLabel);
    void sendToRecordingOfKind(int operation);

    CallState& m_state;
    const StartupSettings& m_settings;
    OperationsLog& m_log;
    PhoneBox& m_box;
    CallRecordWriter& m_writer;
    std::function<void()> m_refreshCallLog;
};
