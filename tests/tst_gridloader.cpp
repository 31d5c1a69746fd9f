#include "database/CallStorageCheck.h"
#include "database/Database.h"
#include "database/GridLoader.h"
#include "database/Schema.h"
#include "platform/Grid.h"
#include "support/DatabaseDamage.h"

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
    QString path() const { return m_dir.filePath(QStringLiteral("pkdrm.sj")); }
    // Calls enough for the call table to take pages of its own, in one statement.
    void addManyCalls()
    {
        run(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 299) "
                           "insert into 电话通道表(对方号码,时间,关联编号) "
                           "select printf('%040d', i), '2024-05-02 08:00:00', 2405020000 + i from n"));
    }

private:
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

// Columns that both tables have are qualified with a. The one placeholder is the pattern for the
// other party's number.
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
        // The recording is NULL for this call and is expected as empty text; comparing QStrings
        // does not tell null from empty.
        const QStringList newest{QStringLiteral("VD01"), QStringLiteral("O'Brien"), QString(),
                                 QStringLiteral("2405010002")};
        const QStringList oldest{QStringLiteral("VD01"), QStringLiteral("13800138000"),
                                 QStringLiteral("wave/1.wav"), QStringLiteral("2405010001")};
        // With both options on, the corner cell is empty and the numbers count the data rows from
        // 1, not the grid rows.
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
        // The query is passed prepared and bound but not executed; running it is left to fill.
        QVERIFY(loader.fill(query, grid, header, numbers));

        QCOMPARE(grid.rows(), int(expected.size()));
        for (int r = 0; r < grid.rows(); ++r)
            QCOMPARE(rowTexts(grid, r), expected[r]);
        QCOMPARE(grid.fixedRows(), header ? 1 : 0);
        // Both counts include the header row and the number column: with both options on, two
        // calls of four fields give 3 rows and 5 columns.
        QCOMPARE(loader.filledRows(), grid.rows());
        QCOMPARE(loader.filledColumns(), grid.columns());
    }

    void boundValueSelectsRowsAndEmptyResultKeepsTheHeader()
    {
        CallDatabase db;
        Grid grid;
        GridLoader loader;
        QSqlQuery query = db.prepared(Joined);
        // The quote needs no doubling in a bound value. The pattern matches one call, so the grid
        // has the header and one row, and the number sits in column 2, after the row number and
        // the device.
        query.addBindValue(QStringLiteral("O'B%"));
        QVERIFY(loader.fill(query, grid, true, true));
        QCOMPARE(grid.rows(), 2);
        QCOMPARE(grid.text(1, 2), QStringLiteral("O'Brien"));

        QSqlQuery none = db.prepared(Joined);
        // A bound value is never read as SQL: this is just a pattern that no number matches, so
        // the result is empty and the fill still succeeds.
        none.addBindValue(QStringLiteral("' or 1=1 --"));
        QVERIFY(loader.fill(none, grid, true, true));
        QCOMPARE(grid.rows(), 1);
        // The columns come from the statement, not from its rows: four fields and the row number,
        // even without data.
        QCOMPARE(grid.columns(), 5);
        QCOMPARE(loader.filledRows(), 1);
        QCOMPARE(loader.filledColumns(), 5);
        QCOMPARE(grid.text(0, 4), QStringLiteral("关联编号"));
    }

    void failedStatementLeavesGridAndCountsAsTheyWere_data()
    {
        // In the last case, abs is given the smallest 64-bit integer, whose positive counterpart
        // does not fit, and SQLite raises an error. The call with the length '12' was inserted
        // first, so the error comes before any row has been read.
        QTest::addColumn<QString>("statement");
        QTest::newRow("missing table") << QStringLiteral("select * from 电话通道表2");
        QTest::newRow("syntax") << QStringLiteral("select from where");
        // The statement runs; its first row fails as it is read.
        QTest::newRow("fails at its first row")
            << QStringLiteral("select abs(case when 时长 = '12' then -9223372036854775807 - 1 else 1 end) "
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
        // A width and a colour are set as marks, since a grid that was rebuilt with the same texts
        // would otherwise look untouched.
        grid.setColumnWidth(2, 99);
        grid.setRowTextColor(1, 0, 4, Qt::red);
        QList<QStringList> before;
        for (int r = 0; r < grid.rows(); ++r)
            before.append(rowTexts(grid, r));

        // The spies are created after the first fill, so they count only what the failing one
        // sends.
        QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&grid, &QAbstractItemModel::dataChanged);
        QSqlQuery failing = db.prepared(statement);
        // Header and numbers are off here but were on before, so any partial effect would show in
        // the fixed rows or in the counts, which must stay at 3 and 5.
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

    // The first row reads, the second fails: what the grid showed is already given up for the new result,
    // and no part of that is shown either.
    void failureAfterTheFirstRowLeavesTheGridEmpty()
    {
        CallDatabase db;
        Grid grid;
        GridLoader loader;
        QSqlQuery first = db.prepared(Joined);
        first.addBindValue(QStringLiteral("%"));
        QVERIFY(loader.fill(first, grid, true, true));
        // The same overflow in abs, but now for the call with the length '7', which was inserted
        // second: one row is read before the error.
        QSqlQuery failing = db.prepared(QStringLiteral(
            "select abs(case when 时长 = '7' then -9223372036854775807 - 1 else 1 end) from 电话通道表"));
        QVERIFY(!loader.fill(failing, grid, true, true));
        QVERIFY(!loader.lastError().isEmpty());
        // Not even the header is left, and the counts agree with the empty grid.
        QCOMPARE(grid.rows(), 0);
        QCOMPARE(loader.filledRows(), 0);
        QCOMPARE(loader.filledColumns(), 0);
    }

    // Why a fill failed reaches the operator as the desk words a damaged pkdrm.sj, whichever way the
    // statement was read; any other failure names the file and SQLite's error.
    void failureKeepsSqlitesResultCode_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("told");
        const QString damaged = CallStorageCheck::kDamaged + "\n" + Database::path() + "\n";
        const QString unread = QStringLiteral("无法读取数据库文件：\n") + Database::path() + "\n";
        const QString calls =
            QStringLiteral("select 对方号码, 关联编号 from 电话通道表 where 对方号码 like ");
        const QVariantList any{QStringLiteral("%")};
        QTest::newRow("damaged page, read straight from SQLite") << calls + "?" << any << true << damaged;
        // A named place is left to the driver.
        QTest::newRow("damaged page, read by the driver") << calls + ":number" << any << true << damaged;
        QTest::newRow("missing table") << QStringLiteral("select * from 电话通道表2") << QVariantList()
                                       << false << unread + "no such table: 电话通道表2";
    }
    void failureKeepsSqlitesResultCode()
    {
        QFETCH(QString, statement);
        QFETCH(QVariantList, values);
        QFETCH(bool, damaged);
        QFETCH(QString, told);
        CallDatabase db;
        db.addManyCalls();
        if (damaged)
            QVERIFY(spoilPageOf(db.path(), QStringLiteral("电话通道表"), 1));
        Grid grid;
        GridLoader loader;
        QSqlQuery failing = db.prepared(statement);
        for (const QVariant& value : values)
            failing.addBindValue(value);
        QVERIFY(!loader.fill(failing, grid, true, true));
        const QString text = Database::readProblem(loader.sqlError());
        QVERIFY2(text.startsWith(told), qPrintable(text));
        QVERIFY2(text.endsWith(loader.lastError()), qPrintable(text));
    }

    // The texts of the cells are those the driver's values give, whatever the storage class.
    void valuesReadAsTheDriverGivesThem()
    {
        CallDatabase db;
        // The column has no declared type, so SQLite stores each value in the class it was given
        // in and converts nothing.
        db.run(QStringLiteral("create table t(v)"));
        // Covers integers at both ends of the 64-bit range, reals, empty and NULL values, text
        // with a zero character inside, blobs, and bytes cast to text that are not all valid
        // UTF-8.
        db.run(QStringLiteral(
            "insert into t values (0), (-1), (9223372036854775807), (-9223372036854775807 - 1), (0.1), "
            "(3.0), (1e20), (-2.5e-7), (1.0/3), ('text'), (''), ('a' || char(0) || 'b'), ('号码'), "
            "(x'e4bda0'), (x'ff00'), (x''), (NULL), ('😀号'), (cast(x'ff41' as text)), (cast(x'c0af' as "
            "text)), "
            "(cast(x'eda080' as text)), (cast(x'e4bd' as text)), (cast(x'f4908080' as text))"));
        Grid grid;
        GridLoader loader;
        QSqlQuery query = db.prepared(QStringLiteral("select v, typeof(v) from t order by rowid"));
        QVERIFY(loader.fill(query, grid, true, false));

        // The same statement with the same order, so row for row this gives the expected texts.
        QSqlQuery plain = db.prepared(QStringLiteral("select v, typeof(v) from t order by rowid"));
        QVERIFY(plain.exec());
        // Row 0 is the header. After the loop, row equals the header plus all the records read,
        // which is then compared with the size of the grid.
        int row = 1;
        while (plain.next()) {
            QCOMPARE(grid.text(row, 0), plain.value(0).toString());
            QCOMPARE(grid.text(row, 1), plain.value(1).toString());
            ++row;
        }
        QCOMPARE(grid.rows(), row);
    }

    void boundValuesSelectAsTheDriverBindsThem_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("named");
        QTest::newRow("int") << QVariant(-7) << false;
        // This is 2^53 + 1, which a double can't hold: a detour through one would end in 2 instead
        // of 3.
        QTest::newRow("long long") << QVariant(Q_INT64_C(9007199254740993)) << false;
        QTest::newRow("double") << QVariant(0.1) << false;
        QTest::newRow("bool") << QVariant(true) << false;
        QTest::newRow("text") << QVariant(QStringLiteral("O'Brien 号码")) << false;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << false;
        // This variant has a type but no value. The next two do hold a value, which is itself a
        // null string or null byte array.
        QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << false;
        QTest::newRow("null string in a variant") << QVariant(QString()) << false;
        QTest::newRow("null bytes in a variant") << QVariant(QByteArray()) << false;
        QTest::newRow("short") << QVariant::fromValue<short>(5) << false;
        QTest::newRow("unsigned long long") << QVariant::fromValue<qulonglong>(7) << false;
        QTest::newRow("bytes") << QVariant(QByteArray("\xe4\xbd\xa0x", 4)) << false;
        QTest::newRow("date") << QVariant(QDate(2024, 5, 1)) << false;
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 5, 1), QTime(8, 0, 1, 5))) << false;
        QTest::newRow("named placeholder") << QVariant(QStringLiteral("x")) << true;
    }
    void boundValuesSelectAsTheDriverBindsThem()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, named);
        CallDatabase db;
        // The three columns show the storage class the value arrived in, its text, and how it
        // compares with a date written as text.
        const QString statement = named ? QStringLiteral("select typeof(:v), :v, :v = '2024-05-01'")
                                        : QStringLiteral("select typeof(?), ?, ? = '2024-05-01'");
        auto bind = [&](QSqlQuery& query) {
            if (named) {
                query.bindValue(QStringLiteral(":v"), value);
            } else {
                // Every positional placeholder needs its own value, while the named one is bound
                // once for all three uses.
                for (int i = 0; i < 3; ++i)
                    query.addBindValue(value);
            }
        };
        QSqlQuery plain = db.prepared(statement);
        bind(plain);
        QVERIFY(plain.exec());
        // The reference query stays on its only row while its values are read at the end.
        QVERIFY(plain.next());

        Grid grid;
        GridLoader loader;
        QSqlQuery query = db.prepared(statement);
        bind(query);
        QVERIFY2(loader.fill(query, grid, false, false), qPrintable(loader.lastError()));
        QCOMPARE(grid.rows(), 1);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(grid.text(0, i), plain.value(i).toString());
    }

    void refillReplacesTheLookOfThePreviousResult()
    {
        CallDatabase db;
        Grid grid;
        GridLoader loader;
        QSqlQuery first = db.prepared(Joined);
        first.addBindValue(QStringLiteral("%"));
        QVERIFY(loader.fill(first, grid, true, true));
        // Marks the second data row. The refill has the same size and texts, so only a look
        // carried over could make the check below fail.
        grid.setRowBackground(2, 0, 4, QColor(0x80, 0x80, 0x80));
        QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);

        QSqlQuery again = db.prepared(Joined);
        again.addBindValue(QStringLiteral("%"));
        QVERIFY(loader.fill(again, grid, true, true));
        QVERIFY(!grid.background(2, 1).isValid());
        // The spy started after the first fill, so the whole refill, header included, reached the
        // views as one reset.
        QCOMPARE(resets.count(), 1);
    }
};

QTEST_MAIN(TestGridLoader)
#include "tst_gridloader.moc"
