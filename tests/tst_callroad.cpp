#include "BoxScript.h"
#include "CallTablesDatabase.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"
#include "TestFiles.h"

#include "box/BoxFacts.h"
#include "box/SimulatedPhoneBox.h"
#include "calls/CallRoad.h"
#include "calls/LineWindowsQuery.h"
#include "calls/OrphanRecordingRecovery.h"
#include "core/CallState.h"
#include "core/OperationsLog.h"
#include "core/SettingsReader.h"
#include "core/StartupSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <functional>
#include <memory>

// Whole calls on the simulated box, through the real dispatcher, into a real database.
class TestCallRoad : public QObject
{
    Q_OBJECT

private slots:
    void answeredCallIsRecordedAndStored();
    void messageLeftOpenStopsNothing();
    void callsOfOneSecondKeepTheirOwnFiles_data();
    void callsOfOneSecondKeepTheirOwnFiles();
    void audioThatCouldNotBeWrittenIsNotClaimed_data();
    void audioThatCouldNotBeWrittenIsNotClaimed();
    void callStoredLateKeepsTheNumberItWasShown_data();
    void callStoredLateKeepsTheNumberItWasShown();
};

namespace {

quint32 le32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

const QDateTime kStart(QDate(2015, 11, 20), QTime(9, 5, 7));

// No windows: only the link numbers the calls were given, as the pop-up and the contact form show
// them, are kept.
class LinkNumbersShown final : public QObject, public LineWindowsQuery
{
public:
    bool isDialPanelOpen() const override { return false; }
    QString dialPanelNumber() const override { return {}; }

    void follow(const DeviceEventDispatcher& dispatcher)
    {
        connect(&dispatcher, &DeviceEventDispatcher::linkNumberGiven, this,
                [this](const QString& linkNumber) {
                    if (shown.isEmpty() || shown.last() != linkNumber)
                        shown.append(linkNumber);
                });
    }

    QStringList shown;
};

// The desk's road of a call with one clock for the box and the desk: the box writes audio by it and
// the desk stamps its events by it, unless the desk's clock is held still.
struct Road
{
    TempProgramDir home;
    CallTablesDatabase db{home.file(QStringLiteral("pkdrm.sj"))};
    qint64 nowMs = 0;
    bool deskClockHeld = false;
    SimulatedPhoneBox box;
    CallState state;
    BoxFacts facts;
    StartupSettings settings;
    OperationsLog log;
    LinkNumbersShown windows;
    std::unique_ptr<CallRoad> road;
    int refreshes = 0;

    explicit Road(const QString& storeAudio = QStringLiteral("否"))
    {
        box.setClock([this] { return nowMs; });
        box.setAudioOutputEnabled(false);
        state.lineStatus = CallState::Idle;
        facts.channelCount = 1;
        facts.deviceSerial = box.facts().serialNumber;
        facts.usbModuleText = box.facts().usbModule + QStringLiteral("号");
        facts.usbModuleId = box.facts().usbModule.toInt();
        settings.recordingInDatabase = SettingsReader::recordingInDatabase(storeAudio);
        settings.recordingBaseDir = home.path() + QLatin1Char('/');
        start();
    }

    // The desk's side of the road as a new start makes it: it knows nothing of the run before.
    void start()
    {
        state = CallState();
        state.lineStatus = CallState::Idle;
        const auto deskClock = [this] { return deskClockHeld ? kStart : kStart.addMSecs(nowMs); };
        road.reset(); // the box feeds one road at a time
        road = std::make_unique<CallRoad>(CallRoad::Deps{
            db.handle(), state, facts, settings, log, box, windows, [this] { ++refreshes; }, {}, deskClock});
        windows.follow(road->dispatcher());
    }
    // A new start, with the recovery of the recordings left unstored that it runs first.
    int restart()
    {
        start();
        return road->recoverUnstoredRecordings();
    }
    bool setReadOnly(bool on) const
    {
        return db.exec(QStringLiteral("pragma query_only = %1").arg(on ? 1 : 0));
    }

