// The start-up scan for recordings without rows, on program directories of 10 000 and 5 000 calls stored
// over the last hours (or of the number given as the argument, and half of it), whose WAV files are in
// wave/: three in ten are unanswered calls (a header only, all the same bytes), two in ten the same second
// of the same signal, the rest a recording of its own (of lengths that repeat, so that files of one size
// hold different bytes). Twenty files a crash left without rows lie among them: unanswered, short and
// recordings of their own. Each run is a process of its own, whose time and growth of resident memory at
// its peak are printed (the figure of files is all of wave/):
// - every file just written: the scan looks at every one of them (audio in the database, then paths);
// - the next start, nothing to store: every call stored, every file still looked at;
// - each file last written when its call ended: only the last day is looked at;
// - 5 000 calls: the run that follows the first good store after a failed one, on the window's thread.
#include "box/PcmWaveFile.h"
#include "calls/CallRecordWriter.h"
#include "calls/OrphanRecordingRecovery.h"
#include "calls/RecordingFileName.h"
#include "core/OperationsLog.h"
#include "core/SettingsReader.h"
#include "core/StartupSettings.h"
#include "database/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int OrphanCount = 20;
constexpr int SecondsApart = 10;
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString Serial = QStringLiteral("SIM0001");

struct Recording
{
    QString kind; // 来电 or 未接
    QString number;
    QByteArray bytes;
    int seconds = 0;
};

// Call `call`'s recording; an orphan has a number no stored call has.
Recording recordingOf(int call, bool orphan)
{
    const PcmWaveFile::Format format;
    Recording r;
    r.number = orphan ? QStringLiteral("137%1").arg(call, 8, 10, QLatin1Char('0'))
                      : QStringLiteral("138%1").arg(call % 500, 8, 10, QLatin1Char('0'));
    const int kind = call % 10;
    if (kind < 3) {
        r.kind = QStringLiteral("未接");
        r.bytes = PcmWaveFile::header(format, 0);
        return r;
    }
    r.kind = QStringLiteral("来电");
    QByteArray audio;
    if (kind < 5) {
        audio = QByteArray(format.bytesPerSecond(), '\x05');
    } else {
        audio = QByteArray(16000 + 2 * (call % 3000), '\0'); // calls last as long as they last
        audio[0] = char(call & 0xff);
        audio[1] = char(call >> 8); // its own bytes
        audio[2] = char(call >> 16);
    }
    r.seconds = int(audio.size() / format.bytesPerSecond());
    r.bytes = PcmWaveFile::header(format, quint32(audio.size())) + audio;
    return r;
}

QString nameOf(const QDateTime& start, const Recording& r)
{
    return QStringLiteral("%1 1号 %2 %3 %4 1.wav")
        .arg(Serial, start.toString(QStringLiteral("yyyy-MM-dd  HH-mm-ss")), r.kind, r.number);
}

bool writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified = QDateTime())
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return !modified.isValid() || file.setFileTime(modified, QFileDevice::FileModificationTime);
}

struct Home
{
    QTemporaryDir dir;
    QString storeAudio;
    QList<std::pair<QString, QDateTime>> files; // stored calls' files and their calls' ends

    QString wave() const { return dir.filePath(QStringLiteral("wave")) + QLatin1Char('/'); }
};

