#include "Controls.h"
#include "FakePhoneBox.h"
#include "LineWindowsFixture.h"
#include "PromptRecorder.h"

#include "calls/DialPanel.h"
#include "calls/DialPanelLogic.h"
#include "calls/VolumeWindow.h"
#include "contacts/ContactsPage.h"
#include "ui_DialPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QToolTip>

namespace {

struct Panel : LineWindowsFixture
{
    Panel() : LineWindowsFixture(box) {}

    DialPanel& open()
    {
        port.loadDialPanel();
        return *windows->dialPanel();
    }
    Ui::DialPanel& ui() { return windows->dialPanel()->ui(); }

    FakePhoneBox box;
};

// What a double click brings a widget: press, release, double click, release.
void doubleClick(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::mouseDClick(widget, Qt::LeftButton);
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
};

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
    QTest::keyClicks(panel.ui().号码编辑框, typed);
    QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("一"));
    QApplication::sendEvent(panel.ui().号码编辑框, &chinese);
    QCOMPARE(panel.ui().号码编辑框->text(), shown);
    QTest::keyClick(panel.ui().号码编辑框, Qt::Key_Backspace);
    QCOMPARE(panel.ui().号码编辑框->text(), shown.chopped(1));
    QLineEdit* box = panel.ui().号码编辑框;
    QCOMPARE(box->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box), 0); // no caret
}

void TestDialPanel::keypadAndBackspace()
{
    Panel panel;
    Ui::DialPanel& ui = panel.open().ui();
    for (QAbstractButton* key : {ui.按钮1, ui.按钮2, ui.按钮3, ui.按钮4, ui.按钮5, ui.按钮6, ui.按钮7,
                                 ui.按钮8, ui.按钮9, ui.按钮星, ui.按钮0, ui.按钮井})
        QTest::mouseClick(key, Qt::LeftButton);
    QCOMPARE(ui.号码编辑框->text(), QStringLiteral("123456789*0#"));

    doubleClick(ui.按钮5);
    QCOMPARE(ui.号码编辑框->text(), QStringLiteral("123456789*0#55"));
    doubleClick(ui.删除按钮);
    QCOMPARE(ui.号码编辑框->text(), QStringLiteral("123456789*0#"));

    ui.号码编辑框->clear();
    QTest::mouseClick(ui.删除按钮, Qt::LeftButton);
    QCOMPARE(ui.号码编辑框->text(), QString());
}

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

    QTest::mouseClick(panel.ui().拨号按钮, Qt::LeftButton);
    QCOMPARE(QToolTip::text(), QStringLiteral("无效号码,请输入号码！"));
    QCOMPARE(panel.box.calls, QStringList());
    QVERIFY(panel.ui().图片框1->isHidden());

    doubleClick(panel.ui().拨号按钮);
    QCOMPARE(prompts.requests.size(), 1);
    QCOMPARE(prompts.requests[0].text, QStringLiteral("无效号码"));
    QCOMPARE(prompts.requests[0].title, QStringLiteral("提示"));
    QCOMPARE(panel.box.calls, QStringList());
}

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
    QTest::mouseClick(panel.ui().拨号按钮, Qt::LeftButton);
    QCOMPARE(panel.box.callsOf(12), QStringList{"12(0,1,0," + dialled + ")"});
    // The box shows what was dialled, and the dispatcher reads the call's number from it.
    QCOMPARE(panel.ui().号码编辑框->text(), dialled);
    QCOMPARE(panel.port.dialPanelNumber(), dialled);
}

void TestDialPanel::dialAndHangUpGoThroughTheBox()
{
    Panel panel;
    DialPanel& window = panel.open();

    // A hang-up turns the panel's switch off also without a dial before it.
    QTest::mouseClick(panel.ui().断开按钮, Qt::LeftButton);
    QCOMPARE(panel.box.calls, (QStringList{"12(0,4,0,)", "2(0,2,0)"}));
    QCOMPARE(panel.ui().状态编辑框->toPlainText(), QStringLiteral("\n已挂断！"));

    panel.box.calls.clear();
    window.setNumber(QStringLiteral(" +8613800138000 "));
    QTest::mouseClick(panel.ui().拨号按钮, Qt::LeftButton);
    QCOMPARE(panel.box.calls, (QStringList{"2(0,4,1)", "12(0,1,0,+8613800138000)", "2(0,2,1)"}));
    QCOMPARE(panel.ui().状态编辑框->toPlainText(), QStringLiteral("正在接通中..."));
    QVERIFY(!panel.ui().图片框1->isHidden());
    QCOMPARE(panel.ui().透明标签3->text(), QStringLiteral("正在接通中..."));

    panel.box.calls.clear();
    QTest::mouseClick(panel.ui().断开按钮, Qt::LeftButton);
    QCOMPARE(panel.box.calls, (QStringList{"12(0,4,0,)", "2(0,2,0)"}));
    QCOMPARE(panel.ui().状态编辑框->toPlainText(), QStringLiteral("正在接通中...\n已挂断！"));
    QVERIFY(panel.ui().图片框1->isHidden());
}

