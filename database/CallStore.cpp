#include "database/CallStore.h"

#include "database/GridLoader.h"
#include "database/SqliteResult.h"
#include "database/SqliteStatement.h"
#include "database/StoredText.h"
#include "database/TableChanges.h"
#include "platform/Grid.h"
#include "platform/TextList.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

namespace Sql {
const QString CallTable = QStringLiteral("电话通道表");
const QString RecordingTable = QStringLiteral("电话录音表");

const QString AnyCall = QStringLiteral("select 1 from 电话通道表 limit 1");
const QString InsertCall =
    QStringLiteral("insert into 电话通道表(设备序列号,通道号,本地电话,对方号码,呼叫,挂断,类型,时长,时间,"
                   "记录情况,操作人,是否录音,关联编号) values(?,?,?,?,?,?,?,?,?,?,?,?,?)");
const QString InsertRecording =
    QStringLiteral("insert into 电话录音表(设备序列号,通道号,关联编号,录音文件) values(?,?,?,?)");
const QString LinkNumbersBetween =
    QStringLiteral("select 关联编号 from %1 where 关联编号 between ? and ? order by 1 desc");

const QString CallLog = QStringLiteral("select * from 电话通道表 order by 时间 desc, id desc");
// A call's row as the call log reads it, after the number of calls it orders before it (through the
// index of 时间 and id) and whether its time is NULL.
const QString CallLogRow =
    QStringLiteral("select (select count(*) from 电话通道表 a where (a.时间, a.id) > (n.时间, n.id)), "
                   "n.时间 is null, n.* from 电话通道表 n where n.id = ?");
constexpr int CallLogRowFirstField = 2; // after the place and whether the time is NULL
const QString CountAndHighestId = QStringLiteral("select count(*), max(id) from 电话通道表");
const QString DeleteCall = QStringLiteral("delete from 电话通道表 where 关联编号 = ?");

// Column 9 never carries the audio: a row holding a path shows the path, one holding WAV bytes says
// so with its size, and no row or an empty value leaves the cell empty (the grey of a deleted
// recording). A value longer than any path can be (PATH_MAX) is audio without looking at it, so the
// audio bytes are not read; only short values are tested for the "RIFF" of a WAV file.
const QString Recordings =
    QStringLiteral("select a.设备序列号,a.通道号,本地电话,对方号码,操作人,时间,时长,呼叫,"
                   "case when ifnull(length(b.录音文件),0)=0 then '' "
                   "when length(b.录音文件)>4096 or substr(b.录音文件,1,4)=x'52494646' "
                   "then '音频数据 '||length(b.录音文件)||' 字节' "
                   "else cast(b.录音文件 as text) end as 录音文件,"
                   "a.关联编号,记录情况 from 电话通道表 a left join 电话录音表 b on a.关联编号=b.关联编号");
const QString RecordingsOrder = QStringLiteral(" order by 时间 desc, a.id desc");
const QString DateRange = QStringLiteral("时间 between ? and ?");
const QString Number = QStringLiteral("(对方号码 like ? or 本地电话 like ?)");
const QString Notes = QStringLiteral("记录情况 like ?");
const QString Duration = QStringLiteral("cast(时长 as integer)>=? and cast(时长 as integer)<=?");
const QString Contact = QStringLiteral("a.关联编号 like ?");
const QString DialledOnly = QStringLiteral("对方号码=''");
const QString IncomingOnly = QStringLiteral("本地电话=''");
const QString CallKindIs = QStringLiteral("呼叫=?");

// Both numbers of every call, in one read: sorting and folding them costs less than two ordered
// distinct reads.
const QString BothNumbers = QStringLiteral("select 本地电话, 对方号码 from 电话通道表");
const QString Encoding = QStringLiteral("select encoding from pragma_encoding");
const QString Utf8 = QStringLiteral("UTF-8");
const QString DialledNumbers =
    QStringLiteral("select distinct 本地电话 from 电话通道表 where 本地电话<>'' order by 本地电话");
const QString CallerNumbers =
    QStringLiteral("select distinct 对方号码 from 电话通道表 where 对方号码<>'' order by 对方号码");

const QString Recording = QStringLiteral("select 录音文件 from 电话录音表 where 关联编号=?");
const QString DeleteRecording = QStringLiteral("delete from 电话录音表 where 关联编号=?");
const QString RecordingLeft = QStringLiteral("select count(*) from 电话录音表 where 关联编号=?");
const QString SetNotes = QStringLiteral("update 电话通道表 set 记录情况 = ? where 关联编号 = ?");

const QString NewestCallTime = QStringLiteral("select max(时间) from 电话通道表");
// Only recordings no longer than a file's path are read (a path is compared whole); of the others
// only the length.
const QString RecordingRows =
    QStringLiteral("select r.rowid, r.关联编号, length(r.录音文件), "
                   "case when length(r.录音文件) <= ? then r.录音文件 end, c.对方号码, c.本地电话 "
                   "from 电话录音表 r left join 电话通道表 c on c.关联编号 = r.关联编号 "
                   "where r.关联编号 between ? and ? and typeof(r.录音文件) = 'blob' order by r.关联编号");
const QString RecordingOfRow = QStringLiteral("select 录音文件 from 电话录音表 where rowid = ?");
const QString CallsBetween =
    QStringLiteral("select case when typeof(时间) = 'text' then cast(时间 as blob) end, "
                   "case when typeof(设备序列号) = 'text' then 设备序列号 end, "
                   "case when typeof(对方号码) = 'text' then 对方号码 end, "
                   "case when typeof(本地电话) = 'text' then 本地电话 end, CAST(时长 AS INTEGER) "
                   "from 电话通道表 where 时间 between ? and ?");
const QString LinkNumberHeld = QStringLiteral("select 1 from 电话通道表 where 关联编号 = ? union all "
                                              "select 1 from 电话录音表 where 关联编号 = ? limit 1");
} // namespace Sql

