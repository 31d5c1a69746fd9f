/*
 * Drives a CallFinisher through the end of a recording and checks what it leaves behind: the
 * commands sent to a fake phone box, the log text, the rows of a temporary call database, the
 * prompts and the cleared call state. The tests fill a CallState and give the box its answers
 * first, then build the finisher on them and call it. Stored rows are read back with SQL, so the
 * record writer is exercised along with the finisher. The _data functions keep the inputs and the
 * expected outcome of a run side by side.
 */
#include "CallTablesDatabase.h"
#include "FakePhoneBox.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "box/BoxFacts.h"
#include "calls/CallFinisher.h"
#include "calls/CallRecordWriter.h"
#include "core/CallState.h"
#include "core/OperationsLog.h"
#include "core/SettingsReader.h"
#include "core/StartupSettings.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The length is passed because the literal holds zero bytes; built from the bare literal, the
// array would stop at the first of them.
const QByteArray
    kWave("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\0\0\0\0", 44);

} // namespace

// Qt Test pairs the slots by name: a slot ending in _data fills a table, and the slot without the
// suffix runs once for each row of it.
class TestCallFinisher : public QObject
{
    Q_OBJECT

private slots:
    void finishing_data();
    void finishing();
    void recordingThatFailedIsStoredAsNotRecorded_data();
    void recordingThatFailedIsStoredAsNotRecorded();
    void pauseAndResume_data();
    void pauseAndResume();
};

// The first five columns are what the run is given, the last five what it must produce. The log
// seconds and the stored duration are separate columns because they can differ for one reply.
void TestCallFinisher::finishing_data()
{
    QTest::addColumn<QString>("callKind");
    QTest::addColumn<QString>("storeAudio");
    QTest::addColumn<QString>("seconds"); // the box's reply
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QString>("logLabel");
    QTest::addColumn<QString>("logSeconds");
    QTest::addColumn<QString>("stored"); // "path", "wave" or "empty"
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("duration");

    QTest::newRow("incoming, audio stored") << "来电"
                                            << "否"
                                            << "35" << true << 4 << "\r\n来电停止文件路径:时长="
                                            << "35"
                                            << "wave"
                                            << "是"
                                            << "35";
    QTest::newRow("incoming, path stored") << "来电"
                                           << "是"
                                           << "35" << true << 4 << "\r\n来电停止文件路径:时长="
                                           << "35"
                                           << "path"
                                           << "是"
                                           << "35";
    // An empty setting counts as "store the audio", so the bytes of the file are expected in the
    // database, not its path.
    QTest::newRow("setting empty stores audio") << "来电"
                                                << ""
                                                << "35" << true << 4 << "\r\n来电停止文件路径:时长="
                                                << "35"
                                                << "wave"
                                                << "是"
                                                << "35";
    // The trailing space matters: "是 " is not the exact text "是", so the audio is stored here
    // although "是" alone stores the path.
    QTest::newRow("setting not exactly 是") << "去电"
                                            << "是 "
                                            << "12" << true << 7 << "\r\n录音停止文件路径:时长="
                                            << "12"
                                            << "wave"
                                            << "是"
                                            << "12";
    // The log repeats the box's reply as it came, 12.7, while the duration in the row drops the
    // fraction and becomes 12.
    QTest::newRow("outgoing") << "去电"
                              << "否"
                              << "12.7" << true << 7 << "\r\n录音停止文件路径:时长="
                              << "12.7"
                              << "wave"
                              << "是"
                              << "12";
    // With 0 seconds the bytes of the file are still stored, but the call is marked 否. Being
    // recorded takes more than having a file.
    QTest::newRow("missed, 0 seconds") << "未接"
                                       << "否"
                                       << "0" << true << 9 << "\r\n未接停止文件路径:时长="
                                       << "0"
                                       << "wave"
                                       << "否"
                                       << "0";
    // A reply that is no number is taken as 0, in the log as well as in the row, and from there on
    // behaves like the row above.
    QTest::newRow("seconds not a number") << "未接"
                                          << "否"
                                          << "--" << true << 9 << "\r\n未接停止文件路径:时长="
                                          << "0"
                                          << "wave"
                                          << "否"
                                          << "0";
    // A path without a file behind it leaves the recording empty and the call marked 否, yet the 3
    // seconds the box reported are kept as the duration.
    QTest::newRow("file missing") << "来电"
                                  << "否"
                                  << "3" << false << 4 << "\r\n来电停止文件路径:时长="
                                  << "3"
                                  << "empty"
                                  << "否"
                                  << "3";
}

