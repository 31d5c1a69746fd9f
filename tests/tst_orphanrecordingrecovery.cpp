/*
 * Runs the recovery of recordings whose calls have no database row, on a desk built by each test,
 * and checks which calls it then stores. A test writes wave files and inserts rows first, calls
 * recover() after that, and compares its return value with the rows, the log, the prompts and the
 * journal. Rows and files are tied together by link numbers, by the recording bytes or path, and
 * by the details in a file's name. The data-driven tests call recover() twice, since a second run
 * has to find nothing left to store.
 */
#include "CallStoringHome.h"
#include "TestFiles.h"

#include "box/PcmWaveFile.h"
#include "calls/CallRecordWriter.h"
#include "calls/LinkNumberJournal.h"
#include "calls/OrphanRecordingRecovery.h"
#include "calls/RecordingFileName.h"
#include "core/CallState.h"
#include "core/OperationsLog.h"
#include "core/StartupSettings.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// 16000 data bytes count as one second, so 3 seconds give 48000 bytes behind the header, and 0
// seconds give a header with no samples. Two calls with the same arguments return identical bytes,
// which the tests of equal recordings rely on; another sample value keeps the length and changes
// the content.
QByteArray waveOfSeconds(int seconds, char sample = '\x05')
{
    const quint32 bytes = static_cast<quint32>(seconds * 16000);
    return PcmWaveFile::header(PcmWaveFile::Format{}, bytes) + QByteArray(bytes, sample);
}

// Adds row-writing helpers to the desk, whose db, log, prompts, wave() and recover() come from the
// base. The inherited constructor takes the audio storage setting as text.
struct Fixture : CallStoringHome
{
    using CallStoringHome::CallStoringHome;
    // Writes a call together with its recording row. 设备序列号 and 通道号 stay unset, so such a call
    // carries less than storeCallOfRecording() writes. The default number is an empty string, not
    // a null one.
    void storeCall(const QString& link, const QString& time, const QByteArray& recording,
                   const QString& remoteNumber = QStringLiteral("")) const
    {
        db.exec(QStringLiteral("insert into 电话通道表(关联编号,时间,对方号码) values(?,?,?)"),
                {link, time, remoteNumber});
        db.exec(QStringLiteral("insert into 电话录音表(关联编号,录音文件) values(?,?)"), {link, recording});
    }
    // The call a recording of the desk's name was stored as, whose recording was deleted afterwards.
    void storeCallOfRecording(const QString& link, const QString& name, int seconds) const
    {
        // Serial, number and start are taken from the file name itself, so the row agrees with
        // what the name says. 时间 is the end of the call: a start of 09:00:00 and 1 second give
        // 09:00:01. No row goes into 电话录音表, which is what a deleted recording leaves behind.
        const std::optional<RecordingFileName::NameParts> parts = RecordingFileName::parse(name);
        // QVERIFY returns from the enclosing function on failure, so this helper has to return
        // void. It leaves only the helper: the test is marked failed, but its caller runs on.
        QVERIFY(parts);
        QVERIFY(db.exec(
            QStringLiteral("insert into 电话通道表(关联编号,设备序列号,通道号,对方号码,呼叫,时长,时间) "
                           "values(?,?,1,?,'呼入',?,?)"),
            {link, parts->serial, parts->number, QString::number(seconds),
             parts->startedAt.addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}));
    }
    // The numbers of the calls stored since the rows of links were, in order.
    QStringList numbersStoredBesides(const QStringList& links) const
    {
        QStringList numbers;
        for (const QVariantList& row : db.rows(QStringLiteral("select 关联编号, 对方号码 from 电话通道表")))
            if (!links.contains(row[0].toString()))
                numbers.append(row[1].toString());
        // The query has no order by, so sorting makes the result comparable. Expected lists have
        // to be written in sorted text order too.
        numbers.sort();
        return numbers;
    }
};

