/*
 * Checks how LinkNumbers picks the next link number from the call table, the recording table, the
 * journal beside the recordings and the numbers it has already made in the same run. Each test
 * fills a database in its own TempProgramDir, hands LinkNumbers a fixed date in place of the
 * clock, and asks for one or more numbers. The outcome is read in two places, the return value and
 * CallState::currentLinkNumber, and has to agree in both. A PromptRecorder set up before the first
 * request collects the messages that a refusal brings.
 */
#include "CallTablesDatabase.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"
#include "TestFiles.h"

#include "calls/LinkNumberJournal.h"
#include "calls/LinkNumbers.h"
#include "core/CallState.h"
#include "database/Database.h"

#include <QDir>
#include <QSqlQuery>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>

class TestLinkNumbers : public QObject
{
    Q_OBJECT

private slots:
    void nextNumber_data();
    void nextNumber();
    void unreadableTablesNeverRepeatANumber_data();
    void unreadableTablesNeverRepeatANumber();
    void waitsForAPassingLock();
    void everyRecordingsNumberIsJournaled_data();
    void everyRecordingsNumberIsJournaled();
};

// A number is the date as yymmdd followed by a four-digit counter, so 20 November 2015 starts at
// 1511200001. The counter goes on from the highest one of the same day.
void TestLinkNumbers::nextNumber_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("callRows");
    QTest::addColumn<QStringList>("recordingRows");
    QTest::addColumn<QStringList>("expected"); // one entry per number made in a row; "" = refused
    QTest::addColumn<bool>("refusedMessage");

    const QDate day(2015, 11, 20);
    QTest::newRow("nothing stored") << day << QStringList() << QStringList() << QStringList{"1511200001"}
                                    << false;
    QTest::newRow("same day") << day << QStringList{"1511200006", "1511200007"} << QStringList{"1511200007"}
                              << QStringList{"1511200008"} << false;
    QTest::newRow("earlier day") << day << QStringList{"1511190042"} << QStringList{"1511190042"}
                                 << QStringList{"1511200001"} << false;
    // The largest number stored, 1511210005, belongs to another day and must not be counted on
    // from. Of the numbers beginning with 151120 the highest is 0003, which gives 0004.
    QTest::newRow("later day stored, clock set back") << day << QStringList{"1511210005", "1511200003"}
                                                      << QStringList() << QStringList{"1511200004"} << false;
    // Going by the call table alone would give 0006, but a recording without a call row already
    // holds it, so the result is 0007.
    QTest::newRow("orphan recording row holds the candidate")
        << day << QStringList{"1511200005"} << QStringList{"1511200005", "1511200006"}
        << QStringList{"1511200007"} << false;
    // Nothing is stored between the two requests. The second one can give 0004 only because
    // LinkNumbers remembers the 0003 it has just made.
    QTest::newRow("numbers made in a row without storing")
        << day << QStringList{"1511200002"} << QStringList() << QStringList{"1511200003", "1511200004"}
        << false;
    // Compared as text, 15112000x9 is greater than 1511200002, because x sorts after the digits. A
    // plain text maximum would therefore pick the malformed entry.
    QTest::newRow("malformed stored number ignored") << day << QStringList{"15112000x9", "1511200002"}
                                                     << QStringList() << QStringList{"1511200003"} << false;
    QTest::newRow("later year keeps the form") << QDate(2023, 1, 5) << QStringList{"2301050099"}
                                               << QStringList() << QStringList{"2301050100"} << false;
    // 9999 is still given out. The request after it is refused, as a fifth counter digit would no
    // longer fit the ten-character form.
    QTest::newRow("last of the day") << day << QStringList{"1511209998"} << QStringList()
                                     << QStringList{"1511209999", ""} << true;
    QTest::newRow("day used up") << day << QStringList{"1511209999"} << QStringList() << QStringList{""}
                                 << true;
}

