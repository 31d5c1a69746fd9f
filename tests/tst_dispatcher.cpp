/*
 * Sends scripted line events through the dispatcher and compares what they leave behind: the call
 * state, the log, the box calls, the stored rows and the signals to the windows. Desk joins the
 * dispatcher to a fresh database, a scripted box and FakeWindows, with the clock fixed at kNow so
 * that link numbers and file names can be written down beforehand. FakeWindows changes its own
 * flags when signalled, so one event can alter the answers the dispatcher gets at the next.
 * roads() checks whole calls from a table; the other tests take up single rules, such as matching
 * recordings by handle.
 */
#include "CallStoringHome.h"
#include "FakePhoneBox.h"
#include "LineEvent.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "box/BoxCodes.h"
#include "box/BoxFacts.h"
#include "calls/CallRoad.h"
#include "calls/LineWindowsQuery.h"
#include "core/CallState.h"
#include "core/OperationsLog.h"
#include "core/SettingsReader.h"
#include "core/StartupSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

using namespace BoxEvent;

// The windows as the dispatcher sees them: they answer its questions and list what its signals tell
// them, with what the contact form and the dial panel do of it. What the windows of the line decide
// from it is theirs (tst_callerpopup, tst_dialpanel). Window actions are listed in order; the page
// signals of one event are gathered apart as a short mark: F = front page held, + = pages 1-3
// restricted, - = restriction lifted.
class FakeWindows final : public QObject, public LineWindowsQuery
{
public:
    bool popupLoaded = false;
    // Set by a test for a panel the operator opened, or by liftedToDial. No signal resets it, so
    // after a handsetReplaced the panel still counts as open.
    bool panelLoaded = false;
    QString panelNumber;
    QStringList actions;
    QString pageMarks;

    bool isDialPanelOpen() const override { return panelLoaded; }
    // A closed panel has no number, even if panelNumber is filled. roads() depends on this, since
    // it fills panelNumber in rows without a panel too.
    QString dialPanelNumber() const override { return panelLoaded ? panelNumber : QString(); }

    // Must run before the first event, or its signals are missed. The dispatcher and this object
    // live in one thread, so the lambdas run during the emit and actions keeps the order of the
    // signals. Giving this as context ends the connections with the object.
    void follow(const DeviceEventDispatcher& d)
    {
        using D = DeviceEventDispatcher;
        connect(&d, &D::eventArrived, this, [this] { act(QStringLiteral("focus")); });
        connect(&d, &D::handsetLifted, this, [this](bool answersRingingCall) {
            act(QStringLiteral("label:"), QStringLiteral("addEnabled"));
            if (answersRingingCall)
                act(QStringLiteral("answersRingingCall"));
        });
        connect(&d, &D::linkNumberGiven, this, [this](const QString& n, const QString& kind) {
            act(QStringLiteral("label:") + n + u' ' + kind);
        });
        connect(&d, &D::frontPageHeld, this, [this] { pageMarks += u'F'; });
        connect(&d, &D::otherPagesRestricted, this, [this](bool on) { pageMarks += on ? u'+' : u'-'; });
        // Plays the part of the real windows by marking the panel as open. From then on
        // digitsDialled fills panelNumber, which the outgoing call with an auto-opened panel shows
        // as panelNumber:888.
        connect(&d, &D::liftedToDial, this, [this] {
            act(QStringLiteral("minimise"), QStringLiteral("loadPanel"), QStringLiteral("activatePanel"));
            panelLoaded = true;
        });
        connect(&d, &D::callerAnnounced, this, [this](const QString& number, const QString& time) {
            act(QStringLiteral("announce:") + number + u' ' + time);
            popupLoaded = true;
        });
        // Listed only once a caller was announced, so the answered calls without a pop-up show no
        // such action.
        connect(&d, &D::talkTimerStopped, this, [this] {
            if (popupLoaded)
                act(QStringLiteral("stopPopupTimer"));
        });
        connect(&d, &D::callUnanswered, this, [this] { act(QStringLiteral("unanswered")); });
        connect(&d, &D::handsetReplaced, this, [this] { act(QStringLiteral("replaced")); });
        // Digits for a closed panel are ignored. With an open one they become the number that
        // dialPanelNumber() returns to the dispatcher.
        connect(&d, &D::digitsDialled, this, [this](const QString& n) {
            if (!panelLoaded)
                return;
            panelNumber = n;
            act(QStringLiteral("panelNumber:") + n);
        });
        connect(&d, &D::dialToneNoticed, this, [this](const QString& t) {
            if (panelLoaded)
                act(QStringLiteral("balloon:") + t);
        });
    }

private:
    template <class... Texts> void act(const Texts&... texts) { (actions.append(texts), ...); }
};

