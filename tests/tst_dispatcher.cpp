#include "CallStoringHome.h"
#include "FakePhoneBox.h"

#include "calls/CallFinisher.h"
#include "calls/DeviceEventDispatcher.h"
#include "calls/DispatcherPort.h"
#include "calls/LinkNumbers.h"

#include "app/DeskDispatcherPort.h"
#include "app/MainWindow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

// The windows as the dispatcher sees them. Window actions are listed in order; the page operations of
// one event are gathered apart as a short mark: F = front page shown, + = pages 1-3 restricted,
// - = restriction lifted.
class FakeWindows final : public DispatcherPort
{
public:
    bool popupLoadable = true;
    bool popupLoaded = false;
    bool panelLoaded = false;
    bool panelLoadable = true;
    QString panelNumber;
    QStringList actions;
    QString pageMarks;
    int page = 2;
    bool restricted = false;

    void focusTemplateTile() override { actions.append(QStringLiteral("focus")); }
    int currentPage() const override { return page; }
    void showFrontPage() override
    {
        page = 0;
        pageMarks += u'F';
    }
    void setOtherPagesRestricted(bool on) override
    {
        restricted = on;
        pageMarks += on ? u'+' : u'-';
    }
    void setContactLinkLabel(const QString& text) override
    {
        actions.append(QStringLiteral("label:") + text);
    }
    void enableContactAddButton() override { actions.append(QStringLiteral("addEnabled")); }
    void minimiseMainWindow() override { actions.append(QStringLiteral("minimise")); }
    void activateMainWindow() override { actions.append(QStringLiteral("activateMain")); }
    void setMainWindowNormal() override { actions.append(QStringLiteral("normalMain")); }

    bool isPopupLoaded() const override { return popupLoaded; }
    void loadPopup() override
    {
        actions.append(QStringLiteral("loadPopup"));
        popupLoaded = popupLoadable;
    }
    void showPopupLinkNumber(const QString& n) override { actions.append(QStringLiteral("popupLink:") + n); }
    void resetPopupForCall(const QString& t) override { actions.append(QStringLiteral("resetPopup:") + t); }
    void startPopupTalkTimer() override { actions.append(QStringLiteral("startTalkTimer")); }
    void stopPopupTimer() override { actions.append(QStringLiteral("stopPopupTimer")); }

    bool isDialPanelLoaded() const override { return panelLoaded; }
    void loadDialPanel() override
    {
        actions.append(QStringLiteral("loadPanel"));
        panelLoaded = panelLoadable;
    }
    void activateDialPanel() override { actions.append(QStringLiteral("activatePanel")); }
    void destroyDialPanel() override
    {
        actions.append(QStringLiteral("destroyPanel"));
        panelLoaded = false;
    }
    QString dialPanelNumber() const override { return panelNumber; }
    void setDialPanelNumber(const QString& n) override
    {
        panelNumber = n;
        actions.append(QStringLiteral("panelNumber:") + n);
    }
    void showDialPanelBalloon(const QString& t) override { actions.append(QStringLiteral("balloon:") + t); }
    void hangUpFromPanel() override { actions.append(QStringLiteral("hangUp")); }
};

const QDateTime kNow(QDate(2015, 11, 20), QTime(9, 5, 7));

// The dispatcher with everything it works with: a real link-number maker, writer and finisher on a
// fresh database, a scripted box and the fake windows.
struct Desk : CallStoringHome
{
    FakePhoneBox box;
    FakeWindows windows;
    QStringList frame; // what the rebuild callbacks saw
    std::unique_ptr<LinkNumbers> linkNumbers;
    std::unique_ptr<CallFinisher> finisher;
    std::unique_ptr<DeviceEventDispatcher> dispatcher;
    int refreshes = 0;