void TestLinkNumbers::nextNumber()
{
    QFETCH(QDate, today);
    QFETCH(QStringList, callRows);
    QFETCH(QStringList, recordingRows);
    QFETCH(QStringList, expected);
    QFETCH(bool, refusedMessage);

    TempProgramDir home;
    CallTablesDatabase db(home.file(QStringLiteral("pkdrm.sj")));
    for (const QString& n : callRows)
        db.addCallRow(n);
    for (const QString& n : recordingRows)
        db.addRecordingRow(n);

    PromptRecorder prompts;
    CallState state;
    state.currentLinkNumber = QStringLiteral("1511200050"); // a stale value must not count
    LinkNumbers numbers(db.handle(), state, [today] { return today; });
    for (const QString& next : expected) {
        // A refusal returns false and also empties currentLinkNumber. Neither the stale value set
        // above nor the number made one round earlier may stay there, or a call could be stored
        // under a number that is not its own.
        QCOMPARE(numbers.newLinkNumber(), !next.isEmpty());
        QCOMPARE(state.currentLinkNumber, next);
    }
    QCOMPARE(prompts.texts(), refusedMessage
                                  ? QStringList{QStringLiteral("今天的关联编号已用完，本次通话无法保存！")}
                                  : QStringList());
}

// With one table gone the other still counts: without the recording table the highest number
// visible is call row 0005, which gives 0006.
void TestLinkNumbers::unreadableTablesNeverRepeatANumber_data()
{
    QTest::addColumn<QStringList>("dropped");      // tables gone before the first number
    QTest::addColumn<bool>("closed");              // the connection is not open at all
    QTest::addColumn<QStringList>("expected");     // "" = refused
    QTest::addColumn<QStringList>("droppedLater"); // tables gone after the first number

    // Stored: call row 0005 and its recording row, and an older recording row 0007 without a call row.
    QTest::newRow("partner table missing")
        << QStringList{"电话录音表"} << false << QStringList{"1511200006"} << QStringList();
    // The recording rows alone reach 0007, hence 0008.
    QTest::newRow("call table missing")
        << QStringList{"电话通道表"} << false << QStringList{"1511200008"} << QStringList();
    QTest::newRow("nothing readable")
        << QStringList{"电话通道表", "电话录音表"} << false << QStringList{""} << QStringList();
    QTest::newRow("no connection") << QStringList() << true << QStringList{"", ""} << QStringList();
    // The first number is 0008, after the recording row 0007. Then both tables go, and 0009 can
    // come only from what this run remembers.
    QTest::newRow("unreadable after a number of this run")
        << QStringList() << false << QStringList{"1511200008", "1511200009"}
        << QStringList{"电话通道表", "电话录音表"};
}

void TestLinkNumbers::unreadableTablesNeverRepeatANumber()
{
    QFETCH(QStringList, dropped);
    QFETCH(bool, closed);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, droppedLater);

    TempProgramDir home;
    CallTablesDatabase db(home.file(QStringLiteral("pkdrm.sj")));
    db.addCallRow(QStringLiteral("1511200005"));
    db.addRecordingRow(QStringLiteral("1511200005"));
    db.addRecordingRow(QStringLiteral("1511200007"));
    for (const QString& table : dropped)
        QVERIFY(db.exec(QStringLiteral("drop table %1").arg(table)));

    PromptRecorder prompts;
    CallState state;
    LinkNumbers numbers(closed ? QSqlDatabase() : db.handle(), state, [] { return QDate(2015, 11, 20); });
    int refusals = 0;
    for (const QString& next : expected) {
        QCOMPARE(numbers.newLinkNumber(), !next.isEmpty());
        QCOMPARE(state.currentLinkNumber, next);
        refusals += next.isEmpty() ? 1 : 0;
        // The result is not checked here, unlike for the drops above: this runs after each number,
        // and from the second round on the tables are already gone.
        for (const QString& table : droppedLater)
            db.exec(QStringLiteral("drop table %1").arg(table));
    }
    // One message for each refusal, so the case without a connection, which asks twice, expects
    // two.
    QCOMPARE(prompts.told.size(), refusals);
    if (refusals > 0)
        QVERIFY(prompts.told.first().contains(QStringLiteral("关联编号")));
}