// Gives the expected texts their numbers: the day's link numbers begin with 151120, so the first
// is 1511200001. The one-digit hour, minute and second also show the padding, as in 09-05-07.
const QDateTime kNow(QDate(2015, 11, 20), QTime(9, 5, 7));

// The dispatcher with everything it works with: a real link-number maker, writer and finisher on a
// fresh database, a scripted box and the fake windows.
struct Desk : CallStoringHome
{
    FakePhoneBox box;
    FakeWindows windows;
    QStringList frame; // what the rebuild callbacks saw
    // Declared after the box and the windows it works with, and therefore destroyed before them.
    // It owns the dispatcher, to which the next member is a plain pointer.
    std::unique_ptr<CallRoad> road;
    DeviceEventDispatcher* dispatcher = nullptr;
    int refreshes = 0;

    Desk() : CallStoringHome(QStringLiteral("是"))
    {
        facts.channelCount = 1;
        facts.deviceSerial = QStringLiteral("S12");
        facts.usbModuleText = QStringLiteral("1号");
        facts.usbModuleId = 1;
        state.lineStatus = CallState::Idle;
        DeviceEventDispatcher::Callbacks callbacks;
        // Both callbacks copy the state at the moment they are called, status and tile number, so
        // frame shows whether a rebuild ran before or after the event changed it.
        callbacks.rebuildChannelTable = [this] {
            frame.append(QStringLiteral("table:") + state.lineStatus + u'|' + state.tileNumberText);
        };
        callbacks.rebuildStatusTiles = [this] {
            frame.append(QStringLiteral("tiles:") + state.lineStatus + u'|' + state.tileNumberText);
        };
        // The tests go on changing settings, state and database after this line and expect the
        // dispatcher to follow. The fixed clock also means that two calls in one test get the same
        // time in their file names.
        road = std::make_unique<CallRoad>(CallRoad::Deps{db.handle(), state, facts, settings, log, box,
                                                         windows, [this] { ++refreshes; }, callbacks,
                                                         [] { return kNow; }});
        dispatcher = &road->dispatcher();
        windows.follow(*dispatcher);
    }

    void send(const LineEvent& event) { dispatcher->dispatch(event.type, event.result, event.text); }

    // One text per row, in link number order. The left join keeps a call without a recording, with
    // an empty last cell. Empty columns stay as well, so 1511200001||888|呼出 has no 对方号码 and 888 as
    // 本地电话. The recording's path is read as UTF-8 bytes, unlike the other six cells.
    QStringList storedCalls() const
    {
        QStringList list;
        for (const QVariantList& row : db.rows(
                 QStringLiteral("select c.关联编号,c.对方号码,c.本地电话,c.呼叫,c.挂断,c.是否录音,r.录音文件 "
                                "from 电话通道表 c left join 电话录音表 r on r.关联编号 = c.关联编号 "
                                "order by c.关联编号"))) {
            QStringList cells;
            for (int i = 0; i < 6; ++i)
                cells.append(row[i].toString());
            cells.append(QString::fromUtf8(row[6].toByteArray()));
            list.append(cells.join(u'|'));
        }
        return list;
    }
};

// The _data slots run before a Desk exists and cannot know its recording directory, so they write
// <base> and the test puts the directory in here.
QStringList withBase(QStringList list, const QString& base)
{
    for (QString& s : list)
        s.replace(QStringLiteral("<base>"), base);
    return list;
}

// A WAVE file with no audio yet, as the box leaves one at the start of a recording.
bool writeWaveHeader(const QString& path)
{
    // The length is given because the header contains zero bytes, at which a constructor without
    // it would stop. A file that cannot be opened and a short write both give false, and the
    // destructor closes the file before the caller goes on.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(QByteArray(
               "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\0\0\0\0",
               44)) == 44;
}

// Each entry brings its line break in front, so the expected log of a row is these texts simply
// joined in the order of the events.
const QString kOffHook = QStringLiteral("\r\n----电话机摘机");
const QString kOnHook = QStringLiteral("\r\n----电话机挂机");
const QString kIdle = QStringLiteral("\r\n----空闲状态");
const QString kDialTone = QStringLiteral("\r\n----检测到拨号音");

} // namespace

class TestDispatcher : public QObject
{
    Q_OBJECT

private slots:
    void roads_data();
    void roads();
    void frameAroundEveryEvent();
    void softDialWithoutPanelKeepsNumbers();
    void unknownEventsChangeOnlyTimes_data();
    void unknownEventsChangeOnlyTimes();
    void linkNumbersThatRunOutRecordButStoreNothing_data();
    void linkNumbersThatRunOutRecordButStoreNothing();
    void recordingsAreMatchedByHandle_data();
    void recordingsAreMatchedByHandle();
};

