#include "database/GridLoader.h"
#include "database/Schema.h"
#include "platform/Grid.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two calls, one with a recording row: the left join leaves the other's recording columns NULL.
class CallDatabase
{
public:
    CallDatabase()
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("loader"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("pkdrm.sj")));
        QVERIFY(m_db.open());
        for (const QString& create : Schema::callTables())
            run(create);
        run(QStringLiteral("insert into 电话通道表(设备序列号,通道号,对方号码,时长,时间,关联编号) values"
                           "('VD01',1,'13800138000','12','2024-05-01 08:00:00','2405010001'),"
                           "('VD01',1,'O''Brien','7','2024-05-01 09:00:00','2405010002')"));
        run(QStringLiteral("insert into 电话录音表(设备序列号,通道号,关联编号,录音文件) values"
                           "('VD01',1,'2405010001','wave/1.wav')"));
    }
    ~CallDatabase()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("loader"));
    }
    void run(const QString& statement)
    {
        QSqlQuery q(m_db);
        QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
    }
    QSqlQuery prepared(const QString& statement)
    {
        QSqlQuery q(m_db);
        q.prepare(statement);
        return q;
    }

private:
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

const QString Joined = QStringLiteral(
    "select a.设备序列号, 对方号码, 录音文件, a.关联编号 from 电话通道表 a left join 电话录音表 b "
    "on a.关联编号 = b.关联编号 where 对方号码 like ? order by 时间 desc");

QStringList rowTexts(const Grid& grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid.columns(); ++c)
        texts.append(grid.text(row, c));
    return texts;
}

} // namespace

class TestGridLoader : public QObject
{
    Q_OBJECT

private slots:
    void fillLaysOutHeaderRowNumbersAndCells_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<QList<QStringList>>("expected");
        const QStringList header{QStringLiteral("设备序列号"), QStringLiteral("对方号码"),
                                 QStringLiteral("录音文件"), QStringLiteral("关联编号")};
        const QStringList newest{QStringLiteral("VD01"), QStringLiteral("O'Brien"), QString(),
                                 QStringLiteral("2405010002")};
        const QStringList oldest{QStringLiteral("VD01"), QStringLiteral("13800138000"),
                                 QStringLiteral("wave/1.wav"), QStringLiteral("2405010001")};
        QTest::newRow("header and numbers")
            << true << true
            << QList<QStringList>{QStringList{QString()} + header, QStringList{QStringLiteral("1")} + newest,
                                  QStringList{QStringLiteral("2")} + oldest};
        QTest::newRow("header only") << true << false << QList<QStringList>{header, newest, oldest};
        QTest::newRow("numbers only") << false << true
                                      << QList<QStringList>{QStringList{QStringLiteral("1")} + newest,
                                                            QStringList{QStringLiteral("2")} + oldest};
        QTest::newRow("neither") << false << false << QList<QStringList>{newest, oldest};
    }
    void fillLaysOutHeaderRowNumbersAndCells()
    {
        QFETCH(bool, header);
        QFETCH(bool, numbers);
        QFETCH(QList<QStringList>, expected);
        CallDatabase db;
        Grid grid;
        GridLoader loader;
        QSqlQuery query = db.prepared(Joined);
        query.addBindValue(QStringLiteral("%"));
        QVERIFY(loader.fill(query, grid, header, numbers));

        QCOMPARE(grid.rows(), int(expected.size()));
        for (int r = 0; r < grid.rows(); ++r)
            QCOMPARE(rowTexts(grid, r), expected[r]);
        QCOMPARE(grid.fixedRows(), header ? 1 : 0);
        QCOMPARE(loader.filledRows(), grid.rows());
        QCOMPARE(loader.filledColumns(), grid.columns());
    }

    void boundValueSelectsRowsAndEmptyResultKeepsTheHeader()
    {
        CallDatabase db;
        Grid grid;
        GridLoader loader;
        QSqlQuery query = db.prepared(Joined);
        query.addBindValue(QStringLiteral("O'B%"));
        QVERIFY(loader.fill(query, grid, true, true));
        QCOMPARE(grid.rows(), 2);
        QCOMPARE(grid.text(1, 2), QStringLiteral("O'Brien"));

        QSqlQuery none = db.prepared(Joined);
        none.addBindValue(QStringLiteral("' or 1=1 --"));
        QVERIFY(loader.fill(none, grid, true, true));
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(grid.columns(), 5);
        QCOMPARE(loader.filledRows(), 1);
        QCOMPARE(loader.filledColumns(), 5);
        QCOMPARE(grid.text(0, 4), QStringLiteral("关联编号"));
    }

    void failedStatementLeavesGridAndCountsAsTheyWere_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("missing table") << QStringLiteral("select * from 电话通道表2");
        QTest::newRow("syntax") << QStringLiteral("select from where");
        // The first row reads, the second fails while the result is being read.
        QTest::newRow("fails while read")
            << QStringLiteral("select abs(case when 时长 = '7' then -9223372036854775807 - 1 else 1 end) "
                              "from 电话通道表");
    }
    void failedStatementLeavesGridAndCountsAsTheyWere()
    {
        QFETCH(QString, statement);
        CallDatabase db;
        Grid grid;
        GridLoader loader;
        QSqlQuery first = db.prepared(Joined);
        first.addBindValue(QStringLiteral("%"));
        QVERIFY(loader.fill(first, grid, true, true));
        grid.setColumnWidth(2, 99);
        grid.setRowTextColor(1, 0, 4, Qt::red);
        QList<QStringList> before;
        for (int r = 0; r < grid.rows(); ++r)
            before.append(rowTexts(grid, r));

        QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&grid, &QAbstractItemModel::dataChanged);
        QSqlQuery failing = db.prepared(statement);
        QVERIFY(!loader.fill(failing, grid, false, false));
        QVERIFY(!loader.lastError().isEmpty());

        QCOMPARE(grid.rows(), int(before.size()));
        for (int r = 0; r < grid.rows(); ++r)
            QCOMPARE(rowTexts(grid, r), before[r]);
        QCOMPARE(grid.columnWidth(2), 99);
        QCOMPARE(grid.textColor(1, 3), QColor(Qt::red));
        QCOMPARE(grid.fixedRows(), 1);
        QCOMPARE(loader.filledRows(), 3);
        QCOMPARE(loader.filledColumns(), 5);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changes.count(), 0);
    }

    void refillReplacesTheLookOfThePreviousResult()
    {
        CallDatabase db;
        Grid grid;
        GridLoader loader;
        QSqlQuery first = db.prepared(Joined);
        first.addBindValue(QStringLiteral("%"));
        QVERIFY(loader.fill(first, grid, true, true));
        grid.setRowBackground(2, 0, 4, QColor(0x80, 0x80, 0x80));
        QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);

        QSqlQuery again = db.prepared(Joined);
        again.addBindValue(QStringLiteral("%"));
        QVERIFY(loader.fill(again, grid, true, true));
        QVERIFY(!grid.background(2, 1).isValid());
        QCOMPARE(resets.count(), 1);
    }
};

QTEST_MAIN(TestGridLoader)
#include "tst_gridloader.moc"
