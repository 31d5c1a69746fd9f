#include "calls/CallRecordWriter.h"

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

CallRecordWriter::CallRecordWriter(QSqlDatabase database) : m_database(std::move(database)) {}

CallRecordWriter::Outcome CallRecordWriter::store(const CallRecord& call)
{
    if (call.linkNumber.isEmpty()) {
        // No link number was made for this call: nothing to key it by. Its WAV file stays in wave/ and
        // is stored at the next start.
        return fail(Outcome::CallRowFailed, kCallRowFailed + kNoLinkNumber);
    }
    if (!m_database.transaction())
        return fail(Outcome::CallRowFailed, kCallRowFailed + m_database.lastError().text());

    QSqlQuery row(m_database);
    row.prepare(
        QStringLiteral("insert into 电话通道表(设备序列号,通道号,本地电话,对方号码,呼叫,挂断,类型,时长,时间,"
                       "记录情况,操作人,是否录音,关联编号) values(?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    row.addBindValue(textValue(call.deviceSerial));
    row.addBindValue(call.moduleId);
    row.addBindValue(textValue(call.localNumber));
    row.addBindValue(textValue(call.remoteNumber));
    row.addBindValue(textValue(call.direction));
    row.addBindValue(textValue(call.lineStatus));
    row.addBindValue(textValue(QString()));
    row.addBindValue(QString::number(call.seconds));
    row.addBindValue(textValue(call.time));
    row.addBindValue(textValue(QString()));
    row.addBindValue(textValue(QString()));
    row.addBindValue(call.isRecorded() ? QStringLiteral("是") : QStringLiteral("否"));
    row.addBindValue(call.linkNumber);
    if (!row.exec()) {
        const QString error = row.lastError().text();
        row.finish();
        m_database.rollback();
        return fail(Outcome::CallRowFailed, kCallRowFailed + error);
    }

    // An empty recording is stored as an empty blob, not NULL.
    QByteArray audio = call.recording;
    if (audio.isNull())
        audio = QByteArray("", 0);

    row.prepare(
        QStringLiteral("insert into 电话录音表(设备序列号,通道号,关联编号,录音文件) values(?,?,?,?)"));
    row.addBindValue(textValue(call.deviceSerial));
    row.addBindValue(call.moduleId);
    row.addBindValue(call.linkNumber);
    row.addBindValue(audio);
    if (!row.exec()) {
        row.finish();
        m_database.rollback();
        return fail(Outcome::RecordingRowFailed, kRecordingRowFailed);
    }
    row.finish();
    if (!m_database.commit()) {
        const QString error = m_database.lastError().text();
        m_database.rollback();
        return fail(Outcome::CallRowFailed, kCallRowFailed + error);
    }
    return Outcome::Stored;
}

CallRecordWriter::Outcome CallRecordWriter::fail(Outcome outcome, const QString& text)
{
    Prompt::tell(text, kFailedTitle);
    return outcome;
}
