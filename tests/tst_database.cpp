/*
 * Runs the database classes against real files in temporary program directories and checks three
 * things: the result returned, the prompts recorded and what is left on disk. Tests about a
 * database in use build LoggedInDatabase, which creates the file, opens it, adds the call tables
 * and stores one linked call and recording. Tests about creating or opening set up TempProgramDir
 * and PromptRecorder themselves, because there the file must be absent, foreign or placed
 * elsewhere. The small SQL helpers at the top look at the tables directly, so results do not rest
 * on the code under test alone.
 */
#include "TestFiles.h"
#include "database/CallStorageCheck.h"
#include "database/CallTables.h"
#include "database/Database.h"
#include "database/DatabaseCreator.h"
#include "platform/PasswordDigest.h"

#include "DatabaseDamage.h"
#include "ExitRecorder.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// Leaves out SQLite's own tables, such as the sqlite_sequence table that backs autoincrement ids.
// Names sort by their bytes, so zhmm comes before the Chinese names, and the expected lists must
// follow that order. A failed query gives an empty list.
QStringList userTables(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.exec(
        QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%' "
                       "order by name"));
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

QStringList columns(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select name from pragma_table_info(?) order by cid"));
    query.addBindValue(table);
    query.exec();
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

// A table name cannot be bound as a parameter, so it is spliced in between quotes. -1 stands for a
// failed query, which keeps a missing table apart from an empty one, whose count is 0.
int rowCount(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select count(*) from \"%1\"").arg(table)) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Values are bound by position to the question marks in the statement. The result is false when
// SQLite refuses the row, which linkNumberRefused() relies on to see constraints at work.
bool exec(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {})
{
    QSqlQuery query(db);
    query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

// A new database after the first login, with one stored call and its recording.
struct LoggedInDatabase
{
    LoggedInDatabase()
    {
        // The order matters: open() does not create a missing file, and the call tables are added
        // by ensure() on an open connection, not by create().
        QVERIFY(DatabaseCreator::create());
        QVERIFY(database.open());
        CallTables::ensure(database.connection());
        QVERIFY(
            exec(database.connection(),
                 QStringLiteral(
                     "insert into 电话通道表(设备序列号,通道号,对方号码,时间,关联编号) values(?,?,?,?,?)"),
                 {QStringLiteral("SN1"), 1, QStringLiteral("13800138000"),
                  QStringLiteral("2015-11-20 09:05:07"), QStringLiteral("1511200001")}));
        // The recording carries the same link number as the call above. linkNumberRefused_data()
        // repeats this number for its duplicate rows, so the two places must change together.
        QVERIFY(exec(
            database.connection(),
            QStringLiteral("insert into 电话录音表(设备序列号,通道号,关联编号,录音文件) values(?,?,?,?)"),
            {QStringLiteral("SN1"), 1, QStringLiteral("1511200001"), QByteArray("RIFF....")}));
        // ensure() has just reported that it made the tables. Clearing that here lets a test count
        // only the prompts it causes itself.
        prompts.clear();
    }

    // Members are destroyed in reverse order, so the database goes first and the directory holding
    // its file goes last.
    TempProgramDir dir;
    PromptRecorder prompts;
    Database database;
};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, which supplies its rows. A row's columns are fetched by name with QFETCH, so names and
// types must agree on both sides.
class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void schema_data();
    void schema();
    void newDatabaseThenFirstLogin();
    void linkNumberRefused_data();
    void linkNumberRefused();
    void ensureCallTablesKeepsRows_data();
    void ensureCallTablesKeepsRows();
    void callLogIsReadInIndexOrder_data();
    void callLogIsReadInIndexOrder();
    void failedLookupIsReportedAndKeepsRows_data();
    void failedLookupIsReportedAndKeepsRows();
    void failedCreationLeavesNoFile_data();
    void failedCreationLeavesNoFile();
    void existingFileIsNeverRecreated();
    void fileThatIsNoDatabase_data();
    void fileThatIsNoDatabase();
    void damagedDatabaseIsNamedAtOpen_data();
    void damagedDatabaseIsNamedAtOpen();
    void openOfMissingFileCreatesNothing();
    void programDirectoryNames_data();
    void programDirectoryNames();
    void scratchTableDropped();
};