    bool play(const QStringList& commands) { return playScript(box, nowMs, commands); }

    // 关联编号|对方号码|时长|时间|是否录音, and the recording row's bytes, by link number.
    QStringList calls() const
    {
        QStringList list;
        for (const QVariantList& row : db.rows(
                 QStringLiteral("select 关联编号,对方号码,时长,时间,是否录音 from 电话通道表 order by 1")))
            list.append(QStringList{row[0].toString(), row[1].toString(), row[2].toString(),
                                    row[3].toString(), row[4].toString()}
                            .join(u'|'));
        return list;
    }
    QList<QByteArray> recordings() const
    {
        QList<QByteArray> list;
        for (const QVariantList& row :
             db.rows(QStringLiteral("select 录音文件 from 电话录音表 order by 关联编号")))
            list.append(row[0].toByteArray());
        return list;
    }
    QStringList waveFiles() const
    {
        return QDir(home.file(QStringLiteral("wave")))
            .entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    }
};

// A message box as a modal dialog runs it: while it waits, the operator goes on playing calls on the
// line. A message told without waiting is shown and left open.
class ModalPrompt final : public Prompt
{
public:
    ModalPrompt() { m_previous = Prompt::install(this); }
    ~ModalPrompt() override { Prompt::install(m_previous); }

    Answer ask(const Request& request, QWidget*) override
    {
        texts.append(request.text);
        playWhileOpen();
        return Answer::Ok;
    }
    void tellWithoutWaiting(const Request& request, QWidget*) override { texts.append(request.text); }

    void playWhileOpen()
    {
        if (whileOpen && !played) {
            played = true;
            whileOpen();
        }
    }

