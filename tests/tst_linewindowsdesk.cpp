/*
 * Drives a complete desk through its simulated phone box and checks the caller pop-up, the dial
 * panel, the screen pick menu and the main window during calls. Each test builds its own
 * StartedDesk, plays box commands such as ring, answer and hangup, delivers the resulting events,
 * and then looks at the controls and at the call rows in the database. Controls are found by their
 * object names. The link number ties the parts together: the pop-up shows it, the call row stores
 * it and a saved contact carries it.
 */
#include "BoxScript.h"
#include "Controls.h"
#include "DeskLogin.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "app/Desk.h"
#include "box/SimulatedPhoneBox.h"
#include "contacts/ContactsPage.h"
#include "line/CallerPopup.h"
#include "line/DialPanel.h"
#include "line/ScreenPickMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

// The windows of the line on a started desk with the simulated box, whose default settings turn the
// pop-up, the panel at an off-hook and the screen capture on.
class TestLineWindowsDesk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void popupOfAnAnsweredCallSavesTheCaller_data();
    void popupOfAnAnsweredCallSavesTheCaller();
    void callStoredLateIsTheOneItsContactNames();
    void popupOfAMissedCallKeepsItsCaller();
    void historyLoadsTheCallersFirstContact_data();
    void historyLoadsTheCallersFirstContact();
    void liftWithoutRingOpensThePanel();
    void callHoldsTheFrontPage();
    void capturedNumberDialledFromThePanelIsAnOutgoingCall();
    void mainWindowButtonsOpenTheWindows();
};

namespace {

struct StartedDesk
{
    // The login comes before startApplication(). Prompts raised while starting are dropped, so a
    // test sees just those it caused itself.
    StartedDesk()
    {
        logInAtOnce(desk);
        desk.startApplication();
        prompts.clear();
    }
    // Runs one box command and delivers its events, so the windows have reacted when it returns. A
    // refused command is recorded as a failure with the box's reply; QVERIFY2 then returns from
    // play(), not from the calling test.
    void play(const QString& command, const QString& argument = {})
    {
        QStringList args{command};
        // An empty argument is left out, so play("hangup") sends a list of one word and not a
        // second, empty one.
        if (!argument.isEmpty())
            args.append(argument);
        const QString reply = desk.phoneBox().runCommand(args);
        QVERIFY2(!SimulatedPhoneBox::isRefusal(reply), qPrintable(reply));
        deliver();
    }
    // Needed by itself after a click that makes the box act, since such a click does not go
    // through play().
    void deliver() { deliverEvents(desk.phoneBox()); }
    // Reads the stored calls, oldest first. The columns are 0 link number, 1 kind of call, 2 the
    // other side's number and 3 the local phone. An outgoing call has the dialled number in column
    // 3, not in column 2. A query that fails gives an empty list.
    QList<QStringList> calls()
    {
        QList<QStringList> rows;
        QSqlQuery query(desk.database().connection());
        query.exec(QStringLiteral("select 关联编号,呼叫,对方号码,本地电话 from 电话通道表 order by id"));
        while (query.next())
            rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toString()});
        return rows;
    }

    // Members are built in this order and destroyed in reverse, so the program directory and the
    // prompt recorder are there before the desk is built and until it is gone.
    TempProgramDir home;
    PromptRecorder prompts;
    Desk desk;
};

} // namespace

void TestLineWindowsDesk::initTestCase()
{
    // The process id keeps two test processes running at once from using the same name.
    // initTestCase() runs before the first test, so the variable is set before any desk exists.
    qputenv("VOICEDESK_BOX_SOCKET",
            "voicedesk-box-tst-linewindows-" + QByteArray::number(QCoreApplication::applicationPid()));
}

void TestLineWindowsDesk::popupOfAnAnsweredCallSavesTheCaller_data()
{
    QTest::addColumn<QStringList>("meanwhile"); // played after the hang-up, before 保存

    QTest::newRow("saved at once") << QStringList();
    // Another call gets its own link number in the meantime. The contact must still be saved under
    // the number of the call the pop-up belongs to.
    QTest::newRow("saved after an outgoing call") << QStringList{"dial 888", "hangup"};
}

