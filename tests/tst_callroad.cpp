#include "CallTablesDatabase.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "box/BoxFacts.h"
#include "box/SimulatedPhoneBox.h"
#include "calls/CallFinisher.h"
#include "calls/CallRecordWriter.h"
#include "calls/DeviceEventDispatcher.h"
#include "calls/DispatcherPort.h"
#include "calls/LinkNumbers.h"
#include "core/CallState.h"
#include "core/OperationsLog.h"
#include "core/StartupSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QtEndian>

// A whole answered call on the simulated box, through the real dispatcher, into a real database.
class TestCallRoad : public QObject
{
    Q_OBJECT

private slots:
    void answeredCallIsRecordedAndStored();
};

namespace {

// Delivers the box's queued events; the box hands out one per pass of the event loop.
void deliverEvents(const SimulatedPhoneBox& box)
{
    for (int pass = 0; pass < 1000 && box.hasPendingEvents(); ++pass)
        QCoreApplication::processEvents();
}

quint32 le32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

void TestCallRoad::answeredCallIsRecordedAndStored()
{
    TempProgramDir home;
    CallTablesDatabase db(home.file(QStringLiteral("pkdrm.sj")));
    PromptRecorder prompts;

    qint64 nowMs = 0;
    SimulatedPhoneBox box;
    box.setClock([&nowMs] { return nowMs; });
    box.setAudioOutputEnabled(false);

    CallState state;
    state.lineStatus = CallState::Idle;
    BoxFacts facts;
    facts.channelCount = 1;
    facts.deviceSerial = box.channelInfo(0, 6).text();
    facts.usbModuleText = box.channelInfo(0, 8).text() + QStringLiteral("号");
    facts.usbModuleId = box.channelInfo(0, 8).toInt();
    StartupSettings settings;
    settings.storeAudio = QStringLiteral("否");
    settings.recordingBaseDir = home.path() + QLatin1Char('/');
    OperationsLog log;
    NullDispatcherPort windows;
    LinkNumbers linkNumbers(db.handle(), state);
    CallRecordWriter writer(db.handle(), state, facts);
    int refreshes = 0;
    CallFinisher finisher(state, settings, log, box, writer, [&refreshes] { ++refreshes; });
    DeviceEventDispatcher dispatcher(state, facts, settings, log, box, windows, linkNumbers, finisher, {});
    connect(&box, &PhoneBox::deviceEvent, this, [&dispatcher](int type, int result, const QString& text) {
        dispatcher.dispatch(type, result, text);
    });

    QVERIFY(!SimulatedPhoneBox::isRefusal(
        box.runCommand({QStringLiteral("ring"), QStringLiteral("13800138000")})));
    deliverEvents(box);
    QVERIFY(!SimulatedPhoneBox::isRefusal(box.runCommand({QStringLiteral("answer")})));
    deliverEvents(box);
    nowMs += 2500;
    box.tick();
    QVERIFY(!SimulatedPhoneBox::isRefusal(box.runCommand({QStringLiteral("hangup")})));
    deliverEvents(box);

    QVERIFY2(prompts.requests.isEmpty(), qPrintable(prompts.texts().join(u'\n')));
    QCOMPARE(refreshes, 1);
    QCOMPARE(state.lineStatus, CallState::Idle);
    QVERIFY(!state.isCallOpen());

    const QList<QVariantList> calls =
        db.rows(QStringLiteral("select 关联编号,对方号码,呼叫,时长,是否录音,设备序列号 from 电话通道表"));
    QCOMPARE(calls.size(), 1);
    const QString link = calls[0][0].toString();
    QCOMPARE(link, LinkNumbers::datePrefix(QDate::currentDate()) + QStringLiteral("0001"));
    QCOMPARE(calls[0][1].toString(), QStringLiteral("13800138000"));
    QCOMPARE(calls[0][2].toString(), QStringLiteral("呼入"));
    QCOMPARE(calls[0][3].toString(), QStringLiteral("2"));
    QCOMPARE(calls[0][4].toString(), QStringLiteral("是"));
    QCOMPARE(calls[0][5].toString(), facts.deviceSerial);

    const QList<QVariantList> recordings =
        db.rows(QStringLiteral("select 录音文件 from 电话录音表 where 关联编号 = ?"), {link});
    QCOMPARE(recordings.size(), 1);
    const QByteArray wave = recordings[0][0].toByteArray();
    QVERIFY(wave.startsWith("RIFF"));
    QCOMPARE(wave.mid(8, 4), QByteArray("WAVE"));
    // 8 kHz, 16-bit mono: 16000 bytes a second; the call lasted 2.5 s.
    const qsizetype dataAt = wave.indexOf("data");
    QVERIFY(dataAt > 0);
    const quint32 dataBytes = le32(wave, int(dataAt) + 4);
    QCOMPARE(dataBytes, quint32(40000));
    QCOMPARE(wave.size(), dataAt + 8 + qsizetype(dataBytes));

    // The stored audio is the file the box wrote, named for the call, in wave/.
    QVERIFY(log.text().contains(QStringLiteral("\r\n来电停止文件路径:时长=2秒 路径=")));
    const QString path = log.text().section(QStringLiteral("路径="), 1).section(QStringLiteral("\r\n"), 0, 0);
    QVERIFY2(path.startsWith(home.path() + QStringLiteral("/wave/") + facts.deviceSerial +
                             QStringLiteral(" 1号 ")),
             qPrintable(path));
    QVERIFY(path.endsWith(QStringLiteral(" 来电 13800138000 1.wav")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), wave);
}

QTEST_MAIN(TestCallRoad)
#include "tst_callroad.moc"
