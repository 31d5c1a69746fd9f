#include "calls/CallRecordWriter.h"

#include "database/Database.h"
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
    Attempt attempt = write(call);
    // A desk started while the file could not be written holds a read-only connection: once the file
    // can be written it is opened again, and this call and those that wait are stored.
    if (attempt.outcome != Outcome::Stored && Database::reopenWritable(m_database, attempt.error))
        attempt = write(call);
    if (attempt.outcome != Outcome::Stored)
        return fail(attempt.outcome, attempt.text);
    return Outcome::Stored;
}

CallRecordWriter::Attempt CallRecordWriter::write(const CallRecord& call)
{
    if (!m_database.transaction())
        return {Outcome::CallRowFailed, kCallRowFailed + m_database.lastError().text(),
                m_database.lastError()};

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
        const QSqlError error = row.lastError();
        row.finish();
        m_database.rollback();
        return {Outcome::CallRowFailed, kCallRowFailed + error.text(), error};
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
        const QSqlError error = row.lastError();
        row.finish();
        m_database.rollback();
        return {Outcome::RecordingRowFailed, kRecordingRowFailed, error};
    }
    row.finish();
    if (!m_database.commit()) {
        const QSqlError error = m_database.lastError();
        m_database.rollback();
        return {Outcome::CallRowFailed, kCallRowFailed + error.text(), error};
    }
    return {Outcome::Stored, QString(), QSqlError()};
}

CallRecordWriter::Outcome CallRecordWriter::fail(Outcome outcome, const QString& text)
{
    Prompt::tell(text, kFailedTitle);
    return outcome;
}