// Each row starts with an idle line and gives the outcome after its last event, except pageMarks,
// which has one entry per event. In these rows an on-hook marks -F- while a call still waits for
// the end of its recording, and a single - when there is none.
void TestDispatcher::roads_data()
{
    QTest::addColumn<QString>("incomingPopup");
    QTest::addColumn<QString>("offHookPanel");
    QTest::addColumn<bool>("panelOpen"); // the operator opened the dial panel before the first event
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<LineEvents>("events");
    QTest::addColumn<QStringList>(
        "state"); // line status, call kind, direction, caller, remote, local, tile number
    QTest::addColumn<QString>("log");
    QTest::addColumn<QStringList>("recordingCalls"); // method 7
    QTest::addColumn<QStringList>("stored"); // link|对方号码|本地电话|呼叫|挂断|是否录音|录音文件
    QTest::addColumn<QStringList>("pageMarks");     // per event
    QTest::addColumn<QStringList>("windowActions"); // besides focus

    // The box's standing replies, "key=text".
    const QString ringValue = FakePhoneBox::keyOf(BoxValue::Ring) + u'=';
    const QString started = FakePhoneBox::keyOf(BoxRecording::Start) + u'=';
    const QString path = FakePhoneBox::keyOf(BoxRecording::Path) + u'=';
    const QString seconds = FakePhoneBox::keyOf(BoxRecording::Seconds) + u'=';
    const QString digits = FakePhoneBox::keyOf(BoxCall::DialledDigits) + u'=';
    const QString callerNumber = FakePhoneBox::kCallerNumber + u'=';

    // Differs on purpose from the name given at the start of a recording: the stored row and the
    // log must carry the path the box reports, not the one it was asked for.
    const QString finishedPath = QStringLiteral("<base>done.wav"); // a recording the box wrote
    const QStringList incomingBox{ringValue + "2", started + "1", path + finishedPath, seconds + "35"};
    const QString stop = QStringLiteral("秒 路径=") + finishedPath;
    // The two blanks between date and time belong to the stamp; frameAroundEveryEvent checks the
    // same form in fileTimeStamp.
    const QString stamp = QStringLiteral("<base>wave/S12 1号 2015-11-20  09-05-07 ");

    // Recording starts at the off-hook, and the row is stored when the recording ends. Ring value
    // 2 closes the file name; handle 1, the box's reply to the start, is the third argument of the
    // three later calls. Idle logs an on-hook line before its own, and as both events report the
    // handset as replaced, that action appears twice.
    QTest::newRow("answered incoming call")
        << "否"
        << "是" << false << incomingBox
        << LineEvents{{Ring}, {CallerId, Plain, "13800138000"}, {OffHook}, {OnHook}, {RecordingEnded}, {Idle}}
        << QStringList{"空闲", "", "呼入", "", "", "", ""}
        << kOffHook + kOnHook + "\r\n来电停止文件路径:时长=35" + stop + kOnHook + kIdle
        << QStringList{"7(0,1,3,0," + stamp + "来电 13800138000 2.wav)", "7(0,8,1,260,)", "7(0,5,1,0,)",
                       "7(0,9,1,0,)"}
        << QStringList{"1511200001|13800138000||呼入|空闲|是|" + finishedPath}
        << QStringList{"F-", "F-", "F-", "-F-", "", "-"}
        << QStringList{"label:",   "addEnabled", "answersRingingCall", "label:1511200001 来电",
                       "replaced", "replaced"};

    // The number from the caller ID event wins over the 999 the box would give. The recording
    // starts at the unanswered event, not at the ring, and its handle 3 returns in the later
    // calls.
    QTest::newRow("unanswered call with caller ID")
        << "否"
        << "是" << false
        << QStringList{ringValue + "2", callerNumber + "999", started + "3", path + finishedPath,
                       seconds + "20"}
        << LineEvents{{Ring}, {CallerId, Plain, "888"}, {Unanswered}, {RecordingEnded}}
        << QStringList{"空闲", "", "未接", "", "", "", ""} << "\r\n未接停止文件路径:时长=20" + stop
        << QStringList{"7(0,1,3,0," + stamp + "未接 888 2.wav)", "7(0,8,3,260,)", "7(0,5,3,0,)",
                       "7(0,9,3,0,)"}
        << QStringList{"1511200001|888||未接|空闲|是|" + finishedPath} << QStringList{"F-", "F-", "", ""}
        << QStringList{"unanswered", "label:1511200001 未接"};

    // The second call has no caller ID event, so its number is the box's 13900000000 and not the
    // 888 left from the first. Handle 1 is used again after its recording was finished, while the
    // link number moves on to 1511200002.
    QTest::newRow("unanswered call without caller ID after an answered one")
        << "否"
        << "否" << false << (incomingBox + QStringList{callerNumber + "13900000000"})
        << LineEvents{{Ring},           {CallerId, Plain, "888"},
                      {OffHook},        {OnHook},
                      {RecordingEnded}, {Idle},
                      {Ring},           {Unanswered},
                      {RecordingEnded}}
        << QStringList{"空闲", "", "未接", "", "", "", ""}
        << kOffHook + kOnHook + "\r\n来电停止文件路径:时长=35" + stop + kOnHook + kIdle +
               "\r\n未接停止文件路径:时长=35" + stop
        << QStringList{"7(0,1,3,0," + stamp + "来电 888 2.wav)",
                       "7(0,8,1,260,)",
                       "7(0,5,1,0,)",
                       "7(0,9,1,0,)",
                       "7(0,1,3,0," + stamp + "未接 13900000000 2.wav)",
                       "7(0,8,1,260,)",
                       "7(0,5,1,0,)",
                       "7(0,9,1,0,)"}
        << QStringList{"1511200001|888||呼入|空闲|是|" + finishedPath,
                       "1511200002|13900000000||未接|空闲|是|" + finishedPath}
        << QStringList{"F-", "F-", "F-", "-F-", "", "-", "F-", "", ""}
        << QStringList{"label:",   "addEnabled", "answersRingingCall", "label:1511200001 来电",
                       "replaced", "replaced",   "unanswered",         "label:1511200002 未接"};

    const QStringList outgoingBox{digits + "888", started + "5", path + finishedPath, seconds + "12"};
    // The dialled 888 is stored as 本地电话, and 对方号码 stays empty. The other pages are restricted from
    // the lift until the digits arrive, hence F+ twice and then F-. With no ring there is no ring
    // value in the file name.
    QTest::newRow("outgoing call from the handset")
        << "否"
        << "否" << false << outgoingBox
        << LineEvents{{OffHook}, {DialTone}, {DialledDigits}, {OutgoingBegins}, {OnHook}, {RecordingEnded}}
        << QStringList{"空闲", "", "呼出", "", "", "", ""}
        << kOffHook + kDialTone + kOnHook + "\r\n录音停止文件路径:时长=12" + stop
        << QStringList{"7(0,1,3,0," + stamp + "去电 888.wav)", "7(0,8,5,260,)", "7(0,5,5,0,)", "7(0,9,5,0,)"}
        << QStringList{"1511200001||888|呼出|空闲|是|" + finishedPath}
        << QStringList{"F+", "F+", "F-", "F-", "-F-", ""}
        << QStringList{"label:", "addEnabled", "label:1511200001 去电", "replaced"};

    // Same events as the row before with the panel wanted at a lift: the windows get more to do,
    // but log, box calls and stored row must not differ.
    QTest::newRow("outgoing call, panel opened at the off-hook")
        << "否"
        << "是" << false << outgoingBox
        << LineEvents{{OffHook}, {DialTone}, {DialledDigits}, {OutgoingBegins}, {OnHook}, {RecordingEnded}}
        << QStringList{"空闲", "", "呼出", "", "", "", ""}
        << kOffHook + kDialTone + kOnHook + "\r\n录音停止文件路径:时长=12" + stop
        << QStringList{"7(0,1,3,0," + stamp + "去电 888.wav)", "7(0,8,5,260,)", "7(0,5,5,0,)", "7(0,9,5,0,)"}
        << QStringList{"1511200001||888|呼出|空闲|是|" + finishedPath}
        << QStringList{"F+", "F+", "F-", "F-", "-F-", ""} << QStringList{"label:",
                                                                         "addEnabled",
                                                                         "minimise",
                                                                         "loadPanel",
                                                                         "activatePanel",
                                                                         "panelNumber:888",
                                                                         "label:1511200001 去电",
                                                                         "replaced"};

    // The box has no digits to give here; the number comes from the open panel. As no handset is
    // lifted, the log has no off-hook line and the label is not emptied first.
    QTest::newRow("call dialled from the panel")
        << "否"
        << "是" << true << QStringList{started + "6", path + finishedPath, seconds + "8"}
        << LineEvents{{SoftHook, SoftOffHookResult},
                      {SoftHook, SoftDialResult},
                      {OutgoingBegins},
                      {OnHook},
                      {RecordingEnded}}
        << QStringList{"空闲", "", "呼出", "", "", "", ""} << kOnHook + "\r\n录音停止文件路径:时长=8" + stop
        << QStringList{"7(0,1,3,0," + stamp + "去电 13912345678.wav)", "7(0,8,6,260,)", "7(0,5,6,0,)",
                       "7(0,9,6,0,)"}
        << QStringList{"1511200001||13912345678|呼出|空闲|是|" + finishedPath}
        << QStringList{"", "F-", "F-", "-F-", ""} << QStringList{"label:1511200001 去电", "replaced"};

    // The setting asks for a panel, but one is open, so the lift neither minimises the main window
    // nor loads another. Without a call nothing is recorded or stored.
    QTest::newRow("off-hook with the panel already open")
        << "否"
        << "是" << true << QStringList() << LineEvents{{OffHook}, {OnHook}}
        << QStringList{"空闲", "", "", "", "", "", ""} << kOffHook + kOnHook << QStringList() << QStringList()
        << QStringList{"F+", "-"} << QStringList{"label:", "addEnabled", "replaced"};

    // Idle stands in for the on-hook that never came: it writes both log lines and reports the
    // handset as replaced once.
    QTest::newRow("idle after an off-hook that opened the panel")
        << "否"
        << "是" << false << QStringList() << LineEvents{{OffHook}, {Idle}}
        << QStringList{"空闲", "", "", "", "", "", ""} << kOffHook + kOnHook + kIdle << QStringList()
        << QStringList() << QStringList{"F+", "-"}
        << QStringList{"label:", "addEnabled", "minimise", "loadPanel", "activatePanel", "replaced"};

    // Stops before the recording ends, so the call is still open: its kind and the caller's number
    // remain in the state although the line is idle, and no row is stored. The tile number is
    // already empty, since the off-hook clears it.
    QTest::newRow("incoming call with the pop-up")
        << "是"
        << "否" << false << incomingBox
        << LineEvents{{Ring}, {CallerId, Plain, "888"}, {TalkTimerStop}, {OffHook}, {OnHook}}
        << QStringList{"空闲", "来电", "呼入", "888", "888", "", ""} << kOffHook + kOnHook
        << QStringList{"7(0,1,3,0," + stamp + "来电 888 2.wav)"} << QStringList()
        << QStringList{"F-", "F-", "F-", "F-", "-F-"}
        << QStringList{"announce:888 2015-11-20 09:05:07",
                       "stopPopupTimer",
                       "label:",
                       "addEnabled",
                       "answersRingingCall",
                       "label:1511200001 来电",
                       "replaced"};

    // With no recording open the event is dropped before the box is asked, although it has replies
    // ready.
    QTest::newRow("end of a recording with no open call")
        << "否"
        << "否" << false << incomingBox << LineEvents{{RecordingEnded}}
        << QStringList{"空闲", "", "", "", "", "", ""} << "" << QStringList() << QStringList()
        << QStringList{""} << QStringList();

    QTest::newRow("dial-tone notice with the panel open")
        << "否"
        << "否" << true << QStringList() << LineEvents{{DialToneNotice, DialToneHeard}}
        << QStringList{"空闲", "", "", "", "", "", ""} << "" << QStringList() << QStringList()
        << QStringList{""} << QStringList{"balloon:接收到拨号音，请提起话筒接听！"};
}