// The first ten columns stand in the order of the expected row texts, and index 10 is the
// recording. The inner join yields nothing for a call without a recording row, so a test using it
// also proves that this row was written.
const QString kCallColumns = QStringLiteral(
    "select c.关联编号,c.设备序列号,c.通道号,c.本地电话,c.对方号码,c.呼叫,c.挂断,c.时长,c.时间,c.是否录音,"
    "r.录音文件 from 电话通道表 c join 电话录音表 r on r.关联编号 = c.关联编号 where c.关联编号 = ?");

} // namespace

// Qt Test runs the private slots as tests and calls a slot's _data function before it, matching
// the two by name. A renamed test therefore needs its _data function renamed with it.
class TestOrphanRecordingRecovery : public QObject
{
    Q_OBJECT

private slots:
    void unstoredRecordingsBecomeCalls_data();
    void unstoredRecordingsBecomeCalls();
    void storedAndOlderFilesAreLeftAlone_data();
    void storedAndOlderFilesAreLeftAlone();
    void recordingsOfTheSameBytesAreToldApart_data();
    void recordingsOfTheSameBytesAreToldApart();
    void manyRecordingsOfTheSameBytes_data();
    void manyRecordingsOfTheSameBytes();
    void callsStoredTogetherTakeNumbersInTurn();
};

void TestOrphanRecordingRecovery::unstoredRecordingsBecomeCalls_data()
{
    QTest::addColumn<QString>("storeAudio");
    QTest::addColumn<QString>("name");
    // Sets the length of the audio written, and has to agree with 时长 and 时间 in the row below.
    QTest::addColumn<int>("seconds");
    // 关联编号 … 是否录音, as texts; 时间 is when the call ended, its start and its seconds
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<bool>("laterCallStored"); // a call was stored after the file was last written
    QTest::addColumn<QString>("journaled");    // the number it was given when it started

    // The file starts at 09:05:07 and holds 3 seconds, so the call ended at 09:05:10. The 2 at the
    // end of the name plays no part in the duration. The link number is the day, 151120, followed
    // by four digits: the seeded call holds 0005, so this one gets 0006.
    QTest::newRow("incoming, audio stored")
        << "否"
        << "S12 1号 2015-11-20  09-05-07 来电 13800138000 2.wav" << 3
        << QStringList{"1511200006",          "S12", "1", "", "13800138000", "呼入", "空闲", "3",
                       "2015-11-20 09:05:10", "是"}
        << false << "";
    // An empty setting has to act like 否: the bytes go into the row, not the path.
    QTest::newRow("incoming, setting empty: audio stored")
        << ""
        << "S12 1号 2015-11-20  09-05-07 来电 13800138000 2.wav" << 3
        << QStringList{"1511200006",          "S12", "1", "", "13800138000", "呼入", "空闲", "3",
                       "2015-11-20 09:05:10", "是"}
        << false << "";
    // For an outgoing call the number from the name belongs in 本地电话 and 对方号码 stays empty. The "
    // (2)" before the extension must not end up in the number.
    QTest::newRow("outgoing with a suffix, path stored")
        << "是"
        << "S12 2号 2015-11-20  10-00-00 去电 888 (2).wav" << 2
        << QStringList{"1511200006", "S12", "2", "888", "", "呼出", "空闲", "2", "2015-11-20 10:00:02", "是"}
        << false << "";
    // A header without samples gives 时长 0 and 是否录音 否, and the end equals the start. The recording
    // row is still expected.
    QTest::newRow("missed, no audio")
        << "否"
        << "S12 1号 2015-11-20  11-00-00 未接 999 1.wav" << 0
        << QStringList{"1511200006", "S12", "1", "", "999", "未接", "空闲", "0", "2015-11-20 11:00:00", "否"}
        << false << "";
    // The four digits count per day: the seeded 1511200005 belongs to the 20th, so the 21st begins
    // at 0001.
    QTest::newRow("a day with no call yet")
        << "否"
        << "S12 1号 2015-11-21  08-00-00 来电 888 1.wav" << 1
        << QStringList{"1511210001", "S12", "1", "", "888", "呼入", "空闲", "1", "2015-11-21 08:00:01", "是"}
        << false << "";
    // The later call has a 时间 of now but a link number of 2015-11-20, so the next number of that
    // day is still 0006.
    QTest::newRow("its row failed, a later call was stored")
        << "否"
        << "S12 1号 2015-11-20  09-30-00 来电 777 1.wav" << 2
        << QStringList{"1511200006", "S12", "1", "", "777", "呼入", "空闲", "2", "2015-11-20 09:30:02", "是"}
        << true << "";
    // 0003 is lower than the seeded 0005 but free, so the journaled number wins over the next one
    // in turn.
    QTest::newRow("the number it was shown with")
        << "否"
        << "S12 1号 2015-11-20  09-05-07 来电 888 1.wav" << 1
        << QStringList{"1511200003", "S12", "1", "", "888", "呼入", "空闲", "1", "2015-11-20 09:05:08", "是"}
        << false << "1511200003";
    // The journaled 0005 is the seeded call's own number, so the recovered call has to fall back
    // to 0006.
    QTest::newRow("its number taken by another call")
        << "否"
        << "S12 1号 2015-11-20  09-05-07 来电 888 1.wav" << 1
        << QStringList{"1511200006", "S12", "1", "", "888", "呼入", "空闲", "1", "2015-11-20 09:05:08", "是"}
        << false << "1511200005";
}