    std::function<void()> whileOpen;
    bool played = false;
    QStringList texts;

private:
    Prompt* m_previous = nullptr;
};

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
    facts.deviceSerial = box.facts().serialNumber;
    facts.usbModuleText = box.facts().usbModule + QStringLiteral("号");
    facts.usbModuleId = box.facts().usbModule.toInt();
    StartupSettings settings;
    settings.recordingInDatabase = StartupSettings::RecordingInDatabase::Audio;
    settings.recordingBaseDir = home.path() + QLatin1Char('/');
    OperationsLog log;
    NoLineWindows windows;
    int refreshes = 0;
    CallRoad road(
        {db.handle(), state, facts, settings, log, box, windows, [&refreshes] { ++refreshes; }, {}});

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

void TestCallRoad::messageLeftOpenStopsNothing()
{
    Road road;
    ModalPrompt prompts;
    QVERIFY(road.db.exec(
        QStringLiteral("create trigger refuse before insert on 电话通道表 when new.对方号码 = '110' "
                       "begin select raise(abort, 'refused'); end")));
    const QStringList threeCalls{"+5000", "ring 13800000001", "answer", "+2000", "hangup",
                                 "+5000", "ring 13800000002", "answer", "+2000", "hangup",
                                 "+5000", "ring 13800000003", "answer", "+2000", "hangup"};
    bool played = false;
    prompts.whileOpen = [&] {
        QVERIFY(road.db.exec(QStringLiteral("drop trigger refuse")));
        played = road.play(threeCalls);
    };

    // The first call cannot be stored; its message stays open while three more calls are played, and
    // the first is stored from its file as soon as storing works again.
    QVERIFY(road.play({"ring 110", "answer", "+1000", "hangup"}));
    prompts.playWhileOpen();
    deliverEvents(road.box);

    QVERIFY(played);
    QCOMPARE(prompts.texts.size(), 1);
    QVERIFY(prompts.texts.first().startsWith(QStringLiteral("电话通道表失败！。")));
    // Each call with its own length and the time it ended: the first after a second, the others at 8,
    // 15 and 22 seconds.
    // The first keeps the link number it was given when it was answered.
    QCOMPARE(road.calls(), (QStringList{"1511200001|110|1|2015-11-20 09:05:08|是",
                                        "1511200002|13800000001|2|2015-11-20 09:05:15|是",
                                        "1511200003|13800000002|2|2015-11-20 09:05:22|是",
                                        "1511200004|13800000003|2|2015-11-20 09:05:29|是"}));
    const QList<QByteArray> waves = road.recordings();
    QCOMPARE(waves.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(waves[i].size(), 44 + (i == 0 ? 1 : 2) * 16000);
    QVERIFY(road.log.text().contains(OrphanRecordingRecovery::kLogLabel + QStringLiteral("1511200001")));
}

void TestCallRoad::callsOfOneSecondKeepTheirOwnFiles_data()
{
    QTest::addColumn<QString>("storeAudio");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("seconds"); // 时长 of the calls, in order
    QTest::addColumn<QStringList>("files");   // the first call's, then the second's

    const QString answered = QStringLiteral("SIM0001 1号 2015-11-20  09-05-07 来电 888 1");
    const QString missed = QStringLiteral("SIM0001 1号 2015-11-20  09-05-07 未接 888 1");
    const QStringList twoAnswered{"ring 888", "answer", "+1000", "hangup",
                                  "ring 888", "answer", "+2000", "hangup"};
    QTest::newRow("answered, audio stored") << "否" << twoAnswered << QStringList{"1", "2"}
                                            << QStringList{answered + ".wav", answered + " (2).wav"};
    QTest::newRow("answered, path stored") << "是" << twoAnswered << QStringList{"1", "2"}
                                           << QStringList{answered + ".wav", answered + " (2).wav"};
    QTest::newRow("missed, path stored")
        << "是" << QStringList{"ring 888", "miss", "ring 888", "miss"} << QStringList{"0", "0"}
        << QStringList{missed + ".wav", missed + " (2).wav"};
}

void TestCallRoad::callsOfOneSecondKeepTheirOwnFiles()
{
    QFETCH(QString, storeAudio);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, seconds);
    QFETCH(QStringList, files);

    Road road(storeAudio);
    PromptRecorder prompts;
    road.deskClockHeld = true; // both calls start in the same second
    QVERIFY(road.play(commands));

    QVERIFY2(prompts.requests.isEmpty(), qPrintable(prompts.texts().join(u'\n')));
    QStringList sorted = files;
    sorted.sort();
    QCOMPARE(road.waveFiles(), sorted);
    QStringList stored;
    for (const QString& call : road.calls())
        stored.append(call.section(u'|', 2, 2));
    QCOMPARE(stored, seconds);
    const QList<QByteArray> recordings = road.recordings();
    QCOMPARE(recordings.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString path = road.home.file(QStringLiteral("wave/") + files[i]);
        QCOMPARE(recordings[i], storeAudio == QStringLiteral("是") ? path.toUtf8() : readFileBytes(path));
        QCOMPARE(readFileBytes(path).size(), 44 + seconds[i].toInt() * 16000);
    }
}

void TestCallRoad::audioThatCouldNotBeWrittenIsNotClaimed_data()
{
    QTest::addColumn<bool>("replacedByAFile"); // else removed during each call

    QTest::newRow("wave/ removed during the calls") << false;
    QTest::newRow("wave/ a file") << true;
}

void TestCallRoad::audioThatCouldNotBeWrittenIsNotClaimed()
{
    QFETCH(bool, replacedByAFile);

    Road road;
    PromptRecorder prompts;
    const QString wave = road.home.file(QStringLiteral("wave"));
    if (replacedByAFile)
        QVERIFY(writeFileBytes(wave, "not a folder"));
    for (int call = 0; call < 2; ++call) {
        QVERIFY(road.play({"ring 888", "answer", "+1000"}));
        if (!replacedByAFile)
            QVERIFY(QDir(wave).removeRecursively());
        QVERIFY(road.play({"+2000", "hangup", "+1000"}));
    }

    // Both calls are stored, as not recorded, with the three seconds the line was up; told once.
    QCOMPARE(road.calls(), (QStringList{"1511200001|888|3|2015-11-20 09:05:10|否",
                                        "1511200002|888|3|2015-11-20 09:05:14|否"}));
    QCOMPARE(road.recordings(), (QList<QByteArray>{QByteArray(), QByteArray()}));
    QCOMPARE(prompts.told, QStringList{CallFinisher::kWriteFailedText});
    QCOMPARE(prompts.requests.size(), 1);
    QVERIFY(road.waveFiles().isEmpty());
}

void TestCallRoad::callStoredLateKeepsTheNumberItWasShown_data()
{
    QTest::addColumn<QString>("stored");       // "in the same run" (by the next call) or "at a start"
    QTest::addColumn<bool>("startedReadOnly"); // a start, and a call, while the database was read-only
    QTest::addColumn<QString>("taken");        // a link number another program stored meanwhile
    QTest::addColumn<QStringList>("shown");    // the link numbers given, call after call
    QTest::addColumn<QStringList>("calls");    // 关联编号|对方号码

    QTest::newRow("in the same run") << "in the same run" << false << ""
                                     << QStringList{"1511200001", "1511200002"}
                                     << QStringList{"1511200001|111", "1511200002|222"};
    QTest::newRow("at the next start")
        << "at a start" << false << "" << QStringList{"1511200001"} << QStringList{"1511200001|111"};
    QTest::newRow("a start while still read-only")
        << "at a start" << true << "" << QStringList{"1511200001", "1511200002"}
        << QStringList{"1511200001|111", "1511200002|222"};
    // The call whose number was taken gets another, which is not the number a later call was shown.
    QTest::newRow("its number taken meanwhile")
        << "at a start" << true << "1511200001" << QStringList{"1511200001", "1511200002"}
        << QStringList{"1511200001|999", "1511200002|222", "1511200003|111"};
}

void TestCallRoad::callStoredLateKeepsTheNumberItWasShown()
{
    QFETCH(QString, stored);
    QFETCH(bool, startedReadOnly);
    QFETCH(QString, taken);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, calls);

