#pragma once

#include "app/DeskDispatcherPort.h"
#include "app/MainWindow.h"
#include "box/BoxFacts.h"
#include "calls/CallFinisher.h"
#include "calls/CallRecordWriter.h"
#include "calls/DeviceEventDispatcher.h"
#include "calls/LinkNumbers.h"
#include "core/CallState.h"
#include "core/QueryState.h"
#include "core/Selection.h"
#include "core/SettingsFile.h"
#include "core/StartupSettings.h"
#include "database/Database.h"
#include "frontpage/CallLogGrid.h"
#include "frontpage/ChannelTable.h"
#include "frontpage/TileBoard.h"

#include <QObject>

#include <functional>
#include <memory>

class BoxControlServer;
class PhoneBox;
class QDialog;
class SimulatedPhoneBox;

// The program's composition root: it owns the main window, the settings, the state structs and the
// subsystems, wires them together, runs start-up (StartApplication) and the shut-down roads.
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
    // The menu item 修改用户名和密码: the main window is hidden until a correct login.
    void reopenLogin();
    // What a change of the main tab's page prepares.
    void onMainTabPageChanged(int page);

    // Runs a modal window; tests replace it so that nothing blocks in a dialog's loop.
    std::function<int(QDialog&)> runModal;

    MainWindow& mainWindow() { return m_mainWindow; }
    SettingsFile& settingsFile() { return m_settingsFile; }
    const StartupSettings& startupSettings() const { return m_settings; }
    BoxFacts& boxFacts() { return m_boxFacts; }
    CallState& callState() { return m_callState; }
    Selection& selection() { return m_selection; }
    QueryState& queryState() { return m_queryState; }
    Database& database() { return m_database; }
    SimulatedPhoneBox& phoneBox() { return *m_box; }
    ChannelTable& channelTable() { return m_channelTable; }
    TileBoard& tileBoard() { return *m_tileBoard; }
    CallLogGrid& callLog() { return m_callLog; }
    CallFinisher& callFinisher() { return *m_finisher; }
    int pickupHotKeyId() const { return m_pickupHotKeyId; }

private:
    void prepareSettingsFile();
    bool login();
    void readStartupSettings();
    void openPhoneBox();
    bool buildTiles();
    void refreshCallLogGrid();
    LineTexts lineTexts() const;
    void showNoDeviceMessage();
    void wireOutput();

    MainWindow m_mainWindow;
    SettingsFile m_settingsFile;
    StartupSettings m_settings;
    BoxFacts m_boxFacts;
    CallState m_callState;
    Selection m_selection;
    Database m_database; // before everything that keeps its connection
    std::unique_ptr<SimulatedPhoneBox> m_box;
    std::unique_ptr<BoxControlServer> m_boxServer;
    ChannelTable m_channelTable;
    std::unique_ptr<TileBoard> m_tileBoard;
    CallLogGrid m_callLog;
    LinkNumbers m_linkNumbers;
    CallRecordWriter m_recordWriter;
    std::unique_ptr<CallFinisher> m_finisher;
    DeskDispatcherPort m_dispatcherPort;
    std::unique_ptr<DeviceEventDispatcher> m_dispatcher;
    QString m_autoLoadContactFlag;
    int m_pickupHotKeyId = 0;
    bool m_cleanedUp = false;

    // Export and report of the query page. The query page keeps the range of its last query here.
    QueryState m_queryState;
};
