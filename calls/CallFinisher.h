#pragma once

#include "box/BoxLine.h"
#include "core/CallState.h"

#include <QDateTime>
#include <QString>

#include <functional>

class CallRecordWriter;
class OperationsLog;
class PhoneBox;
struct BoxFacts;
struct StartupSettings;

// The end of a call's recording and the pause and resume buttons. Finishing asks the box for the file's
// path and seconds while the recording is still open, has it close the file, stores the call the
// recording belongs to with the audio (or only its path, when the settings say so) and refreshes the
// call log. A recording whose file could not take its audio is stored as not recorded, with the seconds
// the line was up, and the operator is told once.
class CallFinisher
{
public:
    CallFinisher(CallState& state, const BoxFacts& facts, const StartupSettings& settings, OperationsLog& log,
                 PhoneBox& box, CallRecordWriter& writer, std::function<void()> refreshCallLog,
                 std::function<QDateTime()> clock = &QDateTime::currentDateTime);

    // endedAt is the moment of the event that ends the recording: its call row's 时间.
    // The end of a recording (event 36): finishes the open recording whose handle the box reports and
    // stores and closes its call. A box that reports no handle (0) ends the recording of the open call's
    // kind. A handle of no open recording stores nothing: it was finished already.
    void recordingEnded(int reportedHandle, const QDateTime& endedAt);
    // Before another recording starts, or before the desk ends: every one still open is finished and its
    // call stored first; the call state is left to the call that starts.
    void finishOpenRecordings(const QDateTime& endedAt);

    // The front page's 暂停录音超级按钮1 / 录音超级按钮1 and the dial panel's pause and resume buttons:
    // they address the recording started last, whatever state the box has it in.
    void pauseRecording();
    void resumeRecording();

    static const QString kWriteFailedText;

private:
    void finish(const CallState::OpenRecording& recording, bool closesCall, const QDateTime& endedAt);
    int openRecordingIndex(int handle) const;

    CallState& m_state;
    const BoxFacts& m_facts;
    const StartupSettings& m_settings;
    OperationsLog& m_log;
    BoxLine m_box;
    CallRecordWriter& m_writer;
    std::function<void()> m_refreshCallLog;
    std::function<QDateTime()> m_clock;
    bool m_toldWriteFailure = false;
    bool m_callsLeftUnstored = false;
};
