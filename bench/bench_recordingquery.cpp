// The recording query over the whole range of 100 000 calls: on a database where 2 000 recording rows
// hold 30-second WAV files and the rest paths, against the same query on a copy whose rows all hold
// paths (the audio must cost next to nothing), and against a plain read of the same statement through
// the SQLite C interface (the floor for this work). Then opening page 录音查询 again (its grid holding
// the last listing) at 10 000 and 100 000 calls, one recording in 50 a WAV file, against the same floor.
#include "BenchFigures.h"
#include "SqliteFloor.h"
#include "box/PcmWaveFile.h"
#include "core/QueryState.h"
#include "core/Selection.h"
#include "database/CallStore.h"
#include "database/Schema.h"
#include "query/RecordingQuery.h"
#include "widgets/GridView.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int CallCount = 100000;
constexpr int SmallCount = 10000;
constexpr int WavEvery = CallCount / 2000;
constexpr int WavSeconds = 30;
constexpr int Runs = 9;
const QDate FirstDay(2024, 5, 1);

// A recording as the box writes it (8 kHz, 16-bit, mono), with noise for its audio.
QByteArray wavFile(int seconds)
{
    const PcmWaveFile::Format format;
    const quint32 bytes = quint32(seconds * format.bytesPerSecond());
    QByteArray wav = PcmWaveFile::header(format, bytes);
    QRandomGenerator random(7);
    for (quint32 i = 0; i < bytes; ++i)
        wav.append(char(random.bounded(256)));
    return wav;
}

// The call rows and their recording rows, written as the call-record writer writes them: a call row,
// then its recording row.
bool fillDatabase(const QString& path, bool withAudio, const QByteArray& wav, int calls = CallCount)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString& create : Schema::callTables())
            ok = ok && QSqlQuery(db).exec(create);
        QRandomGenerator random(20240501);
        QDateTime when(FirstDay, QTime(8, 0, 0));
        db.transaction();
        QSqlQuery call(db);
        call.prepare(QStringLiteral(
            "insert into 电话通道表(设备序列号,通道号,本地电话,对方号码,呼叫,挂断,类型,时长,时间,"
            "记录情况,操作人,是否录音,关联编号) values('SIM0001',1,?,?,?,'空闲','',?,?,?,'',?,?)"));
        QSqlQuery recording(db);
        recording.prepare(QStringLiteral(
            "insert into 电话录音表(设备序列号,通道号,关联编号,录音文件) values('SIM0001',1,?,?)"));
        const QString empty = QStringLiteral("");
        for (int i = 0; ok && i < calls; ++i) {
            const int kind = i % 3; // incoming, outgoing, missed
            const QString number = QStringLiteral("1%1").arg(3800000000ll + random.bounded(199999999));
            const int seconds = kind == 2 ? 0 : 5 + int(random.bounded(900));
            when = when.addSecs(1 + random.bounded(300));
            const QString time = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const QString link = QStringLiteral("%1").arg(2405010000ll + i, 10, 10, QLatin1Char('0'));
            const QString kindText = kind == 0   ? QStringLiteral("来电")
                                     : kind == 1 ? QStringLiteral("去电")
                                                 : QStringLiteral("未接");
            call.addBindValue(kind == 1 ? number : empty);
            call.addBindValue(kind == 1 ? empty : number);
            call.addBindValue(kind == 0   ? QStringLiteral("呼入")
                              : kind == 1 ? QStringLiteral("呼出")
                                          : QStringLiteral("未接"));
            call.addBindValue(QString::number(seconds));
            call.addBindValue(time);
            call.addBindValue(i % 7 == 0 ? QStringLiteral("预约复诊") : empty);
            call.addBindValue(seconds == 0 ? QStringLiteral("否") : QStringLiteral("是"));
            call.addBindValue(link);
            ok = call.exec();
            const QString file =
                QStringLiteral("/srv/voicedesk/wave/SIM0001 1号 %1 %2 %3.wav")
                    .arg(when.toString(QStringLiteral("yyyy-MM-dd  HH-mm-ss")), kindText, number);
            recording.addBindValue(link);
            recording.addBindValue(withAudio && i % WavEvery == 0 ? wav : file.toUtf8());
            ok = ok && recording.exec();
            if (!ok)
                std::fprintf(stderr, "insert failed: %s %s\n", qPrintable(call.lastError().text()),
                             qPrintable(recording.lastError().text()));
        }
        ok = db.commit() && ok;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

// The statement the query ran, stepped through the C interface with every column read as text.
qint64 floorRead(const QString& path, const QString& statement, const QVariantList& values, int& rows)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const SqliteFloor floor = sqliteFloor<FloorText::Utf8>(db, statement, values);
    sqlite3_close(db);
    rows = floor.units == 0 ? -1 : floor.rows;
    return floor.nsecs;
}