void TestDispatcher::roads()
{
    QFETCH(QString, incomingPopup);
    QFETCH(QString, offHookPanel);
    QFETCH(bool, panelOpen);
    QFETCH(QStringList, replies);
    QFETCH(LineEvents, events);
    QFETCH(QStringList, state);
    QFETCH(QString, log);
    QFETCH(QStringList, recordingCalls);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, pageMarks);
    QFETCH(QStringList, windowActions);

    Desk desk;
    desk.settings.incomingPopup = SettingsReader::isYes(incomingPopup);
    desk.settings.offHookDialPanel = SettingsReader::isYes(offHookPanel);
    desk.windows.panelLoaded = panelOpen;
    // Filled in every row; it reaches the dispatcher only where the panel counts as open.
    desk.windows.panelNumber = QStringLiteral("13912345678");
    const QString base = desk.settings.recordingBaseDir;
    // Key and reply are split at the first equals sign, and section() from 1 keeps the rest whole,
    // so a path that contains one survives.
    for (const QString& reply : withBase(replies, base))
        desk.box.answer(reply.section(u'=', 0, 0), BoxReply(reply.section(u'=', 1)));
    QVERIFY(writeWaveHeader(base + QStringLiteral("done.wav")));

    QStringList marks;
    for (const LineEvent& event : events) {
        desk.windows.pageMarks.clear();
        desk.send(event);
        marks.append(desk.windows.pageMarks);
    }

    const CallState& s = desk.state;
    // The extra parentheses are needed because the preprocessor would take the commas inside the
    // braces as further arguments of the macro.
    QCOMPARE((QStringList{s.lineStatus, s.callKind, s.callDirection, s.callerNumber, s.remoteNumber,
                          s.localNumber, s.tileNumberText}),
             state);
    QCOMPARE(desk.log.text(), QString(log).replace(QStringLiteral("<base>"), base));
    QCOMPARE(desk.box.callsOf(7), withBase(recordingCalls, base));
    QCOMPARE(desk.storedCalls(), withBase(stored, base));
    QCOMPARE(marks, pageMarks);
    // The focus action comes with every event and is checked in frameAroundEveryEvent; here it
    // would only hide the others.
    desk.windows.actions.removeAll(QStringLiteral("focus"));
    QCOMPARE(desk.windows.actions, windowActions);
    // The refresh callback runs once for each stored call and not for events that store nothing.
    QCOMPARE(desk.refreshes, stored.size());
    QVERIFY(desk.prompts.requests.isEmpty());
    if (!recordingCalls.isEmpty()) // the recording's directory was made for the box
        QVERIFY(QFileInfo(desk.settings.recordingBaseDir + QStringLiteral("wave")).isDir());
}

