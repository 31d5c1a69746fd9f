/*
 * Follows a number picked from the screen from the hot key press to the window where it ends up.
 * Text on the clipboard plays the selection, press() hands a hot key id to the capture, and a
 * ScreenPickMenu offers the text; its buttons lead to the dial panel, to the contacts page or back
 * out. The selection must be set before the press, since the text is read at that moment, and the
 * menu exists only after a press that was accepted. FakePhoneBox records its calls, which
 * separates a number merely filled in from one that was dialled.
 */
#include "Controls.h"
#include "FakePhoneBox.h"
#include "LineWindowsFixture.h"
#include "PromptRecorder.h"

#include "line/DialPanel.h"
#include "line/ScreenNumberCapture.h"
#include "line/ScreenPickMenu.h"
#include "platform/GlobalHotKey.h"
#include "platform/SelectionReader.h"

#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Must not be 0, which registerCtrlLetter returns when no hot key was registered.
constexpr int kHotKeyId = 7;

// The capture with the hot key registered as kHotKeyId and the other program's selection held on the
// clipboard (the offscreen platform has no PRIMARY selection, so the reader falls back to it).
struct Capture : LineWindowsFixture
{
    Capture() : LineWindowsFixture(box)
    {
        // Shown first because mainWindowMinimised() counts a hidden window as minimised; without
        // this the checks that a press left the window alone would fail.
        mainWindow.show();
        windows->capture().setHotKeyId(kHotKeyId);
    }
    void select(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    // Calls the handler directly, so no key event or X server is involved. Another id plays a hot
    // key that is not the capture's.
    void press(int id = kHotKeyId) { windows->capture().hotKeyPressed(id); }
    ScreenPickMenu* menu() { return windows->pickMenu(); }
    bool mainWindowMinimised() const { return mainWindow.isMinimized() || mainWindow.isHidden(); }

    FakePhoneBox box;
};

} // namespace

class TestScreenCapture : public QObject
{
    Q_OBJECT

private slots:
    void noX11MeansNoHotKey();
    void pressesThatOpenNothing_data();
    void pressesThatOpenNothing();
    void missingSettingsFileIsSaid();
    void selectionOpensTheMenuAtTheMouse_data();
    void selectionOpensTheMenuAtTheMouse();
    void canBePhoneNumber_data();
    void canBePhoneNumber();
    void dialPutsTheNumberIntoThePanel();
    void textThatIsNoNumberIsNotDialled();
    void newContactFromTheText();
};

// Registration reports failure through the id 0. The unregister call has no result to compare; it
// passes by returning normally.
void TestScreenCapture::noX11MeansNoHotKey()
{
    GlobalHotKey hotKey;
    QCOMPARE(hotKey.registerCtrlLetter('D'), 0);
    hotKey.unregister(0); // shut-down asks for id 0 too
}

// The first two rows use a good number as the selection, so only the id or the setting can be what
// stops them.
void TestScreenCapture::pressesThatOpenNothing_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("pmqh");
    QTest::addColumn<QString>("selection");
    QTest::newRow("another hot key") << kHotKeyId + 1 << "是"
                                     << "13800138000";
    QTest::newRow("capture turned off since start-up") << kHotKeyId << "否"
                                                       << "13800138000";
    QTest::newRow("nothing selected") << kHotKeyId << "是"
                                      << "";
    QTest::newRow("only blanks selected") << kHotKeyId << "是"
                                          << " \t\n ";
}

// All of these presses must pass in silence: no menu, no message, and the main window stays where
// it was.
void TestScreenCapture::pressesThatOpenNothing()
{
    QFETCH(int, id);
    QFETCH(QString, pmqh);
    QFETCH(QString, selection);
    PromptRecorder prompts;
    Capture capture;
    // Written after the capture has been set up, so the press must look the setting up afresh
    // rather than keep a value from start-up.
    capture.settings.write(QStringLiteral("pmqh"), pmqh);
    capture.select(selection);
    capture.press(id);
    QVERIFY(!capture.menu());
    QVERIFY(!capture.mainWindowMinimised());
    QCOMPARE(prompts.texts(), QStringList());
}

// A missing file is treated differently from a capture that is turned off: the press opens no menu
// but does show a message. The file is removed only once the fixture is built.
void TestScreenCapture::missingSettingsFileIsSaid()
{
    PromptRecorder prompts;
    Capture capture;
    QVERIFY(QFile::remove(capture.settings.path()));
    capture.select(QStringLiteral("13800138000"));
    capture.press();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("屏幕取号目录文件不存在！")});
    QVERIFY(!capture.menu());
}

void TestScreenCapture::selectionOpensTheMenuAtTheMouse_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("offered");
    // Blanks and line ends around the selection are trimmed before it is offered.
    QTest::newRow("number in blanks") << "  13800138000 \r\n"
                                      << "13800138000";
    // Long text is cut, not refused. The expected result is its first 32 characters: 13 for the
    // number, one blank and 18 more.
    QTest::newRow("a whole paragraph") << "0755-12345678 请在工作日九点到十七点之间来电咨询，谢谢！周末休息"
                                       << "0755-12345678 请在工作日九点到十七点之间来电咨询，";
}

