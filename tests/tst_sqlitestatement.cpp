#include "database/SqliteStatement.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

class TestSqliteStatement : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsAsTexts();
    void failuresSaySo_data();
    void failuresSaySo();
    void statementFollowedByAnotherIsNotWhole_data();
    void statementFollowedByAnotherIsNotWhole();

private:
    // Every row of `statement` as texts; the column names into `names` when given.
    bool read(SqliteStatement& reader, const QString& statement, const QVariantList& values,
              QList<QStringList>& rows, QStringList* names = nullptr);

    QTemporaryDir m_dir;
    QString m_name;
};

void TestSqliteStatement::init()
{
    m_name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_dir.filePath(m_name));
    QVERIFY(db.open());
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("create table t(名 VARCHAR, n int, b BLOB)")));
    QVERIFY(
        q.exec(QStringLiteral("insert into t values('甲''s', 7, NULL), (NULL, 8, x'41'), ('乙', 9, NULL)")));
}

void TestSqliteStatement::cleanup()
{
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

bool TestSqliteStatement::read(SqliteStatement& reader, const QString& statement, const QVariantList& values,
                               QList<QStringList>& rows, QStringList* names)
{
    if (!reader.prepare(statement) || !reader.bind(values))
        return false;
    if (names) {
        for (int c = 0; c < reader.columnCount(); ++c)
            *names << reader.columnName(c);
    }
    while (reader.next()) {
        QStringList texts;
        for (int c = 0; c < reader.columnCount(); ++c)
            texts << reader.text(c).toString();
        rows << texts;
    }
    return !reader.failed();
}

void TestSqliteStatement::rowsAsTexts()
{
    SqliteStatement reader(QSqlDatabase::database(m_name).driver());
    QStringList names;
    QList<QStringList> rows;
    QVERIFY(read(reader, QStringLiteral("select 名, n, b from t where n >= ? and n <> ?"), {qint64(7), 9},
                 rows, &names));
    QCOMPARE(names, QStringList({"名", "n", "b"}));
    QCOMPARE(rows, QList<QStringList>({{"甲's", "7", ""}, {"", "8", "A"}})); // NULL reads as empty

    // A text value is bound as text, quotes and all; a NULL binds as NULL.
    rows.clear();
    QVERIFY(read(reader, QStringLiteral("select n from t where 名 = ? or 名 is ?"),
                 {QStringLiteral("甲's"), QVariant()}, rows));
    QCOMPARE(rows, QList<QStringList>({{"7"}, {"8"}}));
}

void TestSqliteStatement::failuresSaySo_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("closed");

    const QVariantList three{1, 2, 3};
    QTest::newRow("no such table") << "select * from nothing" << three << false;
    QTest::newRow("more values than places") << "select * from t where n = ?" << three << false;
    QTest::newRow("closed connection") << "select * from t" << three << true;
    QTest::newRow("fewer values than places")
        << "select * from t where n = ? or n = ?" << QVariantList{7} << false;
    QTest::newRow("named place") << "select * from t where n = :n" << QVariantList{7} << false;
    QTest::newRow("a value whose form only the driver knows")
        << "select * from t where 名 = ?" << QVariantList{QDate(2024, 5, 1)} << false;
    QTest::newRow("only a comment") << "-- nothing" << QVariantList{} << false;
}

void TestSqliteStatement::failuresSaySo()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, values);
    QFETCH(bool, closed);
    QSqlDatabase db = QSqlDatabase::database(m_name);
    if (closed)
        db.close();
    SqliteStatement reader(db.driver());
    QList<QStringList> rows;
    QVERIFY(!read(reader, statement, values, rows));
    QVERIFY(!reader.lastError().isEmpty());
    QCOMPARE(rows.size(), 0);
}

void TestSqliteStatement::statementFollowedByAnotherIsNotWhole_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("whole");
    QTest::newRow("one") << "select n from t order by n" << true;
    QTest::newRow("one, a semicolon and blanks") << "select n from t order by n; \n" << true;
    QTest::newRow("two") << "select n from t order by n; delete from t" << false;
}

void TestSqliteStatement::statementFollowedByAnotherIsNotWhole()
{
    QFETCH(QString, statement);
    QFETCH(bool, whole);
    SqliteStatement reader(QSqlDatabase::database(m_name).driver());
    QList<QStringList> rows;
    QVERIFY(read(reader, statement, {}, rows));
    QCOMPARE(reader.isWholeText(), whole);
    // Only the first statement runs.
    QCOMPARE(rows, QList<QStringList>({{"7"}, {"8"}, {"9"}}));
    QList<QStringList> left;
    QVERIFY(read(reader, QStringLiteral("select count(*) from t"), {}, left));
    QCOMPARE(left, QList<QStringList>({{"3"}}));
}

QTEST_GUILESS_MAIN(TestSqliteStatement)
#include "tst_sqlitestatement.moc"