    explicit Desk(DispatcherPort* port = nullptr) : CallStoringHome(QStringLiteral("是"))
    {
        facts.channelCount = 1;
        facts.deviceSerial = QStringLiteral("S12");
        facts.usbModuleText = QStringLiteral("1号");
        facts.usbModuleId = 1;
        state.lineStatus = CallState::Idle;
        linkNumbers = std::make_unique<LinkNumbers>(db.handle(), state, [] { return kNow.date(); });
        finisher = std::make_unique<CallFinisher>(state, settings, log, box, writer, [this] { ++refreshes; });
        DeviceEventDispatcher::Callbacks callbacks;
        callbacks.rebuildChannelTable = [this] {
            frame.append(QStringLiteral("table:") + state.lineStatus + u'|' + state.tileNumberText);
        };
        callbacks.rebuildStatusTiles = [this] {
            frame.append(QStringLiteral("tiles:") + state.lineStatus + u'|' + state.tileNumberText);
        };
        dispatcher =
            std::make_unique<DeviceEventDispatcher>(state, facts, settings, log, box, port ? *port : windows,
                                                    *linkNumbers, *finisher, callbacks, [] { return kNow; });
    }

    // "type", "type/result" or "type:text".
    void send(const QString& event)
    {
        QString head = event.section(u':', 0, 0);
        const QString text = event.contains(u':') ? event.section(u':', 1) : QString();
        const int type = head.section(u'/', 0, 0).toInt();
        const int result = head.contains(u'/') ? head.section(u'/', 1).toInt() : 0;
        dispatcher->dispatch(type, result, text);
    }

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

QStringList withBase(QStringList list, const QString& base)
{
    for (QString& s : list)
        s.replace(QStringLiteral("<base>"), base);
    return list;
}

// A WAVE file with no audio yet, as the box leaves one at the start of a recording.
bool writeWaveHeader(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(QByteArray(
               "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\0\0\0\0",
               44)) == 44;
}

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
    void exhaustedLinkNumbersRecordButStoreNothing();
    void holdsTheMainWindowsFrontPage();
    void recordingsAreMatchedByHandle_data();
    void recordingsAreMatchedByHandle();
    void mainWindowComesBackAfterALiftWithoutRing();
};

