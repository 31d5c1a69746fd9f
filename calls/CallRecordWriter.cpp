#include "calls/CallRecordWriter.h"

#include "database/CallStore.h"
#include "database/Database.h"
#include "platform/Prompt.h"

#include <QSqlError>

namespace {

const QString kCallRowFailed = QStringLiteral("电话通道表失败！。");
const QString kRecordingRowFailed = QStringLiteral("电话录音表表失败11！。");
const QString kFailedTitle = QStringLiteral("失败");
const QString kNoLinkNumber = QStringLiteral("没有关联编号");

} // namespace

CallRecordWriter::CallRecordWriter(QSqlDatabase database) : m_database(std::move(database)) {}

CallRecordWriter::Outcome CallRecordWriter::store(const CallRecord& call)
{
    if (call.linkNumber.isEmpty()) {
        // No link number was made for this call: nothing to key it by. Its WAV file stays in wave/ and
        // is stored at the next start.
        return fail(Outcome::CallRowFailed, kCallRowFailed + kNoLinkNumber);
    }
    CallStore calls(m_database);
    CallStore::WriteResult written = calls.insertCall(call);
    // A desk started while the file could not be written holds a read-only connection: once the file
    // can be written it is opened again, and this call and those that wait are stored.
    if (written.outcome != Outcome::Stored && Database::reopenWritable(m_database, written.error))
        written = calls.insertCall(call);
    if (written.outcome == Outcome::CallRowFailed)
        return fail(written.outcome, kCallRowFailed + written.error.text());
    if (written.outcome == Outcome::RecordingRowFailed)
        return fail(written.outcome, kRecordingRowFailed);
    return Outcome::Stored;
}

CallRecordWriter::Outcome CallRecordWriter::fail(Outcome outcome, const QString& text)
{
    Prompt::tell(text, kFailedTitle);
    return outcome;
}
