/*
 * Checks that CallStorageCheck reports a database that is read-only, damaged or both, and reports
 * nothing for a sound one. Each data row builds a file with 300 calls in a temporary directory,
 * spoils it if asked, and only then opens it on a connection of its own, whose handle goes to the
 * check. At the end the schema is read to see that the check left nothing in it.
 */
#include "CallTablesDatabase.h"
#include "DatabaseDamage.h"
#include "TempProgramDir.h"

#include "database/CallStorageCheck.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// The call tables with enough calls to fill pages of their own, on a file the test can then spoil.
QString databaseWithCalls(const TempProgramDir& home)
{
    const QString path = home.file(QStringLiteral("pkdrm.sj"));
    CallTablesDatabase db(path);
    for (int i = 1; i <= 300; ++i)
        db.exec(QStringLiteral("insert into 电话通道表(关联编号,对方号码) values(?,?)"),
                {QStringLiteral("151120%1").arg(i, 4, 10, QLatin1Char('0')), QString(40, u'8')});
    return path;
}

// The file on a connection of its own, read-write or read-only.
class Connection
{
public:
    // The counter makes each name new, so a data row cannot take over the connection of an earlier
    // one.
    Connection(const QString& path, bool readOnly) : m_name(QStringLiteral("check-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // The result is not looked at here; the test asks isOpen() on the handle before it goes
        // on.
        db.open();
    }
    ~Connection()
    {
        // Passing false fetches the connection without opening it again. The temporary handle is
        // gone at the end of this line, as removeDatabase needs: no handle or query on the
        // connection may still be alive by then.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase handle() const { return QSqlDatabase::database(m_name, false); }

private:
    static inline int s_count = 0;
    QString m_name;
};

} // namespace

class TestCallStorageCheck : public QObject
{
    Q_OBJECT

private slots:
    void findsWhatLosesCalls_data();
    void findsWhatLosesCalls();
};

void TestCallStorageCheck::findsWhatLosesCalls_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("spoiled");
    QTest::addColumn<QStringList>("starts"); // how each problem found begins

    QTest::newRow("sound") << false << false << QStringList();
    QTest::newRow("read-only") << true << false << QStringList{CallStorageCheck::kReadOnly};
    QTest::newRow("damaged call table") << false << true << QStringList{CallStorageCheck::kDamaged};
    QTest::newRow("both") << true << true
                          << QStringList{CallStorageCheck::kReadOnly, CallStorageCheck::kDamaged};
}

void TestCallStorageCheck::findsWhatLosesCalls()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, spoiled);
    QFETCH(QStringList, starts);

    TempProgramDir home;
    const QString path = databaseWithCalls(home);
    if (spoiled)
        QVERIFY(spoilCallTable(path));
    Connection connection(path, readOnly);
    QVERIFY(connection.handle().isOpen());

    const QStringList problems = CallStorageCheck::problems(connection.handle()).texts();
    QCOMPARE(problems.size(), starts.size());
    // Equal sizes make both indexes valid. The order counts too: with both problems, read-only
    // comes before damaged.
    for (int i = 0; i < starts.size(); ++i)
        QVERIFY2(problems[i].startsWith(starts[i]), qPrintable(problems[i]));

    // The check leaves nothing behind in a file it could write.
    QSqlQuery query(connection.handle());
    QVERIFY(query.exec(QStringLiteral("select count(*) from sqlite_master where name = '写入检查'")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 0);
}

QTEST_MAIN(TestCallStorageCheck)
#include "tst_callstoragecheck.moc"