void TestDialPanel::doubleClicksOnlyShowTheStatus()
{
    Panel panel;
    panel.open().setNumber(QStringLiteral("123"));
    doubleClick(panel.ui().拨号按钮);
    QCOMPARE(panel.box.callsOf(12), QStringList{"12(0,1,0,123)"}); // its first click dialled, once
    doubleClick(panel.ui().断开按钮);
    QCOMPARE(panel.box.callsOf(12), (QStringList{"12(0,1,0,123)", "12(0,4,0,)"}));
    QVERIFY(panel.ui().图片框1->isHidden());
    QCOMPARE(panel.ui().状态编辑框->toPlainText().count(QStringLiteral("已挂断！")), 2);
}

void TestDialPanel::closingHangsUpFirst()
{
    Panel panel;
    panel.open().close();
    QCOMPARE(panel.box.calls, (QStringList{"12(0,4,0,)", "2(0,2,0)"}));
    QTRY_VERIFY(!panel.port.isDialPanelLoaded());

    // The dispatcher's destroy comes after its own hang-up: no second one.
    panel.open();
    panel.box.calls.clear();
    panel.port.hangUpFromPanel();
    panel.port.destroyDialPanel();
    QCOMPARE(panel.box.calls, (QStringList{"12(0,4,0,)", "2(0,2,0)"}));
    QTRY_VERIFY(!panel.port.isDialPanelLoaded());
}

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
    control<QLineEdit>(panel.mainWindow.contactsPage(), "编辑框手机号码")
        ->setText(QStringLiteral("13912345678"));
    panel.callLogCell = QStringLiteral(" 13800138000 ");
    if (minimised)
        panel.port.minimiseMainWindow();
    QCOMPARE(panel.open().number(), number);

    // An open panel is not made again: its number stays.
    panel.windows->dialPanel()->setNumber(QStringLiteral("555"));
    panel.port.loadDialPanel();
    QCOMPARE(panel.windows->dialPanel()->number(), QStringLiteral("555"));
}

void TestDialPanel::frontPageDialButton()
{
    PromptRecorder prompts;
    Panel panel;
    panel.callLogCell = QStringLiteral("   ");
    panel.windows->openDialPanelForGridNumber();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("没有取到电话号码！")});
    QVERIFY(!panel.port.isDialPanelLoaded());

    panel.callLogCell = QStringLiteral(" 13800138000 ");
    panel.mainWindow.showPage(MainWindow::QueryPage);
    panel.windows->openDialPanelForGridNumber();
    QCOMPARE(panel.windows->dialPanel()->number(), QStringLiteral("13800138000"));
    QVERIFY(panel.windows->dialPanel()->isVisible());
}

void TestDialPanel::buttonsBelowTheTab()
{
    Panel panel;
    Ui::DialPanel& ui = panel.open().ui();
    QTest::mouseClick(ui.暂停录音超级按钮1, Qt::LeftButton);
    QTest::mouseClick(ui.恢复录音超级按钮1, Qt::LeftButton);
    QCOMPARE(panel.pauses, 1);
    QCOMPARE(panel.resumes, 1);

    ui.号码编辑框->setText(QStringLiteral("13800138000"));
    panel.port.minimiseMainWindow();
    QTest::mouseClick(ui.资料记录超级按钮2, Qt::LeftButton);
    QCOMPARE(panel.autoLoadContactFlag, QStringLiteral("1"));
    QVERIFY(panel.mainWindow.isVisible());
    QCOMPARE(panel.mainWindow.currentPage(), int(MainWindow::ContactsPage));
    QCOMPARE(control<QLineEdit>(panel.mainWindow.contactsPage(), "编辑框查询")->text(),
             QStringLiteral("13800138000"));

    QTest::mouseClick(ui.音量超级按钮1, Qt::LeftButton);
    QVERIFY(panel.windows->volumeWindow());
    QVERIFY(panel.windows->volumeWindow()->isVisible());
}

QTEST_MAIN(TestDialPanel)
#include "tst_dialpanel.moc"
