#include "calls/OrphanRecordingRecovery.h"

#include "box/PcmWaveFile.h"
#include "calls/CallRecordWriter.h"
#include "calls/LinkNumberJournal.h"
#include "calls/LinkNumbers.h"
#include "calls/RecordingFileName.h"
#include "core/CallState.h"
#include "core/OperationsLog.h"
#include "core/StartupSettings.h"
#include "platform/TextNumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr qint64 kLookBackSeconds = 24 * 3600;
// How long a call may have been paused beyond the seconds its file holds.
constexpr qint64 kPauseAllowanceSeconds = 3600;

struct Orphan
{
    QString path;
    RecordingFileName::NameParts parts;
};

// A recording deleted on the query page leaves its file behind while its call stays stored; that
// call must not come back as a second one. Its row has the file's box, number and seconds, and was
// stored when the recording ended. Nothing when the rows cannot be read.
std::optional<bool> callIsStored(QSqlDatabase database, const RecordingFileName::NameParts& parts,
                                 int seconds)
{
    QSqlQuery query(database);
    query.prepare(
        QStringLiteral("select 1 from 电话通道表 where 时间 between ? and ? and 设备序列号 = ? "
                       "and (对方号码 = ? or 本地电话 = ?) and CAST(时长 AS INTEGER) between ? and ? "
                       "limit 1"));
    query.addBindValue(parts.startedAt.toString(kTimeFormat));
    query.addBindValue(parts.startedAt.addSecs(seconds + kPauseAllowanceSeconds).toString(kTimeFormat));
    query.addBindValue(parts.serial);
    query.addBindValue(parts.number);
    query.addBindValue(parts.number);
    query.addBindValue(seconds - 1);
    query.addBindValue(seconds + 1);
    if (!query.exec())
        return std::nullopt;
    return query.next();
}

// The number a recording was given when it started is its call's again unless a row holds it by now.
bool isFree(QSqlDatabase database, const QString& linkNumber)
{
    if (linkNumber.isEmpty())
        return false;
    QSqlQuery query(database);
    query.prepare(QStringLiteral("select 1 from 电话通道表 where 关联编号 = ? union all "
                                 "select 1 from 电话录音表 where 关联编号 = ? limit 1"));
    query.addBindValue(linkNumber);
    query.addBindValue(linkNumber);
    return query.exec() && !query.next();
}

} // namespace

const QString OrphanRecordingRecovery::kLogLabel = QStringLiteral("\r\n恢复未保存的通话:关联编号=");

OrphanRecordingRecovery::OrphanRecordingRecovery(QSqlDatabase database, CallRecordWriter& writer,
                                                 const StartupSettings& settings, OperationsLog& log)
    : m_database(std::move(database)), m_writer(writer), m_settings(settings), m_log(log)
{
}

namespace {

// A recording's row has a link number of the day its recording started (or of the next, for one
// started in the last moment of a day): only those rows are looked at, through the key.
void bindDays(QSqlQuery& query, const QDate& day)
{
    const QString today = LinkNumbers::datePrefix(day);
    const QString tomorrow = LinkNumbers::datePrefix(day.addDays(1));
    query.addBindValue(today + QStringLiteral("0000"));
    query.addBindValue(today + QStringLiteral("9999"));
    query.addBindValue(tomorrow + QStringLiteral("0000"));
    query.addBindValue(tomorrow + QStringLiteral("9999"));
}

} // namespace

QString OrphanRecordingRecovery::ofTheDays()
{
    return QStringLiteral("(r.关联编号 between ? and ? or r.关联编号 between ? and ?)");
}

std::optional<bool> OrphanRecordingRecovery::isReferredByPath(const QString& path, const QDate& day) const
{
    QSqlQuery query(m_database);
    query.prepare(
        QStringLiteral("select 1 from 电话录音表 r where %1 and r.录音文件 = ? limit 1").arg(ofTheDays()));
    bindDays(query, day);
    query.addBindValue(path.toUtf8());
    if (!query.exec())
        return std::nullopt;
    return query.next();
}

std::optional<QList<OrphanRecordingRecovery::SameBytesRow>>
OrphanRecordingRecovery::rowsOfTheSameBytes(const QString& path, const QDate& day) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // length() of a blob is known without reading it: only rows of the same size are compared.
    QSqlQuery query(m_database);
    query.prepare(
        QStringLiteral("select r.关联编号, c.对方号码, c.本地电话 from 电话录音表 r left join 电话通道表 c "
                       "on c.关联编号 = r.关联编号 where %1 and length(r.录音文件) = ? and r.录音文件 = ? "
                       "order by r.关联编号")
            .arg(ofTheDays()));
    bindDays(query, day);
    query.addBindValue(bytes.size());
    query.addBindValue(bytes);
    if (!query.exec())
        return std::nullopt;
    QList<SameBytesRow> rows;
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    return rows;
}

