#include "CallTablesDatabase.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "calls/CallRecordWriter.h"

#include <QTest>

namespace {

// An answered call whose recording has ended.
CallRecord answeredCall()
{
    CallRecord call;
    call.linkNumber = QStringLiteral("1511200001");
    call.deviceSerial = QStringLiteral("S12");
    call.moduleId = 1;
    call.lineStatus = QStringLiteral("空闲");
    call.direction = QStringLiteral("呼入");
    call.remoteNumber = QStringLiteral("13800138000");
    call.time = QStringLiteral("2015-11-20 09:05:42");
    call.seconds = 35;
    call.recording = QByteArray("RIFF\x10\0\0\0WAVE", 12);
    return call;
}

// The expected list in storesBothRows is matched to these columns by position, so both must change
// together.
const QString kCallColumns =
    QStringLiteral("select 设备序列号,通道号,本地电话,对方号码,呼叫,挂断,响铃,类型,时长,时间,"
                   "记录情况,操作人,是否录音,关联编号 from 电话通道表");

} // namespace

class TestCallRecordWriter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first, then calls the slot of the same name once for
    // each row it added.
    void storesBothRows_data();
    void storesBothRows();
    void failures_data();
    void failures();
};

void TestCallRecordWriter::storesBothRows_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QByteArray>("audio");
    QTest::addColumn<QString>("recorded");

    QTest::newRow("35 seconds") << 35 << QByteArray("RIFF\x10\0\0\0WAVE", 12) << "是";
    // Without audio a recording row is still expected; only 是否录音 turns to 否.
    QTest::newRow("0 seconds, nothing read") << 0 << QByteArray() << "否";
}

void TestCallRecordWriter::storesBothRows()
{
    QFETCH(int, seconds);
    QFETCH(QByteArray, audio);
    QFETCH(QString, recorded);

    TempProgramDir home;
    CallTablesDatabase db(home.file(QStringLiteral("pkdrm.sj")));
    PromptRecorder prompts;
    CallRecord call = answeredCall();
    call.seconds = seconds;
    call.recording = audio;
    call.localNumber = QString(); // a null text is stored as '', not NULL

    CallRecordWriter writer(db.handle());
    QCOMPARE(writer.store(call), CallRecordWriter::Outcome::Stored);
    QVERIFY(prompts.requests.isEmpty());

    const QList<QVariantList> calls = db.rows(kCallColumns);
    QCOMPARE(calls.size(), 1);
    const QVariantList expected{"S12",
                                1,
                                "",
                                "13800138000",
                                "呼入",
                                "空闲",
                                "",
                                "",
                                QString::number(seconds),
                                "2015-11-20 09:05:42",
                                "",
                                "",
                                recorded,
                                "1511200001"};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(calls[0][i].toString(), expected[i].toString());

    const QList<QVariantList> recordings = db.rows(
        QStringLiteral("select 设备序列号,通道号,关联编号,录音文件,typeof(录音文件) from 电话录音表"));
    QCOMPARE(recordings.size(), 1);
    QCOMPARE(recordings[0][0].toString(), QStringLiteral("S12"));
    QCOMPARE(recordings[0][1].toInt(), 1);
    QCOMPARE(recordings[0][2].toString(), QStringLiteral("1511200001"));
    QCOMPARE(recordings[0][3].toByteArray(), audio);
    QCOMPARE(recordings[0][4].toString(), QStringLiteral("blob"));
}

void TestCallRecordWriter::failures_data()
{
    QTest::addColumn<QString>("storedCall");      // link number of a call row already there
    QTest::addColumn<QString>("storedRecording"); // link number of a recording row already there
    QTest::addColumn<QString>("linkNumber");
    // Carried as int and cast from the enum class in the rows and again in the comparison.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("messageStart");
    QTest::addColumn<int>("callRows");      // rows with the link number afterwards
    QTest::addColumn<int>("recordingRows"); // rows with the link number afterwards

    // The older call row already holds the link number, so the insert is refused: that one row
    // remains and no recording row is added.
    QTest::newRow("duplicate call") << "1511200001"
                                    << ""
                                    << "1511200001" << int(CallRecordWriter::Outcome::CallRowFailed)
                                    << "电话通道表失败！。" << 1 << 0;
    // The two rows go together: a refused recording row takes its call row back with it.
    QTest::newRow("orphan recording row")
        << ""
        << "1511200001"
        << "1511200001" << int(CallRecordWriter::Outcome::RecordingRowFailed) << "电话录音表表失败11！。" << 0
        << 1;
    // An empty link number is refused as well, with nothing stored beforehand. The counts then
    // look for rows whose 关联编号 is the empty text.
    QTest::newRow("no link number") << ""
                                    << ""
                                    << "" << int(CallRecordWriter::Outcome::CallRowFailed)
                                    << "电话通道表失败！。" << 0 << 0;
}

void TestCallRecordWriter::failures()
{
    QFETCH(QString, storedCall);
    QFETCH(QString, storedRecording);
    QFETCH(QString, linkNumber);
    QFETCH(int, outcome);
    QFETCH(QString, messageStart);
    QFETCH(int, callRows);
    QFETCH(int, recordingRows);

    TempProgramDir home;
    CallTablesDatabase db(home.file(QStringLiteral("pkdrm.sj")));
    if (!storedCall.isEmpty())
        db.addCallRow(storedCall);
    if (!storedRecording.isEmpty())
        db.addRecordingRow(storedRecording);
    PromptRecorder prompts;
    CallRecord call = answeredCall();
    call.linkNumber = linkNumber;

    CallRecordWriter writer(db.handle());
    QCOMPARE(int(writer.store(call)), outcome);

    QCOMPARE(prompts.requests.size(), 1);
    QCOMPARE(prompts.told.size(), 1); // shown without a loop of its own: the line goes on meanwhile
    QVERIFY2(prompts.requests[0].text.startsWith(messageStart), qPrintable(prompts.requests[0].text));
    QCOMPARE(prompts.requests[0].title, QStringLiteral("失败"));
    QCOMPARE(prompts.requests[0].buttons, Prompt::Buttons::Ok);
    if (outcome == int(CallRecordWriter::Outcome::CallRowFailed) && !linkNumber.isEmpty())
        QVERIFY(prompts.requests[0].text.size() > messageStart.size()); // the database's reason follows

    const auto count = [&](const QString& table) {
        return db
            .rows(QStringLiteral("select count(*) from %1 where 关联编号 = ?").arg(table), {linkNumber})[0][0]
            .toInt();
    };
    QCOMPARE(count(QStringLiteral("电话通道表")), callRows);
    QCOMPARE(count(QStringLiteral("电话录音表")), recordingRows);
    // The recording row of a refused call is not stored over an older one.
    QCOMPARE(db.rows(QStringLiteral("select count(*) from 电话录音表"))[0][0].toInt(),
             storedRecording.isEmpty() ? 0 : 1);
}

// Supplies main. The class with Q_OBJECT is defined in this source file, so its moc output has to
// be included below it.
QTEST_MAIN(TestCallRecordWriter)
#include "tst_callrecordwriter.moc"