void TestCallFinisher::finishing()
{
    QFETCH(QString, callKind);
    QFETCH(QString, storeAudio);
    QFETCH(QString, seconds);
    QFETCH(bool, fileExists);
    QFETCH(int, handle);
    QFETCH(QString, logLabel);
    QFETCH(QString, logSeconds);
    QFETCH(QString, stored);
    QFETCH(QString, recorded);
    QFETCH(QString, duration);

    TempProgramDir home;
    CallTablesDatabase db(home.file(QStringLiteral("pkdrm.sj")));
    PromptRecorder prompts;
    // Opening a file for writing does not create its directory, so wave must be there first.
    QDir(home.path()).mkpath(QStringLiteral("wave"));
    const QString path = home.file(QStringLiteral("wave/S12 1号 2015-11-20  09-05-07 来电 888 2.wav"));
    if (fileExists) {
        // The file object ends with this block, which closes it and writes out its bytes before
        // the finisher comes to read them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kWave);
    }

    BoxFacts facts;
    facts.deviceSerial = QStringLiteral("S12");
    facts.usbModuleId = 1;
    StartupSettings settings;
    // The setting goes in as text and is converted by the reader, so the rows also cover how odd
    // texts such as "" and "是 " are understood.
    settings.recordingInDatabase = SettingsReader::recordingInDatabase(storeAudio);
    OperationsLog log;
    FakePhoneBox box;
    box.answer(BoxRecording::Path, path);
    box.answer(BoxRecording::Seconds, seconds);

    CallState state;
    state.callKind = callKind;
    state.lineStatus = CallState::Idle;
    state.currentLinkNumber = QStringLiteral("1511200001");
    state.callerNumber = QStringLiteral("888");
    state.remoteNumber = QStringLiteral("888");
    state.localNumber = QStringLiteral("666");
    state.ringValueText = QStringLiteral("2");
    state.tileNumberText = QStringLiteral("888");
    // Kinds other than outgoing and missed fall through to inbound. The result is used twice: as
    // the state's direction and as the value expected in the stored row.
    const QString direction = callKind == CallState::Outgoing ? CallState::Outbound
                              : callKind == CallState::Missed ? CallState::Missed
                                                              : CallState::Inbound;
    state.callDirection = direction;
    // All three handles are set and all differ, so a command sent with the handle of the wrong
    // kind shows up in the box's list of calls.
    state.incomingRecordingHandle = 4;
    state.outgoingRecordingHandle = 7;
    state.missedRecordingHandle = 9;
    // The entry is made by the state itself, so this comes after the fields above have been filled
    // in.
    state.openRecordings.append(state.recordingOfCurrentCall(handle, callKind));

    CallRecordWriter writer(db.handle());
    int refreshes = 0;
    int rowsAtRefresh = -1;
    // The callback counts the rows at the moment it runs. A count of 1 later proves that the call
    // was stored before the refresh was asked for; the other order would give 0. The locals it
    // captures are declared before the finisher and so outlive it.
    CallFinisher finisher(state, facts, settings, log, box, writer, [&] {
        ++refreshes;
        rowsAtRefresh = db.rows(QStringLiteral("select count(*) from 电话通道表"))[0][0].toInt();
    });
    // A box that reports no handle ends the recording of the open call's kind.
    finisher.recordingEnded(0, QDateTime(QDate(2015, 11, 20), QTime(9, 5, 42)));

    const QString h = QString::number(handle);
    // The whole list is compared, which fixes the number and the order of the commands. For an
    // incoming call it begins with "7(0,8,4,260,)": handle 4 is used although the event passed 0.
    QCOMPARE(box.calls, QStringList({"7(0,8," + h + ",260,)", "7(0,5," + h + ",0,)", "7(0,9," + h + ",0,)"}));
    QCOMPARE(log.text(), logLabel + logSeconds + QStringLiteral("秒 路径=") + path);

    const QList<QVariantList> calls = db.rows(QStringLiteral(
        "select 是否录音,时长,关联编号,设备序列号,通道号,本地电话,对方号码,呼叫,挂断,时间 from 电话通道表"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0][0].toString(), recorded);
    QCOMPARE(calls[0][1].toString(), duration);
    // The rest of the row is the call the recording belongs to, ended by the event at 09:05:42.
    QStringList row;
    // The first two columns depend on the data row and were checked above; the remaining eight are
    // compared as one list.
    for (int column = 2; column < calls[0].size(); ++column)
        row.append(calls[0][column].toString());
    QCOMPARE(row,
             (QStringList{"1511200001", "S12", "1", "666", "888", direction, "空闲", "2015-11-20 09:05:42"}));
    const QList<QVariantList> recordings = db.rows(QStringLiteral("select 录音文件 from 电话录音表"));
    QCOMPARE(recordings.size(), 1);
    // A stored path is expected as UTF-8 bytes, because the path and the audio share the same
    // column.
    const QByteArray expected = stored == QStringLiteral("path")   ? path.toUtf8()
                                : stored == QStringLiteral("wave") ? kWave
                                                                   : QByteArray();
    // Qt treats a null and an empty byte array as equal, so this accepts either in the column when
    // the file is missing.
    QCOMPARE(recordings[0][0].toByteArray(), expected);
    // Audio that is not there is not claimed, and the operator hears of it.
    QCOMPARE(prompts.told, fileExists ? QStringList() : QStringList{CallFinisher::kWriteFailedText});
    QCOMPARE(prompts.requests.size(), prompts.told.size());

    QCOMPARE(refreshes, 1);
    QCOMPARE(rowsAtRefresh, 1);
    // The call is closed; its link number stays.
    QVERIFY(state.openRecordings.isEmpty());
    QVERIFY(state.callerNumber.isEmpty());
    QVERIFY(state.callKind.isEmpty());
    QVERIFY(state.ringValueText.isEmpty());
    QVERIFY(state.tileNumberText.isEmpty());
    QCOMPARE(state.currentLinkNumber, QStringLiteral("1511200001"));
    // The numbers of the stored call do not follow the next call into its row.
    QVERIFY(state.remoteNumber.isEmpty());
    QVERIFY(state.localNumber.isEmpty());
    QVERIFY(QFile::exists(path) == fileExists); // the file stays where the box wrote it
}