void TestDispatcher::roads_data()
{
    QTest::addColumn<QString>("incomingPopup");
    QTest::addColumn<QString>("offHookPanel");
    QTest::addColumn<bool>("panelOpen"); // the operator opened the dial panel before the first event
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>(
        "state"); // line status, call kind, direction, caller, remote, local, tile number
    QTest::addColumn<QString>("log");
    QTest::addColumn<QStringList>("recordingCalls"); // method 7
    QTest::addColumn<QStringList>("stored"); // link|对方号码|本地电话|呼叫|挂断|是否录音|录音文件
    QTest::addColumn<QStringList>("pageMarks");     // per event
    QTest::addColumn<QStringList>("windowActions"); // besides focus

    const QString finishedPath = QStringLiteral("<base>done.wav"); // a recording the box wrote
    const QStringList incomingBox{"3/32=2", "7/1=1", "7/8=" + finishedPath, "7/5=35"};
    const QString stop = QStringLiteral("秒 路径=") + finishedPath;
    const QString stamp = QStringLiteral("<base>wave/S12 1号 2015-11-20  09-05-07 ");

    QTest::newRow("answered incoming call")
        << "否"
        << "是" << false << incomingBox << QStringList{"3", "4:13800138000", "1", "2", "36", "27"}
        << QStringList{"空闲", "", "呼入", "", "", "", ""}
        << kOffHook + kOnHook + "\r\n来电停止文件路径:时长=35" + stop + kOnHook + kIdle
        << QStringList{"7(0,1,3,0," + stamp + "来电 13800138000 2.wav)", "7(0,8,1,260,)", "7(0,5,1,0,)",
                       "7(0,9,1,0,)"}
        << QStringList{"1511200001|13800138000||呼入|空闲|是|" + finishedPath}
        << QStringList{"F-", "F-", "F-", "-F-", "", "-"}
        << QStringList{"label:", "addEnabled", "label:1511200001"};

    QTest::newRow("unanswered call with caller ID")
        << "否"
        << "是" << false << QStringList{"3/32=2", "32=999", "7/1=3", "7/8=" + finishedPath, "7/5=20"}
        << QStringList{"3", "4:888", "5", "36"} << QStringList{"空闲", "", "未接", "", "", "", ""}
        << "\r\n未接停止文件路径:时长=20" + stop
        << QStringList{"7(0,1,3,0," + stamp + "未接 888 2.wav)", "7(0,8,3,260,)", "7(0,5,3,0,)",
                       "7(0,9,3,0,)"}
        << QStringList{"1511200001|888||未接|空闲|是|" + finishedPath} << QStringList{"F-", "F-", "", ""}
        << QStringList{"label:1511200001"};

    QTest::newRow("unanswered call without caller ID after an answered one")
        << "否"
        << "否" << false << (incomingBox + QStringList{"32=13900000000"})
        << QStringList{"3", "4:888", "1", "2", "36", "27", "3", "5", "36"}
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
        << QStringList{"label:", "addEnabled", "label:1511200001", "label:1511200002"};

    const QStringList outgoingBox{"12/52=888", "7/1=5", "7/8=" + finishedPath, "7/5=12"};
    QTest::newRow("outgoing call from the handset")
        << "否"
        << "否" << false << outgoingBox << QStringList{"1", "19", "20", "21/0", "2", "36"}
        << QStringList{"空闲", "", "呼出", "", "", "", ""}
        << kOffHook + kDialTone + kOnHook + "\r\n录音停止文件路径:时长=12" + stop
        << QStringList{"7(0,1,3,0," + stamp + "去电 888.wav)", "7(0,8,5,260,)", "7(0,5,5,0,)", "7(0,9,5,0,)"}
        << QStringList{"1511200001||888|呼出|空闲|是|" + finishedPath}
        << QStringList{"F+", "F+", "F-", "F-", "-F-", ""}
        << QStringList{"label:", "addEnabled", "label:1511200001"};

    QTest::newRow("outgoing call, panel opened at the off-hook")
        << "否"
        << "是" << false << outgoingBox << QStringList{"1", "19", "20", "21/0", "2", "36"}
        << QStringList{"空闲", "", "呼出", "", "", "", ""}
        << kOffHook + kDialTone + kOnHook + "\r\n录音停止文件路径:时长=12" + stop
        << QStringList{"7(0,1,3,0," + stamp + "去电 888.wav)", "7(0,8,5,260,)", "7(0,5,5,0,)", "7(0,9,5,0,)"}
        << QStringList{"1511200001||888|呼出|空闲|是|" + finishedPath}
        << QStringList{"F+", "F+", "F-", "F-", "-F-", ""}
        << QStringList{"label:",        "addEnabled",      "minimise",         "loadPanel",
                       "activatePanel", "panelNumber:888", "label:1511200001", "hangUp",
                       "destroyPanel",  "activateMain",    "normalMain"};

    QTest::newRow("call dialled from the panel")
        << "否"
        << "是" << true << QStringList{"7/1=6", "7/8=" + finishedPath, "7/5=8"}
        << QStringList{"106/0", "106/1", "21/0", "2", "36"} << QStringList{"空闲", "", "呼出", "", "", "", ""}
        << kOnHook + "\r\n录音停止文件路径:时长=8" + stop
        << QStringList{"7(0,1,3,0," + stamp + "去电 13912345678.wav)", "7(0,8,6,260,)", "7(0,5,6,0,)",
                       "7(0,9,6,0,)"}
        << QStringList{"1511200001||13912345678|呼出|空闲|是|" + finishedPath}
        << QStringList{"", "F-", "F-", "-F-", ""}
        << QStringList{"label:1511200001", "hangUp", "destroyPanel", "activateMain", "normalMain"};

    QTest::newRow("off-hook with the panel already open")
        << "否"
        << "是" << true << QStringList() << QStringList{"1", "2"}
        << QStringList{"空闲", "", "", "", "", "", ""} << kOffHook + kOnHook << QStringList() << QStringList()
        << QStringList{"F+", "-"} << QStringList{"label:", "addEnabled", "hangUp"};

    QTest::newRow("idle after an off-hook closes the auto-opened panel")
        << "否"
        << "是" << false << QStringList() << QStringList{"1", "27"}
        << QStringList{"空闲", "", "", "", "", "", ""} << kOffHook + kOnHook + kIdle << QStringList()
        << QStringList() << QStringList{"F+", "-"}
        << QStringList{"label:", "addEnabled",   "minimise",     "loadPanel", "activatePanel",
                       "hangUp", "destroyPanel", "activateMain", "normalMain"};

    QTest::newRow("incoming call with the pop-up")
        << "是"
        << "否" << false << incomingBox << QStringList{"3", "4:888", "17/0", "1", "2"}
        << QStringList{"空闲", "来电", "呼入", "888", "888", "", ""} << kOffHook + kOnHook
        << QStringList{"7(0,1,3,0," + stamp + "来电 888 2.wav)"} << QStringList()
        << QStringList{"F-", "F-", "F-", "F-", "-F-"}
        << QStringList{"loadPopup",        "resetPopup:2015-11-20 09:05:07",
                       "startTalkTimer",   "stopPopupTimer",
                       "label:",           "addEnabled",
                       "label:1511200001", "popupLink:1511200001"};

    QTest::newRow("end of a recording with no open call")
        << "否"
        << "否" << false << incomingBox << QStringList{"36"} << QStringList{"空闲", "", "", "", "", "", ""}
        << "" << QStringList() << QStringList() << QStringList{""} << QStringList();

    QTest::newRow("dial-tone notice with the panel open")
        << "否"
        << "否" << true << QStringList() << QStringList{"110/203"}
        << QStringList{"空闲", "", "", "", "", "", ""} << "" << QStringList() << QStringList()
        << QStringList{""} << QStringList{"balloon:接收到拨号音，请提起话筒接听！"};
}

