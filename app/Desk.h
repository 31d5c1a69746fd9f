#pragma once

#include "app/MainWindow.h"
#include "app/SettingsFile.h"
#include "app/StartupSettings.h"
#include "telephony/BoxFacts.h"
#include "telephony/CallState.h"

#include <QObject>

#include <functional>

// The program's composition root: it owns the main window, the settings, the state structs and the
// subsystems, runs start-up (StartApplication) and the shut-down roads.
class Desk : public QObject
{
    Q_OBJECT

public:
    Desk();
    ~Desk() override;

    // The creation handler of the main window: every start-up step, in order.
    void startApplication();
    // The main window's destroy handler; also the first half of exitProgram.
    void shutdownCleanup();
    // 按钮退出 of the contacts page: clean up, then end the process with code 0.
    void exitProgram();
    // The tray menu's 退出: end the process with code 0 at once, without clean-up.
    void quitFromTray();

    MainWindow& mainWindow() { return m_mainWindow; }
    SettingsFile& settingsFile() { return m_settingsFile; }
    const StartupSettings& startupSettings() const { return m_settings; }
    BoxFacts& boxFacts() { return m_boxFacts; }
    CallState& callState() { return m_callState; }
    int pickupHotKeyId() const { return m_pickupHotKeyId; }

private:
    void prepareSettingsFile();
    void readStartupSettings();

    MainWindow m_mainWindow;
    SettingsFile m_settingsFile;
    StartupSettings m_settings;
    BoxFacts m_boxFacts;
    CallState m_callState;
    QString m_autoLoadContactFlag;
    int m_pickupHotKeyId = 0;
    bool m_cleanedUp = false;
};
