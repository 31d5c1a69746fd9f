#include "calls/CallFinisher.h"

#include "box/PhoneBox.h"
#include "calls/CallRecordWriter.h"
#include "core/CallState.h"
#include "core/OperationsLog.h"
#include "core/StartupSettings.h"

#include <QFile>

namespace {

const QString kIncomingLabel = QStringLiteral("\r\n来电停止文件路径:时长=");
const QString kOutgoingLabel = QStringLiteral("\r\n录音停止文件路径:时长=");
const QString kMissedLabel = QStringLiteral("\r\n未接停止文件路径:时长=");
const QString kPathLabel = QStringLiteral("秒 路径=");

constexpr int kRecordingMethodChannel = 0;
constexpr int kPause = 2;
constexpr int kResume = 3;
constexpr int kSeconds = 5;
constexpr int kPath = 8;
constexpr int kFinish = 9;
constexpr int kPathBufferSize = 260;

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

CallFinisher::CallFinisher(CallState& state, const StartupSettings& settings, OperationsLog& log,
                           PhoneBox& box, CallRecordWriter& writer, std::function<void()> refreshCallLog)
    : m_state(state), m_settings(settings), m_log(log), m_box(box), m_writer(writer),
      m_refreshCallLog(std::move(refreshCallLog))
{
}

void CallFinisher::finishIncomingCall()
{
    finish(m_state.incomingRecordingHandle, kIncomingLabel);
}

void CallFinisher::finishOutgoingCall()
{
    finish(m_state.outgoingRecordingHandle, kOutgoingLabel);
}

void CallFinisher::finishMissedCall()
{
    finish(m_state.missedRecordingHandle, kMissedLabel);
}

void CallFinisher::finish(const BoxReply& handleReply, const QString& logLabel)
{
    const int handle = handleReply.toInt();
    // Path and seconds are asked while the recording is still open; only then is it finished.
    const BoxReply path = m_box.recording(kRecordingMethodChannel, kPath, handle, kPathBufferSize, QString());
    const BoxReply seconds = m_box.recording(kRecordingMethodChannel, kSeconds, handle, 0, QString());
    m_box.recording(kRecordingMethodChannel, kFinish, handle, 0, QString());

    m_log.append(logLabel + numberText(seconds.toNumber()) + kPathLabel + path.text());

    m_state.recordedSeconds = seconds.toInt();
    if (m_settings.storeAudio == QStringLiteral("是")) {
        m_state.recordingDataToStore = path.text().toUtf8();
    } else {
        m_state.recordingDataToStore.clear();
        QFile file(path.text());
        if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
            m_state.recordingDataToStore = file.readAll();
    }

    m_writer.insertCallAndRecording();

    m_state.clearRecordingData();
    m_state.callerNumber.clear();
    // The numbers belong to the call just stored; the next call must not be stored with them.
    m_state.remoteNumber.clear();
    m_state.localNumber.clear();

    if (m_refreshCallLog)
        m_refreshCallLog();
}

void CallFinisher::pauseRecording()
{
    sendToRecordingOfKind(kPause);
}

void CallFinisher::resumeRecording()
{
    sendToRecordingOfKind(kResume);
}

void CallFinisher::sendToRecordingOfKind(int operation)
{
    if (const BoxReply* handle = m_state.handleOfRecordingKind())
        m_box.recording(kRecordingMethodChannel, operation, handle->toInt(), 0, QString());
}