void TestLinkNumbers::waitsForAPassingLock()
{
    TempProgramDir home;
    const QString path = home.file(QStringLiteral("pkdrm.sj"));
    {
        // The block destroys this helper before Database opens the same file.
        CallTablesDatabase tables(path);
        tables.addCallRow(QStringLiteral("1511200001"));
    }
    PromptRecorder prompts;
    Database database;
    QVERIFY(database.open());

    // Another program holds the file locked while it stores a call, and lets go a moment later.
    std::promise<void> locked;
    std::thread other([&path, &locked] {
        const QString name = QStringLiteral("other-program");
        {
            // Qt allows a connection to be used only in the thread that created it, so the second
            // program's connection is opened inside the thread. The inner block destroys the query
            // and the handle before removeDatabase, which needs the connection to be out of use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery query(db);
            query.exec(QStringLiteral("begin exclusive"));
            query.exec(QStringLiteral("insert into 电话通道表(关联编号) values('1511200002')"));
            // Signalled once the exclusive transaction is open and the row inserted, so the main
            // thread cannot ask for its number before the lock is held.
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            query.exec(QStringLiteral("commit"));
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    locked.get_future().wait();

    CallState state;
    LinkNumbers numbers(database.connection(), state, [] { return QDate(2015, 11, 20); });
    // The result is kept and checked after the join. A failing QVERIFY returns from the function,
    // and destroying a thread that is still joinable would end the whole test program.
    const bool made = numbers.newLinkNumber();
    other.join();
    QVERIFY(made);
    // 0002 was committed while the request waited. Reading before that commit would have given
    // 0002 a second time.
    QCOMPARE(state.currentLinkNumber, QStringLiteral("1511200003"));
    QVERIFY(prompts.requests.isEmpty());
}

// A journal line is the number, a tab, the file name and a line feed. Numbers of the same day
// count like stored ones, while those of other days are kept but not counted.
void TestLinkNumbers::everyRecordingsNumberIsJournaled_data()
{
    QTest::addColumn<QByteArray>("journal"); // beside the recordings before the number is made
    QTest::addColumn<QString>("next");
    QTest::addColumn<QStringList>("entries"); // name=number, afterwards

    // Stored: 1511200005.
    QTest::newRow("no journal yet") << QByteArray() << "1511200006" << QStringList{"new.wav=1511200006"};
    QTest::newRow("a number of an earlier run, never stored")
        << QByteArray("1511200007\ta.wav\n") << "1511200008"
        << QStringList{"a.wav=1511200007", "new.wav=1511200008"};
    QTest::newRow("another day's numbers") << QByteArray("1511190042\ta.wav\n") << "1511200006"
                                           << QStringList{"a.wav=1511190042", "new.wav=1511200006"};
    // The last line has no line feed, yet its 0009 counts and the next number is 0010. The new
    // entry must also begin on a line of its own, or it would run into b.w.
    QTest::newRow("a line cut off by a crash")
        << QByteArray("1511200007\ta.wav\n1511200009\tb.w") << "1511200010"
        << QStringList{"a.wav=1511200007", "b.w=1511200009", "new.wav=1511200010"};
    // Three lines that are skipped: a number with a letter in it, an empty line, and a number
    // without a file name. None of them turns up in the entries read back.
    QTest::newRow("a line that is no entry") << QByteArray("15112x0009\tb.wav\n\n1511200003\t\n")
                                             << "1511200006" << QStringList{"new.wav=1511200006"};
}

void TestLinkNumbers::everyRecordingsNumberIsJournaled()
{
    QFETCH(QByteArray, journal);
    QFETCH(QString, next);
    QFETCH(QStringList, entries);

    TempProgramDir home;
    CallTablesDatabase db(home.file(QStringLiteral("pkdrm.sj")));
    db.addCallRow(QStringLiteral("1511200005"));
    const QString wave = home.file(QStringLiteral("wave/"));
    QVERIFY(QDir().mkpath(wave));
    if (!journal.isEmpty())
        QVERIFY(writeFileBytes(LinkNumberJournal::path(wave), journal));

    PromptRecorder prompts;
    CallState state;
    LinkNumbers numbers(db.handle(), state, [] { return QDate(2015, 11, 20); });
    // Passing the path of the recording is what has the number journaled, under the bare file name
    // new.wav.
    QVERIFY(numbers.newLinkNumber(wave + QStringLiteral("new.wav")));
    QCOMPARE(state.currentLinkNumber, next);

    QStringList kept;
    const QHash<QString, QString> journaled = LinkNumberJournal::read(wave);
    for (auto it = journaled.cbegin(); it != journaled.cend(); ++it)
        kept.append(it.key() + u'=' + it.value());
    // A QHash has no fixed order, so the entries are sorted before they are compared.
    kept.sort();
    QCOMPARE(kept, entries);
    QVERIFY(prompts.requests.isEmpty());
}

QTEST_MAIN(TestLinkNumbers)
#include "tst_linknumbers.moc"
