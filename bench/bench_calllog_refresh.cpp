// Refreshing the front page's call log (read, fill, colour, fit) against plain reads of the same
// statement, on a log of 100 000 calls: through QSqlQuery into memory, and through the SQLite C interface,
// every row stepped and every value fetched as the UTF-8 text SQLite keeps (the floor for this work) or
// as the UTF-16 text a cell holds.
#include "BenchFigures.h"
#include "SqliteFloor.h"
#include "core/Selection.h"
#include "database/Schema.h"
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

constexpr int CallCount = 100000;
constexpr int Runs = 5;
const QString Statement = QStringLiteral("select * from 电话通道表 order by 时间 desc, id desc");

bool fillLog(QSqlDatabase& db)
{
    for (const QString& create : Schema::callTables()) {
        QSqlQuery q(db);
        if (!q.exec(create)) {
            std::fprintf(stderr, "create failed: %s\n", qPrintable(q.lastError().text()));
            return false;
        }
    }
    // Empty texts are stored as '', never NULL.
    const QString empty = QStringLiteral("");
    const QStringList notes = {empty,
                               empty,
                               QStringLiteral("预约复诊"),
                               QStringLiteral("咨询挂号时间"),
                               QStringLiteral("投诉：候诊时间过长，已转门诊部主任处理"),
                               QStringLiteral("取消预约")};
    QRandomGenerator random(20240501);
    QDateTime when(QDate(2024, 5, 1), QTime(8, 0, 0));
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "insert into 电话通道表(设备序列号,通道号,本地电话,对方号码,呼叫,挂断,响铃,类型,时长,时间,记录情况,"
        "操作人,是否录音,关联编号) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < CallCount; ++i) {
        const int kind = i % 3; // 0 recorded incoming, 1 outgoing, 2 missed
        const QString number =
            QStringLiteral("1%1").arg(3800000000ll + random.bounded(199999999), 10, 10, QLatin1Char('0'));
        const int seconds = kind == 2 ? 0 : 5 + int(random.bounded(900));
        // Some calls share a second, as calls on several lines do.
        if (random.bounded(4) != 0)
            when = when.addSecs(1 + random.bounded(300));
        insert.addBindValue(QStringLiteral("VD0A21C83F"));
        insert.addBindValue(1);
        insert.addBindValue(kind == 1 ? number : empty);
        insert.addBindValue(kind == 1 ? empty : number);
        insert.addBindValue(kind == 0   ? QStringLiteral("呼入")
                            : kind == 1 ? QStringLiteral("呼出")
                                        : QStringLiteral("未接"));
        insert.addBindValue(QStringLiteral("空闲"));
        insert.addBindValue(empty);
        insert.addBindValue(empty);
        insert.addBindValue(QString::number(seconds));
        insert.addBindValue(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        insert.addBindValue(notes[random.bounded(int(notes.size()))]);
        insert.addBindValue(empty);
        insert.addBindValue(kind == 0 ? QStringLiteral("是") : QStringLiteral("否"));
        insert.addBindValue(QStringLiteral("%1").arg(2405010000ll + i, 10, 10, QLatin1Char('0')));
        if (!insert.exec()) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(insert.lastError().text()));
            return false;
        }
    }
    return db.commit();
}

qint64 plainRead(QSqlDatabase& db, size_t& values)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(Statement);
    const int fields = q.record().count();
    std::vector<QString> texts;
    texts.reserve(size_t(CallCount) * size_t(fields));
    while (q.next()) {
        for (int i = 0; i < fields; ++i)
            texts.push_back(q.value(i).toString());
    }
    values = texts.size();
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));

    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(dir.filePath(QStringLiteral("pkdrm.sj")));
    if (!db.open() || !fillLog(db))
        return 1;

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
    size_t values = 0;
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
            return 1;
        }
        floor.push_back(utf8.nsecs);
        floor16.push_back(utf16.nsecs);
        bytes = utf8.units;
        chars = utf16.units;
        QElapsedTimer timer;
        timer.start();
        if (!log.refresh()) {
            std::fprintf(stderr, "refresh failed\n");
            return 1;
        }
        refresh.push_back(timer.nsecsElapsed());
    }

    const double plainMs = medianMs(plain);
    const double refreshMs = medianMs(refresh);
    const double floorMs = medianMs(floor);
    const double floor16Ms = medianMs(floor16);
    std::printf("calls: %d (%zu values read), runs: %d\n", CallCount, values, Runs);
    std::printf("plain read into memory: median %.1f ms (min %.1f)\n", plainMs,
                double(*std::min_element(plain.begin(), plain.end())) / 1e6);
    std::printf("sqlite3_step, UTF-8:    median %.1f ms (min %.1f), %zu bytes of text\n", floorMs,
                double(*std::min_element(floor.begin(), floor.end())) / 1e6, bytes);
    std::printf("sqlite3_step, UTF-16:   median %.1f ms (min %.1f), %zu characters\n", floor16Ms,
                double(*std::min_element(floor16.begin(), floor16.end())) / 1e6, chars);
    std::printf("RefreshCallLogGrid:     median %.1f ms (min %.1f)\n", refreshMs,
                double(*std::min_element(refresh.begin(), refresh.end())) / 1e6);
    std::printf("ratio refresh / plain read: %.2f\n", refreshMs / plainMs);
    std::printf("ratio refresh / sqlite3_step, UTF-8 (the floor): %.2f\n", refreshMs / floorMs);
    std::printf("ratio refresh / sqlite3_step, UTF-16: %.2f\n", refreshMs / floor16Ms);
    std::printf("grid: %d rows x %d columns, %lld text characters, %.1f MB of cells\n", log.grid().rows(),
                log.grid().columns(), static_cast<long long>(log.grid().cells().textChars()),
                double(log.grid().cells().memoryBytes()) / 1e6);
    return 0;
}