// The lists give the columns in declared order, and schema() also steers by them: a list ending in
// id gets the id check, and one containing 关联编号 uses that column as its key. zhmm has no id and
// skips that check.
void TestDatabase::schema_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("zhmm") << QStringLiteral("zhmm")
                          << QStringList{QStringLiteral("用户名"), QStringLiteral("密码")};
    QTest::newRow("单位") << QStringLiteral("单位")
                          << QStringList{QStringLiteral("目录"), QStringLiteral("单位索引"),
                                         QStringLiteral("dwid"), QStringLiteral("id")};
    QTest::newRow("人员信息")
        << QStringLiteral("人员信息")
        << QStringLiteral(
               "单位 姓名 挂号号 预约医生 病种 预约日期 就诊医生 备注 手机归属 性别 出生日期 工作证号 "
               "手机号码 电话号码 行政职务 身份证号 住址 QQ号码 电子邮件 照片 编号 id")
               .split(QLatin1Char(' '));
    QTest::newRow("电话通道表")
        << QStringLiteral("电话通道表")
        << QStringLiteral("设备序列号 通道号 本地电话 对方号码 呼叫 挂断 响铃 类型 时长 时间 记录情况 操作人 "
                          "是否录音 关联编号 id")
               .split(QLatin1Char(' '));
    QTest::newRow("电话录音表") << QStringLiteral("电话录音表")
                                << QStringList{QStringLiteral("设备序列号"), QStringLiteral("通道号"),
                                               QStringLiteral("关联编号"), QStringLiteral("录音文件"),
                                               QStringLiteral("id")};
}

void TestDatabase::schema()
{
    QFETCH(QString, table);
    QFETCH(QStringList, expected);
    LoggedInDatabase fixture;
    const QSqlDatabase db = fixture.database.connection();
    QCOMPARE(columns(db, table), expected);

    // Texts left out of an insert are '', never NULL; an id is handed out by the engine and not reused.
    const QString key =
        expected.contains(QStringLiteral("关联编号")) ? QStringLiteral("关联编号") : expected.first();
    // The key is the link number where the table has one, because those tables refuse a row whose
    // link number is empty or null. Elsewhere the first column serves, for example 目录 for 单位.
    QVERIFY(exec(db, QStringLiteral("insert into %1(%2) values('k1')").arg(table, key)));
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("select * from %1 where %2 = 'k1'").arg(table, key)));
    QVERIFY(query.next());
    for (const QString& text :
         {QStringLiteral("用户名"), QStringLiteral("密码"), QStringLiteral("目录"), QStringLiteral("姓名"),
          QStringLiteral("编号"), QStringLiteral("备注"), QStringLiteral("设备序列号"),
          QStringLiteral("响铃"), QStringLiteral("时长")}) {
        // One list of names serves all five tables, so names the table lacks are passed over. The
        // key is skipped too, as it holds k1.
        if (expected.contains(text) && text != key) {
            // The null check has to stand apart from the comparison below, since a NULL also reads
            // as an empty string and would pass there.
            QVERIFY2(!query.value(text).isNull(), qPrintable(text));
            QCOMPARE(query.value(text).toString(), QString());
        }
    }
    if (expected.last() == QStringLiteral("id")) {
        const qlonglong first = query.value(QStringLiteral("id")).toLongLong();
        // Removing the newest row is what tells the two id schemes apart. In 电话通道表 the stored call
        // has id 1 and k1 gets 2; once k1 is gone, a plain integer key would give k2 the 2 again,
        // while an autoincrement key gives 3.
        QVERIFY(exec(db, QStringLiteral("delete from %1 where %2 = 'k1'").arg(table, key)));
        QVERIFY(exec(db, QStringLiteral("insert into %1(%2) values('k2')").arg(table, key)));
        QVERIFY(query.exec(QStringLiteral("select id from %1 where %2 = 'k2'").arg(table, key)));
        QVERIFY(query.next());
        QVERIFY(query.value(0).toLongLong() > first);
    }
}