// In these rows the box reports 0 seconds, so the duration has to come from elsewhere. What varies
// is whether the file holds usable audio and what the box replies to the finish command.
void TestCallFinisher::recordingThatFailedIsStoredAsNotRecorded_data()
{
    QTest::addColumn<QByteArray>("content"); // of the file the box wrote
    QTest::addColumn<QString>("finishReply");
    QTest::addColumn<bool>("fileLeft");

    // A full disk: the box made the file but could not write its header.
    QTest::newRow("header-less file") << QByteArray() << "-1" << false;
    QTest::newRow("header-less file, box silent") << QByteArray("RIF", 3) << "" << false;
    // Audio stopped mid-call: what there is stays, referred to by the row.
    QTest::newRow("box says the audio is short") << kWave << "-1" << true;
}

// Ends two recordings in a row that both name the same file, to show that the failure is told once
// while both calls are still stored.
void TestCallFinisher::recordingThatFailedIsStoredAsNotRecorded()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, finishReply);
    QFETCH(bool, fileLeft);

    TempProgramDir home;
    CallTablesDatabase db(home.file(QStringLiteral("pkdrm.sj")));
    PromptRecorder prompts;
    const QString path = home.file(QStringLiteral("S12 1号 2015-11-20  09-05-07 来电 888 2.wav"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // The file object lives to the end of the test, so it is closed by hand; otherwise the bytes
    // could still sit in its buffer when the finisher looks at the file.
    file.close();

    const QDateTime now(QDate(2015, 11, 20), QTime(9, 5, 14));
    BoxFacts facts;
    StartupSettings settings;
    settings.recordingInDatabase = StartupSettings::RecordingInDatabase::Audio;
    OperationsLog log;
    FakePhoneBox box;
    box.answer(BoxRecording::Path, path);
    box.answer(BoxRecording::Seconds, BoxReply("0"));
    box.answer(BoxRecording::Finish, BoxReply(finishReply));
    CallState state;
    state.callKind = CallState::Incoming;
    // The recording begins at 09:05:07, seven seconds before now. That gives the duration of 7
    // expected below, in place of the box's 0.
    state.openRecordings.append({4,
                                 CallState::Incoming,
                                 QStringLiteral("1511200001"),
                                 CallState::Inbound,
                                 QStringLiteral("888"),
                                 {},
                                 now.addSecs(-7)});
    CallRecordWriter writer(db.handle());
    // The refresh callback is left empty, and the last argument replaces the clock, so elapsed
    // time is the same on each run.
    CallFinisher finisher(state, facts, settings, log, box, writer, {}, [now] { return now; });

    for (int call = 0; call < 2; ++call) {
        if (call == 1) {
            // The second recording is added after the first has been finished, with a link number
            // of its own, so the two rows do not collide.
            state.openRecordings.append({5,
                                         CallState::Incoming,
                                         QStringLiteral("1511200002"),
                                         CallState::Inbound,
                                         QStringLiteral("888"),
                                         {},
                                         now.addSecs(-7)});
            QVERIFY(!fileLeft || QFile::exists(path));
        }
        // 4 + call is the handle of the entry that is open in this pass: 4 first, then 5.
        finisher.recordingEnded(4 + call, now);
    }

    // Stored all the same, as not recorded, with the seconds the line was up; told once for both.
    const QList<QVariantList> calls =
        db.rows(QStringLiteral("select 关联编号,是否录音,时长 from 电话通道表 order by 1"));
    QCOMPARE(calls.size(), 2);
    for (const QVariantList& row : calls) {
        QCOMPARE(row[1].toString(), QStringLiteral("否"));
        QCOMPARE(row[2].toString(), QStringLiteral("7"));
    }
    QCOMPARE(prompts.told, QStringList{CallFinisher::kWriteFailedText});
    QCOMPARE(QFile::exists(path), fileLeft);
    const QList<QVariantList> recordings =
        db.rows(QStringLiteral("select 录音文件 from 电话录音表 order by 关联编号"));
    QCOMPARE(recordings.size(), 2);
    // Checked for the first call. A file holding just "RIF" must come out as an empty recording,
    // not as three stray bytes.
    QCOMPARE(recordings[0][0].toByteArray(), fileLeft ? kWave : QByteArray());
}

// Expected commands come in pause, resume order and differ in their second number, 2 and then 3;
// the third is the handle of the recording's kind.
void TestCallFinisher::pauseAndResume_data()
{
    QTest::addColumn<QString>("recordingKind");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("incoming") << "来电" << QStringList{"7(0,2,4,0,)", "7(0,3,4,0,)"};
    QTest::newRow("outgoing") << "拔号" << QStringList{"7(0,2,7,0,)", "7(0,3,7,0,)"};
    QTest::newRow("missed") << "未接" << QStringList{"7(0,2,9,0,)", "7(0,3,9,0,)"};
    QTest::newRow("none started") << "" << QStringList();
    // recordingKind and callKind use different words: 拔号 finds the outgoing handle above, while 去电
    // matches no recording and sends nothing.
    QTest::newRow("call kind is not a recording kind") << "去电" << QStringList();
}

void TestCallFinisher::pauseAndResume()
{
    QFETCH(QString, recordingKind);
    QFETCH(QStringList, expected);

    CallState state;
    state.recordingKind = recordingKind;
    state.incomingRecordingHandle = 4;
    state.outgoingRecordingHandle = 7;
    state.missedRecordingHandle = 9;
    const BoxFacts facts;
    const StartupSettings settings;
    OperationsLog log;
    FakePhoneBox box;
    // Pausing and resuming store nothing, so the writer gets a default, invalid database
    // connection.
    CallRecordWriter writer{QSqlDatabase()};
    CallFinisher finisher(state, facts, settings, log, box, writer, {});

    finisher.pauseRecording();
    finisher.resumeRecording();
    QCOMPARE(box.calls, expected);
    QVERIFY(log.text().isEmpty());
}

QTEST_MAIN(TestCallFinisher)
#include "tst_callfinisher.moc"