void TestLineWindowsDesk::popupOfAnAnsweredCallSavesTheCaller()
{
    QFETCH(QStringList, meanwhile);

    StartedDesk started;
    QCOMPARE(started.desk.pickupHotKeyId(), 0); // no X11 here: nothing grabbed
    started.play(QStringLiteral("ring"), QStringLiteral("13800138000"));
    CallerPopup* popup = started.desk.lineWindows().popup();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    // QTRY_COMPARE keeps running the event loop, as the number may reach the label after play()
    // has returned.
    QTRY_COMPARE(control<QLabel>(popup, "标签7")->text(), QStringLiteral("13800138000"));
    QCOMPARE(popup->pos(), CallerPopupLogic::cornerOf(popup->screen()->geometry()));
    QCOMPARE(popup->talkTimer().interval(), 10); // timing the call
    QCOMPARE(control<QLabel>(popup, "来电时间标签7")->text(), started.desk.callState().eventTimeText);
    QTRY_VERIFY(!control<QLabel>(popup, "标签3")->text().isEmpty());
    // The box stops the talk timer (no command raises that event).
    emit started.desk.phoneBox().deviceEvent(BoxEvent::TalkTimerStop, BoxEvent::Plain, QString());
    QVERIFY(!popup->talkTimer().isActive());

    started.play(QStringLiteral("answer"));
    started.play(QStringLiteral("hangup"));
    // Splits at the first blank: "dial 888" becomes the command "dial" with "888", and "hangup"
    // has an empty argument, which play() leaves out.
    for (const QString& command : meanwhile)
        started.play(command.section(u' ', 0, 0), command.section(u' ', 1));
    const QList<QStringList> calls = started.calls();
    // Two commands make one further call: an empty list expects 1 row, the list of two expects 2.
    // Rows come in order of id, so calls[0] is the incoming call in both cases.
    QCOMPARE(calls.size(), 1 + meanwhile.size() / 2);
    QCOMPARE(calls[0][1], QStringLiteral("呼入"));
    // The pop-up keeps the link number of the call it was opened for.
    QCOMPARE(control<QLineEdit>(popup, "录音号编辑框4")->text(), calls[0][0]);
    QVERIFY(control<QPushButton>(popup, "保存按钮1")->isEnabled());

    control<QLineEdit>(popup, "新客户编辑框1")->setText(QStringLiteral("李四"));
    QTest::mouseClick(control<QPushButton>(popup, "保存按钮1"), Qt::LeftButton);
    // Saving raises no prompt, neither an error nor a confirmation.
    QCOMPARE(started.prompts.texts(), QStringList());
    QSqlQuery contact(started.desk.database().connection());
    QVERIFY(contact.exec(QStringLiteral("select 姓名,手机号码,编号 from 人员信息")));
    QVERIFY(contact.next());
    QCOMPARE(contact.value(0).toString(), QStringLiteral("李四"));
    QCOMPARE(contact.value(1).toString(), QStringLiteral("13800138000"));
    // The contact's 编号 is the link number of the incoming call, also when an outgoing call was
    // stored after it.
    QCOMPARE(contact.value(2).toString(), calls[0][0]);
}

void TestLineWindowsDesk::callStoredLateIsTheOneItsContactNames()
{
    StartedDesk started;
    QSqlQuery pragma(started.desk.database().connection());
    // query_only makes SQLite refuse writes on this connection while reads go on working, so the
    // empty list from calls() below means that nothing was stored.
    QVERIFY(pragma.exec(QStringLiteral("pragma query_only = 1")));
    started.play(QStringLiteral("ring"), QStringLiteral("13800138000"));
    started.play(QStringLiteral("answer"));
    started.play(QStringLiteral("hangup"));
    QVERIFY(started.calls().isEmpty()); // its rows could not be written
    CallerPopup* popup = started.desk.lineWindows().popup();
    QVERIFY(popup);
    const QString shown = control<QLineEdit>(popup, "录音号编辑框4")->text();
    // The pop-up has its link number of ten characters although no row could be written, so the
    // number does not depend on the insert.
    QCOMPARE(shown.size(), 10);

    // The database can be written again: the contact is saved with the number shown, and the call is
    // stored under it once the next call is.
    QVERIFY(pragma.exec(QStringLiteral("pragma query_only = 0")));
    QTest::mouseClick(control<QPushButton>(popup, "保存按钮1"), Qt::LeftButton);
    started.play(QStringLiteral("dial"), QStringLiteral("888"));
    started.play(QStringLiteral("hangup"));
    const QList<QStringList> calls = started.calls();
    // The call to 888 brings the held-back incoming call with it: two rows, not one.
    QCOMPARE(calls.size(), 2);
    QSqlQuery call(started.desk.database().connection());
    // The join finds the call whose link number the contact carries. Exactly one match, with the
    // caller's number, shows that the late row kept the number from the pop-up and that the call
    // to 888 did not get the same one.
    QVERIFY(call.exec(
        QStringLiteral("select c.对方号码 from 人员信息 p join 电话通道表 c on c.关联编号 = p.编号")));
    QVERIFY(call.next());
    QCOMPARE(call.value(0).toString(), QStringLiteral("13800138000"));
    QVERIFY(!call.next());
}

