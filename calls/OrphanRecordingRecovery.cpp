#include "calls/OrphanRecordingRecovery.h"

#include "box/PcmWaveFile.h"
#include "calls/CallRecordWriter.h"
#include "calls/LinkNumberJournal.h"
#include "calls/LinkNumbers.h"
#include "calls/RecordingFileName.h"
#include "core/CallState.h"
#include "core/OperationsLog.h"
#include "core/StartupSettings.h"
#include "database/CallStore.h"
#include "platform/TextNumber.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <set>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr qint64 kLookBackSeconds = 24 * 3600;
// How long a call may have been paused beyond the seconds its file holds.
constexpr qint64 kPauseAllowanceSeconds = 3600;
constexpr auto kDigest = QCryptographicHash::Blake2b_256;

// A recording row of a day with its call's numbers, as a file of that day or of the day before is
// compared with it.
struct RecordingRow
{
    qint64 rowId = 0;
    QString linkNumber;
    qint64 bytes = 0;
    QString remoteNumber;
    QString localNumber;
};

// The recording rows whose link numbers are of one day, in the order of their numbers. Only recordings no
// longer than a file's path are read (a path is compared whole); of the others only the length.
struct DayRows
{
    bool read = false;
    QList<RecordingRow> rows;
    QHash<qint64, QByteArray> shortRecordings; // by row id
    QSet<QByteArray> shortBytes;
    QMultiHash<qint64, qsizetype> rowsOfSize;
};

// A recording's row has a link number of the day its recording started (or of the next, for one
// started in the last moment of a day): only those rows are looked at, through the key.
DayRows readDay(const CallStore& calls, const QString& prefix, qint64 longestPath)
{
    DayRows day;
    day.read = calls.readRecordingRows({prefix + QStringLiteral("0000"), prefix + QStringLiteral("9999")},
                                       longestPath, [&day](CallStore::RecordingRow&& stored) {
                                           RecordingRow row{stored.rowId, std::move(stored.linkNumber),
                                                            stored.bytes, std::move(stored.remoteNumber),
                                                            std::move(stored.localNumber)};
                                           if (stored.recording) {
                                               day.shortRecordings.insert(row.rowId, *stored.recording);
                                               day.shortBytes.insert(*stored.recording);
                                           }
                                           day.rowsOfSize.insert(row.bytes, day.rows.size());
                                           day.rows.append(std::move(row));
                                       });
    return day;
}

// The stored calls of the times the files looked at may belong to, by box, number and seconds, each with
// the times it was stored at: whether a file's call is stored is a look-up, however many calls a day
// holds. It answers as the statement
//   select 1 from 电话通道表 where 时间 between <start> and <start + seconds + pause allowance>
//   and 设备序列号 = <serial> and (对方号码 = <number> or 本地电话 = <number>)
//   and CAST(时长 AS INTEGER) between <seconds - 1> and <seconds + 1>
// does: texts compared as SQLite compares them, a value that is not a text equal to none.
class StoredCalls
{
public:
    // The times, as UTF-8, a file's call may have been stored at.
    struct Span
    {
        QByteArray from;
        QByteArray to;
    };
    static Span spanOf(const RecordingFileName::NameParts& parts, int seconds)
    {
        return {parts.startedAt.toString(kTimeFormat).toUtf8(),
                parts.startedAt.addSecs(seconds + kPauseAllowanceSeconds).toString(kTimeFormat).toUtf8()};
    }

    bool read(const CallStore& calls, QList<Span> spans)
    {
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
        QList<Span> merged;
        for (const Span& span : std::as_const(spans)) {
            if (!merged.isEmpty() && span.from <= merged.last().to)
                merged.last().to = std::max(merged.last().to, span.to);
            else
                merged.append(span);
        }
        QList<std::pair<QString, QString>> times;
        for (const Span& span : std::as_const(merged))
            times.append({QString::fromUtf8(span.from), QString::fromUtf8(span.to)});
        m_read = calls.readCallsBetween(times, [this](const CallStore::CallRow& call) {
            if (!call.time || !call.serial || !call.seconds)
                return;
            for (const std::optional<QString>& number : {call.remoteNumber, call.localNumber})
                if (number)
                    m_times[Key{*call.serial, *number, *call.seconds}].insert(*call.time);
        });
        return m_read;
    }