QString contains(const QString& text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// One statement's conditions and their values, in the order of their places.
class Conditions
{
public:
    void add(const QString& condition, const QVariantList& values = {})
    {
        m_clauses.append(condition);
        m_values.append(values);
    }
    QString whereClause() const
    {
        return m_clauses.isEmpty() ? QString()
                                   : QStringLiteral(" where ") + m_clauses.join(QStringLiteral(" and "));
    }
    const QVariantList& values() const { return m_values; }

private:
    QStringList m_clauses;
    QVariantList m_values;
};

} // namespace

CallStore::CallStore(QSqlDatabase database) : m_database(std::move(database)) {}

bool CallStore::hasCalls() const
{
    QSqlQuery query(m_database);
    return query.exec(Sql::AnyCall) && query.next();
}

CallStore::WriteResult CallStore::insertCall(const CallRecord& call)
{
    if (!m_database.transaction())
        return {Write::CallRowFailed, m_database.lastError()};

    QSqlQuery row(m_database);
    row.prepare(Sql::InsertCall);
    row.addBindValue(storedText(call.deviceSerial));
    row.addBindValue(call.moduleId);
    row.addBindValue(storedText(call.localNumber));
    row.addBindValue(storedText(call.remoteNumber));
    row.addBindValue(storedText(call.direction));
    row.addBindValue(storedText(call.lineStatus));
    row.addBindValue(storedText(QString()));
    row.addBindValue(QString::number(call.seconds));
    row.addBindValue(storedText(call.time));
    // 记录情况 is stored empty: notes are added from the query page.
    row.addBindValue(storedText(QString()));
    row.addBindValue(storedText(QString()));
    row.addBindValue(call.isRecorded() ? QStringLiteral("是") : QStringLiteral("否"));
    row.addBindValue(call.linkNumber);
    if (!row.exec()) {
        const QSqlError error = row.lastError();
        row.finish();
        m_database.rollback();
        return {Write::CallRowFailed, error};
    }

    // An empty recording is stored as an empty blob, not NULL.
    QByteArray audio = call.recording;
    if (audio.isNull())
        audio = QByteArray("", 0);

    row.prepare(Sql::InsertRecording);
    row.addBindValue(storedText(call.deviceSerial));
    row.addBindValue(call.moduleId);
    row.addBindValue(call.linkNumber);
    row.addBindValue(audio);
    if (!row.exec()) {
        const QSqlError error = row.lastError();
        row.finish();
        m_database.rollback();
        return {Write::RecordingRowFailed, error};
    }
    row.finish();
    if (!m_database.commit()) {
        const QSqlError error = m_database.lastError();
        m_database.rollback();
        return {Write::CallRowFailed, error};
    }
    return {Write::Stored, QSqlError()};
}