void TestOrphanRecordingRecovery::unstoredRecordingsBecomeCalls()
{
    QFETCH(QString, storeAudio);
    QFETCH(QString, name);
    QFETCH(int, seconds);
    QFETCH(QStringList, row);
    QFETCH(bool, laterCallStored);
    QFETCH(QString, journaled);

    Fixture desk(storeAudio);
    const QDateTime now = QDateTime::currentDateTime();
    // This call is the newest one stored, against which the age of the file is measured. With a
    // time in 2015, the file written just now is newer than it.
    desk.storeCall(QStringLiteral("1511200005"),
                   laterCallStored ? now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                   : QStringLiteral("2015-11-20 09:00:00"),
                   "RIFF");
    const QString path = desk.wave(name);
    const QByteArray audio = waveOfSeconds(seconds);
    QVERIFY(writeFileBytes(path, audio));
    if (!journaled.isEmpty())
        QVERIFY(LinkNumberJournal::record(path, journaled));
    if (laterCallStored) {
        // Moves the file to ten minutes before the stored call. That is still recovered, while the
        // two days used in storedAndOlderFilesAreLeftAlone() are not. ReadWrite keeps the content,
        // whereas WriteOnly alone would truncate the recording.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(now.addSecs(-600), QFileDevice::FileModificationTime));
    }

    QCOMPARE(desk.recover(), 1);
    // Looked up by the expected link number, so a call stored under another number shows up here
    // as zero rows.
    const QList<QVariantList> rows = desk.db.rows(kCallColumns, {row.first()});
    QCOMPARE(rows.size(), 1);
    QStringList texts;
    for (int i = 0; i < row.size(); ++i)
        texts.append(rows[0][i].toString());
    QCOMPARE(texts, row);
    // With 是 the column holds the file's path as UTF-8, otherwise the whole file with its header.
    QCOMPARE(rows[0][10].toByteArray(), storeAudio == QStringLiteral("是") ? path.toUtf8() : audio);
    QVERIFY(desk.log.text().startsWith(OrphanRecordingRecovery::kLogLabel + row.first()));
    QVERIFY(desk.log.text().endsWith(QStringLiteral("路径=") + path));
    QVERIFY(QFile::exists(path));
    QVERIFY(desk.prompts.requests.isEmpty());

    // The journal no longer needs the stored call's number.
    QCOMPARE(LinkNumberJournal::read(desk.wave(QString())), (QHash<QString, QString>()));

    // Stored once: the next start finds the file referred to.
    QCOMPARE(desk.recover(), 0);
    // The seeded call and the recovered one.
    QCOMPARE(desk.db.rows(QStringLiteral("select count(*) from 电话通道表"))[0][0].toInt(), 2);
}

