// The front page's call log on logs of 10 000 and 100 000 calls. A whole read (read, fill, colour, fit)
// against plain reads of the same statement: through QSqlQuery into memory, and through the SQLite C
// interface, every row stepped and every value fetched as the UTF-8 text SQLite keeps (the floor for this
// work) or as the UTF-16 text a cell holds. And a stored call: the call-record writer stores it and the
// log takes it in, with the view shown and brought up to date; it should cost the same at both sizes.
#include "BenchFigures.h"
#include "CallLogDatabase.h"
#include "SqliteFloor.h"
#include "calls/CallRecordWriter.h"
#include "core/Selection.h"
#include "frontpage/CallLogGrid.h"
#include "frontpage/CallLogGridBinding.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMenu>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Odd, so medianMs picks the true middle: the third of five sorted times.
constexpr int Runs = 5;
constexpr int StoredCalls = 21;
// The id breaks ties between calls of the same second, which fillCallLog makes about once in four,
// so the row order is fully determined.
const QString Statement = QStringLiteral("select * from 电话通道表 order by 时间 desc, id desc");

// `values` goes in as the capacity to reserve and comes out as the number of texts read. The time
// covers running the query and copying the texts, but not freeing them, as the clock is read
// before `texts` is destroyed.
qint64 plainRead(QSqlDatabase& db, size_t& values)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(db);
    // The rows are read once, front to back, so the driver need not keep earlier ones for going
    // back.
    q.setForwardOnly(true);
    q.exec(Statement);
    const int fields = q.record().count();
    std::vector<QString> texts;
    texts.reserve(values);
    while (q.next()) {
        for (int i = 0; i < fields; ++i)
            texts.push_back(q.value(i).toString());
    }
    values = texts.size();
    return timer.nsecsElapsed();
}

// All in milliseconds, and medians except storedMaxMs. main divides the figures of the large log
// by those of the small one.
struct Figures
{
    double plainMs = 0;
    double floorMs = 0;
    double floor16Ms = 0;
    double refreshMs = 0;
    double storedMs = 0;
    double storedMaxMs = 0;
    double takenInMs = 0;
};

// Needs at least one run: for an empty list there is no smallest element to read.
double minMs(const std::vector<qint64>& runs)
{
    return double(*std::min_element(runs.begin(), runs.end())) / 1e6;
}