    // Nothing when the calls could not be read.
    std::optional<bool> contains(const RecordingFileName::NameParts& parts, int seconds,
                                 const Span& span) const
    {
        if (!m_read)
            return std::nullopt;
        for (qint64 near = seconds - 1; near <= seconds + 1; ++near) {
            const auto times = m_times.constFind(Key{parts.serial, parts.number, near});
            if (times == m_times.cend())
                continue;
            const auto first = times->lower_bound(span.from);
            if (first != times->cend() && *first <= span.to)
                return true;
        }
        return false;
    }

    // A call stored in this run, as CallRecordWriter writes its row.
    void add(const CallRecord& call)
    {
        const QByteArray time = call.time.toUtf8();
        m_times[Key{call.deviceSerial, call.remoteNumber, call.seconds}].insert(time);
        m_times[Key{call.deviceSerial, call.localNumber, call.seconds}].insert(time);
    }

private:
    struct Key
    {
        QString serial;
        QString number;
        qint64 seconds = 0;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.serial, key.number, key.seconds);
        }
    };
    bool m_read = false;
    QHash<Key, std::set<QByteArray>> m_times;
};

// A WAV file looked at, in the order of the listing.
struct LookedAt
{
    enum class Step
    {
        Left,        // its call is stored, or it holds none: nothing to do, nothing to keep
        Waiting,     // it could not be checked: its journal entry is kept
        WithoutRows, // no row of its days holds a recording of its size: a call never stored
        OfRowsSize,  // rows of its days hold recordings of its size
        Compared,    // it takes a row of its bytes, if one is left: else a call never stored
    };
    QString name;
    QString path;
    QByteArray pathBytes; // as a row that refers to the file by its path holds it
    RecordingFileName::NameParts parts;
    QString day; // link number prefixes of the day it started and of the next
    QString nextDay;
    qint64 bytes = 0;
    Step step = Step::Left;
    std::optional<PcmWaveFile::Layout> layout;
    int seconds = 0;
    StoredCalls::Span span;
    QByteArray digest;
};
using Step = LookedAt::Step;
using Days = QHash<QString, DayRows>;

// The files of the desk's names in the directory, written since `oldest` when that is valid.
QList<LookedAt> lookAt(const QString& directory, const QDateTime& oldest)
{
    QList<LookedAt> files;
    QHash<QDate, QString> prefixes;
    const auto prefixOf = [&prefixes](const QDate& day) {
        auto prefix = prefixes.constFind(day);
        if (prefix == prefixes.cend())
            prefix = prefixes.insert(day, LinkNumbers::datePrefix(day));
        return *prefix;
    };
    const QFileInfoList listing =
        QDir(directory).entryInfoList({QStringLiteral("*.wav")}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : listing) {
        if (oldest.isValid() && info.lastModified() < oldest)
            continue;
        const std::optional<RecordingFileName::NameParts> parts = RecordingFileName::parse(info.fileName());
        if (!parts)
            continue;
        LookedAt file;
        file.name = info.fileName();
        file.path = directory + file.name;
        file.pathBytes = file.path.toUtf8();
        file.parts = *parts;
        file.day = prefixOf(parts->startedAt.date());
        file.nextDay = prefixOf(parts->startedAt.date().addDays(1));
        file.bytes = info.size();
        files.append(std::move(file));
    }
    return files;
}

Days readDays(const CallStore& calls, const QList<LookedAt>& files)
{
    qint64 longestPath = 0;
    for (const LookedAt& file : files)
        longestPath = std::max(longestPath, qint64(file.pathBytes.size()));
    Days days;
    for (const LookedAt& file : files)
        for (const QString& day : {file.day, file.nextDay})
            if (!days.contains(day))
                days.insert(day, readDay(calls, day, longestPath));
    return days;
}

