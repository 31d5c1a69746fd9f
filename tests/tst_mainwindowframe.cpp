/*
 * Drives a MainWindow the way a user does and checks its page changes, its log and its tray menu,
 * along with the weekday helpers of Clock. Page changes are observed from three sides: the current
 * page, a spy on pageChanged, and the log text. The restriction test performs the same action
 * twice, first with pages 1 to 3 restricted and then with them released, so that a hold which
 * works cannot be confused with an action that does nothing.
 */
#include "app/Clock.h"
#include "app/MainWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

class TestMainWindowFrame : public QObject
{
    Q_OBJECT

private slots:
    void weekday_data();
    void weekday();
    void pageButtons_data();
    void pageButtons();
    void restrictedPagesAreHeldAgainstEveryWayOfChangingPages_data();
    void restrictedPagesAreHeldAgainstEveryWayOfChangingPages();
    void logAppendsWithoutLosingText();
    void trayMenuOffersOnlyQuit();
};

void TestMainWindowFrame::weekday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    // 2026-12-20 is a Sunday.
    QTest::newRow("Sunday") << QDate(2026, 12, 20) << 1 << "星期日";
    QTest::newRow("Monday") << QDate(2026, 12, 21) << 2 << "星期一";
    QTest::newRow("Wednesday") << QDate(2026, 12, 23) << 4 << "星期三";
    QTest::newRow("Friday") << QDate(2026, 12, 25) << 6 << "星期五";
    QTest::newRow("Saturday") << QDate(2026, 12, 26) << 7 << "星期六";
}

void TestMainWindowFrame::weekday()
{
    QFETCH(QDate, date);
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(Clock::weekdayNumber(date), number);
    QCOMPARE(Clock::weekdayText(date), text);
}

void TestMainWindowFrame::pageButtons_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("查询 on the front page") << 0 << "查询超级按钮1" << 2 << "\r\n录音查询窗口";
    QTest::newRow("退出 on the query page") << 2 << "位图按钮1退出" << 0 << "\r\n返回主窗口";
    // An empty log line means that this way back to the front page must leave the log as it was.
    QTest::newRow("menu 关闭") << 1 << "关闭" << 0 << "";
}

void TestMainWindowFrame::pageButtons()
{
    QFETCH(int, startPage);
    QFETCH(QString, button);
    QFETCH(int, page);
    QFETCH(QString, logLine);

    MainWindow window;
    // Done before the spy exists, so that moving to the start page is not counted among the
    // signals.
    window.showPage(startPage);
    // Puts text into the log first, so the final comparison shows that the new line was added
    // behind it and did not replace it.
    window.log().append("\r\n----电话机摘机");
    QSignalSpy pageChanges(&window, &MainWindow::pageChanged);

    // The name may belong to a button or to a menu action. An action is not a QAbstractButton, so
    // the first search gives null for 关闭 and the second one finds it.
    if (auto* pushButton = window.findChild<QAbstractButton*>(button))
        pushButton->click();
    else
        window.findChild<QAction*>(button)->trigger();

    QCOMPARE(window.currentPage(), page);
    QCOMPARE(pageChanges.count(), 1);
    QCOMPARE(window.log().text(), "\r\n----电话机摘机" + logLine);
}

void TestMainWindowFrame::restrictedPagesAreHeldAgainstEveryWayOfChangingPages_data()
{
    QTest::addColumn<QString>("means");
    QTest::addColumn<int>("page"); // where it leads once the hold is over

    QTest::newRow("screen reader press") << "screen reader press" << 3;
    QTest::newRow("mouse") << "mouse" << 2;
    // All rows start on page 0 of four. One step forward leads to page 1, and one step back wraps
    // round to page 3.
    QTest::newRow("Ctrl+Tab") << "Ctrl+Tab" << 1;
    QTest::newRow("Ctrl+Shift+Tab") << "Ctrl+Shift+Tab" << 3;
    QTest::newRow("arrow key") << "arrow key" << 1;
    QTest::newRow("查询 on the front page") << "查询超级按钮1" << 2;
    QTest::newRow("a link to the contacts page") << "showPage" << 1;
}