// Three events give three pairs of rebuilds. The caller ID shows the order best: its table still
// has the empty number of the ring, its tiles already show 888, and the off-hook's table repeats
// that 888 before its tiles lose it.
void TestDispatcher::frameAroundEveryEvent()
{
    Desk desk;
    desk.box.answer(BoxValue::Ring, BoxReply("1"));
    desk.send({Ring});
    desk.send({CallerId, Plain, "888"});
    desk.send({OffHook});
    // The table is rebuilt from the state before the event, the tiles after it.
    QCOMPARE(desk.frame, (QStringList{"table:空闲|", "tiles:来电|", "table:来电|", "tiles:来电|888",
                                      "table:来电|888", "tiles:来电|"}));
    // Focus is the first action, so the windows hear of an event before they hear what it means.
    QCOMPARE(desk.windows.actions.first(), QStringLiteral("focus"));
    QCOMPARE(desk.windows.actions.count(QStringLiteral("focus")), 3);
    QCOMPARE(desk.state.eventTimeText, QStringLiteral("2015-11-20 09:05:07"));
    QCOMPARE(desk.state.fileTimeStamp, QStringLiteral("2015-11-20  09-05-07"));
    QCOMPARE(desk.state.shortTimeText, QStringLiteral("11-20 09:05:07"));
    QCOMPARE(desk.state.tileTimeText, QString()); // emptied at the off-hook
    QCOMPARE(desk.state.ringValueText, QStringLiteral("1"));
}