void TestDispatcher::roads()
{
    QFETCH(QString, incomingPopup);
    QFETCH(QString, offHookPanel);
    QFETCH(bool, panelOpen);
    QFETCH(QStringList, replies);
    QFETCH(QStringList, events);
    QFETCH(QStringList, state);
    QFETCH(QString, log);
    QFETCH(QStringList, recordingCalls);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, pageMarks);
    QFETCH(QStringList, windowActions);

    Desk desk;
    desk.settings.incomingPopup = incomingPopup;
    desk.settings.offHookDialPanel = offHookPanel;
    desk.windows.panelLoaded = panelOpen;
    desk.windows.panelNumber = QStringLiteral("13912345678");
    const QString base = desk.settings.recordingBaseDir;
    for (const QString& reply : withBase(replies, base))
        desk.box.answer(reply.section(u'=', 0, 0), BoxReply(reply.section(u'=', 1)));
    QVERIFY(writeWaveHeader(base + QStringLiteral("done.wav")));

    QStringList marks;
    for (const QString& event : events) {
        desk.windows.pageMarks.clear();
        desk.send(event);
        marks.append(desk.windows.pageMarks);
    }

    const CallState& s = desk.state;
    QCOMPARE((QStringList{s.lineStatus, s.callKind, s.callDirection, s.callerNumber, s.remoteNumber,
                          s.localNumber, s.tileNumberText}),
             state);
    QCOMPARE(desk.log.text(), QString(log).replace(QStringLiteral("<base>"), base));
    QCOMPARE(desk.box.callsOf(7), withBase(recordingCalls, base));
    QCOMPARE(desk.storedCalls(), withBase(stored, base));
    QCOMPARE(marks, pageMarks);
    desk.windows.actions.removeAll(QStringLiteral("focus"));
    QCOMPARE(desk.windows.actions, windowActions);
    QCOMPARE(desk.refreshes, stored.size());
    QVERIFY(desk.prompts.requests.isEmpty());
    if (!recordingCalls.isEmpty()) // the recording's directory was made for the box
        QVERIFY(QFileInfo(desk.settings.recordingBaseDir + QStringLiteral("wave")).isDir());
}