// `calls` stored calls, SecondsApart apart, the last one ending now.
bool fill(Home& home, int calls, const QString& storeAudio)
{
    home.storeAudio = storeAudio;
    QDir().mkpath(home.wave());
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(home.dir.filePath(QStringLiteral("pkdrm.sj")));
        ok = db.open();
        for (const QString& create : Schema::callTables())
            ok = ok && QSqlQuery(db).exec(create);
        const QDateTime first = QDateTime::currentDateTime().addSecs(-qint64(calls) * SecondsApart);
        QSqlQuery call(db);
        QSqlQuery recording(db);
        call.prepare(
            QStringLiteral("insert into 电话通道表(设备序列号,通道号,对方号码,呼叫,时长,时间,关联编号) "
                           "values(?,1,?,?,?,?,?)"));
        recording.prepare(
            QStringLiteral("insert into 电话录音表(设备序列号,通道号,关联编号,录音文件) values(?,1,?,?)"));
        db.transaction();
        QDate day;
        int sequence = 0;
        for (int i = 0; ok && i < calls; ++i) {
            const Recording r = recordingOf(i, false);
            const QDateTime start = first.addSecs(qint64(i) * SecondsApart - r.seconds);
            if (start.date() != day) {
                day = start.date();
                sequence = 0;
            }
            const QString link = start.toString(QStringLiteral("yyMMdd")) +
                                 QStringLiteral("%1").arg(++sequence, 4, 10, QLatin1Char('0'));
            const QString path = home.wave() + nameOf(start, r);
            const QDateTime ended = start.addSecs(r.seconds);
            ok = writeFile(path, r.bytes);
            home.files.append({path, ended});
            for (const QVariant& value :
                 {QVariant(Serial), QVariant(r.number),
                  QVariant(r.kind == QStringLiteral("未接") ? QStringLiteral("未接")
                                                            : QStringLiteral("呼入")),
                  QVariant(QString::number(r.seconds)), QVariant(ended.toString(TimeFormat)), QVariant(link)})
                call.addBindValue(value);
            recording.addBindValue(Serial);
            recording.addBindValue(link);
            recording.addBindValue(storeAudio == QStringLiteral("是") ? path.toUtf8() : r.bytes);
            ok = ok && call.exec() && recording.exec();
        }
        ok = ok && db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

// Files a crash left without rows, started in the last hour.
void addOrphans(const Home& home, int from)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < OrphanCount; ++i) {
        const Recording r = recordingOf(from + i, true); // of every kind
        writeFile(home.wave() + nameOf(now.addSecs(-3600 + i * 60), r), r.bytes);
    }
}

void runChild(const QString& program, const Home& home, const QByteArray& what)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(program,
                {QStringLiteral("--run"), home.dir.path(), home.storeAudio, QString::fromUtf8(what)});
    child.waitForFinished(-1);
}

qint64 statusKb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// One run of the recovery, in a process of its own.
int runRecovery(const QString& homePath, const QString& storeAudio, const QString& what)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(homePath + QStringLiteral("/pkdrm.sj"));
    if (!db.open())
        return 1;
    StartupSettings settings;
    settings.recordingInDatabase = SettingsReader::recordingInDatabase(storeAudio);
    settings.recordingBaseDir = homePath + QLatin1Char('/');
    const qsizetype files = QDir(RecordingFileName::waveDirectory(settings.recordingBaseDir))
                                .entryList({QStringLiteral("*.wav")}, QDir::Files)
                                .size();
    OperationsLog log;
    CallRecordWriter writer(db);
    OrphanRecordingRecovery recovery(db, writer, settings, log);

    // The peak is counted from here: what the run itself needs.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const qint64 before = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const int stored = recovery.run();
    const double ms = timer.nsecsElapsed() / 1e6;
    const qint64 peak = statusKb("VmHWM:");
    std::printf("%-58s %6lld files, %2d stored, %9.1f ms, peak +%7.1f MB\n", qPrintable(what),
                static_cast<long long>(files), stored, ms, double(peak - before) / 1024.0);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QStringLiteral("--run"))
        return runRecovery(args[2], args[3], args[4]);
    const QString program = app.applicationFilePath();
    // Another number of calls (and half as many for the run after a good store) as the argument.
    const int calls = args.size() > 1 ? std::max(100, args[1].toInt()) : 10000;

    for (const QString& storeAudio : {QStringLiteral("否"), QStringLiteral("是")}) {
        const char* kept = storeAudio == QStringLiteral("是") ? "paths" : "audio";
        Home home;
        if (!fill(home, calls, storeAudio))
            return 1;
        addOrphans(home, 20000);
        const QByteArray label = QByteArray::number(calls) + " calls, " + kept;
        runChild(program, home, label + ", every file just written");
        runChild(program, home, label + ", the next start, nothing to store");
        for (const auto& [path, ended] : home.files) {
            QFile file(path);
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(ended, QFileDevice::FileModificationTime);
        }
        addOrphans(home, 30000);
        runChild(program, home, label + ", files written at their calls' end");
        runChild(program, home, label + ", the next start, nothing to store");
    }

    Home home;
    if (!fill(home, calls / 2, QStringLiteral("否")))
        return 1;
    addOrphans(home, 20000);
    runChild(program, home, QByteArray::number(calls / 2) + " calls, audio, after the first good store");
    return 0;
}
