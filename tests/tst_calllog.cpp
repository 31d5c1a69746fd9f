/*
 * Checks the grid that shows the call table: a header row, the calls with the newest first, and a
 * totals row. Tests of reading and deleting use a bare database filled by plain inserts; tests of
 * changes between refreshes use a program directory where the call-record writer, start-up
 * recovery or a second connection stores calls. The central check runs a script of steps,
 * refreshes one long-lived grid and compares it with a new grid that has read the whole table.
 * Grid rows count the header as 0, so calls run from 1 to callRows() and the totals come next.
 */
#include "core/Selection.h"
#include "database/CallStorageCheck.h"
#include "database/Schema.h"
#include "frontpage/CallLogGrid.h"
#include "frontpage/CallLogGridBinding.h"
#include "support/CallStoringHome.h"
#include "support/DatabaseDamage.h"
#include "support/PromptRecorder.h"
#include "support/StoredCalls.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// All fields are text, so a test can store a duration such as "abc" or "7秒". Tests fill this by
// position, so the order of the fields matters.
struct Call
{
    QString linkNumber;
    QString time;
    QString duration;
    QString recorded;
};

// A call table in a temporary file, filled without the record writer. The connection name is
// fixed, so one object of this class may exist at a time; a second would replace the first one's
// connection.
class CallLogDatabase
{
public:
    CallLogDatabase()
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("calllog"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("pkdrm.sj")));
        // A failed QVERIFY leaves just the function it stands in. Here that is the constructor:
        // the failure is recorded, but the calling test runs on.
        QVERIFY(m_db.open());
        for (const QString& create : Schema::callTables())
            run(create);
    }
    ~CallLogDatabase()
    {
        // Qt wants no handle left on a connection that is being removed. The member is therefore
        // closed and overwritten with an empty handle before the name is given up.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("calllog"));
    }
    QSqlDatabase& db() { return m_db; }
    void run(const QString& statement)
    {
        QSqlQuery q(m_db);
        QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
    }
    // The values are bound in the order of the placeholders, which is not the order of the fields
    // in Call. The columns that no test here varies get fixed values.
    void add(const Call& call)
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral(
            "insert into 电话通道表(设备序列号,通道号,对方号码,呼叫,时长,时间,是否录音,关联编号) "
            "values('VD0A21C83F',1,'13800138000','呼入',?,?,?,?)"));
        q.addBindValue(call.duration);
        q.addBindValue(call.time);
        q.addBindValue(call.recorded);
        q.addBindValue(call.linkNumber);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    // Reads the table itself and not the grid, in order of entry, so a test can tell whether a
    // deletion reached the database. A failed query gives an empty list.
    QStringList linkNumbers()
    {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("select 关联编号 from 电话通道表 order by id"));
        QStringList links;
        while (q.next())
            links.append(q.value(0).toString());
        return links;
    }

private:
    // Declared before the handle, so it is destroyed after it and the file is closed by the time
    // its directory is removed.
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

// Calls at distinct times, newest last; durations 10, 20, 30.
void addThreeCalls(CallLogDatabase& db)
{
    // In the grid these end up in reverse: 2405010003 in row 1, 2405010001 in row 3, and the
    // totals in row 4 with 60 seconds.
    db.add({QStringLiteral("2405010001"), QStringLiteral("2024-05-01 08:00:00"), QStringLiteral("10"),
            QStringLiteral("是")});
    db.add({QStringLiteral("2405010002"), QStringLiteral("2024-05-01 09:00:00"), QStringLiteral("20"),
            QStringLiteral("否")});
    db.add({QStringLiteral("2405010003"), QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("30"),
            QStringLiteral("是")});
}

// Includes the header and the totals row, so expected lists begin with the column's label and end
// with its totals cell.
QStringList column(const Grid& grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid.rows(); ++r)
        texts.append(grid.text(r, c));
    return texts;
}

const QString Totals = QStringLiteral("合  计");

// Where two grids differ in what a view, the export or the report shows, empty when nowhere.
QString firstDifference(const Grid& a, const Grid& b)
{
    // Sizes come first because the loops below use the bounds of the first grid to index both.
    if (a.rows() != b.rows() || a.columns() != b.columns())
        return QStringLiteral("size %1x%2, not %3x%4")
            .arg(a.rows())
            .arg(a.columns())
            .arg(b.rows())
            .arg(b.columns());
    if (a.fixedRows() != b.fixedRows())
        return QStringLiteral("fixed rows");
    // Widths are compared along with the contents: a grid updated in place has to widen and narrow
    // its columns just as a full read would.
    for (int c = 0; c < a.columns(); ++c) {
        if (a.columnWidth(c) != b.columnWidth(c))
            return QStringLiteral("width of column %1: %2, not %3")
                .arg(c)
                .arg(a.columnWidth(c))
                .arg(b.columnWidth(c));
    }
    for (int r = 0; r < a.rows(); ++r) {
        for (int c = 0; c < a.columns(); ++c) {
            const QString where = QStringLiteral(" of cell %1,%2").arg(r).arg(c);
            // The cell texts are joined with + and not put in through arg(), so a percent sign in
            // a call's notes cannot be mistaken for a placeholder.
            if (a.text(r, c) != b.text(r, c))
                return QStringLiteral("text") + where + QStringLiteral(": ") + a.text(r, c) +
                       QStringLiteral(", not ") + b.text(r, c);
            if (a.textColor(r, c) != b.textColor(r, c) || a.background(r, c) != b.background(r, c))
                return QStringLiteral("colour") + where;
            if (a.font(r, c) != b.font(r, c) || a.alignment(r, c) != b.alignment(r, c))
                return QStringLiteral("font or alignment") + where;
        }
    }
    // An empty answer means the grids agree, which lets a caller test isEmpty() and print the text
    // otherwise.
    return {};
}