void TestScreenCapture::selectionOpensTheMenuAtTheMouse()
{
    QFETCH(QString, selection);
    QFETCH(QString, offered);
    Capture capture;
    // Set before the press, because the menu opens where the mouse is at that time.
    QCursor::setPos(300, 200);
    capture.select(selection);
    capture.press();
    QVERIFY(capture.menu());
    QCOMPARE(control<QPushButton>(capture.menu(), "超级按钮1")->text(), offered);
    QVERIFY(offered.size() <= ScreenNumberCapture::kLongestText);
    QVERIFY(capture.menu()->isVisible());
    QCOMPARE(capture.menu()->pos(), QCursor::pos());
    QVERIFY(capture.mainWindowMinimised());

    // A second press while the menu is open offers the new text in the same menu.
    ScreenPickMenu* first = capture.menu();
    capture.select(QStringLiteral("13912345678"));
    capture.press();
    // Compares pointers: the open menu is used again, not closed and replaced by a new one.
    QCOMPARE(capture.menu(), first);
    QCOMPARE(control<QPushButton>(first, "超级按钮1")->text(), QStringLiteral("13912345678"));
}

// Separators are allowed around the digits: blanks, hyphens, a plus and brackets of either width.
// Other text spoils the whole string even when a complete number is in it, and a single digit or
// separators alone are not enough. Full-width brackets pass, but full-width digits do not.
void TestScreenCapture::canBePhoneNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::newRow("mobile") << "13800138000" << true;
    QTest::newRow("with area code") << "0755-12345678" << true;
    QTest::newRow("international") << "+8613800138000" << true;
    QTest::newRow("area code in brackets") << "(0755)12345678" << true;
    QTest::newRow("area code in full-width brackets") << "（0755）12345678" << true;
    QTest::newRow("a number written with blanks") << "138 0013 8000" << true;
    QTest::newRow("one digit") << "1" << false;
    QTest::newRow("a word") << "电话13800138000" << false;
    QTest::newRow("letters") << "ab123" << false;
    QTest::newRow("full-width digits") << "１３８００" << false;
    QTest::newRow("plus alone") << "+-" << false;
}

void TestScreenCapture::canBePhoneNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(ScreenNumberCapture::canBePhoneNumber(text), number);
}

void TestScreenCapture::dialPutsTheNumberIntoThePanel()
{
    Capture capture;
    capture.select(QStringLiteral(" 13800138000 "));
    capture.press();
    QTest::mouseClick(control<QPushButton>(capture.menu(), "超级按钮1"), Qt::LeftButton);
    QVERIFY(capture.windows->dialPanel());
    QCOMPARE(capture.windows->dialPanel()->number(), QStringLiteral("13800138000"));
    QVERIFY(capture.windows->dialPanel()->isVisible());
    // The panel is there as soon as the click returns, whereas the menu may need the event loop to
    // run before it is gone.
    QTRY_VERIFY(!capture.menu());
    QVERIFY(capture.mainWindowMinimised()); // the dial choice leaves it so

    // With the panel open, the next capture overwrites its number.
    capture.select(QStringLiteral("13912345678"));
    capture.press();
    QTest::mouseClick(control<QPushButton>(capture.menu(), "超级按钮1"), Qt::LeftButton);
    QCOMPARE(capture.windows->dialPanel()->number(), QStringLiteral("13912345678"));
    QCOMPARE(capture.box.calls, QStringList()); // nothing dialled until 拨号

    // A number written with separators arrives as it was selected and is dialled as its digits.
    capture.select(QStringLiteral("138 0013 8000"));
    capture.press();
    QTest::mouseClick(control<QPushButton>(capture.menu(), "超级按钮1"), Qt::LeftButton);
    QCOMPARE(capture.windows->dialPanel()->number(), QStringLiteral("138 0013 8000"));
    QTest::mouseClick(control<QPushButton>(capture.windows->dialPanel(), "拨号按钮"), Qt::LeftButton);
    // The blanks stay in the panel and are dropped only on dialling: 138 0013 8000 goes out as
    // 13800138000.
    QCOMPARE(capture.box.callsOf(12), QStringList{"12(0,1,0,13800138000)"});
}

// A refused dial leaves the menu open, so another choice can be made from the same text.
void TestScreenCapture::textThatIsNoNumberIsNotDialled()
{
    PromptRecorder prompts;
    Capture capture;
    capture.select(QStringLiteral("张三的电话"));
    capture.press();
    QTest::mouseClick(control<QPushButton>(capture.menu(), "超级按钮1"), Qt::LeftButton);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("不是电话或手机号！")});
    QVERIFY(!capture.windows->dialPanel());
    QVERIFY(capture.menu() && capture.menu()->isVisible());

    // This button just closes the menu and leaves the main window minimised.
    QTest::mouseClick(control<QPushButton>(capture.menu(), "超级按钮3"), Qt::LeftButton);
    QTRY_VERIFY(!capture.menu());
    QVERIFY(capture.mainWindowMinimised());
}

// Unlike dialling, this choice needs the main window, so it brings back the window that the press
// had minimised, turns to the contacts page and fills in the mobile number.
void TestScreenCapture::newContactFromTheText()
{
    Capture capture;
    capture.select(QStringLiteral("13800138000"));
    capture.press();
    QTest::mouseClick(control<QPushButton>(capture.menu(), "超级按钮2"), Qt::LeftButton);
    QTRY_VERIFY(!capture.menu());
    QVERIFY(capture.mainWindow.isVisible() && !capture.mainWindowMinimised());
    QCOMPARE(capture.mainWindow.currentPage(), int(MainWindow::ContactsPage));
    QCOMPARE(control<QLineEdit>(&capture.mainWindow, "编辑框手机号码")->text(),
             QStringLiteral("13800138000"));
}

QTEST_MAIN(TestScreenCapture)
#include "tst_screencapture.moc"
