#pragma once

#include "core/OperationsLog.h"

#include <QMainWindow>
#include <QSystemTrayIcon>

#include <memory>

class ContactsPage;
class FrontPage;
class QTabBar;
class QTimer;
class RecordingQueryPage;
class SettingsPage;
namespace Ui {
class MainWindow;
}

// The main window's frame: the four pages of 高级选择夹1, the menus, the tray icon, hiding on minimise,
// the clock, the page buttons and the operations log. Each page is a widget of its own that the desk
// attaches to its logic; the frame only moves between them.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum Page
    {
        FrontPage = 0,
        ContactsPage = 1,
        QueryPage = 2,
        SettingsPage = 3
    };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    OperationsLog& log() { return m_log; }
    ::FrontPage& frontPage();
    ::ContactsPage& contactsPage();
    RecordingQueryPage& queryPage();
    ::SettingsPage& settingsPage();

    // Puts the tray icon up with its tooltip and the tray menu 关闭1 (start-up's first step).
    void putUpTrayIcon();
    QSystemTrayIcon* trayIcon() const { return m_tray; }

    int currentPage() const;
    // Showing another page raises pageChanged like a click on its tab; the page already shown raises nothing.
    // A restricted page is not shown: false.
    bool showPage(int page);
    void showFrontPage() { showPage(FrontPage); }
    // A restricted page cannot be reached by any means while the dispatcher holds the front page, and
    // assistive technology is told its tab is disabled.
    void setPageRestricted(int page, bool restricted);
    // Every page but the front page.
    void setOtherPagesRestricted(bool restricted);

    void tickClock();
    void handleTrayActivation(QSystemTrayIcon::ActivationReason reason);
    void restoreFromTray();
    // While the login window waits, a click on the tray icon must not show the main window.
    void setTrayRestoreAllowed(bool allowed) { m_trayRestoreAllowed = allowed; }

signals:
    void pageChanged(int page);
    void closing();             // the window is being closed by the operator: shut-down clean-up runs
    void quitFromTrayChosen();  // the tray menu's 退出
    void accountChangeChosen(); // the menu item 修改用户名和密码
    void contactImportChosen(); // the menu item 批量导入联系人

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTabBar* tabBar() const;

    std::unique_ptr<Ui::MainWindow> m_ui;
    OperationsLog m_log;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer* m_clock = nullptr;
    bool m_trayRestoreAllowed = true;
};
