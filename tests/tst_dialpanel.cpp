/*
 * Drives the dial panel through its own widgets with simulated keys and clicks, then compares what
 * they show with the calls a scripted box noted down. Most tests build a Panel, which joins that
 * box to the windows of the line and finds widgets by name. Box calls are kept as text such as
 * 12(0,1,0,123), method number first, so one comparison covers arguments and order. The last test
 * sends line events through a fuller fixture to check when the panel opens, hangs up and closes.
 */
#include "Controls.h"
#include "FakePhoneBox.h"
#include "LineWindowsFixture.h"
#include "LineWindowsOnTheRoad.h"
#include "PromptRecorder.h"

#include "line/DialPanel.h"
#include "line/DialPanelLogic.h"
#include "line/VolumeWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolTip>

namespace {

// Base classes are constructed before members, so box does not exist yet while
// LineWindowsFixture's constructor runs; at that point the reference can be kept but not used.
struct Panel : LineWindowsFixture
{
    Panel() : LineWindowsFixture(box) {}

    // Gives back a panel that is already open unchanged, otherwise a new one. After a close, call
    // it again instead of reusing the reference.
    DialPanel& open()
    {
        windows->loadDialPanel();
        return *windows->dialPanel();
    }
    template <class T> T* at(const char* name) { return control<T>(windows->dialPanel(), name); }

    FakePhoneBox box;
};

// What a double click brings a widget: press, release, double click, release.
void doubleClick(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::mouseDClick(widget, Qt::LeftButton);
    // A plain push button takes the double-click event as another press, so this release makes its
    // second clicked(). The keypad relies on that, while dial and hang-up must not act twice.
    QTest::mouseRelease(widget, Qt::LeftButton);
}

} // namespace

class TestDialPanel : public QObject
{
    Q_OBJECT

private slots:
    void typedKeys_data();
    void typedKeys();
    void keypadAndBackspace();
    void refusedNumbers_data();
    void refusedNumbers();
    void separatorsAreDroppedBeforeDialling_data();
    void separatorsAreDroppedBeforeDialling();
    void dialAndHangUpGoThroughTheBox();
    void doubleClicksOnlyShowTheStatus();
    void closingHangsUpFirst();
    void openingNumber_data();
    void openingNumber();
    void frontPageDialButton();
    void buttonsBelowTheTab();
    void panelFollowsTheLineFromLiftToHangUp_data();
    void panelFollowsTheLineFromLiftToHangUp();
};

// Unwanted characters are dropped one by one without losing the rest. Even a typed plus goes,
// although a number set by code may begin with one, as in the dialling tests.
void TestDialPanel::typedKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits, star, hash") << "0123456789*#"
                                        << "0123456789*#";
    QTest::newRow("letters, blanks, punctuation") << "a1 b-2.+3,c"
                                                  << "123";
}

void TestDialPanel::typedKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Panel panel;
    panel.open();
    QTest::keyClicks(panel.at<QLineEdit>("号码编辑框"), typed);
    // Key code 0 says nothing about the character, which travels only as the event's text. It is
    // sent directly because keyClicks reduces characters to Latin-1.
    QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("一"));
    QApplication::sendEvent(panel.at<QLineEdit>("号码编辑框"), &chinese);
    QCOMPARE(panel.at<QLineEdit>("号码编辑框")->text(), shown);
    QTest::keyClick(panel.at<QLineEdit>("号码编辑框"), Qt::Key_Backspace);
    QCOMPARE(panel.at<QLineEdit>("号码编辑框")->text(), shown.chopped(1));
    QLineEdit* box = panel.at<QLineEdit>("号码编辑框");
    QCOMPARE(box->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box), 0); // no caret
}