void TestOrphanRecordingRecovery::storedAndOlderFilesAreLeftAlone_data()
{
    QTest::addColumn<QString>("storeAudio");
    // of the file: "path", "bytes", "older", "foreign", "headerless", "deleted" (its call is stored, its
    // recording row was deleted on the query page), "used up" (its day has no number left: the operator
    // was told so when the call ended, and is not told again)
    QTest::addColumn<QString>("kind");

    QTest::newRow("row holds its path") << "是"
                                        << "path";
    QTest::newRow("row holds its bytes") << "否"
                                         << "bytes";
    QTest::newRow("written days before the newest call") << "否"
                                                         << "older";
    QTest::newRow("not named by the desk") << "否"
                                           << "foreign";
    QTest::newRow("no header") << "否"
                               << "headerless";
    QTest::newRow("its recording deleted, its call stored") << "否"
                                                            << "deleted";
    QTest::newRow("its day's numbers used up") << "否"
                                               << "used up";
}

void TestOrphanRecordingRecovery::storedAndOlderFilesAreLeftAlone()
{
    QFETCH(QString, storeAudio);
    QFETCH(QString, kind);

    Fixture desk(storeAudio);
    // Apart from "foreign", the name is one the desk gives, so the reason for leaving the file
    // alone has to come from the rows, the content or the age.
    const QString path = desk.wave(kind == QStringLiteral("foreign")
                                       ? QStringLiteral("song.wav")
                                       : QStringLiteral("S12 1号 2015-11-20  09-05-07 来电 888 2.wav"));
    const QByteArray audio = kind == QStringLiteral("headerless") ? QByteArray() : waveOfSeconds(1);
    QVERIFY(writeFileBytes(path, audio));
    // One minute old, hence older than the file just written. For the kinds other than "older",
    // the file's age is thus not what keeps it from being recovered.
    const QString newest =
        QDateTime::currentDateTime().addSecs(-60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (kind == QStringLiteral("path"))
        desk.storeCall(QStringLiteral("1511200001"), newest, path.toUtf8());
    else if (kind == QStringLiteral("bytes"))
        desk.storeCall(QStringLiteral("1511200001"), newest, audio);
    else if (kind == QStringLiteral("used up"))
        desk.storeCall(QStringLiteral("1511209999"), newest, "other");
    else
        desk.storeCall(QStringLiteral("1511200001"), newest, "other");
    // The values repeat the file's name and length: S12, channel 1, number 888, and 09:05:07 plus
    // 1 second gives 09:05:08. Changing the name or the audio above means changing them here, or
    // the call no longer matches the file.
    if (kind == QStringLiteral("deleted"))
        QVERIFY(desk.db.exec(
            QStringLiteral("insert into 电话通道表(关联编号,设备序列号,通道号,对方号码,呼叫,时长,时间) "
                           "values('1511200002','S12',1,'888','呼入','1','2015-11-20 09:05:08')")));
    if (kind == QStringLiteral("older")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    }

    const QString countCalls = QStringLiteral("select count(*) from 电话通道表");
    // Counted beforehand because the kinds differ: "deleted" starts with two calls, the others
    // with one.
    const int calls = desk.db.rows(countCalls)[0][0].toInt();
    QCOMPARE(desk.recover(), 0);
    QCOMPARE(desk.db.rows(countCalls)[0][0].toInt(), calls);
    QVERIFY(desk.log.text().isEmpty());
    QVERIFY(QFile::exists(path));
    // Matters most for "used up", where recovery meets a day whose last number, 9999, is taken and
    // has to stay silent.
    QCOMPARE(desk.prompts.texts(), QStringList());
}

// Recordings cut off at the same point (a header only, the same seconds of the same signal) hold the same
// bytes: each stored row stands for one file, so a second file of those bytes is still a lost call.
void TestOrphanRecordingRecovery::recordingsOfTheSameBytesAreToldApart_data()
{
    QTest::addColumn<QString>("storedName"); // its row holds the bytes, 对方号码 111
    QTest::addColumn<QString>("lostName");
    QTest::addColumn<QString>("lostNumber");

    QTest::newRow("another caller, later") << "S12 1号 2015-11-20  09-05-07 来电 111 1.wav"
                                           << "S12 1号 2015-11-20  09-06-00 来电 222 1.wav"
                                           << "222";
    // The lost file comes first by name here. If name order alone decided, it would take the row
    // of 111 and the wrong call would be stored, so the number has to be compared first.
    QTest::newRow("another caller, earlier") << "S12 1号 2015-11-20  09-05-07 来电 111 1.wav"
                                             << "S12 1号 2015-11-20  09-04-00 未接 222 1.wav"
                                             << "222";
    // Number and start are equal, so nothing but the suffix tells the files apart. One row
    // accounts for one of them, and a second call of 111 is expected.
    QTest::newRow("the same caller in the same second") << "S12 1号 2015-11-20  09-05-07 来电 111 1.wav"
                                                        << "S12 1号 2015-11-20  09-05-07 来电 111 1 (2).wav"
                                                        << "111";
}

void TestOrphanRecordingRecovery::recordingsOfTheSameBytesAreToldApart()
{
    QFETCH(QString, storedName);
    QFETCH(QString, lostName);
    QFETCH(QString, lostNumber);

    Fixture desk(QStringLiteral("否"));
    // Zero seconds leave a bare header, so the two files are equal byte for byte whatever their
    // names say.
    const QByteArray audio = waveOfSeconds(0);
    QVERIFY(writeFileBytes(desk.wave(storedName), audio));
    QVERIFY(writeFileBytes(desk.wave(lostName), audio));
    desk.storeCall(QStringLiteral("1511200001"), QStringLiteral("2015-11-20 09:05:10"), audio,
                   QStringLiteral("111"));

    QCOMPARE(desk.recover(), 1);
    // Leaves out the seeded call, so the one row remaining is the recovered call.
    const QList<QVariantList> rows =
        desk.db.rows(QStringLiteral("select c.对方号码, r.录音文件 from 电话通道表 c join 电话录音表 r on "
                                    "r.关联编号 = c.关联编号 where c.关联编号 <> '1511200001'"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toString(), lostNumber);
    QCOMPARE(rows[0][1].toByteArray(), audio);
    // The same caller's two files differ in nothing the rows hold: either may be the one logged.
    const bool sameCaller = lostNumber == QStringLiteral("111");
    QVERIFY(desk.log.text().endsWith(QStringLiteral("路径=") + desk.wave(lostName)) ||
            (sameCaller && desk.log.text().endsWith(QStringLiteral("路径=") + desk.wave(storedName))));

    QCOMPARE(desk.recover(), 0);
    QCOMPARE(desk.db.rows(QStringLiteral("select count(*) from 电话通道表"))[0][0].toInt(), 2);
}

// Files of the same bytes (missed calls: a header only) among rows of those bytes: each row stands for one
// file, a file's own number first, then in the order of the files' names, each taking the row of the
// lowest link number of its two days that is still free; the files left over are calls never stored,
// unless their calls are.
void TestOrphanRecordingRecovery::manyRecordingsOfTheSameBytes_data()
{
    QTest::addColumn<QString>("storeAudio");
    QTest::addColumn<QStringList>("files"); // names; each holds the same bytes
    // "link number": a recording row of those bytes, its call of that number; "link number other": of
    // the same length, other bytes; "link number path": the path of the file of that number
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("callsStored"); // files whose calls are stored, their recordings deleted
    QTest::addColumn<QStringList>("expected");    // numbers of the calls stored

    const QString a = QStringLiteral("S12 1号 2015-11-20  09-00-00 未接 111 0.wav");
    const QString b = QStringLiteral("S12 1号 2015-11-20  09-01-00 未接 222 0.wav");
    const QString c = QStringLiteral("S12 1号 2015-11-20  09-02-00 未接 333 0.wav");
    const QString no = QStringLiteral("否");
    // Files a and c find rows with their own numbers, 111 and 333. File b has none left and
    // becomes a call.
    QTest::newRow("more files than rows")
        << no << QStringList{a, b, c} << QStringList{"1511200001 111", "1511200002 333"} << QStringList()
        << QStringList{"222"};
    // 999 is no file's number, so a, first by name, takes the row and b is left over.
    QTest::newRow("rows of other numbers, in the files' order")
        << no << QStringList{a, b} << QStringList{"1511200001 999"} << QStringList() << QStringList{"222"};
    // The row carries b's number, so b takes it although a comes first by name, and a is left
    // over.
    QTest::newRow("the own number before the order")
        << no << QStringList{a, b} << QStringList{"1511200001 222"} << QStringList() << QStringList{"111"};
    // Three rows account for three files even though no number agrees, so nothing is stored.
    QTest::newRow("as many rows as files, none of their numbers")
        << no << QStringList{a, b, c} << QStringList{"1511200007 888", "1511200003 999", "1511200005 777"}
        << QStringList() << QStringList();
    // The second row has b's number and length but other content, so it cannot stand for b.
    // Comparing lengths alone would lose this call.
    QTest::newRow("the same length, other bytes")
        << no << QStringList{a, b} << QStringList{"1511200001 111", "1511200002 222 other"} << QStringList()
        << QStringList{"222"};
    // File a takes the 999 row although its call is stored. If it were passed over, b would take
    // that row and the call of 222 would never be stored.
    QTest::newRow("a stored call's file takes a row as well")
        << no << QStringList{a, b} << QStringList{"1511200001 999"} << QStringList{a} << QStringList{"222"};
    // File a uses up the row; b and c are left without one, but their calls exist, so nothing is
    // stored.
    QTest::newRow("every call of those bytes stored")
        << no << QStringList{a, b, c} << QStringList{"1511200001 999"} << QStringList{a, b, c}
        << QStringList();
    // chopped(4) drops ".wav" so that the suffix can go before it. Once the first file's call is
    // stored, it accounts for the second file as well, being the same number and second.
    QTest::newRow("the same caller twice in one second, no row: the call is stored once")
        << no << QStringList{a, a.chopped(4) + QStringLiteral(" (2).wav")} << QStringList() << QStringList()
        << QStringList{"111"};
    // The path row stands for a and no other file. The 999 row holds bytes and still counts under
    // the setting 是, so b takes it and c is left over.
    QTest::newRow("rows holding paths are their files' only")
        << QStringLiteral("是") << QStringList{a, b, c}
        << QStringList{"1511200001 111 path", "1511200002 999"} << QStringList() << QStringList{"333"};

    const QString lastMoment = QStringLiteral("S12 1号 2015-11-20  23-59-59 未接 111 0.wav");
    const QString nextDay = QStringLiteral("S12 1号 2015-11-21  00-00-30 未接 222 0.wav");
    // One second of audio from 23:59:59 ends at midnight, so a link number of the 21st can belong
    // to a file named for the 20th. A file's two days are that of its name and the one after.
    QTest::newRow("a row of the next day, started in the last moment")
        << no << QStringList{lastMoment} << QStringList{"1511210001 111"} << QStringList() << QStringList();
    // The reverse does not hold: a file of the 21st looks at the 21st and 22nd, so a row of the
    // 20th is not its own even with the same number, 222.
    QTest::newRow("a row of the day before is another call's")
        << no << QStringList{nextDay} << QStringList{"1511200009 222"} << QStringList() << QStringList{"222"};
    // The file of the 20th may take either row, that of the 21st just 1511210001. Taking the lower
    // 1511200009 first leaves a row for both; the other choice would leave the second file without
    // one. The rows are inserted highest first, so insertion order cannot give the right result by
    // chance.
    QTest::newRow("the lower link number of the two days first")
        << no << QStringList{lastMoment, nextDay} << QStringList{"1511210001 888", "1511200009 999"}
        << QStringList() << QStringList();
}

void TestOrphanRecordingRecovery::manyRecordingsOfTheSameBytes()
{
    QFETCH(QString, storeAudio);
    QFETCH(QStringList, files);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, callsStored);
    QFETCH(QStringList, expected);

    Fixture desk(storeAudio);
    const QByteArray audio = waveOfSeconds(1);
    for (const QString& name : std::as_const(files))
        QVERIFY(writeFileBytes(desk.wave(name), audio));
    QStringList links;
    for (const QString& row : std::as_const(rows)) {
        // The third word is optional, hence value(2), which gives an empty string where an index
        // would be out of range.
        const QStringList parts = row.split(u' ');
        QByteArray recording = audio;
        if (parts.value(2) == QStringLiteral("other"))
            recording = waveOfSeconds(1, '\x06');
        // The spaces on both sides make the number match as a whole word of the name, not as part
        // of another number.
        for (const QString& name : std::as_const(files))
            if (parts.value(2) == QStringLiteral("path") && name.contains(u' ' + parts[1] + u' '))
                recording = desk.wave(name).toUtf8();
        desk.storeCall(parts[0], QStringLiteral("2015-11-20 09:05:10"), recording, parts[1]);
        links.append(parts[0]);
    }
    for (qsizetype i = 0; i < callsStored.size(); ++i) {
        // Gives 1511200020 and up, clear of the link numbers used in the data rows.
        const QString link = QStringLiteral("15112000%1").arg(20 + i);
        // The 1 second has to equal the length of the audio written above, since it sets the
        // stored duration and end time.
        desk.storeCallOfRecording(link, callsStored[i], 1);
        links.append(link);
    }

    QCOMPARE(desk.recover(), int(expected.size()));
    QCOMPARE(desk.numbersStoredBesides(links), expected);
    QCOMPARE(desk.recover(), 0);
    QCOMPARE(desk.numbersStoredBesides(links), expected);
}

// Each call stored takes the number it was shown with while that is free, else the next after those
// stored and journaled, the calls stored before it in this run included.
void TestOrphanRecordingRecovery::callsStoredTogetherTakeNumbersInTurn()
{
    Fixture desk(QStringLiteral("否"));
    desk.storeCall(QStringLiteral("1511200005"), QStringLiteral("2015-11-20 08:00:00"), "RIFF");
    // Listed in name order, and paired by index with the journaled numbers below.
    const QStringList names = {QStringLiteral("S12 1号 2015-11-20  09-00-00 来电 111 1.wav"),
                               QStringLiteral("S12 1号 2015-11-20  09-10-00 来电 222 1.wav"),
                               QStringLiteral("S12 1号 2015-11-20  09-20-00 来电 333 1.wav"),
                               QStringLiteral("S12 1号 2015-11-20  09-30-00 来电 444 1.wav")};
    // In turn: taken by the seeded call, free though lower than it, not journaled, and free but
    // higher than it.
    const QStringList journaled = {QStringLiteral("1511200005"), QStringLiteral("1511200002"), QString(),
                                   QStringLiteral("1511200009")};
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A different sample value for each file keeps the contents distinct, so no recording can
        // be taken for another's.
        QVERIFY(writeFileBytes(desk.wave(names[i]), waveOfSeconds(1, char(i + 1))));
        if (!journaled[i].isEmpty())
            QVERIFY(LinkNumberJournal::record(desk.wave(names[i]), journaled[i]));
    }

    QCOMPARE(desk.recover(), 4);
    // The seeded call has no number and drops out; ordering by number makes the list below
    // predictable.
    const QList<QVariantList> rows = desk.db.rows(
        QStringLiteral("select 对方号码, 关联编号 from 电话通道表 where 对方号码 <> '' order by 对方号码"));
    QStringList numbers;
    for (const QVariantList& row : rows)
        numbers.append(row[0].toString() + u' ' + row[1].toString());
    // 222 and 444 keep their journaled numbers. 111 finds 0005 taken and continues after the
    // highest number known, the journaled 0009, so it gets 0010 and not the free 0006. 333 then
    // follows with 0011.
    QCOMPARE(numbers, (QStringList{"111 1511200010", "222 1511200002", "333 1511200011", "444 1511200009"}));
    // The entry of 111 has to go too, although its call was stored under another number.
    QCOMPARE(LinkNumberJournal::read(desk.wave(QString())), (QHash<QString, QString>()));
}

// The test class is declared in a source file, so the meta-object code that moc makes for it has
// to be included after the class.
QTEST_MAIN(TestOrphanRecordingRecovery)
#include "tst_orphanrecordingrecovery.moc"