std::optional<QString> CallStore::highestLinkNumber(Table table, const LinkNumberSpan& span,
                                                    const std::function<bool(const QString&)>& accept,
                                                    bool& locked) const
{
    locked = false;
    QSqlQuery query(m_database);
    query.prepare(Sql::LinkNumbersBetween.arg(table == Table::Calls ? Sql::CallTable : Sql::RecordingTable));
    query.addBindValue(span.lowest);
    query.addBindValue(span.highest);
    QString found;
    if (query.exec()) {
        while (query.next()) {
            // Sorted descending: the first the caller takes is the highest.
            if (const QString linkNumber = query.value(0).toString(); accept(linkNumber)) {
                found = linkNumber;
                break;
            }
        }
    }
    const QSqlError error = query.lastError();
    if (!error.isValid())
        return found;
    const int code = sqliteResult(error); // a lock another connection holds
    locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    return std::nullopt;
}

std::optional<std::pair<qint64, qint64>> CallStore::callCountAndHighestId() const
{
    SqliteStatement counted(m_database.driver());
    if (!counted.prepare(Sql::CountAndHighestId) || !counted.next())
        return std::nullopt;
    return std::pair{counted.integer(0), counted.integer(1)};
}

bool CallStore::fillCallLog(GridLoader& loader, Grid& grid, int expectedRows) const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(Sql::CallLog);
    return loader.fill(query, grid, true, true, expectedRows);
}

CallStore::LogRowRead CallStore::readCallLogRow(qint64 id, GridCells& calls, qint64& callsBefore) const
{
    const int fields = calls.columns() - 1;
    SqliteStatement changed(m_database.driver());
    if (!changed.prepare(Sql::CallLogRow) || changed.columnCount() != Sql::CallLogRowFirstField + fields ||
        !changed.bind({id}))
        return LogRowRead::Failed;
    if (!changed.next())
        return changed.failed() ? LogRowRead::Failed : LogRowRead::Gone;
    // A call without a time sorts after all the others, which the count does not tell.
    if (changed.integer(1) != 0)
        return LogRowRead::Failed;
    calls.appendRow();
    const int row = calls.rows() - 1;
    for (int f = 0; f < fields; ++f)
        calls.setText(row, f + 1, changed.text(Sql::CallLogRowFirstField + f));
    callsBefore = changed.integer(0);
    // The id is the key: there is no second row to read.
    return LogRowRead::Read;
}

std::unique_ptr<TableChanges> CallStore::followCalls() const
{
    return std::make_unique<TableChanges>(m_database, Sql::CallTable);
}

QSqlError CallStore::deleteCall(const QString& linkNumber)
{
    QSqlQuery query(m_database);
    query.prepare(Sql::DeleteCall);
    query.addBindValue(linkNumber);
    return query.exec() ? QSqlError() : query.lastError();
}

CallStore::Statement CallStore::recordingsStatement(const RecordingFilter& filter)
{
    Conditions conditions;
    if (filter.contactLink) {
        conditions.add(Sql::Contact, {contains(*filter.contactLink)});
    } else {
        const QString number = contains(filter.number);
        conditions.add(Sql::DateRange, {filter.from, filter.to});
        conditions.add(Sql::Number, {number, number});
        if (filter.notes)
            conditions.add(Sql::Notes, {contains(*filter.notes)});
        if (filter.seconds)
            conditions.add(Sql::Duration, {filter.seconds->first, filter.seconds->second});
        if (filter.numbers == RecordingFilter::Numbers::DialledOnly)
            conditions.add(Sql::DialledOnly);
        else if (filter.numbers == RecordingFilter::Numbers::IncomingOnly)
            conditions.add(Sql::IncomingOnly);
        if (filter.callKind)
            conditions.add(Sql::CallKindIs, {*filter.callKind});
    }
    return {Sql::Recordings + conditions.whereClause() + Sql::RecordingsOrder, conditions.values()};
}

bool CallStore::fillRecordings(const RecordingFilter& filter, GridLoader& loader, Grid& grid) const
{
    const Statement statement = recordingsStatement(filter);
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(statement.text);
    for (const QVariant& value : statement.values)
        query.addBindValue(value);
    return loader.fill(query, grid, true, true);
}

bool CallStore::keepsUtf8() const
{
    SqliteStatement encoding(m_database.driver());
    return encoding.prepare(Sql::Encoding) && encoding.next() && encoding.text(0) == Sql::Utf8;
}