    Road road;
    PromptRecorder prompts;
    road.settings.incomingPopup = true;
    QVERIFY(road.setReadOnly(true));
    QVERIFY(road.play({"ring 111", "answer", "+1000", "hangup"}));
    if (startedReadOnly) {
        QCOMPARE(road.restart(), 0); // nothing can be stored yet
        QVERIFY(road.play({"+1000", "ring 222", "answer", "+1000", "hangup"}));
    }
    QVERIFY(road.calls().isEmpty());
    QVERIFY(road.setReadOnly(false));
    if (!taken.isEmpty())
        QVERIFY(road.db.exec(QStringLiteral("insert into 电话通道表(关联编号,对方号码) values(?, '999')"),
                             {taken}));

    if (stored == QStringLiteral("in the same run"))
        QVERIFY(road.play({"+1000", "ring 222", "answer", "+1000", "hangup"}));
    else
        QCOMPARE(road.restart(), startedReadOnly ? 2 : 1);

    QCOMPARE(road.windows.shown, shown);
    QStringList numbers;
    for (const QString& call : road.calls())
        numbers.append(call.section(u'|', 0, 1));
    QCOMPARE(numbers, calls);
    QCOMPARE(road.recordings().size(), calls.size() - (taken.isEmpty() ? 0 : 1));
    // Stored once: a later start finds nothing left.
    QCOMPARE(road.restart(), 0);
    QCOMPARE(road.calls().size(), calls.size());
}

QTEST_MAIN(TestCallRoad)
#include "tst_callroad.moc"