void TestDatabase::newDatabaseThenFirstLogin()
{
    TempProgramDir dir;
    PromptRecorder prompts;
    // The database belongs in the program directory whatever the working directory is.
    QTemporaryDir elsewhere;
    const QString previous = QDir::currentPath();
    // A path taken relative to the working directory would now put the file into elsewhere, which
    // is checked to be empty after create().
    QDir::setCurrent(elsewhere.path());

    QVERIFY(!Database::fileExists());
    QVERIFY(DatabaseCreator::create());
    QVERIFY(QFile::exists(dir.file(QStringLiteral("pkdrm.sj"))));
    // The exact listing also shows that creation leaves no journal or temporary file beside the
    // database.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("pkdrm.sj")});
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());
    // Restored before elsewhere goes out of scope, so that the process does not stand in a
    // directory about to be removed.
    QDir::setCurrent(previous);

    Database database;
    QVERIFY(database.open());
    const QSqlDatabase db = database.connection();
    // Creation makes three tables. The two call tables are still absent here and bring the count
    // to five after ensure() below.
    QCOMPARE(userTables(db),
             (QStringList{QStringLiteral("zhmm"), QStringLiteral("人员信息"), QStringLiteral("单位")}));
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("select 用户名, 密码 from zhmm")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("admin"));
    QVERIFY(PasswordDigest::verify(QString(), query.value(1).toString()));
    // There is exactly one account in a new database.
    QVERIFY(!query.next());
    QCOMPARE(prompts.texts(), QStringList());

    QCOMPARE(CallTables::ensure(db), CallTables::Outcome::Created);
    QCOMPARE(userTables(db).size(), 5);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("初始建表成功")});

    prompts.clear();
    // A second call finds both tables, changes nothing and stays silent, so a later login shows no
    // prompt.
    QCOMPARE(CallTables::ensure(db), CallTables::Outcome::Present);
    QCOMPARE(prompts.texts(), QStringList());
}

void TestDatabase::linkNumberRefused_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariant>("linkNumber");
    for (const QString& table : {QStringLiteral("电话通道表"), QStringLiteral("电话录音表")}) {
        QTest::addRow("%s duplicate", qPrintable(table)) << table << QVariant(QStringLiteral("1511200001"));
        // An empty string and a NULL are different values to SQLite: a unique, not-null column
        // would still accept one empty string. Hence the separate row for a typed null variant,
        // which is bound as NULL.
        QTest::addRow("%s empty", qPrintable(table)) << table << QVariant(QStringLiteral(""));
        QTest::addRow("%s null", qPrintable(table)) << table << QVariant(QMetaType::fromType<QString>());
    }
}

void TestDatabase::linkNumberRefused()
{
    QFETCH(QString, table);
    QFETCH(QVariant, linkNumber);
    LoggedInDatabase fixture;
    const QSqlDatabase db = fixture.database.connection();
    QVERIFY(!exec(db, QStringLiteral("insert into %1(设备序列号,关联编号) values(?,?)").arg(table),
                  {QStringLiteral("SN2"), linkNumber}));
    QCOMPARE(rowCount(db, table), 1);
    // The same statement succeeds for the same device with an unused link number, which shows that
    // the refusal above came from the number and not from the statement or the columns left out.
    QVERIFY(exec(db, QStringLiteral("insert into %1(设备序列号,关联编号) values(?,?)").arg(table),
                 {QStringLiteral("SN2"), QStringLiteral("1511200002")}));
}

// The message depends on which table was missing, though the outcome is Created in both cases. The
// remade table starts with 0 rows and the surviving one keeps its 1, so a lost table must not
// cause the other to be rebuilt.
void TestDatabase::ensureCallTablesKeepsRows_data()
{
    QTest::addColumn<QString>("lost");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("callRows");
    QTest::addColumn<int>("recordingRows");
    QTest::newRow("both present") << QString() << int(CallTables::Outcome::Present) << QStringList() << 1
                                  << 1;
    QTest::newRow("call table lost") << QStringLiteral("电话通道表") << int(CallTables::Outcome::Created)
                                     << QStringList{QStringLiteral("初始建表成功")} << 0 << 1;
    QTest::newRow("recording table lost") << QStringLiteral("电话录音表") << int(CallTables::Outcome::Created)
                                          << QStringList{QStringLiteral("建表成功！")} << 1 << 0;
}