void TestDialPanel::keypadAndBackspace()
{
    Panel panel;
    panel.open();
    for (QAbstractButton* key :
         {panel.at<QPushButton>("按钮1"), panel.at<QPushButton>("按钮2"), panel.at<QPushButton>("按钮3"),
          panel.at<QPushButton>("按钮4"), panel.at<QPushButton>("按钮5"), panel.at<QPushButton>("按钮6"),
          panel.at<QPushButton>("按钮7"), panel.at<QPushButton>("按钮8"), panel.at<QPushButton>("按钮9"),
          panel.at<QPushButton>("按钮星"), panel.at<QPushButton>("按钮0"), panel.at<QPushButton>("按钮井")})
        QTest::mouseClick(key, Qt::LeftButton);
    QCOMPARE(panel.at<QLineEdit>("号码编辑框")->text(), QStringLiteral("123456789*0#"));

    // A quickly repeated digit must not lose its second click, so one double click adds 55, and
    // one on the delete key takes both off again.
    doubleClick(panel.at<QPushButton>("按钮5"));
    QCOMPARE(panel.at<QLineEdit>("号码编辑框")->text(), QStringLiteral("123456789*0#55"));
    doubleClick(panel.at<QPushButton>("删除按钮"));
    QCOMPARE(panel.at<QLineEdit>("号码编辑框")->text(), QStringLiteral("123456789*0#"));

    panel.at<QLineEdit>("号码编辑框")->clear();
    QTest::mouseClick(panel.at<QPushButton>("删除按钮"), Qt::LeftButton);
    QCOMPARE(panel.at<QLineEdit>("号码编辑框")->text(), QString());
}

// A number needs at least three characters once its separators are gone, and no foreign ones. So
// 1-2 counts as 12 and is too short, while the slash is no separator and spoils the whole number
// instead of being dropped.
void TestDialPanel::refusedNumbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("empty") << "";
    QTest::newRow("two digits") << "12";
    QTest::newRow("two digits in blanks") << "  12  ";
    QTest::newRow("a letter") << "1380013800a";
    QTest::newRow("a semicolon") << "123;4";
    QTest::newRow("a slash among separators") << "0571 / 8888-1234";
    QTest::newRow("two digits once the separators are gone") << "1-2";
    QTest::newRow("separators only") << "(-. )";
}

void TestDialPanel::refusedNumbers()
{
    QFETCH(QString, number);
    PromptRecorder prompts;
    Panel panel;
    panel.open().setNumber(number);

    QTest::mouseClick(panel.at<QPushButton>("拨号按钮"), Qt::LeftButton);
    QCOMPARE(QToolTip::text(), QStringLiteral("无效号码,请输入号码！"));
    QCOMPARE(panel.box.calls, QStringList());
    // isHidden() reads the widget's own flag, so the answer does not depend on whether the panel
    // around it is on screen.
    QVERIFY(panel.at<QFrame>("图片框1")->isHidden());

    doubleClick(panel.at<QPushButton>("拨号按钮"));
    // A lone click gives just the tooltip. The message box needs the double click and appears once
    // for it.
    QCOMPARE(prompts.requests.size(), 1);
    QCOMPARE(prompts.requests[0].text, QStringLiteral("无效号码"));
    QCOMPARE(prompts.requests[0].title, QStringLiteral("提示"));
    QCOMPARE(panel.box.calls, QStringList());
}

// Separators vanish wherever they stand, while plus, star and hash stay. (0571) 8888.1234 loses
// two brackets, a blank and a dot and becomes 057188881234.
void TestDialPanel::separatorsAreDroppedBeforeDialling_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("dialled");
    QTest::newRow("blanks") << "138 0013 8000"
                            << "13800138000";
    QTest::newRow("hyphens") << "138-0013-8000"
                             << "13800138000";
    QTest::newRow("brackets, blank and dot") << "(0571) 8888.1234"
                                             << "057188881234";
    QTest::newRow("full-width ones") << "（0571）8888－1234．5"
                                     << "0571888812345";
    // The escape takes exactly four hex digits, so the text reads 138, U+3000, 0013, U+00A0, 8000.
    QTest::newRow("full-width and no-break blanks") << "138\u30000013\u00A08000"
                                                    << "13800138000";
    QTest::newRow("international, blanks around") << "  +86 138 0013 8000 "
                                                  << "+8613800138000";
    QTest::newRow("star and hash stay") << "*86# 123"
                                        << "*86#123";
}