void TestDispatcher::frameAroundEveryEvent()
{
    Desk desk;
    desk.box.answer(QStringLiteral("3/32"), BoxReply("1"));
    desk.send(QStringLiteral("3"));
    desk.send(QStringLiteral("4:888"));
    desk.send(QStringLiteral("1"));
    // The table is rebuilt from the state before the event, the tiles after it.
    QCOMPARE(desk.frame, (QStringList{"table:空闲|", "tiles:来电|", "table:来电|", "tiles:来电|888",
                                      "table:来电|888", "tiles:来电|"}));
    QCOMPARE(desk.windows.actions.first(), QStringLiteral("focus"));
    QCOMPARE(desk.windows.actions.count(QStringLiteral("focus")), 3);
    QCOMPARE(desk.state.eventTimeText, QStringLiteral("2015-11-20 09:05:07"));
    QCOMPARE(desk.state.fileTimeStamp, QStringLiteral("2015-11-20  09-05-07"));
    QCOMPARE(desk.state.shortTimeText, QStringLiteral("11-20 09:05:07"));
    QCOMPARE(desk.state.tileTimeText, QString()); // emptied at the off-hook
    QCOMPARE(desk.state.ringValueText, QStringLiteral("1"));
}

void TestDispatcher::softDialWithoutPanelKeepsNumbers()
{
    Desk desk;
    desk.state.localNumber = QStringLiteral("777");
    desk.state.tileNumberText = QStringLiteral("777");
    desk.send(QStringLiteral("106/1"));
    QCOMPARE(desk.state.callKind, QStringLiteral("去电"));
    QCOMPARE(desk.state.lineStatus, QStringLiteral("去电"));
    QCOMPARE(desk.state.callDirection, QStringLiteral("呼出"));
    QCOMPARE(desk.state.localNumber, QStringLiteral("777"));
    QCOMPARE(desk.state.tileNumberText, QStringLiteral("777"));
    QCOMPARE(desk.state.tileTimeText, QStringLiteral("11-20 09:05:07"));
}

void TestDispatcher::unknownEventsChangeOnlyTimes_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("dial-tone notice, other result") << "110/0";
    QTest::newRow("talk timer, other result") << "17/1";
    QTest::newRow("soft hook, other result") << "106/2";
    QTest::newRow("outgoing, other result") << "21/1";
    QTest::newRow("unknown type") << "99:123";
}

void TestDispatcher::unknownEventsChangeOnlyTimes()
{
    QFETCH(QString, event);
    Desk desk;
    desk.windows.panelLoaded = true;
    desk.windows.popupLoaded = true;
    desk.state.callerNumber = QStringLiteral("888");
    desk.send(event);
    QCOMPARE(desk.state.lineStatus, QStringLiteral("空闲"));
    QVERIFY(desk.state.callKind.isEmpty());
    QVERIFY(desk.state.recordingKind.isEmpty());
    QCOMPARE(desk.state.callerNumber, QStringLiteral("888"));
    QVERIFY(desk.log.text().isEmpty());
    QVERIFY(desk.box.calls.isEmpty());
    QCOMPARE(desk.windows.actions, QStringList{"focus"});
    QVERIFY(desk.windows.pageMarks.isEmpty());
    QCOMPARE(desk.frame.size(), 2);
    QCOMPARE(desk.state.eventTimeText, QStringLiteral("2015-11-20 09:05:07"));
}