void TestMainWindowFrame::restrictedPagesAreHeldAgainstEveryWayOfChangingPages()
{
    QFETCH(QString, means);
    QFETCH(int, page);
    MainWindow window;
    window.show();
    // Mouse and key events are sent to real positions and widgets, so the window has to be on
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* tabs = window.findChild<QTabWidget*>("高级选择夹1");
    auto* bar = tabs->findChild<QTabBar*>();
    QAccessibleInterface* barInterface = QAccessible::queryAccessibleInterface(bar);
    QSignalSpy pageChanges(&window, &MainWindow::pageChanged);
    // A value of means that matches no branch is taken as the object name of a button to click.
    const auto change = [&] {
        if (means == "screen reader press")
            barInterface->child(page)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        else if (means == "mouse")
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        else if (means == "Ctrl+Tab")
            QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
        else if (means == "Ctrl+Shift+Tab")
            QTest::keyClick(tabs, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        else if (means == "arrow key")
            QTest::keyClick(bar, Qt::Key_Right);
        else if (means == "showPage")
            window.showPage(page);
        else
            window.findChild<QAbstractButton*>(means)->click();
    };
    // Reads the state that assistive software is told, one flag per tab from left to right.
    const auto disabledTabs = [&] {
        QList<bool> disabled;
        for (int tab = 0; tab < 4; ++tab)
            disabled.append(barInterface->child(tab)->state().disabled);
        return disabled;
    };

    for (int restricted = 1; restricted <= 3; ++restricted)
        window.setPageRestricted(restricted, true);
    QCOMPARE(disabledTabs(), (QList<bool>{false, true, true, true}));
    // A restricted tab must still announce its title.
    QCOMPARE(barInterface->child(page)->text(QAccessible::Name), tabs->tabText(page));
    change();
    QCOMPARE(window.currentPage(), int(MainWindow::FrontPage));
    QCOMPARE(pageChanges.count(), 0);
    // The 查询 button logs a line when it opens its page; while the page is held that line must not
    // appear either.
    QVERIFY(window.log().text().isEmpty());

    for (int restricted = 1; restricted <= 3; ++restricted)
        window.setPageRestricted(restricted, false);
    QCOMPARE(disabledTabs(), (QList<bool>{false, false, false, false}));
    change();
    QCOMPARE(window.currentPage(), page);
    // The spy was not cleared after the first round, so one signal in total also confirms that the
    // held attempt sent none.
    QCOMPARE(pageChanges.count(), 1);
    QVERIFY(barInterface->child(page)->state().selected);
}

void TestMainWindowFrame::logAppendsWithoutLosingText()
{
    MainWindow window;
    auto* box = window.findChild<QPlainTextEdit*>("操作记录编辑框1");
    QVERIFY(box);
    window.log().append("\r\n----电话机摘机");
    window.log().append("\r\n----检测到拨号音");
    QCOMPARE(window.log().text(), QStringLiteral("\r\n----电话机摘机\r\n----检测到拨号音"));
    // The log returns its line ends as \r\n, while the edit box turns each pair into a single line
    // break and gives back \n. The two texts are therefore compared with different strings.
    QCOMPARE(box->toPlainText(), QStringLiteral("\n----电话机摘机\n----检测到拨号音"));
}

void TestMainWindowFrame::trayMenuOffersOnlyQuit()
{
    MainWindow window;
    window.putUpTrayIcon();
    QVERIFY(window.trayIcon());
    QCOMPARE(window.trayIcon()->toolTip(), QStringLiteral("我在这儿呢!"));
    QMenu* menu = window.trayIcon()->contextMenu();
    QVERIFY(menu);
    QStringList visible;
    // Hidden entries may exist in the menu; only what the user would see is compared.
    for (QAction* action : menu->actions())
        if (action->isVisible())
            visible << action->text();
    QCOMPARE(visible, QStringList{"退出"});
}

QTEST_MAIN(TestMainWindowFrame)
#include "tst_mainwindowframe.moc"
