#include "calls/CallRecordWriter.h"

#include "box/BoxFacts.h"
#include "core/CallState.h"
#include "platform/Prompt.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kCallRowFailed = QStringLiteral("电话通道表失败！。");
const QString kRecordingRowFailed = QStringLiteral("电话录音表表失败11！。");
const QString kFailedTitle = QStringLiteral("失败");
const QString kNoLinkNumber = QStringLiteral("没有关联编号");

// Empty texts are stored as '', never NULL: a null QString would bind as NULL.
QVariant textValue(const QString& text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

} // namespace

CallRecordWriter::CallRecordWriter(QSqlDatabase database, CallState& state, const BoxFacts& facts)
    : m_database(std::move(database)), m_state(state), m_facts(facts)
{
}

CallRecordWriter::Outcome CallRecordWriter::insertCallAndRecording()
{
    m_state.clearAfterStore();

    const QString linkNumber = m_state.currentLinkNumber;
    if (linkNumber.isEmpty()) {
        // No link number was made for this call (the day's numbers were used up): nothing to key it by.
        Prompt::show(kCallRowFailed + kNoLinkNumber, kFailedTitle, Prompt::Buttons::Ok);
        return Outcome::CallRowFailed;
    }

    const QString recorded = m_state.recordedSeconds == 0 ? QStringLiteral("否") : QStringLiteral("是");

    QSqlQuery call(m_database);
    call.prepare(
        QStringLiteral("insert into 电话通道表(设备序列号,通道号,本地电话,对方号码,呼叫,挂断,类型,时长,时间,"
                       "记录情况,操作人,是否录音,关联编号) values(?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    call.addBindValue(textValue(m_facts.deviceSerial));
    call.addBindValue(m_facts.usbModuleId);
    call.addBindValue(textValue(m_state.localNumber));
    call.addBindValue(textValue(m_state.remoteNumber));
    call.addBindValue(textValue(m_state.callDirection));
    call.addBindValue(textValue(m_state.lineStatus));
    call.addBindValue(textValue(QString()));
    call.addBindValue(QString::number(m_state.recordedSeconds));
    call.addBindValue(textValue(m_state.eventTimeText));
    call.addBindValue(textValue(QString()));
    call.addBindValue(textValue(QString()));
    call.addBindValue(recorded);
    call.addBindValue(linkNumber);
    if (!call.exec()) {
        Prompt::show(kCallRowFailed + call.lastError().text(), kFailedTitle, Prompt::Buttons::Ok);
        return Outcome::CallRowFailed;
    }

    // An empty recording is stored as an empty blob, not NULL.
    QByteArray audio = m_state.recordingDataToStore;
    if (audio.isNull())
        audio = QByteArray("", 0);

    QSqlQuery recording(m_database);
    recording.prepare(
        QStringLiteral("insert into 电话录音表(设备序列号,通道号,关联编号,录音文件) values(?,?,?,?)"));
    recording.addBindValue(textValue(m_facts.deviceSerial));
    recording.addBindValue(m_facts.usbModuleId);
    recording.addBindValue(linkNumber);
    recording.addBindValue(audio);
    if (!recording.exec()) {
        Prompt::show(kRecordingRowFailed, kFailedTitle, Prompt::Buttons::Ok);
        return Outcome::RecordingRowFailed;
    }
    return Outcome::Stored;
}