// A row that holds the file's path is its row; else the rows whose recordings are as long as the file
// may hold its bytes. The file's header gives the seconds its call lasted.
void checkPathsAndSizes(QList<LookedAt>& files, const Days& days)
{
    for (LookedAt& file : files) {
        const DayRows& day = *days.constFind(file.day);
        const DayRows& nextDay = *days.constFind(file.nextDay);
        if (!day.read || !nextDay.read) {
            file.step = Step::Waiting;
            continue;
        }
        if (day.shortBytes.contains(file.pathBytes) || nextDay.shortBytes.contains(file.pathBytes))
            continue;
        file.step = day.rowsOfSize.contains(file.bytes) || nextDay.rowsOfSize.contains(file.bytes)
                        ? Step::OfRowsSize
                        : Step::WithoutRows;
        QFile wave(file.path);
        if (!wave.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            file.step = Step::Waiting;
            continue;
        }
        file.layout = PcmWaveFile::readLayout(wave);
        if (file.layout) {
            file.seconds = static_cast<int>(file.layout->dataBytes / file.layout->format.bytesPerSecond());
            file.span = StoredCalls::spanOf(file.parts, file.seconds);
        }
    }
}

// The rows of one day that hold a recording of one digest, in the order of their link numbers, with a
// place for each list before which every row is taken already.
struct SameBytesRows
{
    struct Rows
    {
        QList<qsizetype> rows;
        qsizetype firstFree = 0;
    };
    Rows anyNumber;
    QHash<QString, Rows> byNumber;
};
using SameBytes = QHash<QByteArray, SameBytesRows>; // by digest and day