void TestLineWindowsDesk::popupOfAMissedCallKeepsItsCaller()
{
    StartedDesk started;
    qint64 now = 0;
    // The talk time follows this variable in milliseconds. The clock is replaced before the ring
    // so that the start of the call is read from it too, and adding 7'000 shows as 00:00:07
    // without a real wait.
    started.desk.lineWindows().popupLogic().setClock([&now] { return now; });
    started.play(QStringLiteral("ring"), QStringLiteral("13800138000"));
    CallerPopup* popup = started.desk.lineWindows().popup();
    QVERIFY(popup);
    QTRY_COMPARE(control<QLabel>(popup, "标签7")->text(), QStringLiteral("13800138000"));
    now += 7'000;
    QTRY_COMPARE(control<QLabel>(popup, "通话时间标签9")->text(), QStringLiteral("00:00:07"));

    // Storing the call empties the line's number for the next call; the pop-up goes on showing whom
    // to call back, its talk time stopped where the caller gave up.
    started.play(QStringLiteral("miss"));
    const QList<QStringList> calls = started.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0][1], QStringLiteral("未接"));
    QCOMPARE(started.desk.phoneBox().line(), SimulatedPhoneBox::Line::Idle);
    now += 11'000;
    // Forces an update by hand. A talk time still counting would now read 00:00:18, that is 7 s
    // plus 11 s.
    popup->tickTalkTimer();
    QCOMPARE(control<QLabel>(popup, "标签7")->text(), QStringLiteral("13800138000"));
    QCOMPARE(control<QLabel>(popup, "通话时间标签9")->text(), QStringLiteral("00:00:07"));
}

void TestLineWindowsDesk::historyLoadsTheCallersFirstContact_data()
{
    QTest::addColumn<bool>("fromDialPanel");
    QTest::newRow("pop-up 调出历史资料") << false;
    QTest::newRow("dial panel 资料记录") << true;
}

// Both windows show the number's contacts on 信息记录 with the first one found in the form.
void TestLineWindowsDesk::historyLoadsTheCallersFirstContact()
{
    QFETCH(bool, fromDialPanel);
    StartedDesk started;
    // The contact goes straight into the table, before either window looks the number up.
    QSqlQuery contact(started.desk.database().connection());
    contact.prepare(QStringLiteral("insert into 人员信息(姓名,手机号码) values(?,?)"));
    contact.addBindValue(QStringLiteral("赵六"));
    contact.addBindValue(QStringLiteral("13800138000"));
    QVERIFY(contact.exec());
    MainWindow& main = started.desk.mainWindow();
    if (fromDialPanel) {
        started.desk.lineWindows().openDialPanel();
        DialPanel* panel = started.desk.lineWindows().dialPanel();
        QVERIFY(panel);
        control<QLineEdit>(panel, "号码编辑框")->setText(QStringLiteral("13800138000"));
        QTest::mouseClick(control<QPushButton>(panel, "资料记录超级按钮2"), Qt::LeftButton);
    } else {
        started.play(QStringLiteral("ring"), QStringLiteral("13800138000"));
        CallerPopup* popup = started.desk.lineWindows().popup();
        QVERIFY(popup);
        QTRY_COMPARE(control<QLabel>(popup, "标签7")->text(), QStringLiteral("13800138000"));
        started.play(QStringLiteral("answer"));
        started.play(QStringLiteral("hangup"));
        // Makes sure that the change to the contacts page below comes from the button and not from
        // the call.
        QCOMPARE(main.currentPage(), int(MainWindow::FrontPage));
        QTest::mouseClick(control<QPushButton>(popup, "调出历史资料超级按钮2"), Qt::LeftButton);
    }

    QCOMPARE(main.currentPage(), int(MainWindow::ContactsPage));
    // The contact is both selected in the list and loaded into the form, so row and fields must
    // agree.
    QCOMPARE(main.contactsPage().selectedRow(), 0);
    QCOMPARE(control<QLineEdit>(&main, "编辑框姓名")->text(), QStringLiteral("赵六"));
    QCOMPARE(control<QLineEdit>(&main, "编辑框手机号码")->text(), QStringLiteral("13800138000"));
    // On the road from the pop-up the add button must be disabled as well. The dial panel's road
    // makes no such check.
    if (!fromDialPanel)
        QVERIFY(!control<QPushButton>(&main, "按钮添加")->isEnabled());
    QCOMPARE(started.prompts.texts(), QStringList());
}

