#include "core/Selection.h"
#include "database/Schema.h"
#include "frontpage/CallLogGrid.h"
#include "frontpage/CallLogGridBinding.h"
#include "support/PromptRecorder.h"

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

struct Call
{
    QString linkNumber;
    QString time;
    QString duration;
    QString recorded;
};

class CallLogDatabase
{
public:
    CallLogDatabase()
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("calllog"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("pkdrm.sj")));
        QVERIFY(m_db.open());
        for (const QString& create : Schema::callTables())
            run(create);
    }
    ~CallLogDatabase()
    {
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
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

// Calls at distinct times, newest last; durations 10, 20, 30.
void addThreeCalls(CallLogDatabase& db)
{
    db.add({QStringLiteral("2405010001"), QStringLiteral("2024-05-01 08:00:00"), QStringLiteral("10"),
            QStringLiteral("是")});
    db.add({QStringLiteral("2405010002"), QStringLiteral("2024-05-01 09:00:00"), QStringLiteral("20"),
            QStringLiteral("否")});
    db.add({QStringLiteral("2405010003"), QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("30"),
            QStringLiteral("是")});
}

QStringList column(const Grid& grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid.rows(); ++r)
        texts.append(grid.text(r, c));
    return texts;
}

const QString Totals = QStringLiteral("合  计");

} // namespace

class TestCallLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    void emptyLogShowsHeaderAndTotalsRow()
    {
        CallLogDatabase db;
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QVERIFY(log.refresh());
        const Grid& grid = log.grid();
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
        QTest::newRow("fraction, empty, text") << QStringList{"12.7", "", "abc", "3"} << QStringLiteral("15");
        QTest::newRow("fractions never add up") << QStringList{"0.6", "0.6", "0.6"} << QStringLiteral("0");
        QTest::newRow("leading number") << QStringList{"7秒", " 20", "1e2"} << QStringLiteral("127");
    }
    void totalAddsDurationsDroppingFractionsAsItGoes()
    {
        QFETCH(QStringList, durations);
        QFETCH(QString, total);
        CallLogDatabase db;
        for (int i = 0; i < durations.size(); ++i)
            db.add({QStringLiteral("24050100%1").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("2024-05-01 08:%1:00").arg(i, 2, 10, QLatin1Char('0')), durations[i],
                    QStringLiteral("否")});
        Selection selection;
        CallLogGrid log(db.db(), selection);
        QVERIFY(log.refresh());
        const int totalsRow = int(durations.size()) + 1;
        QCOMPARE(log.grid().rows(), totalsRow + 1);
        QCOMPARE(log.grid().text(totalsRow, 0), Totals);
        QCOMPARE(log.grid().text(totalsRow, 9), total);
    }

    void onlyRecordedCallsAreRedAcrossTheWholeRow()
    {
        CallLogDatabase db;
        const QStringList recorded{"是", "否", "", " 是", "是 ", "是是"};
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
            for (int r = 1; r <= int(recorded.size()); ++r)
                QCOMPARE(grid.textColor(r, c), grid.text(r, 13) == QStringLiteral("是") ? red : black);
            QCOMPARE(grid.textColor(int(recorded.size()) + 1, c), black);
        }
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
        db.run(QStringLiteral("drop table 电话通道表"));
        QVERIFY(!log.refresh());
        QCOMPARE(column(log.grid(), 14), links);
        QCOMPARE(column(log.grid(), 9), totals);
        QCOMPARE(log.callRows(), 3);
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

        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("删除电话通道表成功！编号：2405010002  ")});
        QCOMPARE(prompts.requests.front().title, QString());
        QCOMPARE(db.linkNumbers(), (QStringList{"2405010001", "2405010003"}));
        QCOMPARE(column(log.grid(), 14), (QStringList{"关联编号", "2405010003", "2405010001", ""}));
        QCOMPARE(column(log.grid(), 0), (QStringList{"", "1", "2", Totals}));
        QCOMPARE(log.grid().text(3, 9), QStringLiteral("40"));

        // The menu item again without a new press acts on nothing.
        prompts.clear();
        QVERIFY(!log.deletePressedRow());
        QVERIFY(prompts.requests.isEmpty());
    }

    void rightButtonOffTheCallsDeletesNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("header") << 0;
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
            new CallLogGridBinding(log, view.get(), &menu, deleteAction);
            QVERIFY(log.refresh());
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view.get()));
            QTest::mousePress(view->viewport(), Qt::RightButton, {},
                              view->visualRect(view->model()->index(1, 4)).center());
            menu.hide();
            view->close();
        }
        deleteAction->trigger();
        QVERIFY(prompts.requests.isEmpty());
        QCOMPARE(db.linkNumbers().size(), 3);
        QVERIFY(log.refresh());
        QCOMPARE(log.grid().rows(), 5);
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
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.visualRect(view.model()->index(1, 4)).center());
        QCOMPARE(selection.linkNumber, QStringLiteral("2405010003"));
        QTest::mousePress(view.viewport(), Qt::RightButton, {}, view.visualRect(secondCall).center());
        QCOMPARE(view.currentIndex(), secondCall);
        QCOMPARE(selection.linkNumber, QStringLiteral("2405010002"));
        QVERIFY(menu.isVisible());
        QVERIFY(deleteAction->isEnabled());
        menu.hide();
        deleteAction->trigger();
        QCOMPARE(db.linkNumbers(), (QStringList{"2405010001", "2405010003"}));
        QCOMPARE(view.model()->rowCount(), 4);

        prompts.clear();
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

QTEST_MAIN(TestCallLog)
#include "tst_calllog.moc"