CallStore::NumbersRead CallStore::readNumbers(TextList& dialled, TextList& callers, QSqlError& error) const
{
    SqliteStatement read(m_database.driver());
    if (!read.prepare(Sql::BothNumbers))
        return NumbersRead::Read; // no calls to list
    while (read.next()) {
        for (int column = 0; column < 2; ++column) {
            if (read.isNull(column))
                continue;
            if (!read.isText(column))
                return NumbersRead::NotTexts;
            const QStringView number = read.text(column);
            if (!number.isEmpty())
                (column == 0 ? dialled : callers).append(number);
        }
    }
    if (read.failed()) {
        error = read.sqlError();
        return NumbersRead::Failed;
    }
    return NumbersRead::Read;
}

bool CallStore::appendOrderedNumbers(bool dialled, TextList& numbers, QSqlError& error) const
{
    SqliteStatement query(m_database.driver());
    if (!query.prepare(dialled ? Sql::DialledNumbers : Sql::CallerNumbers))
        return true;
    while (query.next())
        numbers.append(query.text(0));
    if (query.failed()) {
        error = query.sqlError();
        return false;
    }
    return true;
}

QByteArray CallStore::recording(const QString& linkNumber) const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(Sql::Recording);
    query.addBindValue(linkNumber);
    if (query.exec() && query.next())
        return query.value(0).toByteArray();
    return {};
}

QSqlError CallStore::deleteRecording(const QString& linkNumber)
{
    QSqlQuery remove(m_database);
    remove.prepare(Sql::DeleteRecording);
    remove.addBindValue(linkNumber);
    return remove.exec() ? QSqlError() : remove.lastError();
}

bool CallStore::mayHaveRecording(const QString& linkNumber) const
{
    QSqlQuery left(m_database);
    left.prepare(Sql::RecordingLeft);
    left.addBindValue(linkNumber);
    return !left.exec() || !left.next() || left.value(0).toInt() > 0;
}

std::optional<int> CallStore::setNotes(const QString& linkNumber, const QString& notes, QSqlError& error)
{
    QSqlQuery query(m_database);
    query.prepare(Sql::SetNotes);
    // Bound as it is: nothing picked is a NULL, which the table refuses, so the notes stay.
    query.addBindValue(notes);
    query.addBindValue(linkNumber);
    if (!query.exec()) {
        error = query.lastError();
        return std::nullopt;
    }
    return query.numRowsAffected();
}

std::optional<QString> CallStore::newestCallTime() const
{
    QSqlQuery newest(m_database);
    if (!newest.exec(Sql::NewestCallTime))
        return std::nullopt;
    return newest.next() ? newest.value(0).toString() : QString();
}

bool CallStore::readRecordingRows(const LinkNumberSpan& span, qint64 longestRead,
                                  const std::function<void(RecordingRow&&)>& row) const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(Sql::RecordingRows);
    query.addBindValue(longestRead);
    query.addBindValue(span.lowest);
    query.addBindValue(span.highest);
    if (!query.exec())
        return false;
    while (query.next()) {
        row({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toLongLong(),
             query.isNull(3) ? std::nullopt : std::optional<QByteArray>(query.value(3).toByteArray()),
             query.value(4).toString(), query.value(5).toString()});
    }
    return !query.lastError().isValid();
}

std::optional<QByteArray> CallStore::recordingOfRow(qint64 rowId) const
{
    QSqlQuery query(m_database);
    query.prepare(Sql::RecordingOfRow);
    query.addBindValue(rowId);
    if (query.exec() && query.next())
        return query.value(0).toByteArray();
    return std::nullopt;
}

bool CallStore::readCallsBetween(const QList<std::pair<QString, QString>>& spans,
                                 const std::function<void(const CallRow&)>& row) const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(Sql::CallsBetween);
    const auto textAt = [&query](int column) {
        return query.isNull(column) ? std::nullopt : std::optional<QString>(query.value(column).toString());
    };
    for (const auto& [from, to] : spans) {
        query.addBindValue(from);
        query.addBindValue(to);
        if (!query.exec())
            return false;
        while (query.next()) {
            row({query.isNull(0) ? std::nullopt : std::optional<QByteArray>(query.value(0).toByteArray()),
                 textAt(1), textAt(2), textAt(3),
                 query.isNull(4) ? std::nullopt : std::optional<qint64>(query.value(4).toLongLong())});
        }
        if (query.lastError().isValid())
            return false;
    }
    return true;
}

bool CallStore::isLinkNumberFree(const QString& linkNumber) const
{
    QSqlQuery query(m_database);
    query.prepare(Sql::LinkNumberHeld);
    query.addBindValue(linkNumber);
    query.addBindValue(linkNumber);
    return query.exec() && !query.next();
}