void TestDialPanel::separatorsAreDroppedBeforeDialling()
{
    QFETCH(QString, number);
    QFETCH(QString, dialled);
    Panel panel;
    panel.open().setNumber(number);
    QTest::mouseClick(panel.at<QPushButton>("拨号按钮"), Qt::LeftButton);
    QCOMPARE(panel.box.callsOf(12), QStringList{"12(0,1,0," + dialled + ")"});
    // The box shows what was dialled, and the dispatcher reads the call's number from it.
    QCOMPARE(panel.at<QLineEdit>("号码编辑框")->text(), dialled);
    QCOMPARE(panel.windows->dialPanelNumber(), dialled);
}

void TestDialPanel::dialAndHangUpGoThroughTheBox()
{
    Panel panel;
    DialPanel& window = panel.open();

    // A hang-up turns the panel's switch off also without a dial before it.
    QTest::mouseClick(panel.at<QPushButton>("断开按钮"), Qt::LeftButton);
    // The hang-up goes out first, with an empty number, and the switch is turned off after it.
    QCOMPARE(panel.box.calls, (QStringList{"12(0,4,0,)", "2(0,2,0)"}));
    QCOMPARE(panel.at<QPlainTextEdit>("状态编辑框")->toPlainText(), QStringLiteral("\n已挂断！"));

    panel.box.calls.clear();
    window.setNumber(QStringLiteral(" +8613800138000 "));
    QTest::mouseClick(panel.at<QPushButton>("拨号按钮"), Qt::LeftButton);
    // The dial has to stand between the two calls of method 2, and its number arrives without the
    // surrounding blanks.
    QCOMPARE(panel.box.calls, (QStringList{"2(0,4,1)", "12(0,1,0,+8613800138000)", "2(0,2,1)"}));
    // Dialling starts the status text anew, so the earlier hang-up line is gone; the next hang-up
    // appends to it.
    QCOMPARE(panel.at<QPlainTextEdit>("状态编辑框")->toPlainText(), QStringLiteral("正在接通中..."));
    QVERIFY(!panel.at<QFrame>("图片框1")->isHidden());
    QCOMPARE(panel.at<QLabel>("透明标签3")->text(), QStringLiteral("正在接通中..."));

    panel.box.calls.clear();
    QTest::mouseClick(panel.at<QPushButton>("断开按钮"), Qt::LeftButton);
    QCOMPARE(panel.box.calls, (QStringList{"12(0,4,0,)", "2(0,2,0)"}));
    QCOMPARE(panel.at<QPlainTextEdit>("状态编辑框")->toPlainText(),
             QStringLiteral("正在接通中...\n已挂断！"));
    QVERIFY(panel.at<QFrame>("图片框1")->isHidden());
}

void TestDialPanel::doubleClicksOnlyShowTheStatus()
{
    Panel panel;
    panel.open().setNumber(QStringLiteral("123"));
    doubleClick(panel.at<QPushButton>("拨号按钮"));
    QCOMPARE(panel.box.callsOf(12), QStringList{"12(0,1,0,123)"}); // its first click dialled, once
    doubleClick(panel.at<QPushButton>("断开按钮"));
    QCOMPARE(panel.box.callsOf(12), (QStringList{"12(0,1,0,123)", "12(0,4,0,)"}));
    QVERIFY(panel.at<QFrame>("图片框1")->isHidden());
    // Both clicks wrote the status, although the box was told to hang up once.
    QCOMPARE(panel.at<QPlainTextEdit>("状态编辑框")->toPlainText().count(QStringLiteral("已挂断！")), 2);
}

void TestDialPanel::closingHangsUpFirst()
{
    Panel panel;
    panel.open().close();
    QCOMPARE(panel.box.calls, (QStringList{"12(0,4,0,)", "2(0,2,0)"}));
    // QTRY_VERIFY keeps the event loop running while it waits, which lets a deferred deletion of
    // the panel take place.
    QTRY_VERIFY(!panel.windows->isDialPanelOpen());

    // The on-hook's destroy comes after its own hang-up: no second one.
    panel.open();
    // Drops the calls of the first close, so that the comparison below can tell one hang-up from
    // two.
    panel.box.calls.clear();
    panel.windows->handsetReplaced();
    QCOMPARE(panel.box.calls, (QStringList{"12(0,4,0,)", "2(0,2,0)"}));
    QTRY_VERIFY(!panel.windows->isDialPanelOpen());
}

