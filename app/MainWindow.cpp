/*
 * Sets up the frame around the four pages and turns page requests, menu actions and tray clicks
 * into page changes or signals. Page requests from buttons and links go through showPage, which
 * refuses a disabled tab; a real change of the tab widget's index is then sent on as pageChanged.
 * Minimising hides the window when there is a tray icon to bring it back, and restoreFromTray
 * undoes both steps. A timer refreshes the front page's clock every second.
 */
#include "app/MainWindow.h"

#include "app/Clock.h"
#include "app/SettingsPage.h"
#include "contacts/ContactsPage.h"
#include "frontpage/FrontPage.h"
#include "platform/Resources.h"
#include "query/RecordingQueryPage.h"
#include "ui_MainWindow.h"
#include "widgets/TabBarAccessible.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QTabBar>
#include <QTimer>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_ui(std::make_unique<Ui::MainWindow>())
{
    ensureResources();
    m_ui->setupUi(this);
    move(50, 50);
    setWindowIcon(QIcon(QStringLiteral(":/voicedesk/voicedesk.png")));
    frontPage().showOperationsLog(m_log);
    TabBarAccessible::install(tabBar());

    // Only 系统维护 belongs to the menu bar; the tray menu is popped up by the tray icon.
    m_ui->关闭1->menuAction()->setVisible(false);

    connect(m_ui->高级选择夹1, &QTabWidget::currentChanged, this, &MainWindow::pageChanged);
    // The leading :: is needed because the Page enum has values named ContactsPage and FrontPage,
    // which hide the classes inside MainWindow.
    connect(&contactsPage(), &::ContactsPage::frontPageRequested, this, &MainWindow::showFrontPage);
    connect(&contactsPage(), &::ContactsPage::pageRequested, this, [this] { showPage(ContactsPage); });
    connect(&queryPage(), &RecordingQueryPage::frontPageRequested, this, [this] {
        showPage(FrontPage);
        m_log.append(QStringLiteral("\r\n返回主窗口"));
    });
    connect(&frontPage(), &::FrontPage::queryPageRequested, this, [this] {
        // Logged only when the page was really shown; a restricted query page leaves no entry.
        if (showPage(QueryPage))
            m_log.append(QStringLiteral("\r\n录音查询窗口"));
    });
    connect(m_ui->退出, &QAction::triggered, this, &MainWindow::quitFromTrayChosen);
    connect(m_ui->修改用户名和密码, &QAction::triggered, this, &MainWindow::accountChangeChosen);
    connect(m_ui->批量导入联系人, &QAction::triggered, this, &MainWindow::contactImportChosen);

    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("时钟1"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::tickClock);
    m_clock->start();
    // Fills the clock at once, as the timer's first tick comes a second later.
    tickClock();
}

MainWindow::~MainWindow() = default;

::FrontPage& MainWindow::frontPage()
{
    return *m_ui->页面前台面板;
}

::ContactsPage& MainWindow::contactsPage()
{
    return *m_ui->页面信息记录;
}

RecordingQueryPage& MainWindow::queryPage()
{
    return *m_ui->页面录音查询;
}

::SettingsPage& MainWindow::settingsPage()
{
    return *m_ui->页面功能控制;
}

void MainWindow::putUpTrayIcon()
{
    // A repeated call keeps the icon already there, so its activation is connected only once.
    if (m_tray)
        return;
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setToolTip(QStringLiteral("我在这儿呢!"));
    m_tray->setContextMenu(m_ui->关闭1);
    connect(m_tray, &QSystemTrayIcon::activated, this, &MainWindow::handleTrayActivation);
    m_tray->show();
}

int MainWindow::currentPage() const
{
    return m_ui->高级选择夹1->currentIndex();
}

bool MainWindow::showPage(int page)
{
    // A disabled tab keeps the mouse and the keys away by itself; the buttons and links that lead to a
    // page come this way.
    if (!m_ui->高级选择夹1->isTabEnabled(page))
        return false;
    m_ui->高级选择夹1->setCurrentIndex(page);
    return true;
}

void MainWindow::setPageRestricted(int page, bool restricted)
{
    QTabWidget* tabs = m_ui->高级选择夹1;
    // Enabled is the opposite of restricted, so unequal values mean nothing changes: an enabled
    // tab (true) with restricted false returns here, while an enabled tab with restricted true
    // goes on.
    if (tabs->isTabEnabled(page) != restricted)
        return; // the dispatcher says it again at every event of a call
    tabs->setTabEnabled(page, !restricted);
    QAccessible::State changed;
    // The state in this event names the flag that changed, not its new value, so disabled is set
    // both when locking and when unlocking.
    changed.disabled = true;
    QAccessibleStateChangeEvent event(tabBar(), changed);
    event.setChild(page);
    QAccessible::updateAccessibility(&event);
}

QTabBar* MainWindow::tabBar() const
{
    // Only direct children are searched, so a tab bar nested inside one of the pages is not taken
    // for this one.
    return m_ui->高级选择夹1->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
}

void MainWindow::setOtherPagesRestricted(bool restricted)
{
    // Relies on the enum's order: pages 1 to 3 are covered and the front page, 0, is left out.
    for (int page = ContactsPage; page <= SettingsPage; ++page)
        setPageRestricted(page, restricted);
}

void MainWindow::tickClock()
{
    // One reading serves all three texts, so the date, time and weekday agree even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    frontPage().showClock(Clock::dateText(now), Clock::timeText(now), Clock::weekdayText(now.date()));
    // Setting the interval of a running timer restarts it, so the next tick is due a full second
    // from here.
    m_clock->setInterval(1000);
}

void MainWindow::handleTrayActivation(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        restoreFromTray();
        break;
    case QSystemTrayIcon::Context:
        // The tray's own context menu (关闭1) is shown by Qt.
        break;
    default:
        break;
    }
}

void MainWindow::restoreFromTray()
{
    if (!m_trayRestoreAllowed)
        return;
    // Only the minimised flag is removed, so a maximised window comes back maximised. show() is
    // needed too, because minimising may have hidden the window.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Other state changes, such as maximising, end here. The hide further down is queued with a
    // zero timer, so it runs after this event has been handled.
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // Without a system tray a hidden window could never be brought back, so it only minimises then.
    if (m_tray && QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(0, this, &QWidget::hide);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Emitted before the base class handles the event, so directly connected clean-up runs while
    // the window is still open.
    emit closing();
    QMainWindow::closeEvent(event);
}