// A closed panel answers with an empty number, which must not overwrite the numbers already in the
// state. The call itself still becomes an outgoing one.
void TestDispatcher::softDialWithoutPanelKeepsNumbers()
{
    Desk desk;
    desk.state.localNumber = QStringLiteral("777");
    desk.state.tileNumberText = QStringLiteral("777");
    desk.send({SoftHook, SoftDialResult});
    QCOMPARE(desk.state.callKind, QStringLiteral("去电"));
    QCOMPARE(desk.state.lineStatus, QStringLiteral("去电"));
    QCOMPARE(desk.state.callDirection, QStringLiteral("呼出"));
    QCOMPARE(desk.state.localNumber, QStringLiteral("777"));
    QCOMPARE(desk.state.tileNumberText, QStringLiteral("777"));
    QCOMPARE(desk.state.tileTimeText, QStringLiteral("11-20 09:05:07"));
}

// Four known types with a result that is not acted on, and one type that does not exist.
void TestDispatcher::unknownEventsChangeOnlyTimes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::newRow("dial-tone notice, other result") << int(DialToneNotice) << 0 << "";
    QTest::newRow("talk timer, other result") << int(TalkTimerStop) << 1 << "";
    QTest::newRow("soft hook, other result") << int(SoftHook) << 2 << "";
    QTest::newRow("outgoing, other result") << int(OutgoingBegins) << 1 << "";
    QTest::newRow("unknown type") << 99 << 0 << "123";
}

void TestDispatcher::unknownEventsChangeOnlyTimes()
{
    QFETCH(int, type);
    QFETCH(int, result);
    QFETCH(QString, text);
    Desk desk;
    // Panel and pop-up count as open so that an event handled by mistake would leave a balloon or
    // a stopped timer in actions. The caller's number is there to be lost if the state were reset.
    desk.windows.panelLoaded = true;
    desk.windows.popupLoaded = true;
    desk.state.callerNumber = QStringLiteral("888");
    desk.send({type, result, text});
    QCOMPARE(desk.state.lineStatus, QStringLiteral("空闲"));
    QVERIFY(desk.state.callKind.isEmpty());
    QVERIFY(desk.state.recordingKind.isEmpty());
    QCOMPARE(desk.state.callerNumber, QStringLiteral("888"));
    QVERIFY(desk.log.text().isEmpty());
    QVERIFY(desk.box.calls.isEmpty());
    QCOMPARE(desk.windows.actions, QStringList{"focus"});
    QVERIFY(desk.windows.pageMarks.isEmpty());
    // The table and the tiles are rebuilt even for an event that means nothing.
    QCOMPARE(desk.frame.size(), 2);
    QCOMPARE(desk.state.eventTimeText, QStringLiteral("2015-11-20 09:05:07"));
}