// The page in front decides where a new panel gets its number. Both sources are filled in every
// row, so 13912345678 shows that the contact form's edit was used and 13800138000 the grid's cell,
// trimmed. A minimised main window gives no number, even on page 0.
void TestDialPanel::openingNumber_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<QString>("number");
    QTest::newRow("contacts page") << 1 << false << "13912345678";
    QTest::newRow("front page") << 0 << false << "13800138000";
    QTest::newRow("query page") << 2 << false << "";
    QTest::newRow("minimised at an off-hook") << 0 << true << "";
}

void TestDialPanel::openingNumber()
{
    QFETCH(int, page);
    QFETCH(bool, minimised);
    QFETCH(QString, number);
    Panel panel;
    panel.mainWindow.show();
    panel.mainWindow.showPage(page);
    control<QLineEdit>(&panel.mainWindow, "编辑框手机号码")->setText(QStringLiteral("13912345678"));
    panel.callLogCell = QStringLiteral(" 13800138000 ");
    if (minimised)
        panel.mainWindow.setWindowState(Qt::WindowMinimized);
    QCOMPARE(panel.open().number(), number);

    // An open panel is not made again: its number stays.
    panel.windows->dialPanel()->setNumber(QStringLiteral("555"));
    panel.windows->loadDialPanel();
    QCOMPARE(panel.windows->dialPanel()->number(), QStringLiteral("555"));
}

// A cell of blanks counts as no number: the operator gets a message and no panel is made. With a
// number the page does not matter; even the query page, which leaves an ordinary opening empty,
// gives 13800138000.
void TestDialPanel::frontPageDialButton()
{
    PromptRecorder prompts;
    Panel panel;
    panel.callLogCell = QStringLiteral("   ");
    panel.windows->openDialPanelForGridNumber();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("没有取到电话号码！")});
    QVERIFY(!panel.windows->isDialPanelOpen());

    panel.callLogCell = QStringLiteral(" 13800138000 ");
    panel.mainWindow.showPage(MainWindow::QueryPage);
    panel.windows->openDialPanelForGridNumber();
    QCOMPARE(panel.windows->dialPanel()->number(), QStringLiteral("13800138000"));
    QVERIFY(panel.windows->dialPanel()->isVisible());
}

void TestDialPanel::buttonsBelowTheTab()
{
    Panel panel;
    panel.open();
    QTest::mouseClick(panel.at<QPushButton>("暂停录音超级按钮1"), Qt::LeftButton);
    QTest::mouseClick(panel.at<QPushButton>("恢复录音超级按钮1"), Qt::LeftButton);
    QCOMPARE(panel.pauses, 1);
    QCOMPARE(panel.resumes, 1);

    panel.at<QLineEdit>("号码编辑框")->setText(QStringLiteral("13800138000"));
    // Minimised first, so the button has to bring up the main window besides carrying the number
    // to the search edit of the contacts page.
    panel.mainWindow.setWindowState(Qt::WindowMinimized);
    QTest::mouseClick(panel.at<QPushButton>("资料记录超级按钮2"), Qt::LeftButton);
    QCOMPARE(panel.autoLoadContactFlag, QStringLiteral("1"));
    QVERIFY(panel.mainWindow.isVisible());
    QCOMPARE(panel.mainWindow.currentPage(), int(MainWindow::ContactsPage));
    QCOMPARE(control<QLineEdit>(&panel.mainWindow, "编辑框查询")->text(), QStringLiteral("13800138000"));

    QTest::mouseClick(panel.at<QPushButton>("音量超级按钮1"), Qt::LeftButton);
    QVERIFY(panel.windows->volumeWindow());
    QVERIFY(panel.windows->volumeWindow()->isVisible());
}