void TestDatabase::ensureCallTablesKeepsRows()
{
    QFETCH(QString, lost);
    QFETCH(int, outcome);
    QFETCH(QStringList, messages);
    QFETCH(int, callRows);
    QFETCH(int, recordingRows);
    LoggedInDatabase fixture;
    const QSqlDatabase db = fixture.database.connection();
    if (!lost.isEmpty())
        QVERIFY(exec(db, QStringLiteral("drop table %1").arg(lost)));

    QCOMPARE(int(CallTables::ensure(db)), outcome);
    QCOMPARE(fixture.prompts.texts(), messages);
    QCOMPARE(userTables(db).size(), 5);
    QCOMPARE(rowCount(db, QStringLiteral("电话通道表")), callRows);
    QCOMPARE(rowCount(db, QStringLiteral("电话录音表")), recordingRows);
}

void TestDatabase::callLogIsReadInIndexOrder_data()
{
    QTest::addColumn<QString>("before"); // run on the logged-in database before the next login
    QTest::newRow("first login") << QString();
    // Stands for a database whose call table is already there and filled: ensure() has to add the
    // index even though it has no table to create. In the next row the index disappears along with
    // its table.
    QTest::newRow("existing database without the index") << QStringLiteral("drop index 电话通道表_时间");
    QTest::newRow("call table lost") << QStringLiteral("drop table 电话通道表");
}

void TestDatabase::callLogIsReadInIndexOrder()
{
    QFETCH(QString, before);
    LoggedInDatabase fixture;
    const QSqlDatabase db = fixture.database.connection();
    if (!before.isEmpty()) {
        QVERIFY(exec(db, before));
        CallTables::ensure(db);
    }

    QSqlQuery plan(db);
    // SQLite describes how it would run the query without running it; the fourth column of each
    // row holds the readable text of a step.
    QVERIFY(
        plan.exec(QStringLiteral("explain query plan select * from 电话通道表 order by 时间 desc, id desc")));
    QStringList steps;
    while (plan.next())
        steps.append(plan.value(3).toString());
    const QString text = steps.join(QLatin1Char('\n'));
    // The full index name is needed, since the table's own name appears in the plan whether or not
    // an index is used.
    QVERIFY2(text.contains(QStringLiteral("电话通道表_时间")), qPrintable(text));
    // SQLite names a temporary B-tree when it has to sort. Its absence means the index delivers
    // the whole order, including id as the tie-break between calls of the same time.
    QVERIFY2(!text.contains(QStringLiteral("TEMP B-TREE")), qPrintable(text));
    QCOMPARE(columns(db, QStringLiteral("电话通道表")).size(), 15);
}

void TestDatabase::failedLookupIsReportedAndKeepsRows_data()
{
    QTest::addColumn<bool>("locked"); // else the connection is closed
    QTest::newRow("connection closed") << false;
    QTest::newRow("database locked by another connection") << true;
}