// The rows cover an answered, a missed and two kinds of outgoing call, because each gets its link
// number on a different road and must still report the failure once.
void TestDispatcher::linkNumbersThatRunOutRecordButStoreNothing_data()
{
    QTest::addColumn<bool>("tablesUnreadable"); // else the day's numbers are used up
    QTest::addColumn<bool>("panelOpen");
    QTest::addColumn<LineEvents>("events");
    QTest::addColumn<QString>("message"); // the one the operator sees

    const QString usedUp = QStringLiteral("今天的关联编号已用完，本次通话无法保存！");
    const LineEvents answered{{Ring}, {CallerId, Plain, "888"}, {OffHook}, {OnHook}, {RecordingEnded}};
    QTest::newRow("answered, used up") << false << false << answered << usedUp;
    QTest::newRow("missed, used up")
        << false << false << LineEvents{{Ring}, {CallerId, Plain, "888"}, {Unanswered}, {RecordingEnded}}
        << usedUp;
    QTest::newRow("outgoing from the handset, used up")
        << false << false
        << LineEvents{{OffHook}, {DialTone}, {DialledDigits}, {OutgoingBegins}, {OnHook}, {RecordingEnded}}
        << usedUp;
    QTest::newRow("dialled from the panel, used up") << false << true
                                                     << LineEvents{{SoftHook, SoftOffHookResult},
                                                                   {SoftHook, SoftDialResult},
                                                                   {OutgoingBegins},
                                                                   {OnHook},
                                                                   {RecordingEnded}}
                                                     << usedUp;
    QTest::newRow("answered, tables unreadable")
        << true << false << answered
        << QStringLiteral(
               "无法读取数据库中的关联编号，本次通话暂时无法保存；录音文件已保留，数据库可用后自动补存！");
}

void TestDispatcher::linkNumbersThatRunOutRecordButStoreNothing()
{
    QFETCH(bool, tablesUnreadable);
    QFETCH(bool, panelOpen);
    QFETCH(LineEvents, events);
    QFETCH(QString, message);

    Desk desk;
    // 9999 is the last four-digit number of the day, so no call after it can be keyed.
    desk.db.addCallRow(QStringLiteral("1511209999"));
    // Dropping both tables makes the lookup itself fail, which has to give another message than a
    // day that is full.
    if (tablesUnreadable) {
        QVERIFY(desk.db.exec(QStringLiteral("drop table 电话通道表")));
        QVERIFY(desk.db.exec(QStringLiteral("drop table 电话录音表")));
    }
    desk.windows.panelLoaded = panelOpen;
    desk.windows.panelNumber = QStringLiteral("13912345678");
    desk.box.answer(BoxValue::Ring, BoxReply("2"));
    desk.box.answer(BoxCall::DialledDigits, BoxReply("888"));
    desk.box.answer(BoxRecording::Start, BoxReply("1"));
    const QString done = desk.home.file(QStringLiteral("done.wav"));
    QVERIFY(writeWaveHeader(done));
    desk.box.answer(BoxRecording::Path, BoxReply(done));
    desk.box.answer(BoxRecording::Seconds, BoxReply("35"));
    for (const LineEvent& event : events)
        desk.send(event);
    QCOMPARE(desk.box.callsOf(7).size(), 4); // the call was recorded to its file and finished
    // One cause, one message: the call row that cannot be keyed is not reported again.
    QCOMPARE(desk.prompts.texts(), QStringList{message});
    if (!tablesUnreadable) {
        // The one call row is the 1511209999 put in above, so the new call added nothing.
        QCOMPARE(desk.db.rows(QStringLiteral("select count(*) from 电话通道表"))[0][0].toInt(), 1);
        QCOMPARE(desk.db.rows(QStringLiteral("select count(*) from 电话录音表"))[0][0].toInt(), 0);
    }
    QVERIFY(desk.state.callKind.isEmpty()); // the call is closed all the same
    // Unlike in roads(), the refresh comes although no row was stored.
    QCOMPARE(desk.refreshes, 1);
}

