#include "calls/CallFinisher.h"

#include "box/BoxFacts.h"
#include "calls/CallRecordWriter.h"
#include "calls/OrphanRecordingRecovery.h"
#include "core/OperationsLog.h"
#include "core/StartupSettings.h"
#include "platform/Prompt.h"
#include "platform/TextNumber.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kIncomingLabel = QStringLiteral("\r\n来电停止文件路径:时长=");
const QString kOutgoingLabel = QStringLiteral("\r\n录音停止文件路径:时长=");
const QString kMissedLabel = QStringLiteral("\r\n未接停止文件路径:时长=");
const QString kPathLabel = QStringLiteral("秒 路径=");
const QString kWriteFailedTitle = QStringLiteral("提示");

constexpr qint64 kWaveHeaderBytes = 44;

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

const QString& labelOf(const QString& callKind)
{
    if (callKind == CallState::Outgoing)
        return kOutgoingLabel;
    if (callKind == CallState::Missed)
        return kMissedLabel;
    return kIncomingLabel;
}

// A file that does not even hold a WAVE header is what a full disk leaves of a recording.
bool holdsWaveHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kWaveHeaderBytes)
        return false;
    const QByteArray head = file.read(12);
    return head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

} // namespace

const QString CallFinisher::kWriteFailedText = QStringLiteral("录音文件写入失败，请检查录音硬盘！");

CallFinisher::CallFinisher(CallState& state, const BoxFacts& facts, const StartupSettings& settings,
                           OperationsLog& log, PhoneBox& box, CallRecordWriter& writer,
                           std::function<void()> refreshCallLog, std::function<QDateTime()> clock)
    : m_state(state), m_facts(facts), m_settings(settings), m_log(log), m_box(box), m_writer(writer),
      m_refreshCallLog(std::move(refreshCallLog)), m_clock(std::move(clock))
{
}

int CallFinisher::openRecordingIndex(int handle) const
{
    for (qsizetype i = 0; i < m_state.openRecordings.size(); ++i)
        if (m_state.openRecordings[i].handle == handle)
            return static_cast<int>(i);
    return -1;
}

void CallFinisher::recordingEnded(int reportedHandle, const QDateTime& endedAt)
{
    int index = -1;
    if (reportedHandle != 0) {
        index = openRecordingIndex(reportedHandle);
    } else if (m_state.callKind == CallState::Incoming) {
        index = openRecordingIndex(m_state.incomingRecordingHandle);
    } else if (m_state.callKind == CallState::Outgoing) {
        index = openRecordingIndex(m_state.outgoingRecordingHandle);
    } else if (m_state.callKind == CallState::Missed) {
        index = openRecordingIndex(m_state.missedRecordingHandle);
    }
    if (index < 0)
        return;
    finish(m_state.openRecordings.takeAt(index), true, endedAt);
}

void CallFinisher::finishOpenRecordings(const QDateTime& endedAt)
{
    while (!m_state.openRecordings.isEmpty())
        finish(m_state.openRecordings.takeFirst(), false, endedAt);
}

void CallFinisher::finish(const CallState::OpenRecording& recording, bool closesCall,
                          const QDateTime& endedAt)
{
    const int handle = recording.handle;
    // Path and seconds are asked while the recording is still open; only then is it finished.
    const QString file = m_box.recordingPath(handle);
    const double seconds = m_box.recordedSeconds(handle);
    bool written = m_box.finishRecording(handle);

    m_log.append(labelOf(recording.callKind) + numberText(seconds) + kPathLabel + file);

    // The box saying the file is short, or a file that is not there as a WAVE file: the audio was not
    // written.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        written = false;
    } else if (!holdsWaveHeader(file)) {
        QFile::remove(file);
        written = false;
    }
    const bool fileKept = !file.isEmpty() && QFileInfo(file).isFile();

    CallRecord call;
    call.linkNumber = recording.linkNumber;
    call.deviceSerial = m_facts.deviceSerial;
    call.moduleId = m_facts.usbModuleId;
    call.localNumber = recording.localNumber;
    call.remoteNumber = recording.remoteNumber;
    call.direction = recording.callDirection;
    call.lineStatus = m_state.lineStatus; // 挂断: the line as the recording ends
    call.time = CallState::eventTimeTextOf(endedAt);
    call.seconds = TextNumber::wholeInt(seconds);
    call.audioWritten = written;
    if (!written && recording.startedAt.isValid())
        call.seconds =
            std::max<qint64>(call.seconds, std::max<qint64>(0, recording.startedAt.secsTo(m_clock())));
    // What is left of a recording that failed stays referred to by its row, so that it is not taken
    // for a call that was never stored.
    if (!m_settings.storesAudio()) {
        if (fileKept)
            call.recording = file.toUtf8();
    } else if (fileKept) {
        QFile wave(file);
        if (wave.open(QIODevice::ReadOnly))
            call.recording = wave.readAll();
    }

    if (closesCall)
        m_state.clearAfterStore();
    // A call without a link number has no key to be stored by; the operator was told why when the
    // number was refused, and its file is stored once a number can be made.
    const CallRecordWriter::Outcome outcome =
        call.linkNumber.isEmpty() ? CallRecordWriter::Outcome::CallRowFailed : m_writer.store(call);
    if (closesCall) {
        m_state.callerNumber.clear();
        // The numbers belong to the call just stored; the next call must not be stored with them.
        m_state.remoteNumber.clear();
        m_state.localNumber.clear();
    }

    if (!written && !m_toldWriteFailure)
        Prompt::tell(kWriteFailedText, kWriteFailedTitle, Prompt::Icon::Warning);
    m_toldWriteFailure = !written;

    // Calls whose rows failed earlier in this run are stored as soon as storing works again, once no
    // recording is open whose file the search could take for one of them.
    if (outcome != CallRecordWriter::Outcome::Stored) {
        m_callsLeftUnstored = true;
    } else if (m_callsLeftUnstored && m_state.openRecordings.isEmpty()) {
        m_callsLeftUnstored = false;
        OrphanRecordingRecovery(m_writer.database(), m_writer, m_settings, m_log).run();
    }

    if (m_refreshCallLog)
        m_refreshCallLog();
}

void CallFinisher::pauseRecording()
{
    if (const int* handle = m_state.handleOfRecordingKind())
        m_box.pauseRecording(*handle);
}

void CallFinisher::resumeRecording()
{
    if (const int* handle = m_state.handleOfRecordingKind())
        m_box.resumeRecording(*handle);
}