void TestDatabase::failedLookupIsReportedAndKeepsRows()
{
    QFETCH(bool, locked);
    LoggedInDatabase fixture;
    // QSqlDatabase is a shared handle, so closing or reopening db does the same to the connection
    // held by the fixture. It is closed here for both rows, and connect options take effect only
    // when set before opening.
    QSqlDatabase db = fixture.database.connection();
    db.close();
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
    if (locked) {
        // The look-up itself fails on an open connection: another one holds the file, and this one
        // does not wait for it.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(db.open());
        other.setDatabaseName(db.databaseName());
        QVERIFY(other.open());
        // An exclusive transaction keeps other connections from even reading the file, so the
        // look-up for the tables fails at once with the timeout of 0.
        QVERIFY(exec(other, QStringLiteral("begin exclusive")));
    }

    // A look-up that fails must not be taken for one that finds no tables, or ensure() would go on
    // to create them over existing data.
    QCOMPARE(CallTables::ensure(db), CallTables::Outcome::Failed);
    QCOMPARE(fixture.prompts.requests.size(), 1);
    QVERIFY(fixture.prompts.texts().constFirst().startsWith(QStringLiteral("读取数据库表失败")));

    // The lock has to be released before the counts below can be read through db.
    if (locked)
        QVERIFY(exec(other, QStringLiteral("rollback")));
    other.close();
    // The handle is emptied first because removeDatabase() expects no live copy of the connection;
    // Qt warns and breaks queries still using it.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    // In the closed case the connection is still shut here, while in the locked case it stayed
    // open throughout.
    if (!db.isOpen())
        QVERIFY(db.open());
    QCOMPARE(userTables(db).size(), 5);
    QCOMPARE(rowCount(db, QStringLiteral("电话通道表")), 1);
    QCOMPARE(rowCount(db, QStringLiteral("电话录音表")), 1);
}

void TestDatabase::failedCreationLeavesNoFile_data()
{
    QTest::addColumn<QString>("home");    // relative to a fresh temporary directory
    QTest::addColumn<QString>("blocker"); // a regular file made there first, if any
    QTest::newRow("directory missing") << QStringLiteral("absent/dir") << QString();
    QTest::newRow("directory is a file") << QStringLiteral("plain") << QStringLiteral("plain");
}

void TestDatabase::failedCreationLeavesNoFile()
{
    QFETCH(QString, home);
    QFETCH(QString, blocker);
    TempProgramDir base;
    PromptRecorder prompts;
    if (!blocker.isEmpty())
        QVERIFY(writeFileBytes(base.file(blocker), "x"));
    // Points the program directory below the temporary one, and must come after base is
    // constructed so that this value is the one in force when create() looks for its directory.
    qputenv("VOICEDESK_HOME", base.file(home).toUtf8());

    QVERIFY(!DatabaseCreator::create());
    QCOMPARE(prompts.requests.size(), 1);
    QVERIFY(prompts.texts().constFirst().startsWith(QStringLiteral("数据库文件创建失败")));
    QVERIFY(!Database::fileExists());
    const QStringList left = QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Directories are listed too, so this also shows that create() did not make the missing
    // absent/dir on the way to failing.
    QCOMPARE(left, blocker.isEmpty() ? QStringList() : QStringList{blocker});

    Database database;
    QVERIFY(!database.open());
    QVERIFY(!Database::fileExists());
}

void TestDatabase::existingFileIsNeverRecreated()
{
    TempProgramDir dir;
    PromptRecorder prompts;
    const QByteArray bytes("not a database at all");
    QVERIFY(writeFileBytes(Database::path(), bytes));
    // Existence alone is enough for a refusal; the content is deliberately not a database, and it
    // must come through byte for byte.
    QVERIFY(!DatabaseCreator::create());
    QCOMPARE(readFileBytes(Database::path()), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("pkdrm.sj")});
}

void TestDatabase::fileThatIsNoDatabase_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The length is given because the text has a NUL inside: without it the array would end after
    // the first 15 characters.
    QTest::newRow("text") << QByteArray("Standard Jet DB\0 and more text, not SQLite", 43);
    // SQLite itself accepts a zero-length file as a new, empty database, so the refusal has to
    // come from open().
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short header") << QByteArray("SQLite form");
    // Carries the complete 16-byte SQLite header string, ending NUL included, so a check of that
    // string alone would let it through.
    QTest::newRow("header then garbage") << QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\xA5');
}

void TestDatabase::fileThatIsNoDatabase()
{
    QFETCH(QByteArray, bytes);
    TempProgramDir dir;
    PromptRecorder prompts;
    QVERIFY(writeFileBytes(Database::path(), bytes));

    Database database;
    QVERIFY(!database.open());
    QCOMPARE(prompts.requests.size(), 1);
    QVERIFY(prompts.texts().constFirst().contains(Database::path()));
    QCOMPARE(readFileBytes(Database::path()), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("pkdrm.sj")});
}

