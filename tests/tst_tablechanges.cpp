#include "CallTablesDatabase.h"
#include "TempProgramDir.h"

#include "database/TableChanges.h"

#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const QString Table = QStringLiteral("电话通道表");

std::vector<qint64> sorted(std::vector<qint64> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A call table with three rows (ids 1, 2, 3) on its own connection.
struct Calls
{
    TempProgramDir home;
    CallTablesDatabase db{home.file(QStringLiteral("pkdrm.sj"))};
    Calls()
    {
        for (const char* link : {"2405010001", "2405010002", "2405010003"})
            db.addCallRow(QString::fromLatin1(link));
    }
};

} // namespace

class TestTableChanges : public QObject
{
    Q_OBJECT

private slots:
    // Every row this connection inserted, changed or deleted is told once; a change rolled back is not.
    void changedRowsAreToldOnce()
    {
        Calls calls;
        TableChanges changes(calls.db.handle(), Table);
        QVERIFY(changes.start());
        QCOMPARE(changes.take(), std::vector<qint64>{});

        QVERIFY(calls.db.exec(QStringLiteral("update 电话通道表 set 时长 = '5' where id = 2")));
        QVERIFY(calls.db.exec(QStringLiteral("delete from 电话通道表 where id = 3")));
        calls.db.addCallRow(QStringLiteral("2405010004"));
        calls.db.addCallRow(QStringLiteral("2405010004")); // refused: the link number is taken
        QSqlDatabase db = calls.db.handle();
        QVERIFY(db.transaction());
        calls.db.addCallRow(QStringLiteral("2405010005"));
        QVERIFY(db.rollback());
        QVERIFY(calls.db.exec(QStringLiteral("update 电话通道表 set 时长 = '6' where id = 2")));

        QCOMPARE(sorted(*changes.take()), (std::vector<qint64>{2, 3, 4}));
        QCOMPARE(changes.take(), std::vector<qint64>{});
    }

    // What the triggers cannot see is not guessed at: the reader is told to read everything, and
    // follows again from its next start.
    void unseenChangesCannotBeTold_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("another connection wrote") << QStringLiteral("other");
        QTest::newRow("the schema changed") << QStringLiteral("schema");
        QTest::newRow("the connection was opened again") << QStringLiteral("reopen");
    }
    void unseenChangesCannotBeTold()
    {
        QFETCH(QString, change);
        Calls calls;
        TableChanges changes(calls.db.handle(), Table);
        QVERIFY(changes.start());
        if (change == QStringLiteral("other")) {
            CallTablesDatabase other(calls.home.file(QStringLiteral("pkdrm.sj")));
            other.addCallRow(QStringLiteral("2405010004"));
        } else if (change == QStringLiteral("schema")) {
            QVERIFY(calls.db.exec(QStringLiteral("create index 电话通道表_时长 on 电话通道表(时长)")));
        } else {
            QSqlDatabase db = calls.db.handle();
            db.close();
            QVERIFY(db.open());
        }
        QVERIFY(!changes.take());
        calls.db.addCallRow(QStringLiteral("2405010005"));
        QVERIFY(!changes.take());

        QVERIFY(changes.start());
        calls.db.addCallRow(QStringLiteral("2405010006"));
        QCOMPARE(changes.take()->size(), size_t(1));
    }

    // Readers of one table on one connection each see every change; one that goes leaves the others'
    // triggers alone.
    void readersDoNotTakeEachOthersChanges()
    {
        Calls calls;
        TableChanges first(calls.db.handle(), Table);
        QVERIFY(first.start());
        auto second = std::make_unique<TableChanges>(calls.db.handle(), Table);
        QVERIFY(second->start());
        calls.db.addCallRow(QStringLiteral("2405010004"));
        QCOMPARE(*second->take(), std::vector<qint64>{4});
        second.reset();
        calls.db.addCallRow(QStringLiteral("2405010005"));
        QCOMPARE(sorted(*first.take()), (std::vector<qint64>{4, 5}));
        // Nothing is left behind in the file: the notes are temporary.
        QCOMPARE(calls.db.rows(QStringLiteral("select count(*) from sqlite_master where name like '%改动%'"))
                     .at(0)
                     .at(0)
                     .toInt(),
                 0);
    }
};

QTEST_MAIN(TestTableChanges)
#include "tst_tablechanges.moc"