bool measure(int calls, Figures& figures)
{
    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                QStringLiteral("bench") + QString::number(calls));
    db.setDatabaseName(dir.filePath(QStringLiteral("pkdrm.sj")));
    if (!db.open() || !fillCallLog(db, calls))
        return false;

    Selection selection;
    CallLogGrid log(db, selection);
    QTableView view;
    QMenu menu;
    QAction* deleteAction = menu.addAction(QStringLiteral("删除"));
    new CallLogGridBinding(log, &view, &menu, deleteAction);
    view.resize(1000, 600);

    std::vector<qint64> plain;
    std::vector<qint64> floor;
    std::vector<qint64> floor16;
    std::vector<qint64> refresh;
    size_t values = size_t(calls) * 15;
    size_t bytes = 0;
    size_t chars = 0;
    sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    plainRead(db, values); // warm the page cache for all
    for (int run = 0; run < Runs; ++run) {
        plain.push_back(plainRead(db, values));
        const SqliteFloor utf8 = sqliteFloor<FloorText::Utf8>(handle, Statement, {});
        const SqliteFloor utf16 = sqliteFloor<FloorText::Utf16>(handle, Statement, {});
        if (utf8.nsecs < 0 || utf16.nsecs < 0) {
            std::fprintf(stderr, "floor read failed\n");
            return false;
        }
        floor.push_back(utf8.nsecs);
        floor16.push_back(utf16.nsecs);
        bytes = utf8.units;
        chars = utf16.units;
        QElapsedTimer timer;
        timer.start();
        if (!log.reload()) {
            std::fprintf(stderr, "refresh failed\n");
            return false;
        }
        refresh.push_back(timer.nsecsElapsed());
    }

    // Calls stored as the desk stores them, each newest, each taken in by the log while it is shown.
    view.show();
    QApplication::processEvents();
    CallRecordWriter writer(db);
    std::vector<qint64> stored;
    std::vector<qint64> takenIn; // the log's share: the refresh and the view brought up to date
    QDateTime when(QDate(2025, 1, 1), QTime(8, 0, 0));
    for (int i = 0; i < StoredCalls; ++i) {
        CallRecord call;
        call.linkNumber = QStringLiteral("%1").arg(2501010001ll + i);
        call.deviceSerial = QStringLiteral("VD0A21C83F");
        call.moduleId = 1;
        call.remoteNumber = QStringLiteral("13800138000");
        call.direction = QStringLiteral("呼入");
        call.lineStatus = QStringLiteral("空闲");
        call.time = when.addSecs(60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        call.seconds = 30;
        call.recording = QByteArrayLiteral("wave/call.wav");
        QElapsedTimer timer;
        timer.start();
        if (writer.store(call) != CallRecordWriter::Outcome::Stored) {
            std::fprintf(stderr, "store failed\n");
            return false;
        }
        const qint64 writtenAt = timer.nsecsElapsed();
        if (!log.refresh()) {
            std::fprintf(stderr, "refresh failed\n");
            return false;
        }
        QApplication::processEvents();
        stored.push_back(timer.nsecsElapsed());
        takenIn.push_back(timer.nsecsElapsed() - writtenAt);
    }

    figures.plainMs = medianMs(plain);
    figures.refreshMs = medianMs(refresh);
    figures.floorMs = medianMs(floor);
    figures.floor16Ms = medianMs(floor16);
    figures.storedMs = medianMs(stored);
    figures.storedMaxMs = double(*std::max_element(stored.begin(), stored.end())) / 1e6;
    figures.takenInMs = medianMs(takenIn);
    std::printf("calls: %d (%zu values read), runs: %d\n", calls, values, Runs);
    std::printf("plain read into memory: median %.1f ms (min %.1f)\n", figures.plainMs, minMs(plain));
    std::printf("sqlite3_step, UTF-8:    median %.1f ms (min %.1f), %zu bytes of text\n", figures.floorMs,
                minMs(floor), bytes);
    std::printf("sqlite3_step, UTF-16:   median %.1f ms (min %.1f), %zu characters\n", figures.floor16Ms,
                minMs(floor16), chars);
    std::printf("whole read of the log:  median %.1f ms (min %.1f)\n", figures.refreshMs, minMs(refresh));
    std::printf("ratio whole read / plain read: %.2f\n", figures.refreshMs / figures.plainMs);
    std::printf("ratio whole read / sqlite3_step, UTF-8 (the floor): %.2f\n",
                figures.refreshMs / figures.floorMs);
    std::printf("ratio whole read / sqlite3_step, UTF-16: %.2f\n", figures.refreshMs / figures.floor16Ms);
    std::printf(
        "a stored call (store, take in, view brought up to date): median %.2f ms (min %.2f, max %.2f), "
        "%d calls\n",
        figures.storedMs, minMs(stored), figures.storedMaxMs, StoredCalls);
    std::printf("  of which the log takes it in: median %.2f ms (min %.2f)\n", figures.takenInMs,
                minMs(takenIn));
    std::printf("grid: %d rows x %d columns, %lld text characters, %.1f MB of cells\n\n", log.grid().rows(),
                log.grid().columns(), static_cast<long long>(log.grid().cells().textChars()),
                double(log.grid().cells().memoryBytes()) / 1e6);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which reads the platform variable when it is constructed.
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    // A fixed style keeps the painting cost independent of the desktop's own theme.
    QApplication::setStyle(QStringLiteral("Fusion"));

    Figures small;
    Figures large;
    // The small log goes first, and if it fails the large one is not tried.
    if (!measure(10000, small) || !measure(100000, large))
        return 1;
    // The log grows tenfold, so a ratio near 10 means a cost in step with its size and a ratio
    // near 1 a cost that does not depend on it.
    std::printf("100 000 / 10 000 calls: whole read %.2f, a stored call %.2f (median), %.2f (max), "
                "taken in by the log %.2f\n",
                large.refreshMs / small.refreshMs, large.storedMs / small.storedMs,
                large.storedMaxMs / small.storedMaxMs, large.takenInMs / small.takenInMs);
    return 0;
}
