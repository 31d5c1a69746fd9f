/*
 * Runs SqliteTextRows::read against a small SQLite table and checks what reaches its header and
 * row callbacks. QtTest calls init before each test and cleanup after it, so each data row starts
 * with a fresh file and connection. The two share m_name, which the tests use to look the
 * connection up again.
 */
#include "database/SqliteTextRows.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

class TestSqliteTextRows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsAsTexts();
    void failuresSaySo_data();
    void failuresSaySo();

private:
    QTemporaryDir m_dir;
    QString m_name;
};

void TestSqliteTextRows::init()
{
    // A new name for each run names both the connection and the file, so no run sees another's
    // table in the shared m_dir.
    m_name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_dir.filePath(m_name));
    QVERIFY(db.open());
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("create table t(名 VARCHAR, n int, b BLOB)")));
    QVERIFY(
        q.exec(QStringLiteral("insert into t values('甲''s', 7, NULL), (NULL, 8, x'41'), ('乙', 9, NULL)")));
}

void TestSqliteTextRows::cleanup()
{
    // The false keeps database() from reopening a closed connection. No handle may outlive this
    // line, as removeDatabase needs the connection unused.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

void TestSqliteTextRows::rowsAsTexts()
{
    SqliteTextRows reader;
    QStringList names;
    QList<QStringList> rows;
    auto header = [&](const QStringList& columns) { names = columns; };
    auto row = [&](std::span<const QStringView> values) {
        QStringList texts;
        for (QStringView v : values)
            texts << v.toString();
        rows << texts;
    };
    // Of n = 7, 8 and 9 the two bounds leave 7 and 8. The blob x'41' arrives as the text "A".
    QVERIFY(reader.read(QSqlDatabase::database(m_name),
                        QStringLiteral("select 名, n, b from t where n >= ? and n <> ?"), {qint64(7), 9},
                        header, row));
    QCOMPARE(names, QStringList({"名", "n", "b"}));
    QCOMPARE(rows, QList<QStringList>({{"甲's", "7", ""}, {"", "8", "A"}})); // NULL reads as empty

    // A text value is bound as text, quotes and all; a NULL binds as NULL.
    rows.clear();
    // "= ?" finds the row with 7. Only "is ?" can match the NULL name in the row with 8. The empty
    // header callback is allowed.
    QVERIFY(reader.read(QSqlDatabase::database(m_name),
                        QStringLiteral("select n from t where 名 = ? or 名 is ?"),
                        {QStringLiteral("甲's"), QVariant()}, {}, row));
    QCOMPARE(rows, QList<QStringList>({{"7"}, {"8"}}));
}

void TestSqliteTextRows::failuresSaySo_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("closed");

    QTest::newRow("no such table") << "select * from nothing" << false;
    QTest::newRow("more values than places") << "select * from t where n = ?" << false;
    QTest::newRow("closed connection") << "select * from t" << true;
}

void TestSqliteTextRows::failuresSaySo()
{
    QFETCH(QString, statement);
    QFETCH(bool, closed);
    QSqlDatabase db = QSqlDatabase::database(m_name);
    // Closing comes after the lookup, since database(m_name) would open the connection again.
    if (closed)
        db.close();
    SqliteTextRows reader;
    int rows = 0;
    // Three values are passed to each statement, which is too many for the single place in the
    // second row.
    QVERIFY(!reader.read(db, statement, {1, 2, 3}, {}, [&](std::span<const QStringView>) { ++rows; }));
    QVERIFY(!reader.lastError().isEmpty());
    QCOMPARE(rows, 0);
}

QTEST_GUILESS_MAIN(TestSqliteTextRows)
#include "tst_sqlitetextrows.moc"