int OrphanRecordingRecovery::run()
{
    const QString directory = RecordingFileName::waveDirectory(m_settings.recordingBaseDir);
    if (!m_database.isOpen() || !QFileInfo(directory).isDir())
        return 0;
    QSqlQuery newest(m_database);
    if (!newest.exec(QStringLiteral("select max(时间) from 电话通道表")))
        return 0;
    const QDateTime since =
        newest.next() ? QDateTime::fromString(newest.value(0).toString(), kTimeFormat) : QDateTime();
    newest.finish();

    struct Unclaimed
    {
        Orphan file;
        QList<SameBytesRow> rows;
    };
    QList<Unclaimed> unclaimed;
    // Files that may still be calls never stored, although this run did not store them: what could not
    // be checked or stored is left alone, and keeps its entry in the journal.
    QSet<QString> waiting;
    const QFileInfoList files =
        QDir(directory).entryInfoList({QStringLiteral("*.wav")}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : files) {
        // A file last written a day before the newest stored call was there when that call was stored;
        // the day covers calls whose rows failed while later ones were stored.
        if (since.isValid() && info.lastModified() < since.addSecs(-kLookBackSeconds))
            continue;
        const std::optional<RecordingFileName::NameParts> parts = RecordingFileName::parse(info.fileName());
        const QString path = directory + info.fileName();
        if (!parts)
            continue;
        const std::optional<bool> referred = isReferredByPath(path, parts->startedAt.date());
        const std::optional<QList<SameBytesRow>> rows =
            referred == false ? rowsOfTheSameBytes(path, parts->startedAt.date()) : std::nullopt;
        if (rows)
            unclaimed.append({{path, *parts}, *rows});
        else if (referred != true)
            waiting.insert(info.fileName());
    }

    // Calls cut off at the same moment hold the same bytes, so one row can stand for one file only:
    // first each file takes a row of its own number, then one of any number (a row's number can differ
    // from the name's); a file left without a row is a call never stored.
    QSet<QString> claimed;
    for (const bool ownNumberOnly : {true, false}) {
        for (auto it = unclaimed.begin(); it != unclaimed.end();) {
            const auto row = std::find_if(it->rows.cbegin(), it->rows.cend(), [&](const SameBytesRow& r) {
                const bool ofNumber =
                    r.remoteNumber == it->file.parts.number || r.localNumber == it->file.parts.number;
                return !claimed.contains(r.linkNumber) && (ofNumber || !ownNumberOnly);
            });
            if (row == it->rows.cend()) {
                ++it;
                continue;
            }
            claimed.insert(row->linkNumber);
            it = unclaimed.erase(it);
        }
    }
    QList<Orphan> orphans;
    for (const Unclaimed& file : std::as_const(unclaimed))
        orphans.append(file.file);
    std::sort(orphans.begin(), orphans.end(),
              [](const Orphan& a, const Orphan& b) { return a.parts.startedAt < b.parts.startedAt; });

    const QHash<QString, QString> journaled = LinkNumberJournal::read(directory);
    int stored = 0;
    for (const Orphan& orphan : std::as_const(orphans)) {
        const QString name = QFileInfo(orphan.path).fileName();
        QFile file(orphan.path);
        if (!file.open(QIODevice::ReadOnly)) {
            waiting.insert(name);
            continue;
        }
        const std::optional<PcmWaveFile::Layout> layout = PcmWaveFile::readLayout(file);
        if (!layout)
            continue; // not even a header: no audio to store
        const int seconds = static_cast<int>(layout->dataBytes / layout->format.bytesPerSecond());
        const std::optional<bool> alreadyStored = callIsStored(m_database, orphan.parts, seconds);
        if (alreadyStored != false) {
            if (!alreadyStored)
                waiting.insert(name);
            continue;
        }
        QByteArray bytes = orphan.path.toUtf8();
        if (m_settings.storesAudio() && file.seek(0))
            bytes = file.readAll();
        file.close();

        // The number the call was shown with while it is free, else a number of its own day that no row
        // (nor another such call) holds.
        CallState scratch;
        scratch.currentLinkNumber = journaled.value(name);
        if (!isFree(m_database, scratch.currentLinkNumber)) {
            const QDate day = orphan.parts.startedAt.date();
            LinkNumbers numbers(m_database, scratch, [day] { return day; });
            numbers.keepRefusalsQuiet();
            if (!numbers.newLinkNumber(orphan.path)) {
                waiting.insert(name);
                continue;
            }
        }

        const RecordingFileName::NameParts& parts = orphan.parts;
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
        call.time = parts.startedAt.addSecs(seconds).toString(kTimeFormat);
        call.seconds = seconds;
        call.recording = bytes;
        if (m_writer.store(call) != CallRecordWriter::Outcome::Stored) {
            waiting.insert(name);
            continue;
        }
        ++stored;
        m_log.append(kLogLabel + call.linkNumber + QStringLiteral(" 时长=") + QString::number(call.seconds) +
                     QStringLiteral("秒 路径=") + orphan.path);
    }
    // The journal keeps only the numbers of calls still waiting to be stored.
    LinkNumberJournal::keepOnly(directory, waiting);
    return stored;
}