// One database's query with its page's view, and the times of its runs.
struct Measured
{
    Measured(const QString& path, const QString& name, int calls = CallCount)
        : path(path), connection(name), calls(calls)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        query = std::make_unique<RecordingQuery>(db, state, selection);
        view.resize(1000, 600);
        new GridView(&view, &query->grid());
        query->setMeasuringView(&view);
        input.start = QDateTime(FirstDay, QTime(0, 0));
        input.end = QDateTime(FirstDay.addYears(2), QTime(0, 0));
        query->run(input); // warms the page cache
    }
    ~Measured()
    {
        query.reset();
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }
    void runOnce()
    {
        measureOnce([this] { query->run(input); });
    }
    // What showing the page does.
    void openOnce()
    {
        measureOnce([this] { query->runForShownPage(input); });
    }
    template <typename Work> void measureOnce(Work work)
    {
        QElapsedTimer timer;
        timer.start();
        work();
        runs.push_back(timer.nsecsElapsed());
        int rows = 0;
        const CallStore::Statement statement = CallStore::recordingsStatement(query->lastFilter());
        floors.push_back(floorRead(path, statement.text, statement.values, rows));
        if (query->callRows() != calls || rows != calls)
            std::fprintf(stderr, "listed %d calls, read %d rows: expected %d\n", query->callRows(), rows,
                         calls);
    }

    QString path;
    QString connection;
    int calls;
    QueryState state;
    Selection selection;
    std::unique_ptr<RecordingQuery> query;
    QTableView view;
    RecordingQuery::Input input;
    std::vector<qint64> runs;
    std::vector<qint64> floors;
};

} // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));

    QTemporaryDir dir;
    const QString withAudio = dir.filePath(QStringLiteral("audio.sj"));
    const QString pathsOnly = dir.filePath(QStringLiteral("paths.sj"));
    const QByteArray wav = wavFile(WavSeconds);
    QElapsedTimer build;
    build.start();
    if (!fillDatabase(withAudio, true, wav) || !fillDatabase(pathsOnly, false, wav))
        return 1;
    std::printf("databases of %d calls built in %.1f s (%d recordings of %d s WAV, %.0f MB)\n", CallCount,
                double(build.elapsed()) / 1000, CallCount / WavEvery, WavSeconds,
                double(QFileInfo(withAudio).size()) / 1e6);

    Measured audio(withAudio, QStringLiteral("audio"));
    Measured paths(pathsOnly, QStringLiteral("paths"));
    // Alternated, so that a busy moment of the machine falls on both.
    for (int run = 0; run < Runs; ++run) {
        audio.runOnce();
        paths.runOnce();
    }
    const double audioMs = medianMs(audio.runs);
    const double pathsMs = medianMs(paths.runs);
    const double floorMs = medianMs(audio.floors);
    std::printf("query, WAV rows:     %8.1f ms   (C interface floor %8.1f ms)\n", audioMs, floorMs);
    std::printf("query, paths only:   %8.1f ms   (C interface floor %8.1f ms)\n", pathsMs,
                medianMs(paths.floors));
    std::printf("WAV rows / paths only: %.2f (limit 1.20); query / floor: %.2f (limit 3.00)\n",
                audioMs / pathsMs, audioMs / floorMs);

    // Opening the page: the audio database stands for 100 000 calls, one of 10 000 beside it.
    const QString smallPath = dir.filePath(QStringLiteral("small.sj"));
    if (!fillDatabase(smallPath, true, wav, SmallCount))
        return 1;
    Measured small(smallPath, QStringLiteral("small"), SmallCount);
    Measured large(withAudio, QStringLiteral("large"));
    for (int run = 0; run < Runs; ++run) {
        small.openOnce();
        large.openOnce();
    }
    const double smallMs = medianMs(small.runs);
    const double largeMs = medianMs(large.runs);
    const double smallFloor = medianMs(small.floors);
    const double largeFloor = medianMs(large.floors);
    std::printf(
        "opening 录音查询, %6d calls: %8.1f ms   (C interface floor %8.1f ms)   ratio %.2f (limit 1.50)\n",
        SmallCount, smallMs, smallFloor, smallMs / smallFloor);
    std::printf(
        "opening 录音查询, %6d calls: %8.1f ms   (C interface floor %8.1f ms)   ratio %.2f (limit 1.50)\n",
        CallCount, largeMs, largeFloor, largeMs / largeFloor);
    std::printf("opening at %d / at %d calls: %.1f\n", CallCount, SmallCount, largeMs / smallMs);
    return 0;
}