// What happens to the log between two refreshes.
struct Step
{
    enum Kind
    {
        Store,           // the call-record writer stores a call
        FailedStore,     // it cannot: the link number is taken
        Recover,         // start-up recovery stores the call of a WAV file named after `time`
        Delete,          // 删除 on the call's row
        Notes,           // its notes change (`number` holds them)
        OtherConnection, // another connection stores a call
        Duration,        // its duration becomes `number`, a text
        Many,            // `seconds` calls stored at once, older than the others
    };
    // Which of the fields below count depends on the kind. A deletion uses the link alone, while
    // Many uses just the number of calls, kept in seconds.
    Kind kind = Store;
    QString link;
    QString time;
    int seconds = 0;
    QString number;
    bool refreshed = true; // false: the next step comes before the grid is refreshed
};
using Steps = QList<Step>;

Step store(const QString& link, const QString& time, int seconds,
           const QString& number = QStringLiteral("13800138000"))
{
    return {Step::Store, link, time, seconds, number};
}
// For steps that act on a call already in the table; they find it by its link number, so time and
// seconds stay empty.
Step on(Step::Kind kind, const QString& link, const QString& number = {})
{
    return {kind, link, {}, 0, number};
}
// The step and the next one change the table before one refresh.
Step withNext(Step step)
{
    // The step is taken by value, so the flag changes in a copy that goes back to the caller.
    step.refreshed = false;
    return step;
}

// A program directory whose calls are stored as the desk stores them, on the connection of the log.
struct StoringDesk : CallStoringHome
{
    // Must stand before the grid, whose constructor takes it. The base class is built earlier
    // still, so db is ready when the grid asks for its handle.
    Selection selection;
    CallLogGrid grid{db.handle(), selection};

    StoringDesk() : CallStoringHome(QStringLiteral("是")) {}

    // Inside this struct the name store means this method, which hides the function of the same
    // name that builds a Step. It returns the outcome unchecked, so run() can expect success from
    // one step and failure from another.
    CallRecordWriter::Outcome store(const Step& step)
    {
        CallRecord call;
        call.linkNumber = step.link;
        call.deviceSerial = QStringLiteral("VD0A21C83F");
        call.moduleId = 1;
        call.remoteNumber = step.number;
        call.direction = QStringLiteral("呼入");
        call.lineStatus = QStringLiteral("空闲");
        call.time = step.time;
        call.seconds = step.seconds;
        // The recording is the text of a path, such as wave/2405010004.wav. No file is created for
        // it, as the grid shows no audio.
        call.recording = QByteArrayLiteral("wave/") + step.link.toUtf8() + QByteArrayLiteral(".wav");
        return writer.store(call);
    }
    // The checks in here return from run() alone. A caller that must not go on after a failed step
    // has to ask QTest::currentTestFailed() itself.
    void run(const Step& step)
    {
        switch (step.kind) {
        case Step::Store:
            QCOMPARE(store(step), CallRecordWriter::Outcome::Stored);
            break;
        case Step::FailedStore:
            // The link number is already in use, so the call row itself is refused. The test then
            // shows that the refused call left no trace in the grid.
            QCOMPARE(store(step), CallRecordWriter::Outcome::CallRowFailed);
            break;
        case Step::Recover: {
            QString name = step.time;
            // Turns the time into the form used in recording names: "2024-05-01 08:30:00" becomes
            // "2024-05-01  08-30-00", with two spaces between date and time.
            name.replace(QLatin1Char(' '), QStringLiteral("  ")).replace(QLatin1Char(':'), QLatin1Char('-'));
            QVERIFY(writeFileBytes(wave(QStringLiteral("VD0A21C83F 1号 %1 来电 777 1.wav").arg(name)),
                                   silentWav(step.seconds)));
            // Exactly one call must be recovered. This would also fail if an earlier file were
            // picked up again or the name could not be read.
            QCOMPARE(recover(), 1);
            break;
        }
        case Step::Delete: {
            int row = 1;
            // Looks the call up by its link number, since its row moves as others arrive. If it is
            // not there, the search stops on the totals row, where nothing can be deleted, and the
            // check below fails.
            while (row <= grid.callRows() &&
                   grid.grid().text(row, CallLogGrid::LinkNumberColumn) != step.link)
                ++row;
            // Deleting works on the pressed row, so the press has to come first.
            grid.rowPressed(row);
            QVERIFY(grid.deletePressedRow());
            break;
        }
        case Step::Notes:
            QVERIFY(db.exec(QStringLiteral("update 电话通道表 set 记录情况 = ? where 关联编号 = ?"),
                            {step.number, step.link}));
            break;
        case Step::Duration:
            QVERIFY(db.exec(QStringLiteral("update 电话通道表 set 时长 = ? where 关联编号 = ?"),
                            {step.number, step.link}));
            break;
        case Step::Many:
            // The recursive query counts from 1 to the given number, so 300 inserts M1 to M300 in
            // a single statement. They share one time on the day before the other calls, which
            // puts them below those.
            QVERIFY(db.exec(
                QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                               "insert into 电话通道表(关联编号,时间,时长) select 'M' || i, '2024-04-30 "
                               "08:00:00', '1' from n"),
                {step.seconds}));
            break;
        case Step::OtherConnection: {
            // A second connection to the same file, alive for this block. Its call gets a fixed
            // time on 2 May, newer than those the steps use; the step's own time is ignored.
            CallTablesDatabase other(home.file(QStringLiteral("pkdrm.sj")));
            QVERIFY(other.exec(QStringLiteral("insert into 电话通道表(关联编号,时间,时长) values(?,?,'1')"),
                               {step.link, QStringLiteral("2024-05-02 08:00:00")}));
            break;
        }
        }
    }
};

} // namespace

