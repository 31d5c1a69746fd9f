#pragma once

#include "database/CallRecord.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Grid;
class GridCells;
class GridLoader;
class TableChanges;
class TextList;

// Every statement on the rows of the call tables 电话通道表 and 电话录音表: storing a call, the link
// numbers they hold, the call log's and the query's rows, a call's recording, its notes, deleting a
// call or its recording. Whoever needs those rows asks here, on the program's one connection; values
// are always bound, and an empty text is stored as '', never NULL.
class CallStore
{
public:
    enum class Table
    {
        Calls,      // 电话通道表
        Recordings, // 电话录音表
    };

    // The link numbers from `lowest` to `highest`, as texts compare; read through the key.
    struct LinkNumberSpan
    {
        QString lowest;
        QString highest;
    };

    explicit CallStore(QSqlDatabase database);

    // Whether 电话通道表 holds a call; false also when that cannot be read.
    bool hasCalls() const;

    // Storing a call: both rows in one transaction, or neither.
    enum class Write
    {
        Stored,
        CallRowFailed,      // the transaction or the call row
        RecordingRowFailed, // the recording row; the call row went with it
    };
    struct WriteResult
    {
        Write outcome = Write::Stored;
        QSqlError error;
    };
    WriteResult insertCall(const CallRecord& call);

    // The highest link number of the span in `table` that `accept` takes; empty when there is none.
    // Nothing when the table could not be read; `locked` then tells whether another connection held a
    // lock past the wait.
    std::optional<QString> highestLinkNumber(Table table, const LinkNumberSpan& span,
                                             const std::function<bool(const QString&)>& accept,
                                             bool& locked) const;

    // The call log: every column of 电话通道表, newest first (时间 desc, id desc).

    // The number of calls and the highest id; nothing when they cannot be read.
    std::optional<std::pair<qint64, qint64>> callCountAndHighestId() const;
    // Fills `grid` through `loader` with the header row and row numbers; GridLoader::fill tells the rest.
    bool fillCallLog(GridLoader& loader, Grid& grid, int expectedRows) const;
    enum class LogRowRead
    {
        Read,
        Gone,   // no call has the id
        Failed, // also a call without a time, which the log orders where no count tells
    };
    // The call `id` as the call log reads it, in a new row of `calls` from column 1 on (column 0 is the
    // row number's), and how many calls the log orders before it. A call whose columns do not fill
    // `calls` exactly fails.
    LogRowRead readCallLogRow(qint64 id, GridCells& calls, qint64& callsBefore) const;
    // The rows of 电话通道表 this connection changes from now on.
    std::unique_ptr<TableChanges> followCalls() const;
    // Deletes the call row; its recording row stays. SQLite's error when the statement failed.
    QSqlError deleteCall(const QString& linkNumber);

    // The query page's rows: the calls with their recording, newest first.
    struct RecordingFilter
    {
        enum class Numbers
        {
            All,
            DialledOnly,  // calls without a caller's number
            IncomingOnly, // calls without a dialled number
        };
        // The calls of a contact: those whose link number holds this text, of every date; nothing
        // else is compared then.
        std::optional<QString> contactLink;
        QString from; // 时间 from … to, as the stored texts compare
        QString to;
        QString number; // held in the dialled or the caller's number ('%' and '_' are wildcards)
        std::optional<QString> notes;                           // held in 记录情况
        std::optional<std::pair<qlonglong, qlonglong>> seconds; // 时长 within, both included
        Numbers numbers = Numbers::All;
        std::optional<QString> callKind; // 呼叫 exactly
        bool operator==(const RecordingFilter&) const = default;
    };
    // The statement of the filter and its values in the order of their places.
    struct Statement
    {
        QString text;
        QVariantList values;
    };
    static Statement recordingsStatement(const RecordingFilter& filter);
    // Fills `grid` through `loader` with the header row and row numbers.
    bool fillRecordings(const RecordingFilter& filter, GridLoader& loader, Grid& grid) const;

    // Whether the file keeps its texts in UTF-8, the only encoding whose order TextList gives.
    bool keepsUtf8() const;
    enum class NumbersRead
    {
        Read,
        NotTexts, // a number is kept as something other than a text
        Failed,
    };
    // The non-empty dialled and callers' numbers of every call, unordered, in one read. Without a call
    // table there are none.
    NumbersRead readNumbers(TextList& dialled, TextList& callers, QSqlError& error) const;
    // The distinct non-empty dialled (or callers') numbers in SQLite's order, appended to `numbers`.
    // False when the read failed; without a call table there are none.
    bool appendOrderedNumbers(bool dialled, TextList& numbers, QSqlError& error) const;

    // The stored recording of the call (WAV bytes or the bytes of its path); empty when there is none
    // or it cannot be read.
    QByteArray recording(const QString& linkNumber) const;
    // Deletes the recording row; the call row stays. SQLite's error when the statement failed.
    QSqlError deleteRecording(const QString& linkNumber);
    // Whether the call still has a recording row; also when that cannot be read.
    bool mayHaveRecording(const QString& linkNumber) const;

    // Sets 记录情况 of the call; the number of rows changed, nothing (and `error`) when it failed.
    std::optional<int> setNotes(const QString& linkNumber, const QString& notes, QSqlError& error);

    // What the recovery of recordings never stored asks; each read is false when the rows cannot be
    // read, also after some of them.

    // The latest 时间 of the calls; empty when there are none. Nothing when it cannot be read.
    std::optional<QString> newestCallTime() const;
    // A recording row whose value is a blob (a path or audio is never stored as anything else), with
    // its call's numbers; the recording itself only where it is no longer than asked for.
    struct RecordingRow
    {
        qint64 rowId = 0;
        QString linkNumber;
        qint64 bytes = 0;
        std::optional<QByteArray> recording;
        QString remoteNumber; // empty for a recording without its call
        QString localNumber;
    };
    // The recording rows of the span, in the order of their link numbers, each given to `row`; the
    // recordings of at most `longestRead` bytes are read.
    bool readRecordingRows(const LinkNumberSpan& span, qint64 longestRead,
                           const std::function<void(RecordingRow&&)>& row) const;
    // The recording of the row; nothing when there is none or it cannot be read.
    std::optional<QByteArray> recordingOfRow(qint64 rowId) const;
    // A call row as a stored call is compared: a value that is not a text (or a 时长 that is NULL) is
    // none.
    struct CallRow
    {
        std::optional<QByteArray> time; // UTF-8, as SQLite compares texts
        std::optional<QString> serial;
        std::optional<QString> remoteNumber;
        std::optional<QString> localNumber;
        std::optional<qint64> seconds; // CAST(时长 AS INTEGER)
    };
    // The calls stored within each span of 时间 (from, to: as the stored texts compare), span by span,
    // each given to `row`.
    bool readCallsBetween(const QList<std::pair<QString, QString>>& spans,
                          const std::function<void(const CallRow&)>& row) const;
    // Whether no row of either table holds the link number; false when that cannot be read.
    bool isLinkNumberFree(const QString& linkNumber) const;

private:
    QSqlDatabase m_database;
};