void TestLineWindowsDesk::liftWithoutRingOpensThePanel()
{
    StartedDesk started;
    // Off-hook with no ring before it means that the operator wants to dial, so the panel opens by
    // itself with an empty number.
    started.play(QStringLiteral("offhook"));
    DialPanel* panel = started.desk.lineWindows().dialPanel();
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->number(), QString());
    const MainWindow& main = started.desk.mainWindow();
    // Either way of getting the main window out of sight is accepted.
    QVERIFY(main.isMinimized() || main.isHidden());

    // Dialled from the panel with the handset lifted: an outgoing call once the handset is put down.
    QTest::keyClicks(control<QLineEdit>(panel, "号码编辑框"), QStringLiteral("88886666"));
    QTest::mouseClick(control<QPushButton>(panel, "拨号按钮"), Qt::LeftButton);
    // The panel's button talks to the box directly, so the events are delivered here before the
    // handset goes down.
    started.deliver();
    started.play(QStringLiteral("hangup"));
    const QList<QStringList> calls = started.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0][1], QStringLiteral("呼出"));
    QCOMPARE(calls[0][3], QStringLiteral("88886666"));

    // The on-hook closes the panel it opened and brings the main window back.
    QVERIFY(!started.desk.lineWindows().isDialPanelOpen());
    QVERIFY(main.isVisible() && !main.isMinimized());
}

void TestLineWindowsDesk::callHoldsTheFrontPage()
{
    StartedDesk started;
    MainWindow& main = started.desk.mainWindow();
    auto* tabs = control<QTabWidget>(&main, "高级选择夹1");
    auto* label = control<QLabel>(&main, "关联编号标签43");
    auto* add = control<QPushButton>(&main, "按钮添加");
    // Lists for the pages 1 to 3 whether their tab is disabled; true means restricted. Page 0 is
    // left out, being the front page on which the operator is held.
    const auto restrictedPages = [tabs] {
        QList<bool> list;
        for (int page = 1; page <= 3; ++page)
            list.append(!tabs->isTabEnabled(page));
        return list;
    };
    main.showPage(MainWindow::QueryPage);
    // A leftover link number and a disabled add button are set up first, so that the checks after
    // the lift can see both being reset.
    label->setText(QStringLiteral("1511190003"));
    add->setEnabled(false);

    started.play(QStringLiteral("offhook")); // lifted, no call marked yet
    QCOMPARE(main.currentPage(), int(MainWindow::FrontPage));
    QCOMPARE(restrictedPages(), (QList<bool>{true, true, true}));
    QVERIFY(label->text().isEmpty());
    // isEnabled() would answer false here because the page around the button is disabled.
    // WA_ForceDisabled is set when a widget is disabled on its own account, so it tells the two
    // apart.
    QVERIFY(!add->testAttribute(Qt::WA_ForceDisabled)); // its page is restricted, the button itself enabled

    started.play(QStringLiteral("dial"), QStringLiteral("888")); // now an outgoing call: held, not restricted
    QCOMPARE(restrictedPages(), (QList<bool>{false, false, false}));
    QCOMPARE(started.desk.lineWindows().dialPanel()->number(), QStringLiteral("888")); // opened by the lift
    // Held through the call: another page the operator chose gives way at the next event.
    main.showPage(MainWindow::QueryPage);
    started.play(QStringLiteral("hangup"));
    QCOMPARE(main.currentPage(), int(MainWindow::FrontPage));
    QWidget* templateTile = control(&main, "房间块2");
    // focusWidget() answers from the last setFocus() inside the window, so the check does not need
    // the window to be active.
    QCOMPARE(templateTile->focusWidget(), templateTile); // every event gives it the focus
    const QList<QStringList> calls = started.calls();
    QCOMPARE(calls.size(), 1);
    // The label cleared at the lift now has the link number under which the call was stored.
    QCOMPARE(label->text(), calls[0][0]);

    // An event with no call open leaves the operator's page alone.
    main.showPage(MainWindow::ContactsPage);
    emit started.desk.phoneBox().deviceEvent(BoxEvent::Idle, BoxEvent::Plain, QString());
    QCOMPARE(main.currentPage(), int(MainWindow::ContactsPage));
    QCOMPARE(restrictedPages(), (QList<bool>{false, false, false}));
}