// The outcome turns on who opened the panel and whether a handset was lifted. hangUps covers the
// last event alone: in the row where the operator closes the panel after event 2, counted from 0,
// the hang-up came earlier and 0 is expected.
void TestDialPanel::panelFollowsTheLineFromLiftToHangUp_data()
{
    using namespace BoxEvent;
    QTest::addColumn<bool>("offHookPanel"); // the settings want the panel at a lift without ring
    QTest::addColumn<bool>("panelOpen");    // the operator opened the panel before the first event
    QTest::addColumn<LineEvents>("events");
    QTest::addColumn<int>("closedAfter");      // the operator closes the panel after this event; -1: never
    QTest::addColumn<bool>("minimisedByLift"); // the first event put the main window aside
    QTest::addColumn<int>("hangUps");          // by the panel at the last event
    QTest::addColumn<bool>("panelOpenAfter");
    QTest::addColumn<bool>("mainWindowBack"); // shown again, normal, at the last event

    const LineEvents outgoing{{OffHook}, {DialTone}, {DialledDigits}, {OutgoingBegins}, {OnHook}};
    QTest::newRow("outgoing call, panel opened at the off-hook")
        << true << false << outgoing << -1 << true << 1 << false << true;
    QTest::newRow("outgoing call, no panel wanted")
        << false << false << outgoing << -1 << false << 0 << false << false;
    // No handset is lifted, so the main window is not put aside at first, yet the on-hook closes
    // the panel that dialled and shows the main window.
    QTest::newRow("call dialled from the panel")
        << true << true
        << LineEvents{{SoftHook, SoftOffHookResult}, {SoftHook, SoftDialResult}, {OutgoingBegins}, {OnHook}}
        << -1 << false << 1 << false << true;
    // The panel hangs up here but stays open, and the main window is not shown because this lift
    // never put it aside.
    QTest::newRow("off-hook with the panel already open")
        << true << true << LineEvents{{OffHook}, {OnHook}} << -1 << false << 1 << true << false;
    QTest::newRow("idle after an off-hook closes the auto-opened panel")
        << true << false << LineEvents{{OffHook}, {Idle}} << -1 << true << 1 << false << true;
    // Whether or not the panel is still there, the main window the lift put aside comes back.
    QTest::newRow("panel closed by the operator during the call")
        << true << false << outgoing << 2 << true << 0 << false << true;
}

// On the road of a call: the lift opens the panel in place of the main window, and the on-hook closes
// the panel it opened and brings the main window back; a panel the operator had open stays.
void TestDialPanel::panelFollowsTheLineFromLiftToHangUp()
{
    QFETCH(bool, offHookPanel);
    QFETCH(bool, panelOpen);
    QFETCH(LineEvents, events);
    QFETCH(int, closedAfter);
    QFETCH(bool, minimisedByLift);
    QFETCH(int, hangUps);
    QFETCH(bool, panelOpenAfter);
    QFETCH(bool, mainWindowBack);

    PromptRecorder prompts;
    LineWindowsOnTheRoad line;
    line.startup.offHookDialPanel = offHookPanel;
    line.box.answer(BoxCall::DialledDigits, BoxReply("888"));
    if (panelOpen) {
        line.windows->loadDialPanel();
        line.windows->dialPanel()->setNumber(QStringLiteral("13912345678"));
    }
    // Starting hidden, the main window can be visible at the end only if an event showed it.
    QVERIFY(!line.mainWindow.isVisible());

    for (int i = 0; i < events.size(); ++i) {
        // Leaves the box's list with the calls of the last event alone.
        if (i == events.size() - 1)
            line.box.calls.clear();
        line.send(events[i]);
        if (i == 0)
            QCOMPARE(line.mainWindow.isMinimized(), minimisedByLift);
        if (i == closedAfter) {
            QVERIFY(line.windows->dialPanel());
            line.windows->dialPanel()->close();
            QTRY_VERIFY(!line.windows->isDialPanelOpen());
        }
    }
    QCOMPARE(line.box.calls.count(QStringLiteral("12(0,4,0,)")), hangUps);
    QCOMPARE(line.windows->isDialPanelOpen(), panelOpenAfter);
    // Qt reports a minimised window as visible, so both conditions are needed to tell that it is
    // back on screen.
    QCOMPARE(line.mainWindow.isVisible() && !line.mainWindow.isMinimized(), mainWindowBack);
    QVERIFY(prompts.requests.isEmpty());
}

// The moc include below is needed because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestDialPanel)
#include "tst_dialpanel.moc"