std::optional<QByteArray> digestOfFile(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(kDigest);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

// Files cut off at the same moment hold the same bytes, so a row stands for one file only, and which
// files are left over decides which calls are stored. Files of one size whose calls are all stored, or
// that hold no call, stay stored whichever rows they take; as each link number is one row's, they take
// none that another file could take, and are left as they are. The others are compared by digest, each
// file read once, each row of their size once and on its own.
SameBytes compareSameSizes(const CallStore& calls, QList<LookedAt>& files, const Days& days,
                           const StoredCalls& storedCalls)
{
    bool oneRowPerNumber = true;
    QHash<QString, qint64> rowOfNumber;
    for (const DayRows& day : days) {
        for (const RecordingRow& row : day.rows) {
            if (rowOfNumber.value(row.linkNumber, row.rowId) != row.rowId)
                oneRowPerNumber = false;
            rowOfNumber.insert(row.linkNumber, row.rowId);
        }
    }
    QHash<qint64, bool> sizeIsCompared;
    for (const LookedAt& file : std::as_const(files)) {
        if (file.step == Step::OfRowsSize) {
            const bool settled =
                !file.layout || storedCalls.contains(file.parts, file.seconds, file.span) == true;
            sizeIsCompared[file.bytes] |= !settled || !oneRowPerNumber;
        }
    }

    QHash<qint64, std::optional<QByteArray>> rowDigests; // by row id; nothing when it could not be read
    const auto rowDigest = [&](const DayRows& day, const RecordingRow& row) {
        const auto known = rowDigests.constFind(row.rowId);
        if (known != rowDigests.cend())
            return *known;
        std::optional<QByteArray> digest;
        const auto shortRecording = day.shortRecordings.constFind(row.rowId);
        if (shortRecording != day.shortRecordings.cend()) {
            digest = QCryptographicHash::hash(*shortRecording, kDigest);
        } else if (const std::optional<QByteArray> recording = calls.recordingOfRow(row.rowId)) {
            digest = QCryptographicHash::hash(*recording, kDigest);
        }
        rowDigests.insert(row.rowId, digest);
        return digest;
    };

    SameBytes sameBytes;
    for (LookedAt& file : files) {
        if (file.step != Step::OfRowsSize)
            continue;
        if (!sizeIsCompared.value(file.bytes)) {
            file.step = Step::Left;
            continue;
        }
        const std::optional<QByteArray> digest = digestOfFile(file.path);
        if (!digest) {
            file.step = Step::Waiting;
            continue;
        }
        file.digest = *digest;
        file.step = Step::Compared;
        for (const QString& prefix : {file.day, file.nextDay}) {
            const QByteArray key = file.digest + prefix.toUtf8();
            if (sameBytes.contains(key))
                continue;
            const DayRows& day = *days.constFind(prefix);
            QList<qsizetype> ofSize = day.rowsOfSize.values(file.bytes);
            std::sort(ofSize.begin(), ofSize.end());
            SameBytesRows rows;
            bool unreadable = false;
            for (const qsizetype index : std::as_const(ofSize)) {
                const RecordingRow& row = day.rows[index];
                const std::optional<QByteArray> held = rowDigest(day, row);
                unreadable |= !held;
                if (held != file.digest)
                    continue;
                rows.anyNumber.rows.append(index);
                rows.byNumber[row.remoteNumber].rows.append(index);
                if (row.localNumber != row.remoteNumber)
                    rows.byNumber[row.localNumber].rows.append(index);
            }
            if (unreadable) {
                file.step = Step::Waiting;
                break;
            }
            sameBytes.insert(key, rows);
        }
    }
    return sameBytes;
}

// First each file takes a row of its own number, then one of any number (a row's number can differ
// from the name's), in the order of the files: the first row, in the order of the link numbers of its
// two days, that no file has taken. A file left without a row is a call never stored.
void takeRows(QList<LookedAt>& files, const Days& days, SameBytes& sameBytes)
{
    QSet<QString> taken;
    const auto firstFree = [&taken](SameBytesRows::Rows* rows, const DayRows& day) -> const RecordingRow* {
        if (!rows)
            return nullptr;
        while (rows->firstFree < rows->rows.size() &&
               taken.contains(day.rows[rows->rows[rows->firstFree]].linkNumber))
            ++rows->firstFree;
        return rows->firstFree < rows->rows.size() ? &day.rows[rows->rows[rows->firstFree]] : nullptr;
    };
    const auto rowsOf = [&sameBytes](const QByteArray& key, const QString& number, bool ownNumberOnly) {
        const auto found = sameBytes.find(key);
        if (found == sameBytes.end())
            return static_cast<SameBytesRows::Rows*>(nullptr);
        if (!ownNumberOnly)
            return &found->anyNumber;
        const auto ofNumber = found->byNumber.find(number);
        return ofNumber == found->byNumber.end() ? nullptr : &*ofNumber;
    };
    for (const bool ownNumberOnly : {true, false}) {
        for (LookedAt& file : files) {
            if (file.step != Step::Compared)
                continue;
            const RecordingRow* row =
                firstFree(rowsOf(file.digest + file.day.toUtf8(), file.parts.number, ownNumberOnly),
                          *days.constFind(file.day));
            const RecordingRow* nextDayRow =
                firstFree(rowsOf(file.digest + file.nextDay.toUtf8(), file.parts.number, ownNumberOnly),
                          *days.constFind(file.nextDay));
            if (!row || (nextDayRow && nextDayRow->linkNumber.toUtf8() < row->linkNumber.toUtf8()))
                row = nextDayRow;
            if (!row)
                continue;
            taken.insert(row->linkNumber);
            file.step = Step::Left;
        }
    }
}

// The number a recording was given when it started is its call's again unless a row holds it by now.
bool isFree(const CallStore& calls, const QString& linkNumber)
{
    return !linkNumber.isEmpty() && calls.isLinkNumberFree(linkNumber);
}

} // namespace

const QString OrphanRecordingRecovery::kLogLabel = QStringLiteral("\r\n恢复未保存的通话:关联编号=");

OrphanRecordingRecovery::OrphanRecordingRecovery(QSqlDatabase database, CallRecordWriter& writer,
                                                 const StartupSettings& settings, OperationsLog& log)
    : m_database(std::move(database)), m_writer(writer), m_settings(settings), m_log(log)
{
}