void TestDispatcher::exhaustedLinkNumbersRecordButStoreNothing()
{
    Desk desk;
    desk.db.addCallRow(QStringLiteral("1511209999"));
    desk.box.answer(QStringLiteral("3/32"), BoxReply("2"));
    desk.box.answer(QStringLiteral("7/1"), BoxReply("1"));
    const QString done = desk.home.file(QStringLiteral("done.wav"));
    QVERIFY(writeWaveHeader(done));
    desk.box.answer(QStringLiteral("7/8"), BoxReply(done));
    desk.box.answer(QStringLiteral("7/5"), BoxReply("35"));
    for (const QString& event : QStringList{"3", "4:888", "1", "2", "36"})
        desk.send(event);
    QCOMPARE(desk.box.callsOf(7).size(), 4); // the call was recorded to its file and finished
    QCOMPARE(desk.prompts.texts().size(), 2);
    QCOMPARE(desk.prompts.texts().first(), QStringLiteral("今天的关联编号已用完，本次通话无法保存！"));
    QVERIFY(desk.prompts.texts().last().startsWith(QStringLiteral("电话通道表失败！。")));
    QCOMPARE(desk.db.rows(QStringLiteral("select count(*) from 电话通道表"))[0][0].toInt(), 1);
    QCOMPARE(desk.db.rows(QStringLiteral("select count(*) from 电话录音表"))[0][0].toInt(), 0);
    QVERIFY(desk.state.callKind.isEmpty()); // the call is closed all the same
}

void TestDispatcher::holdsTheMainWindowsFrontPage()
{
    MainWindow window;
    DeskDispatcherPort port(window);
    Desk desk(&port);
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("高级选择夹1"));
    auto* label = window.findChild<QLabel*>(QStringLiteral("关联编号标签43"));
    auto* add = window.findChild<QAbstractButton*>(QStringLiteral("按钮添加"));
    QVERIFY(tabs && label && add);
    const auto restrictedPages = [tabs] {
        QList<bool> list;
        for (int page = 1; page <= 3; ++page)
            list.append(!tabs->isTabEnabled(page));
        return list;
    };
    window.showPage(MainWindow::QueryPage);
    label->setText(QStringLiteral("1511190003"));
    add->setEnabled(false);

    desk.send(QStringLiteral("1")); // lifted, no call marked yet
    QCOMPARE(window.currentPage(), int(MainWindow::FrontPage));
    QCOMPARE(restrictedPages(), (QList<bool>{true, true, true}));
    QVERIFY(label->text().isEmpty());
    QVERIFY(!add->testAttribute(Qt::WA_ForceDisabled)); // its page is restricted, the button itself enabled

    desk.box.answer(QStringLiteral("12/52"), BoxReply("888"));
    desk.send(QStringLiteral("20")); // now an outgoing call: held, not restricted
    QCOMPARE(restrictedPages(), (QList<bool>{false, false, false}));
    desk.send(QStringLiteral("21/0"));
    QCOMPARE(label->text(), QStringLiteral("1511200001"));

    desk.send(QStringLiteral("2"));
    desk.send(QStringLiteral("36"));
    window.showPage(MainWindow::ContactsPage);
    desk.send(QStringLiteral("27")); // no call open: the operator's page is left alone
    QCOMPARE(window.currentPage(), int(MainWindow::ContactsPage));
    QCOMPARE(restrictedPages(), (QList<bool>{false, false, false}));
}