void TestDatabase::damagedDatabaseIsNamedAtOpen_data()
{
    QTest::addColumn<QString>("damage");
    // These texts are passed on to damageDatabase() to select the kind of damage, so they must
    // match the names it knows.
    QTest::newRow("file cut to half its length") << "cut";
    QTest::newRow("page size in the header broken") << "page size";
}

// A file that starts as SQLite's do but that SQLite cannot read is named damaged, not merely unopened.
void TestDatabase::damagedDatabaseIsNamedAtOpen()
{
    QFETCH(QString, damage);
    LoggedInDatabase logged;
    // Closed before the damage, so that the open below reads the altered file afresh instead of
    // using a connection from before.
    logged.database.close();
    const QString path = Database::path();
    QVERIFY(damageDatabase(path, damage));
    // Taken after the damage, as the comparison at the end is to show that open() did not write to
    // the file while looking at it.
    const QByteArray damaged = readFileBytes(path);

    QVERIFY(!logged.database.open());
    QCOMPARE(logged.prompts.requests.size(), 1);
    const QString text = logged.prompts.texts().constFirst();
    // The prompt starts with the damage text on its first line and the path on its second;
    // whatever follows the second line break is left open. The same full text must be available
    // from lastErrorText().
    QVERIFY2(text.startsWith(CallStorageCheck::kDamaged + QLatin1Char('\n') + path + QLatin1Char('\n')),
             qPrintable(text));
    QCOMPARE(logged.database.lastErrorText(), text);
    QCOMPARE(readFileBytes(path), damaged);
}

void TestDatabase::openOfMissingFileCreatesNothing()
{
    TempProgramDir dir;
    PromptRecorder prompts;
    Database database;
    QVERIFY(!database.open());
    QVERIFY(!database.isOpen());
    QVERIFY(!database.lastErrorText().isEmpty());
    // SQLite's default is to create a missing file when opening it, which would turn a lost
    // database into an empty one without notice.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestDatabase::programDirectoryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("chinese and blank") << QStringLiteral("语音 通讯");
    // In an SQLite URI file name the question mark starts parameters, the hash a fragment, and %20
    // stands for a blank. Taken that way, mode=memory would even give a database without a file.
    QTest::newRow("uri characters") << QStringLiteral("a?mode=memory#b%20c");
}

void TestDatabase::programDirectoryNames()
{
    QFETCH(QString, name);
    TempProgramDir base;
    PromptRecorder prompts;
    QVERIFY(QDir(base.path()).mkdir(name));
    qputenv("VOICEDESK_HOME", base.file(name).toUtf8());

    QVERIFY(DatabaseCreator::create());
    QVERIFY(QFile::exists(base.file(name) + QStringLiteral("/pkdrm.sj")));
    Database database;
    QVERIFY2(database.open(), qPrintable(database.lastErrorText()));
    QVERIFY(exec(database.connection(), QStringLiteral("insert into 单位(目录,单位索引,dwid) values(?,?,?)"),
                 {QStringLiteral("总院"), -1, QStringLiteral("1")}));
    // Closing and reopening proves that the row reached the file, as a database held in memory
    // would come back without it.
    database.close();
    QVERIFY(database.open());
    QCOMPARE(rowCount(database.connection(), QStringLiteral("单位")), 1);
    // A path cut at the question mark or decoded would leave a second entry, such as a, beside the
    // directory.
    QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{name});
}

void TestDatabase::scratchTableDropped()
{
    LoggedInDatabase fixture;
    const QSqlDatabase db = fixture.database.connection();
    // The condition is false for each row, so ls takes over the columns of 单位 without content.
    QVERIFY(exec(db, QStringLiteral("create table ls as select * from 单位 where 1<>1")));
    fixture.database.dropScratchTable();
    QVERIFY(!userTables(db).contains(QStringLiteral("ls")));
    fixture.database.dropScratchTable(); // already gone: nothing happens
    QCOMPARE(userTables(db).size(), 5);
}

// The test class is declared in this .cpp file, so the code that moc generates for it is included
// below; Qt Test finds the slots through it.
QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