// An end event can carry the handle as its result. In roads() it carries none and still closes the
// open recording; here several events fall into one call, and the handles show which recording was
// finished and whether that happened twice.
void TestDispatcher::recordingsAreMatchedByHandle_data()
{
    QTest::addColumn<QStringList>("handles"); // the box's replies to the recording starts, in turn
    QTest::addColumn<LineEvents>("events");
    QTest::addColumn<QStringList>("finished"); // handles finished (operation 9), in order
    QTest::addColumn<QStringList>("stored"); // link|对方号码|本地电话|呼叫|挂断|是否录音|录音文件
    QTest::addColumn<QString>("callKind"); // afterwards

    const QString stored1 = QStringLiteral("1511200001|888||呼入|空闲|是|<base>done.wav");
    // The box would give 5 as dialled digits, but they must not turn the answered call into an
    // outgoing one: number and direction stay as they were.
    QTest::newRow("digits dialled during an answered call")
        << QStringList{"4"} << LineEvents{{Ring},   {CallerId, Plain, "888"}, {OffHook}, {DialledDigits},
                                          {OnHook}, {RecordingEnded, 4}}
        << QStringList{"4"} << QStringList{stored1} << "";
    // The reply 9.0 has to be read as the number 9, or the end event would not find its recording.
    QTest::newRow("handle given as a decimal")
        << QStringList{"9.0"}
        << LineEvents{{Ring}, {CallerId, Plain, "888"}, {OffHook}, {OnHook}, {RecordingEnded, 9}}
        << QStringList{"9"} << QStringList{stored1} << "";
    // The second ring neither starts another recording nor replaces 888 by 999 while the first
    // call is open.
    QTest::newRow("second ring and caller ID during an answered call")
        << QStringList{"4"}
        << LineEvents{{Ring},   {CallerId, Plain, "888"}, {OffHook}, {Ring}, {CallerId, Plain, "999"},
                      {OnHook}, {RecordingEnded, 4}}
        << QStringList{"4"} << QStringList{stored1} << "";
    // No end is sent for handle 4, so it is the next recording that closes it. Both calls are
    // stored, each under its own link number, and the missed one still has 888 as its number.
    QTest::newRow("unanswered event while the answered call records")
        << QStringList{"4", "5"}
        << LineEvents{{Ring}, {CallerId, Plain, "888"}, {OffHook}, {Unanswered}, {RecordingEnded, 5}}
        << QStringList{"4", "5"}
        << QStringList{"1511200001|888||呼入|空闲|是|<base>done.wav",
                       "1511200002|888||未接|空闲|是|<base>done.wav"}
        << "";
    // Handle 4 is finished as soon as the outgoing call begins, before the on-hook. The line still
    // stands at 来电 then, and that is what the 挂断 column of the first row keeps; the second is
    // stored after the on-hook and has 空闲.
    QTest::newRow("outgoing call begins while the answered call records")
        << QStringList{"4", "6"}
        << LineEvents{{Ring},   {CallerId, Plain, "888"}, {OffHook}, {OutgoingBegins},
                      {OnHook}, {RecordingEnded, 6}}
        << QStringList{"4", "6"}
        << QStringList{"1511200001|888||呼入|来电|是|<base>done.wav",
                       "1511200002|||呼入|空闲|是|<base>done.wav"}
        << "";
    QTest::newRow("end reported again for a finished recording")
        << QStringList{"4"}
        << LineEvents{{Ring}, {CallerId, Plain, "888"}, {OffHook}, {OnHook}, {RecordingEnded, 4},
                      {Idle}, {RecordingEnded, 4}}
        << QStringList{"4"} << QStringList{stored1} << "";
    // Without an off-hook or an unanswered event no recording starts, so nothing is stored, but
    // the call kind must not stay behind.
    QTest::newRow("ring and on-hook without the unanswered event")
        << QStringList() << LineEvents{{Ring}, {CallerId, Plain, "888"}, {OnHook}, {RecordingEnded}}
        << QStringList() << QStringList() << "";
}

void TestDispatcher::recordingsAreMatchedByHandle()
{
    QFETCH(QStringList, handles);
    QFETCH(LineEvents, events);
    QFETCH(QStringList, finished);
    QFETCH(QStringList, stored);
    QFETCH(QString, callKind);

    Desk desk;
    const QString base = desk.settings.recordingBaseDir;
    QVERIFY(writeWaveHeader(base + QStringLiteral("done.wav")));
    desk.box.answer(BoxValue::Ring, BoxReply("2"));
    desk.box.answer(BoxCall::DialledDigits, BoxReply("5"));
    desk.box.answer(BoxRecording::Path, BoxReply(base + QStringLiteral("done.wav")));
    desk.box.answer(BoxRecording::Seconds, BoxReply("9"));
    // One reply per start, used up in turn, unlike the standing replies above. With 4 and 5 the
    // first recording gets handle 4 and the second 5.
    for (const QString& handle : handles)
        desk.box.answerOnce(BoxRecording::Start, BoxReply(handle));

    for (const LineEvent& event : events)
        desk.send(event);

    QStringList finishedHandles;
    // Splitting 7(0,9,4,0,) at the commas gives 7(0 then 9 then 4, so field 2, counted from 0, is
    // the handle.
    for (const QString& call : desk.box.callsOf(7))
        if (call.startsWith(QStringLiteral("7(0,9,")))
            finishedHandles.append(call.section(u',', 2, 2));
    QCOMPARE(finishedHandles, finished);
    QCOMPARE(desk.storedCalls(), withBase(stored, base));
    QCOMPARE(desk.state.callKind, callKind);
    // Holds for the recordings that never got an end event of their own too; one left open here
    // could take the end of a later call.
    QVERIFY(desk.state.openRecordings.isEmpty());
    QVERIFY(desk.prompts.requests.isEmpty());
}

QTEST_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