void TestLineWindowsDesk::capturedNumberDialledFromThePanelIsAnOutgoingCall()
{
    StartedDesk started;
    LineWindows& windows = started.desk.lineWindows();
    // hotKeyPressed() is called with the same id, so the press counts as the capture's own key
    // without a real grab.
    windows.capture().setHotKeyId(1); // what the X11 grab answers on a desktop
    // The blanks around the number must be gone by the time the panel shows it.
    QGuiApplication::clipboard()->setText(QStringLiteral(" 02087654321 "));
    windows.capture().hotKeyPressed(1);
    QVERIFY(windows.pickMenu());
    // Choosing the entry in the pick menu opens the panel with the number filled in; nothing is
    // dialled until the panel's own button is pressed.
    QTest::mouseClick(control<QPushButton>(windows.pickMenu(), "超级按钮1"), Qt::LeftButton);
    DialPanel* panel = windows.dialPanel();
    QVERIFY(panel);
    QCOMPARE(panel->number(), QStringLiteral("02087654321"));

    QTest::mouseClick(control<QPushButton>(panel, "拨号按钮"), Qt::LeftButton);
    started.deliver();
    QCOMPARE(started.desk.phoneBox().line(), SimulatedPhoneBox::Line::PanelCall);
    QCOMPARE(QToolTip::text(),
             QStringLiteral("接收到拨号音，请提起话筒接听！")); // the box heard the dial tone
    // The handset was never lifted, so it is the panel's hang-up button that ends this call and
    // gets it stored.
    QTest::mouseClick(control<QPushButton>(panel, "断开按钮"), Qt::LeftButton);
    started.deliver();

    const QList<QStringList> calls = started.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0][1], QStringLiteral("呼出"));
    // The other side's number stays empty for an outgoing call; the dialled number is in the next
    // column.
    QCOMPARE(calls[0][2], QString());
    QCOMPARE(calls[0][3], QStringLiteral("02087654321"));
    QCOMPARE(started.desk.phoneBox().line(), SimulatedPhoneBox::Line::Idle);
}

void TestLineWindowsDesk::mainWindowButtonsOpenTheWindows()
{
    StartedDesk started;
    MainWindow* main = &started.desk.mainWindow();
    LineWindows& windows = started.desk.lineWindows();

    // Without a number the button must answer with a prompt and leave the panel closed.
    QTest::mouseClick(control<QPushButton>(main, "拨号超级按钮1"), Qt::LeftButton); // no call-log cell chosen
    QCOMPARE(started.prompts.texts(), QStringList{QStringLiteral("没有取到电话号码！")});
    QVERIFY(!windows.isDialPanelOpen());

    QTest::mouseClick(control<QPushButton>(main, "音量超级按钮1"), Qt::LeftButton);
    QVERIFY(windows.volumeWindow());

    // The dial button used below belongs to the contacts page, so that page is shown before the
    // click.
    started.desk.mainWindow().showPage(MainWindow::ContactsPage);
    // The number is typed and not saved: the panel takes it from the field, not from a stored
    // contact.
    control<QLineEdit>(main, "编辑框手机号码")->setText(QStringLiteral("13912345678"));
    QTest::mouseClick(control<QPushButton>(main, "拔号按钮1"), Qt::LeftButton);
    QVERIFY(windows.dialPanel());
    QCOMPARE(windows.dialPanel()->number(), QStringLiteral("13912345678"));
}

QTEST_MAIN(TestLineWindowsDesk)
#include "tst_linewindowsdesk.moc"
