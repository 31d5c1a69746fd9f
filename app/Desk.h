#pragma once

#include "app/DeskContactsPort.h"
#include "app/DeskTemplatePickPort.h"
#include "app/MainWindow.h"
#include "app/PageChanges.h"
#include "box/BoxFacts.h"
#include "calls/CallRoad.h"
#include "contacts/ContactImport.h"
#include "contacts/TemplateWindowOpener.h"
#include "core/CallState.h"
#include "core/QueryState.h"
#include "core/Selection.h"
#include "core/SettingsFile.h"
#include "core/StartupSettings.h"
#include "database/Database.h"
#include "frontpage/CallLogGrid.h"
#include "frontpage/ChannelTable.h"
#include "frontpage/TileBoard.h"
#include "line/LineWindows.h"
#include "platform/AlsaSoundMixer.h"
#include "query/RecordingPlayback.h"
#include "query/RecordingQuery.h"
#include "query/RecordingQueryPage.h"

#include <QNetworkAccessManager>
#include <QObject>

#include <functional>
#include <memory>

class BoxControlServer;
class ContactBook;
class ContactsPage;
class MobileLocationLookup;
class PhoneBox;
class QNetworkAccessManager;
class QDialog;
class SettingsPage;
class SimulatedPhoneBox;
class TerminationSignals;

// The program's composition root: it owns the main window, the settings, the state structs and the
// subsystems, wires them together, runs start-up (startApplication) and the shut-down roads.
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
    // The tray menu's 退出, and the termination signals once quitOnTerminationSignals() has run: the call
    // in progress is finished and stored, the box's control socket closed and the playback file
    // removed; then the process ends with code 0, without the clean-up of shutdownCleanup.
    void quitFromTray();
    // From now on SIGTERM, SIGINT and SIGHUP end the desk as 退出 does.
    void quitOnTerminationSignals();
    // The menu item 修改用户名和密码: the main window is hidden until a correct login.
    void reopenLogin();
    // What a change of the main tab's page prepares.
    void onMainTabPageChanged(int page);

    // Runs a modal window; tests replace it so that nothing blocks in a dialog's loop.
    std::function<int(QDialog&)> runModal;
    // The release key a downloaded update must be signed with; tests put their own in place.
    QByteArray updatePublicKey;

    MainWindow& mainWindow() { return m_mainWindow; }
    SettingsFile& settingsFile() { return m_settingsFile; }
    const StartupSettings& startupSettings() const { return m_settings; }
    BoxFacts& boxFacts() { return m_boxFacts; }
    const CallState& callState() const { return m_callState; }
    Selection& selection() { return m_selection; }
    Database& database() { return m_database; }
    SimulatedPhoneBox& phoneBox() { return *m_box; }
    ChannelTable& channelTable() { return m_channelTable; }
    TileBoard& tileBoard();
    CallLogGrid& callLog() { return m_callLog; }
    int pickupHotKeyId() const { return m_pickupHotKeyId; }
    SettingsPage& settingsPage();
    ContactsPage& contactsPage();
    QueryState& queryState() { return m_queryState; }
    RecordingQueryPage& recordingQueryPage();
    RecordingPlayback& recordingPlayback() { return *m_playback; }
    LineWindows& lineWindows() { return *m_lineWindows; }

private:
    void prepareSettingsFile();
    bool login();
    void readStartupSettings();
    // After login: says what keeps calls from being stored; true when they can be.
    bool checkCallStorage();
    // Stores the recordings in wave/ that no row refers to (a crash cut their calls off).
    void recoverUnstoredRecordings();
    void openPhoneBox();
    bool buildTiles();
    void refreshCallLogGrid();
    LineTexts lineTexts() const;
    void showNoDeviceMessage();
    void wirePagesAndSettings();
    bool checkForUpdate();
    void wireContactsPage();
    void wireTemplatesAndImport();
    void wireQueryPage();
    void wirePagesTogether();
    void wireLineWindows();
    void wireDispatcher();
    void wireOutput();

    SettingsFile m_settingsFile;
    StartupSettings m_settings;
    BoxFacts m_boxFacts;
    CallState m_callState;
    Selection m_selection;
    Database m_database; // before everything that keeps its connection
    std::unique_ptr<SimulatedPhoneBox> m_box;
    std::unique_ptr<BoxControlServer> m_boxServer;
    ChannelTable m_channelTable;
    CallLogGrid m_callLog;
    int m_pickupHotKeyId = 0;
    bool m_cleanedUp = false;
    std::unique_ptr<TerminationSignals> m_terminationSignals;

    // The version check's network; the page changes, whose hooks the desk fills for every page
    QNetworkAccessManager m_network;
    std::unique_ptr<PageChanges> m_pageChanges;

    // Page 信息记录: the contacts book and the mobile-number location lookup; the item-template window and
    // the batch import.
    std::unique_ptr<MobileLocationLookup> m_locationLookup;
    std::unique_ptr<ContactBook> m_contactBook;
    std::unique_ptr<DeskTemplatePickPort> m_templatePickPort;
    std::unique_ptr<TemplateWindowOpener> m_templateWindows;
    std::unique_ptr<ContactImport> m_contactImport;
    // Page 录音查询: the query and the playback.
    QueryState m_queryState;
    std::unique_ptr<RecordingQuery> m_recordingQuery;
    std::unique_ptr<RecordingPlayback> m_playback;
    // The windows of the line: incoming-call pop-up, dial panel, screen number capture, volume window.
    AlsaSoundMixer m_soundMixer;
    std::unique_ptr<DeskContactsPort> m_contactsPort;
    std::unique_ptr<LineWindows> m_lineWindows;
    // It asks the windows of the line, so it comes after them and goes before them.
    std::unique_ptr<CallRoad> m_road;

    // Last, so that it goes first: its pages work on the objects above until they are gone.
    MainWindow m_mainWindow;
};