// Needed for a list of steps to be a test data column. The macro specializes a Qt template and so
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)

class TestCallLog : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. A fixed style keeps fonts and column widths from depending on
    // the desktop the tests run on.
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    void emptyLogShowsHeaderAndTotalsRow()
    {
        CallLogDatabase db;
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QVERIFY(log.refresh());
        const Grid& grid = log.grid();
        // A log without calls still has two rows: the header in row 0 and the totals directly
        // below it.
        QCOMPARE(grid.rows(), 2);
        QCOMPARE(grid.columns(), 16);
        QStringList header;
        for (int c = 0; c < 16; ++c)
            header.append(grid.text(0, c));
        QCOMPARE(header,
                 (QStringList{QString(), QStringLiteral("设备序列号"), QStringLiteral("通道号"),
                              QStringLiteral("本地电话"), QStringLiteral("对方号码"), QStringLiteral("呼叫"),
                              QStringLiteral("挂断"), QStringLiteral("响铃"), QStringLiteral("类型"),
                              QStringLiteral("通话时长"), QStringLiteral("时间"), QStringLiteral("记录情况"),
                              QStringLiteral("操作人"), QStringLiteral("是否录音"),
                              QStringLiteral("关联编号"), QStringLiteral("ID号")}));
        QCOMPARE(grid.text(1, 0), Totals);
        QCOMPARE(grid.text(1, 9), QStringLiteral("0"));
        QCOMPARE(grid.fixedRows(), 1);
        QCOMPARE(log.callRows(), 0);
        // Every column shows at least its label.
        for (int c = 1; c < 16; ++c)
            QVERIFY(grid.columnWidth(c) > 0);
    }

    void totalAddsDurationsDroppingFractionsAsItGoes_data()
    {
        QTest::addColumn<QStringList>("durations");
        QTest::addColumn<QString>("total");
        // 12.7 counts as 12, the empty text and "abc" as 0, and 3 as it is, which makes 15.
        QTest::newRow("fraction, empty, text") << QStringList{"12.7", "", "abc", "3"} << QStringLiteral("15");
        // The fraction goes after each addition: 0 + 0.6 falls back to 0 three times over. Adding
        // first and cutting at the end would give 1.8 and so 1.
        QTest::newRow("fractions never add up") << QStringList{"0.6", "0.6", "0.6"} << QStringLiteral("0");
        // The number at the start of the text is what counts: 7 from "7秒", 20 in spite of the
        // leading space, and 100 from "1e2", together 127.
        QTest::newRow("leading number") << QStringList{"7秒", " 20", "1e2"} << QStringLiteral("127");
    }
    void totalAddsDurationsDroppingFractionsAsItGoes()
    {
        QFETCH(QStringList, durations);
        QFETCH(QString, total);
        CallLogDatabase db;
        // The counter is padded to two digits and used for the link number and the minute alike,
        // so the calls get distinct links and times.
        for (int i = 0; i < durations.size(); ++i)
            db.add({QStringLiteral("24050100%1").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("2024-05-01 08:%1:00").arg(i, 2, 10, QLatin1Char('0')), durations[i],
                    QStringLiteral("否")});
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QVERIFY(log.refresh());
        // The header takes row 0 and the calls rows 1 to n, so the totals are in row n + 1 and the
        // grid has n + 2 rows.
        const int totalsRow = int(durations.size()) + 1;
        QCOMPARE(log.grid().rows(), totalsRow + 1);
        QCOMPARE(log.grid().text(totalsRow, 0), Totals);
        QCOMPARE(log.grid().text(totalsRow, 9), total);
    }

    void onlyRecordedCallsAreRedAcrossTheWholeRow()
    {
        CallLogDatabase db;
        const QStringList recorded{"是", "否", "", " 是", "是 ", "是是"};
        // The hour falls as the index rises, 09:00 down to 04:00, so the calls appear in the order
        // of the list and the exact 是 lands in row 1. The variants with spaces or a doubled
        // character must stay black.
        for (int i = 0; i < recorded.size(); ++i)
            db.add({QStringLiteral("24050100%1").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("2024-05-01 0%1:00:00").arg(9 - i), QStringLiteral("5"), recorded[i]});
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QVERIFY(log.refresh());
        const Grid& grid = log.grid();
        const QColor red(255, 0, 0);
        const QColor black(0, 0, 0);
        for (int c = 0; c < 16; ++c) {
            QCOMPARE(grid.textColor(0, c), grid.defaultTextColor());
            QCOMPARE(grid.cells().styleIndex(0, c), 0u); // the header has no look of its own
            // The expected colour is worked out from the recorded column of the same row, for all
            // 16 columns, so a row that is red only in part fails.
            for (int r = 1; r <= int(recorded.size()); ++r)
                QCOMPARE(grid.textColor(r, c), grid.text(r, 13) == QStringLiteral("是") ? red : black);
            QCOMPARE(grid.textColor(int(recorded.size()) + 1, c), black);
        }
        // These two fixed cells back up the loop, which would also pass if no row showed 是 at all.
        QCOMPARE(grid.textColor(1, 15), red); // the first row is the recorded call
        QCOMPARE(grid.textColor(2, 0), black);
    }

    void rowsAreNumberedNewestFirstAndTiesByNewestEntry()
    {
        CallLogDatabase db;
        db.add(
            {QStringLiteral("A"), QStringLiteral("2024-05-01 08:00:00"), QStringLiteral("1"), QString("否")});
        db.add(
            {QStringLiteral("B"), QStringLiteral("2024-05-01 09:00:00"), QStringLiteral("1"), QString("否")});
        db.add(
            {QStringLiteral("C"), QStringLiteral("2024-05-01 09:00:00"), QStringLiteral("1"), QString("否")});
        db.add(
            {QStringLiteral("D"), QStringLiteral("2024-04-30 23:59:59"), QStringLiteral("1"), QString("否")});
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QVERIFY(log.refresh());
        // C stands above B because both have the same time and C was entered later. D was entered
        // last but is the oldest, so it goes to the bottom: the time decides first and the id only
        // on a tie.
        QCOMPARE(column(log.grid(), 14), (QStringList{"关联编号", "C", "B", "A", "D", ""}));
        QCOMPARE(column(log.grid(), 0), (QStringList{"", "1", "2", "3", "4", Totals}));
        QCOMPARE(column(log.grid(), 15), (QStringList{"ID号", "3", "2", "1", "4", ""}));
    }

    void failedRefreshLeavesTheGridAndAddsNoRow()
    {
        CallLogDatabase db;
        addThreeCalls(db);
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QVERIFY(log.refresh());
        const QStringList links = column(log.grid(), 14);
        const QStringList totals = column(log.grid(), 9);
        // Without the table the next read has to fail, and the lists copied above show what the
        // grid must still hold.
        db.run(QStringLiteral("drop table 电话通道表"));
        QVERIFY(!log.refresh());
        QCOMPARE(column(log.grid(), 14), links);
        QCOMPARE(column(log.grid(), 9), totals);
        QCOMPARE(log.callRows(), 3);
    }

    // A damaged page of the call table: the log is read again after every stored call, and the operator
    // is told once, without waiting, until a read succeeds again. A read that fails before its first row
    // leaves the grid as it was; one that fails after it has left the rows read in the grid's memory
    // (one grid in memory) and shows none.
    void damagedPageIsToldOnceUntilAReadSucceeds_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("gridKept");
        QTest::newRow("root page: fails before its first row") << -1 << true;
        QTest::newRow("page of the oldest calls: fails after the newest") << 0 << false;
    }
    void damagedPageIsToldOnceUntilAReadSucceeds()
    {
        QFETCH(int, page);
        QFETCH(bool, gridKept);
        StoringDesk desk;
        // Many older calls are needed to spread the table over several pages. Damage to the page
        // of the oldest ones is then met after the newest call has already been read.
        desk.run({Step::Many, {}, {}, 300, {}});
        desk.run(store("2405010001", "2024-05-01 08:00:00", 10));
        QVERIFY(desk.grid.refresh());
        const QStringList links = column(desk.grid.grid(), CallLogGrid::LinkNumberColumn);
        const QString path = desk.home.file(QStringLiteral("pkdrm.sj"));
        // The undamaged file is kept in memory, so the repair below restores it byte for byte,
        // including the calls stored above.
        const QByteArray whole = readFileBytes(path);
        const QString damaged = CallStorageCheck::kDamaged + "\n" + path + "\n";
        // Drops whatever the set-up may have prompted, so the counts below start from zero.
        desk.prompts.clear();

        QVERIFY(spoilPageOf(path, QStringLiteral("电话通道表"), page));
        // Three reads fail in a row, one through reload() and two through refresh(), and together
        // they may produce a single prompt.
        QVERIFY(!desk.grid.reload());
        QVERIFY(!desk.grid.refresh());
        QVERIFY(!desk.grid.refresh());
        QCOMPARE(desk.prompts.told.size(), 1);
        QCOMPARE(desk.prompts.requests.size(), 1);
        QVERIFY2(desk.prompts.told.first().startsWith(damaged), qPrintable(desk.prompts.told.first()));
        if (gridKept) {
            QCOMPARE(column(desk.grid.grid(), CallLogGrid::LinkNumberColumn), links);
            // The 300 filler calls and the one stored after them.
            QCOMPARE(desk.grid.callRows(), 301);
        } else {
            // Not even the header or the totals remain here, unlike the two rows of an empty log.
            QCOMPARE(desk.grid.grid().rows(), 0);
            QCOMPARE(desk.grid.callRows(), 0);
        }

        QVERIFY(writeFileBytes(path, whole));
        QVERIFY(desk.grid.refresh());
        QCOMPARE(column(desk.grid.grid(), CallLogGrid::LinkNumberColumn), links);
        // A successful read adds no prompt of its own, but it ends the silence: the same damage
        // below is told again, in the same words.
        QCOMPARE(desk.prompts.told.size(), 1);
        QVERIFY(spoilPageOf(path, QStringLiteral("电话通道表"), page));
        QVERIFY(!desk.grid.reload());
        QCOMPARE(desk.prompts.told.size(), 2);
        QCOMPARE(desk.prompts.told.at(1), desk.prompts.told.first());
    }

    void selectingACellSelectsItsCall()
    {
        CallLogDatabase db;
        addThreeCalls(db);
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QVERIFY(log.refresh());
        log.cellSelected(1);
        QCOMPARE(selection.linkNumber, QStringLiteral("2405010003"));
        // The header and the totals are not calls: nothing stays selected.
        log.cellSelected(0);
        QCOMPARE(selection.linkNumber, QString());
        // Row 3 is selected first so that there is a link number for row 4, the totals, to clear.
        log.cellSelected(3);
        log.cellSelected(4);
        QCOMPARE(selection.linkNumber, QString());
    }

    void deleteRemovesOnlyThePressedCallAndTheTotalsFollow()
    {
        PromptRecorder prompts;
        CallLogDatabase db;
        addThreeCalls(db);
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QVERIFY(log.refresh());
        log.rowPressed(2);
        QCOMPARE(selection.linkNumber, QStringLiteral("2405010002"));
        // Another grid selects a call before the menu item is chosen: the pressed row is still the one.
        selection.linkNumber = QStringLiteral("2405010001");
        QVERIFY(log.pressedRowDeletable());
        QVERIFY(log.deletePressedRow());

        // The prompt names the pressed call, 2405010002, and not the one the shared selection
        // points to by now.
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("删除电话通道表成功！编号：2405010002  ")});
        QCOMPARE(prompts.requests.front().title, QString());
        QCOMPARE(db.linkNumbers(), (QStringList{"2405010001", "2405010003"}));
        QCOMPARE(column(log.grid(), 14), (QStringList{"关联编号", "2405010003", "2405010001", ""}));
        // The calls below the deleted one move up and are renumbered without a gap. The total, now
        // in row 3, falls from 60 to 40.
        QCOMPARE(column(log.grid(), 0), (QStringList{"", "1", "2", Totals}));
        QCOMPARE(log.grid().text(3, 9), QStringLiteral("40"));

        // The menu item again without a new press acts on nothing.
        prompts.clear();
        // The first deletion used up the press. If the row number were kept, this would delete
        // 2405010001, which has moved into row 2.
        QVERIFY(!log.deletePressedRow());
        QVERIFY(prompts.requests.isEmpty());
    }

    void rightButtonOffTheCallsDeletesNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("header") << 0;
        // Three calls take rows 1 to 3, so the totals are in row 4.
        QTest::newRow("totals") << 4;
        QTest::newRow("below the rows") << -1;
    }
    void rightButtonOffTheCallsDeletesNothing()
    {
        QFETCH(int, row);
        PromptRecorder prompts;
        CallLogDatabase db;
        addThreeCalls(db);
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QVERIFY(log.refresh());
        // A valid press comes first, so the test fails if the second press leaves the old row in
        // force.
        log.rowPressed(1);
        log.rowPressed(row);
        QVERIFY(!log.pressedRowDeletable());
        QVERIFY(!log.deletePressedRow());
        QVERIFY(prompts.requests.isEmpty());
        QCOMPARE(db.linkNumbers().size(), 3);
        QCOMPARE(log.grid().rows(), 5);
        QCOMPARE(selection.linkNumber, QString());
    }

    void failedDeleteReportsTheErrorAndKeepsTheGrid()
    {
        PromptRecorder prompts;
        CallLogDatabase db;
        addThreeCalls(db);
        // The trigger makes SQLite refuse the deletion with a text of its own, which must then
        // turn up in the prompt after the link number.
        db.run(QStringLiteral("create trigger keep before delete on 电话通道表 "
                              "begin select raise(abort, '记录已锁定'); end"));
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QVERIFY(log.refresh());
        log.rowPressed(1);
        QVERIFY(!log.deletePressedRow());
        QCOMPARE(prompts.requests.size(), 1);
        const Prompt::Request& request = prompts.requests.front();
        QCOMPARE(request.title, QStringLiteral("失败"));
        QCOMPARE(request.buttons, Prompt::Buttons::Ok);
        QVERIFY2(request.text.startsWith(QStringLiteral("删除电话通道表数据失败！。编号：2405010003  ")),
                 qPrintable(request.text));
        QVERIFY(request.text.contains(QStringLiteral("记录已锁定")));
        QCOMPARE(db.linkNumbers().size(), 3);
        // Header, three calls and totals: the grid must not drop the row before the database has
        // agreed.
        QCOMPARE(log.grid().rows(), 5);
    }

    // Closing the window destroys the view with the binding inside it; the menu and the log outlive it.
    // (The sanitizer build sees any call into the half-destroyed view.)
    void closedViewLeavesTheLogAndMenuWorking()
    {
        PromptRecorder prompts;
        CallLogDatabase db;
        addThreeCalls(db);
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QMenu menu;
        QAction* deleteAction = menu.addAction(QStringLiteral("删除"));
        {
            auto view = std::make_unique<QTableView>();
            // Not held in a variable: the binding goes when the view does, and the test relies on
            // exactly that.
            new CallLogGridBinding(log, view.get(), &menu, deleteAction);
            QVERIFY(log.refresh());
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view.get()));
            // The press marks row 1 while the view is alive. Triggering the action after the view
            // is gone must not delete that call.
            QTest::mousePress(view->viewport(), Qt::RightButton, {},
                              view->visualRect(view->model()->index(1, 4)).center());
            menu.hide();
            view->close();
        }
        deleteAction->trigger();
        QVERIFY(prompts.requests.isEmpty());
        QCOMPARE(db.linkNumbers().size(), 3);
        // The grid goes on reading without a view attached to it.
        QVERIFY(log.refresh());
        QCOMPARE(log.grid().rows(), 5);
    }

    // However the table changed, the refreshed grid is, cell for cell, look for look and width for width,
    // the grid a whole read of the table gives.
    void refreshedGridIsTheGridOfAWholeRead_data()
    {
        QTest::addColumn<Steps>("steps");
        const QString longNumber = QStringLiteral("0086-13800138000-转-8888");
        // The first two share a time, so the later one belongs on top. The third has a long number
        // that widens its column in the same refresh that inserts it.
        QTest::newRow("stores on top, one on a tie, one widening its column") << Steps{
            store("2405010004", "2024-05-01 11:00:00", 25), store("2405010005", "2024-05-01 11:00:00", 0),
            store("2405010006", "2024-05-01 12:00:00", 7, longNumber)};
        // The refused call carries the long number, so a column wider than in the full read would
        // betray that it was measured anyway.
        QTest::newRow("a store that failed")
            << Steps{store("2405010004", "2024-05-01 11:00:00", 25),
                     {Step::FailedStore, "2405010002", "2024-05-01 12:00:00", 5, longNumber}};
        QTest::newRow("a store recovery made, among the older calls")
            << Steps{{Step::Recover, {}, "2024-05-01 08:30:00", 3, {}},
                     store("2405010005", "2024-05-01 11:00:00", 25)};
        // Inserting can only widen a column. Taking the widest call away forces the width to be
        // found again from the calls that remain.
        QTest::newRow("the widest call deleted") << Steps{
            store("2405010004", "2024-05-01 11:00:00", 25, longNumber), on(Step::Delete, "2405010004")};
        QTest::newRow("the oldest call deleted") << Steps{on(Step::Delete, "2405010001")};
        QTest::newRow("notes written and taken back")
            << Steps{on(Step::Notes, "2405010002", QStringLiteral("投诉：候诊时间过长，已转门诊部主任处理")),
                     on(Step::Notes, "2405010002", QStringLiteral(""))};
        // With durations 10, 0 and 12.7 the total is 22, and the next call brings it to 47. The
        // incremental update has to reach the same sums as a full read.
        QTest::newRow("a duration that is no whole number")
            << Steps{on(Step::Duration, "2405010003", QStringLiteral("12.7")),
                     store("2405010004", "2024-05-01 11:00:00", 25)};
        // The two long durations bring the total to 10000030; deleting one call takes it to
        // 5000030, from eight digits to seven, so the column may have to shrink.
        QTest::newRow("a total a digit shorter") << Steps{
            on(Step::Duration, "2405010001", QStringLiteral("5000000")),
            on(Step::Duration, "2405010002", QStringLiteral("5000000")), on(Step::Delete, "2405010002")};
        // Row numbers of five digits are wider than the totals row's label.
        QTest::newRow("a row number a digit longer, then shorter")
            << Steps{{Step::Many, {}, {}, 9996, {}},
                     store("2405010004", "2024-05-01 11:00:00", 1),
                     on(Step::Delete, "2405010004")};
        // This call does not pass through the desk's own writer, so the grid has to notice it by
        // other means, also when a call of its own follows.
        QTest::newRow("another connection stored a call")
            << Steps{on(Step::OtherConnection, "2405020001"), store("2405010004", "2024-05-01 11:00:00", 25)};
        // The changed calls go in where they belong whatever order they were changed in.
        QTest::newRow("notes on the oldest and the newest call, one refresh")
            << Steps{withNext(on(Step::Notes, "2405010001", QStringLiteral("预约复诊"))),
                     on(Step::Notes, "2405010003", QStringLiteral("投诉"))};
        QTest::newRow("notes on the newest and the oldest call, one refresh")
            << Steps{withNext(on(Step::Notes, "2405010003", QStringLiteral("投诉"))),
                     on(Step::Notes, "2405010001", QStringLiteral("预约复诊"))};
        QTest::newRow("recovery stores an older call right after a new one, one refresh")
            << Steps{withNext(store("2405010004", "2024-05-01 11:00:00", 25)),
                     {Step::Recover, {}, "2024-05-01 08:30:00", 3, {}}};
        // A recovered call takes the time it ended: three seconds after 10:59:58, newer than the call
        // just stored.
        QTest::newRow("recovery stores a newer call right after a new one, one refresh")
            << Steps{withNext(store("2405010004", "2024-05-01 11:00:00", 25)),
                     {Step::Recover, {}, "2024-05-01 10:59:58", 3, {}}};
        // 时间 ties order by id: the edited call stays under the newer call of its second.
        QTest::newRow("notes on a call that shares its second with a newer one")
            << Steps{store("2405010004", "2024-05-01 10:00:00", 5),
                     on(Step::Notes, "2405010003", QStringLiteral("投诉"))};
        // Three calls share 09:00:00 and stand in the order 2405010005, 2405010004, 2405010002.
        // Changing a duration must alter the total but not that order.
        QTest::newRow("duration of a call that shares its second with newer ones") << Steps{
            store("2405010004", "2024-05-01 09:00:00", 5), store("2405010005", "2024-05-01 09:00:00", 6),
            on(Step::Duration, "2405010004", QStringLiteral("60")),
            on(Step::Duration, "2405010002", QStringLiteral("45"))};
    }
    void refreshedGridIsTheGridOfAWholeRead()
    {
        QFETCH(Steps, steps);
        StoringDesk desk;
        // The starting point of each row: three calls, the middle one with 0 seconds, shown by a
        // first refresh before the script begins.
        for (const Step& call :
             {store("2405010001", "2024-05-01 08:00:00", 10), store("2405010002", "2024-05-01 09:00:00", 0),
              store("2405010003", "2024-05-01 10:00:00", 30)})
            desk.run(call);
        QVERIFY(desk.grid.refresh());
        for (const Step& step : steps) {
            desk.run(step);
            // A failed check inside run() does not stop this loop, and later comparisons would
            // only add misleading failures.
            if (QTest::currentTestFailed())
                return;
            if (!step.refreshed)
                continue;
            QVERIFY(desk.grid.refresh());
            // The reference is a new grid with nothing to build on, so its refresh reads the table
            // from the start. It has a selection of its own and leaves the desk's alone.
            Selection selection;
            CallLogGrid whole(desk.db.handle(), selection);
            QVERIFY(whole.refresh());
            const QString difference = firstDifference(desk.grid.grid(), whole.grid());
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            QCOMPARE(desk.grid.callRows(), whole.callRows());
        }
    }

    // A stored call is put in where it belongs; nothing else of the grid is read or sent again, and a
    // refresh that finds nothing new sends nothing at all.
    void storedCallIsInsertedAndNothingNewChangesNothing()
    {
        StoringDesk desk;
        desk.run(store("2405010001", "2024-05-01 08:00:00", 10));
        desk.run(store("2405010002", "2024-05-01 09:00:00", 20));
        QVERIFY(desk.grid.refresh());
        // The grid is itself an item model, so its signals show how much a refresh touched. The
        // spies are set up after the first refresh, whose full read does not count.
        QSignalSpy resets(&desk.grid.grid(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&desk.grid.grid(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&desk.grid.grid(), &QAbstractItemModel::dataChanged);

        QVERIFY(desk.grid.refresh());
        QCOMPARE(changed.count() + inserted.count() + resets.count(), 0);

        // The time lies between the two stored calls, so the new row belongs in the middle; adding
        // it at the top or the end would be wrong.
        desk.run(store("2405010003", "2024-05-01 08:30:00", 30));
        QVERIFY(desk.grid.refresh());
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserted.count(), 1);
        // The second argument of rowsInserted is the first new row: 2, below the 09:00 call in row
        // 1.
        QCOMPARE(inserted.first().at(1).toInt(), 2);
        QCOMPARE(column(desk.grid.grid(), 14),
                 (QStringList{"关联编号", "2405010002", "2405010003", "2405010001", ""}));
        QCOMPARE(column(desk.grid.grid(), 0), (QStringList{"", "1", "2", "3", Totals}));
        QCOMPARE(desk.grid.grid().text(4, 9), QStringLiteral("60"));
    }

    // The numbers of the calls are handed on only while the grid is the whole read that gave them.
    void numbersOfTheWholeReadGoWhenTheLogChanges()
    {
        StoringDesk desk;
        desk.run(store("2405010001", "2024-05-01 08:00:00", 10, QStringLiteral("13800000001")));
        desk.run(store("2405010002", "2024-05-01 09:00:00", 20, QStringLiteral("13900000002")));
        // Before the first refresh there has been no full read, so there is nothing to hand on.
        QVERIFY(!desk.grid.numbersOfWholeRead());
        QVERIFY(desk.grid.refresh());
        const auto numbers = desk.grid.numbersOfWholeRead();
        QVERIFY(numbers);
        QCOMPARE(numbers->first.size(), 0);
        // The numbers come in the order of the grid, the newest call first.
        QCOMPARE(numbers->second.toStringList(), (QStringList{"13900000002", "13800000001"}));

        desk.run(store("2405010003", "2024-05-01 10:00:00", 30));
        QVERIFY(desk.grid.refresh());
        // The refresh put the new call in without reading the rest again, so the earlier list
        // would lack its number. It is withheld until reload() has read everything, and then holds
        // three.
        QVERIFY(!desk.grid.numbersOfWholeRead());
        QVERIFY(desk.grid.reload());
        QCOMPARE(desk.grid.numbersOfWholeRead()->second.size(), 3);
    }

    void viewRightButtonSelectsTheCellAndOffersDelete()
    {
        PromptRecorder prompts;
        CallLogDatabase db;
        addThreeCalls(db);
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QTableView view;
        view.resize(1000, 400);
        QMenu menu;
        QAction* deleteAction = menu.addAction(QStringLiteral("删除"));
        new CallLogGridBinding(log, &view, &menu, deleteAction);
        QVERIFY(log.refresh());
        // Showing and focusing the view is no selection of a call (the query grid's stays).
        selection.linkNumber = QStringLiteral("2405019999");
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        QCOMPARE(selection.linkNumber, QStringLiteral("2405019999"));

        // The widest time is shown whole.
        QCOMPARE(view.columnWidth(10), static_cast<QAbstractItemView&>(view).sizeHintForColumn(10));

        const QModelIndex secondCall = view.model()->index(2, 4);
        // Mouse events go to the viewport because visualRect() gives positions within it and not
        // within the whole view.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.visualRect(view.model()->index(1, 4)).center());
        QCOMPARE(selection.linkNumber, QStringLiteral("2405010003"));
        // A left click has just chosen row 1. The right press must move the current cell and the
        // selection to row 2 before the menu is of use.
        QTest::mousePress(view.viewport(), Qt::RightButton, {}, view.visualRect(secondCall).center());
        QCOMPARE(view.currentIndex(), secondCall);
        QCOMPARE(selection.linkNumber, QStringLiteral("2405010002"));
        QVERIFY(menu.isVisible());
        QVERIFY(deleteAction->isEnabled());
        // The menu is closed and its action triggered by hand, which stands in for the operator's
        // choice.
        menu.hide();
        deleteAction->trigger();
        QCOMPARE(db.linkNumbers(), (QStringList{"2405010001", "2405010003"}));
        // Header, two remaining calls and totals, as the view sees them through its model.
        QCOMPARE(view.model()->rowCount(), 4);

        prompts.clear();
        // The header is row 0 of the model and can be pressed like a call. The menu still opens
        // there, but with its delete entry disabled.
        QTest::mousePress(view.viewport(), Qt::RightButton, {},
                          view.visualRect(view.model()->index(0, 4)).center());
        QVERIFY(menu.isVisible());
        QVERIFY(!deleteAction->isEnabled());
        menu.hide();
        deleteAction->trigger();
        QVERIFY(prompts.requests.isEmpty());
        QCOMPARE(db.linkNumbers().size(), 2);
    }
};

// The tests show real views and menus, which need the QApplication this macro creates in a program
// built with widgets.
QTEST_MAIN(TestCallLog)
#include "tst_calllog.moc"
