#pragma once

#include "core/OperationsLog.h"

#include <QMainWindow>
#include <QSystemTrayIcon>

#include <memory>

class QTabBar;
class QTimer;
namespace Ui {
class MainWindow;
}

// The main window's frame: the four pages of 高级选择夹1, the menus, the tray icon, hiding on minimise,
// the clock, the page buttons and the operations log. The pages' own logic lives in the classes that
// the desk wires to the controls; this class only hands the controls out.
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

    Ui::MainWindow& ui() { return *m_ui; }
    OperationsLog& log() { return m_log; }

    // Puts the tray icon up with its tooltip and the tray menu 关闭1 (start-up's first step).
    void putUpTrayIcon();
    QSystemTrayIcon* trayIcon() const { return m_tray; }

    int currentPage() const;
    // Showing another page raises pageChanged like a click on its tab; the page already shown raises nothing.
    // A restricted page is not shown: false.
    bool showPage(int page);
    // A restricted page cannot be reached by any means while the dispatcher holds the front page, and
    // assistive technology is told its tab is disabled.
    void setPageRestricted(int page, bool restricted);

    void tickClock();
    void handleTrayActivation(QSystemTrayIcon::ActivationReason reason);
    void restoreFromTray();
    // While the login window waits, a click on the tray icon must not show the main window.
    void setTrayRestoreAllowed(bool allowed) { m_trayRestoreAllowed = allowed; }

signals:
    void pageChanged(int page);
    void closing();            // the window is being closed by the operator: shut-down clean-up runs
    void quitFromTrayChosen(); // the tray menu's 退出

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