void TestDispatcher::recordingsAreMatchedByHandle_data()
{
    QTest::addColumn<QStringList>("handles"); // the box's replies to the recording starts, in turn
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("finished"); // handles finished (operation 9), in order
    QTest::addColumn<QStringList>("stored"); // link|对方号码|本地电话|呼叫|挂断|是否录音|录音文件
    QTest::addColumn<QString>("callKind"); // afterwards

    const QString stored1 = QStringLiteral("1511200001|888||呼入|空闲|是|<base>done.wav");
    QTest::newRow("digits dialled during an answered call")
        << QStringList{"4"} << QStringList{"3", "4:888", "1", "20", "2", "36/4"} << QStringList{"4"}
        << QStringList{stored1} << "";
    QTest::newRow("second ring and caller ID during an answered call")
        << QStringList{"4"} << QStringList{"3", "4:888", "1", "3", "4:999", "2", "36/4"} << QStringList{"4"}
        << QStringList{stored1} << "";
    QTest::newRow("unanswered event while the answered call records")
        << QStringList{"4", "5"} << QStringList{"3", "4:888", "1", "5", "36/5"} << QStringList{"4", "5"}
        << QStringList{"1511200001|888||呼入|空闲|是|<base>done.wav",
                       "1511200002|888||未接|空闲|是|<base>done.wav"}
        << "";
    QTest::newRow("outgoing call begins while the answered call records")
        << QStringList{"4", "6"} << QStringList{"3", "4:888", "1", "21/0", "2", "36/6"}
        << QStringList{"4", "6"}
        << QStringList{"1511200001|888||呼入|来电|是|<base>done.wav",
                       "1511200002|||呼入|空闲|是|<base>done.wav"}
        << "";
    QTest::newRow("end reported again for a finished recording")
        << QStringList{"4"} << QStringList{"3", "4:888", "1", "2", "36/4", "27", "36/4"} << QStringList{"4"}
        << QStringList{stored1} << "";
    QTest::newRow("ring and on-hook without the unanswered event")
        << QStringList() << QStringList{"3", "4:888", "2", "36"} << QStringList() << QStringList() << "";
}

void TestDispatcher::recordingsAreMatchedByHandle()
{
    QFETCH(QStringList, handles);
    QFETCH(QStringList, events);
    QFETCH(QStringList, finished);
    QFETCH(QStringList, stored);
    QFETCH(QString, callKind);

    Desk desk;
    const QString base = desk.settings.recordingBaseDir;
    QVERIFY(writeWaveHeader(base + QStringLiteral("done.wav")));
    desk.box.answer(QStringLiteral("3/32"), BoxReply("2"));
    desk.box.answer(QStringLiteral("12/52"), BoxReply("5"));
    desk.box.answer(QStringLiteral("7/8"), BoxReply(base + QStringLiteral("done.wav")));
    desk.box.answer(QStringLiteral("7/5"), BoxReply("9"));
    for (const QString& handle : handles)
        desk.box.answerOnce(QStringLiteral("7/1"), BoxReply(handle));

    for (const QString& event : events)
        desk.send(event);

    QStringList finishedHandles;
    for (const QString& call : desk.box.callsOf(7))
        if (call.startsWith(QStringLiteral("7(0,9,")))
            finishedHandles.append(call.section(u',', 2, 2));
    QCOMPARE(finishedHandles, finished);
    QCOMPARE(desk.storedCalls(), withBase(stored, base));
    QCOMPARE(desk.state.callKind, callKind);
    QVERIFY(desk.state.openRecordings.isEmpty());
    QVERIFY(desk.prompts.requests.isEmpty());
}

void TestDispatcher::mainWindowComesBackAfterALiftWithoutRing()
{
    // The window the desk has: no dial panel is ever loaded through this port.
    MainWindow window;
    window.show();
    DeskDispatcherPort port(window);
    Desk desk(&port);
    desk.settings.offHookDialPanel = QStringLiteral("是");

    desk.send(QStringLiteral("1"));
    desk.send(QStringLiteral("19"));
    QVERIFY(window.isMinimized());
    desk.send(QStringLiteral("2"));
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());

    // The same with a panel that could not be opened, and with one that was.
    for (const bool loadable : {false, true}) {
        Desk other;
        other.settings.offHookDialPanel = QStringLiteral("是");
        other.windows.panelLoadable = loadable;
        other.send(QStringLiteral("1"));
        other.windows.actions.clear();
        other.send(QStringLiteral("2"));
        QVERIFY2(other.windows.actions.endsWith(QStringLiteral("normalMain")),
                 qPrintable(other.windows.actions.join(u',')));
        QCOMPARE(other.windows.actions.count(QStringLiteral("normalMain")), 1);
    }
}

QTEST_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
