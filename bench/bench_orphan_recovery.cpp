// The start-up scan for recordings without rows, on a program directory of 3 000 stored calls whose
// WAV files (a second of audio or a little more, the bytes also stored in the database) are in wave/, plus
// three files a crash left without rows: once with every file just written (the scan compares all of
// them), once with each file last written when its call ended (the usual case: one day is compared).
#include "box/PcmWaveFile.h"
#include "calls/CallRecordWriter.h"
#include "calls/OrphanRecordingRecovery.h"
#include "core/OperationsLog.h"
#include "core/StartupSettings.h"
#include "database/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int CallCount = 3000;
constexpr int CallsPerDay = 60;
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QByteArray waveOf(int call)
{
    QByteArray audio(16000 + 2 * call, '\0'); // calls last as long as they last
    audio[0] = char(call & 0xff);
    audio[1] = char(call >> 8); // every file its own bytes
    return PcmWaveFile::header(PcmWaveFile::Format{}, quint32(audio.size())) + audio;
}

QString nameOf(const QDateTime& start, int call)
{
    return QStringLiteral("SIM0001 1号 %1 来电 138%2 1.wav")
        .arg(start.toString(QStringLiteral("yyyy-MM-dd  HH-mm-ss")))
        .arg(call, 8, 10, QLatin1Char('0'));
}

double runOnce(QSqlDatabase& db, const StartupSettings& settings, int& stored)
{
    OperationsLog log;
    CallRecordWriter writer(db);
    OrphanRecordingRecovery recovery(db, writer, settings, log);
    QElapsedTimer timer;
    timer.start();
    stored = recovery.run();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    const QString wave = home.filePath(QStringLiteral("wave"));
    QDir().mkpath(wave);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(home.filePath(QStringLiteral("pkdrm.sj")));
    if (!db.open())
        return 1;
    for (const QString& create : Schema::callTables())
        QSqlQuery(db).exec(create);

    const QDateTime first(QDate(2024, 5, 1), QTime(8, 0, 0));
    QList<std::pair<QString, QDateTime>> files;
    db.transaction();
    QSqlQuery call(db);
    QSqlQuery recording(db);
    call.prepare(QStringLiteral("insert into 电话通道表(对方号码,时长,时间,关联编号) values(?,?,?,?)"));
    recording.prepare(QStringLiteral("insert into 电话录音表(关联编号,录音文件) values(?,?)"));
    for (int i = 0; i < CallCount; ++i) {
        const QDateTime start = first.addDays(i / CallsPerDay).addSecs((i % CallsPerDay) * 300);
        const QString link = start.toString(QStringLiteral("yyMMdd")) +
                             QStringLiteral("%1").arg(i % CallsPerDay + 1, 4, 10, QLatin1Char('0'));
        const QByteArray bytes = waveOf(i);
        const QString path = wave + QLatin1Char('/') + nameOf(start, i);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        files.append({path, start.addSecs(1)});
        call.addBindValue(QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0')));
        call.addBindValue(QStringLiteral("1"));
        call.addBindValue(start.addSecs(1).toString(TimeFormat));
        call.addBindValue(link);
        call.exec();
        recording.addBindValue(link);
        recording.addBindValue(bytes);
        recording.exec();
    }
    db.commit();
    // The newest stored call is now: the files just written are all newer than a day before it.
    QSqlQuery(db).exec(
        QStringLiteral("update 电话通道表 set 时间 = '%1' where rowid = (select max(rowid) from 电话通道表)")
            .arg(QDateTime::currentDateTime().toString(TimeFormat)));

    StartupSettings settings;
    settings.recordingInDatabase = StartupSettings::RecordingInDatabase::Audio;
    settings.recordingBaseDir = home.path() + QLatin1Char('/');

    const auto addOrphans = [&](int from) {
        for (int i = 0; i < 3; ++i) {
            const QDateTime start = QDateTime::currentDateTime().addSecs(-600 + i * 60);
            QFile file(wave + QLatin1Char('/') + nameOf(start, from + i));
            file.open(QIODevice::WriteOnly);
            file.write(waveOf(from + i));
        }
    };

    int stored = 0;
    addOrphans(CallCount);
    const double allNew = runOnce(db, settings, stored);
    std::printf("every file just written: %d files, %d stored, %.1f ms\n", CallCount + 3, stored, allNew);

    for (const auto& [path, ended] : files) {
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(ended, QFileDevice::FileModificationTime);
    }
    addOrphans(CallCount + 10);
    const double usual = runOnce(db, settings, stored);
    std::printf("files last written at their call's end: %d files, %d stored, %.1f ms\n", CallCount + 6,
                stored, usual);
    const double again = runOnce(db, settings, stored);
    std::printf("the next start, nothing to store: %d stored, %.1f ms\n", stored, again);
    return 0;
}