int OrphanRecordingRecovery::run()
{
    const QString directory = RecordingFileName::waveDirectory(m_settings.recordingBaseDir);
    if (!m_database.isOpen() || !QFileInfo(directory).isDir())
        return 0;
    const CallStore calls(m_database);
    const std::optional<QString> newest = calls.newestCallTime();
    if (!newest)
        return 0;
    const QDateTime since = QDateTime::fromString(*newest, kTimeFormat);

    // A file last written a day before the newest stored call was there when that call was stored; the
    // day covers calls whose rows failed while later ones were stored.
    QList<LookedAt> files =
        lookAt(directory, since.isValid() ? since.addSecs(-kLookBackSeconds) : QDateTime());
    const Days days = readDays(calls, files);
    checkPathsAndSizes(files, days);
    // A recording deleted on the query page leaves its file behind while its call stays stored; that
    // call must not come back as a second one. Its row has the file's box, number and seconds, and was
    // stored when the recording ended.
    QList<StoredCalls::Span> spans;
    for (const LookedAt& file : std::as_const(files))
        if (file.layout)
            spans.append(file.span);
    StoredCalls storedCalls;
    storedCalls.read(calls, spans);
    SameBytes sameBytes = compareSameSizes(calls, files, days, storedCalls);
    takeRows(files, days, sameBytes);

    QList<const LookedAt*> orphans;
    // Files that may still be calls never stored, although this run did not store them: what could not
    // be checked or stored is left alone, and keeps its entry in the journal.
    QSet<QString> waiting;
    for (const LookedAt& file : std::as_const(files)) {
        if (file.step == Step::Waiting)
            waiting.insert(file.name);
        else if (file.step == Step::Compared || file.step == Step::WithoutRows)
            orphans.append(&file);
    }
    std::stable_sort(orphans.begin(), orphans.end(), [](const LookedAt* a, const LookedAt* b) {
        return a->parts.startedAt < b->parts.startedAt;
    });

    const QHash<QString, QString> journaled = LinkNumberJournal::read(directory);
    // The number the call was shown with while it is free, else a number of its own day that no row
    // (nor another such call) holds. Each number follows those stored and journaled only, as the first
    // of a run does: the journal is read once, and holds the numbers made here besides.
    CallState scratch;
    QDate numbersDay;
    LinkNumbers numbers(m_database, scratch, [&numbersDay] { return numbersDay; });
    numbers.keepRefusalsQuiet();
    int stored = 0;
    for (const LookedAt* orphan : std::as_const(orphans)) {
        if (!orphan->layout)
            continue; // not even a header: no audio to store
        const std::optional<bool> alreadyStored =
            storedCalls.contains(orphan->parts, orphan->seconds, orphan->span);
        if (alreadyStored != false) {
            if (!alreadyStored)
                waiting.insert(orphan->name);
            continue;
        }
        QByteArray bytes = orphan->pathBytes;
        if (m_settings.storesAudio()) {
            QFile file(orphan->path);
            if (!file.open(QIODevice::ReadOnly)) {
                waiting.insert(orphan->name);
                continue;
            }
            bytes = file.readAll();
        }

        scratch.currentLinkNumber = journaled.value(orphan->name);
        if (!isFree(calls, scratch.currentLinkNumber)) {
            numbersDay = orphan->parts.startedAt.date();
            numbers.forgetNumberMade();
            if (!numbers.newLinkNumber(orphan->path)) {
                waiting.insert(orphan->name);
                continue;
            }
        }

        const RecordingFileName::NameParts& parts = orphan->parts;
        CallRecord call;
        call.linkNumber = scratch.currentLinkNumber;
        call.deviceSerial = parts.serial;
        call.moduleId = TextNumber::toInt(parts.module);
        if (parts.callKind == CallState::Outgoing) {
            call.direction = CallState::Outbound;
            call.localNumber = parts.number;
        } else {
            call.direction = parts.callKind == CallState::Missed ? CallState::Missed : CallState::Inbound;
            call.remoteNumber = parts.number;
        }
        call.lineStatus = CallState::Idle;
        // Dated by its end, as a call stored when its recording ended is.
        call.time = parts.startedAt.addSecs(orphan->seconds).toString(kTimeFormat);
        call.seconds = orphan->seconds;
        call.recording = bytes;
        if (m_writer.store(call) != CallRecordWriter::Outcome::Stored) {
            waiting.insert(orphan->name);
            continue;
        }
        storedCalls.add(call);
        ++stored;
        m_log.append(kLogLabel + call.linkNumber + QStringLiteral(" 时长=") + QString::number(call.seconds) +
                     QStringLiteral("秒 路径=") + orphan->path);
    }
    // The journal keeps only the numbers of calls still waiting to be stored.
    LinkNumberJournal::keepOnly(directory, waiting);
    return stored;
}
