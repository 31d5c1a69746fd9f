#include "app/Desk.h"

#include "app/LoginWindow.h"
#include "app/SettingsPage.h"
#include "app/UpdateCheck.h"
#include "box/BoxControlServer.h"
#include "box/PhoneBoxOpener.h"
#include "box/SimulatedPhoneBox.h"
#include "calls/DialPanel.h"
#include "calls/OrphanRecordingRecovery.h"
#include "contacts/ContactBook.h"
#include "contacts/ContactsPage.h"
#include "contacts/MobileLocationLookup.h"
#include "database/CallStorageCheck.h"
#include "database/DatabaseCreator.h"
#include "frontpage/CallLogGridBinding.h"
#include "output/QueryReport.h"
#include "output/WorkbookExport.h"
#include "platform/Balloon.h"
#include "platform/Exit.h"
#include "platform/ProgramDir.h"
#include "platform/Prompt.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QStyleFactory>
#include <QTableView>

namespace {
const QString kDesignCaptionPrefix = QStringLiteral("翎川语音通讯 ");
const QString kDesignVersion = QStringLiteral("V20151120");
const QString kNoDeviceMessage = QStringLiteral("未连接到语音设备！请插入硬件后再试吧！！");

TileViewWidgets tileWidgetsOf(Ui::MainWindow& ui)
{
    TileViewWidgets tiles;
    tiles.baseBoard = ui.房间块_底板2;
    tiles.container = ui.房间块_容器2;
    tiles.verticalBar = ui.房间块_纵向滚动条2;
    tiles.horizontalBar = ui.房间块_横向滚动条2;
    tiles.corner = ui.房间块_补角2;
    tiles.templateTile = ui.房间块2;
    tiles.widthBox = ui.编辑框_房间块宽度;
    tiles.heightBox = ui.编辑框_房间块高度;
    tiles.gapBox = ui.编辑框_房间块间隔;
    tiles.perRowBox = ui.编辑框_每行房间数;
    tiles.countBox = ui.编辑框_房间块总数;
    return tiles;
}

// The recording drive is a mount path ending in "/". A value that names no directory here, such as the
// default file's E:\ or a disk that is not mounted, would send the recordings to a path relative to
// whatever the working directory is, so they go to the program directory instead, as for an empty value.
QString usableRecordingBaseDir(QString setting)
{
    if (setting.isEmpty() || !QDir::isAbsolutePath(setting) || !QFileInfo(setting).isDir())
        return ProgramDir::path() + QLatin1Char('/');
    if (!setting.endsWith(QLatin1Char('/')))
        setting += QLatin1Char('/');
    return setting;
}

} // namespace

Desk::Desk()
    : runModal([](QDialog& dialog) { return dialog.exec(); }), m_box(std::make_unique<SimulatedPhoneBox>()),
      m_channelTable([this] { return m_mainWindow.currentPage(); }),
      m_callLog(m_database.connection(), m_selection), m_linkNumbers(m_database.connection(), m_callState),
      m_recordWriter(m_database.connection(), m_callState, m_boxFacts), m_dispatcherPort(m_mainWindow)
{
    Ui::MainWindow& ui = m_mainWindow.ui();
    // VOICEDESK_BOX_UNPLUGGED, _CHANNELS, _SERIAL and _SAMPLE let a person start the desk with another box.
    for (const QString& problem : m_box->applyEnvironment())
        qWarning("%s", qPrintable(problem));

    m_tileBoard = std::make_unique<TileBoard>(
        tileWidgetsOf(ui), m_channelTable, [this] { return m_mainWindow.currentPage(); },
        [this] { refreshCallLogGrid(); });

    m_callLog.setMeasuringView(ui.高级表格1);
    new CallLogGridBinding(m_callLog, ui.高级表格1, ui.高表1删除, ui.删除);

    m_finisher = std::make_unique<CallFinisher>(m_callState, m_settings, m_mainWindow.log(), *m_box,
                                                m_recordWriter, [this] { refreshCallLogGrid(); });
    DeviceEventDispatcher::Callbacks frame;
    frame.rebuildChannelTable = [this] { m_channelTable.rebuild(lineTexts()); };
    frame.rebuildStatusTiles = [this] { m_tileBoard->rebuildStatusTiles(lineTexts()); };
    m_dispatcher =
        std::make_unique<DeviceEventDispatcher>(m_callState, m_boxFacts, m_settings, m_mainWindow.log(),
                                                *m_box, m_dispatcherPort, m_linkNumbers, *m_finisher, frame);
    connect(m_box.get(), &PhoneBox::deviceEvent, this, [this](int type, int result, const QString& text) {
        m_dispatcher->dispatch(type, result, text);
    });

    connect(ui.暂停录音超级按钮1, &QAbstractButton::clicked, this, [this] { m_finisher->pauseRecording(); });
    connect(ui.录音超级按钮1, &QAbstractButton::clicked, this, [this] { m_finisher->resumeRecording(); });
    connect(ui.按钮退出, &QAbstractButton::clicked, this, &Desk::exitProgram);
    connect(ui.修改用户名和密码, &QAction::triggered, this, &Desk::reopenLogin);

    wirePagesAndSettings();
    connect(&m_mainWindow, &MainWindow::pageChanged, this, &Desk::onMainTabPageChanged);
    connect(&m_mainWindow, &MainWindow::closing, this, &Desk::shutdownCleanup);
    connect(&m_mainWindow, &MainWindow::quitFromTrayChosen, this, &Desk::quitFromTray);

    wireUnitTree();
    wireContactsPage();
    wireQueryPage();
    wireLineWindows();
    wirePagesTogether();
    wireOutput();
}

Desk::~Desk() = default;

void Desk::startApplication()
{
    // 1. Tray icon.
    m_mainWindow.putUpTrayIcon();

    // 2. Settings file.
    prepareSettingsFile();

    // 3. Database file: created when missing; a failed creation reports itself and leaves no file.
    if (!Database::fileExists())
        DatabaseCreator::create();

    // 4. Line status.
    m_callState.lineStatus = QStringLiteral("空闲");

    // 5. Version check: an offered update ends the process here.
    if (!checkForUpdate())
        return;

    // 6. Database connection: a file that cannot be opened is reported; the login then finds no account.
    m_database.open();

    // 7. Login: a correct password shows the main window and makes sure of the call tables; every
    // other way out of the login window ends the program.
    if (!login())
        return;

    // 8. Unit tree.
    m_unitTree->fill();

    // 9. Visual style.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    // 10, 11. Settings copies.
    readStartupSettings();

    // A desk that cannot store calls says so now; calls a crash cut off are stored before the box
    // records anything new.
    if (checkCallStorage())
        recoverUnstoredRecordings();

    // 12. Screen-capture hot key; the id stays 0 where it cannot be grabbed.
    if (SettingsFile::isYes(m_settings.screenPickup))
        m_pickupHotKeyId = m_lineWindows->registerPickupHotKey();

    // 13. Telephone box.
    openPhoneBox();

    // 14. Channel table and tiles; without a channel start-up stops here.
    if (!buildTiles())
        return;

    // 15. Call-log grid.
    m_mainWindow.ui().房间块_底板2->update();
    refreshCallLogGrid();

    // 16. Query filters.
    m_contactsPage->setAutoLoadContactFlag(QString());
    m_mainWindow.ui().组合框3方向->setCurrentIndex(0);
    m_mainWindow.ui().组合框4类型->setCurrentIndex(0);

    // 17. Number filter list, from the numbers the call log has just read.
    m_queryPage->fillNumberFilterList(m_callLog.numbersOfWholeRead());
}

void Desk::prepareSettingsFile()
{
    if (!m_settingsFile.exists()) {
        m_settingsFile.writeDefaultContent();
        m_settingsFile.write(QStringLiteral("ver"), QStringLiteral("1.2"));
        m_settings.installedVersion = QStringLiteral("1.2");
        return; // the caption keeps its design text
    }
    m_settings.installedVersion = m_settingsFile.read(QStringLiteral("ver"));
    if (m_settings.installedVersion.isEmpty()) {
        m_settingsFile.write(QStringLiteral("ver"), kDesignVersion);
        m_settings.installedVersion = m_settingsFile.read(QStringLiteral("ver"));
    }
    m_mainWindow.setWindowTitle(kDesignCaptionPrefix + m_settings.installedVersion);
}

bool Desk::login()
{
    // While the login window waits, the tray icon must not bring the main window past it.
    m_mainWindow.setTrayRestoreAllowed(false);
    LoginWindow window(m_database.connection(), [this] {
        m_mainWindow.setTrayRestoreAllowed(true);
        m_mainWindow.show();
    });
    const bool accepted = runModal(window) == QDialog::Accepted;
    m_mainWindow.setTrayRestoreAllowed(true);
    return accepted; // refused only where the process exit was replaced (tests)
}

void Desk::reopenLogin()
{
    m_mainWindow.hide();
    login();
}

void Desk::readStartupSettings()
{
    m_settings.screenPickup = m_settingsFile.read(QStringLiteral("pmqh"));
    m_settings.incomingPopup = m_settingsFile.read(QStringLiteral("ldpmqh"));
    m_settings.offHookDialPanel = m_settingsFile.read(QStringLiteral("sjpmqh"));
    m_settings.storeAudio = m_settingsFile.read(QStringLiteral("bcpmqh"));
    m_settings.recordingDriveIndex = m_settingsFile.read(QStringLiteral("yppmqh"));
    m_settings.recordingBaseDir = m_settingsFile.read(QStringLiteral("pfpmqh"));
    m_settings.autoStart = m_settingsFile.read(QStringLiteral("kjpmqh"));
    m_settings.recordingBaseDir = usableRecordingBaseDir(m_settings.recordingBaseDir);
}

bool Desk::checkCallStorage()
{
    const QStringList problems = CallStorageCheck::problems(m_database.connection());
    for (const QString& problem : problems)
        Prompt::show(problem, QString(), Prompt::Buttons::Ok, Prompt::Icon::Warning, &m_mainWindow);
    return m_database.isOpen() && problems.isEmpty();
}

void Desk::recoverUnstoredRecordings()
{
    OrphanRecordingRecovery(m_database.connection(), m_recordWriter, m_settings, m_mainWindow.log()).run();
}

void Desk::openPhoneBox()
{
    // The simulated box listens for voicedesk-box from now on, so calls can be played on the line.
    if (!m_boxServer) {
        m_boxServer = std::make_unique<BoxControlServer>(*m_box);
        if (!m_boxServer->start())
            qWarning("voicedesk-box cannot reach this desk: %s", qPrintable(m_boxServer->errorString()));
    }
    ::openPhoneBox(*m_box, m_boxFacts, [this](const QString& text) { m_mainWindow.log().append(text); });
}

bool Desk::buildTiles()
{
    if (m_mainWindow.currentPage() != MainWindow::FrontPage)
        return true;
    m_channelTable.rebuild(lineTexts());
    m_tileBoard->readGeometryAndWriteCount();
    m_tileBoard->rebuildStatusTiles(lineTexts());
    m_tileBoard->layoutTileScrollBars();
    if (m_channelTable.tileCount() == 0) {
        showNoDeviceMessage();
        return false;
    }
    return true;
}

void Desk::refreshCallLogGrid()
{
    m_callLog.refresh();
}

LineTexts Desk::lineTexts() const
{
    return {m_callState.lineStatus,   m_callState.callDirection,  m_boxFacts.usbModuleText,
            m_callState.tileTimeText, m_callState.tileNumberText, m_boxFacts.channelCount};
}

void Desk::showNoDeviceMessage()
{
    Prompt::show(kNoDeviceMessage, QString(), Prompt::Buttons::Ok, Prompt::Icon::None, &m_mainWindow);
}

void Desk::wireContactsPage()
{
    // The location server is read from the settings whenever a number not yet known is asked for, so
    // a host set while the desk runs counts from the next number on.
    m_locationLookup = std::make_unique<MobileLocationLookup>(
        m_network, [this] { return m_settingsFile.read(MobileLocationLookup::hostKey()); });
    m_contactBook =
        std::make_unique<ContactBook>(m_database.connection(), m_selection, m_callState, *m_locationLookup);
    m_contactsPage = std::make_unique<ContactsPage>(m_mainWindow.ui(), &m_mainWindow, *m_contactBook,
                                                    m_selection, m_callState);
    connect(m_contactsPage.get(), &ContactsPage::frontPageRequested, this,
            [this] { m_mainWindow.showPage(MainWindow::FrontPage); });
}

LocationLookup& Desk::locationLookup()
{
    return *m_locationLookup;
}

void Desk::wireQueryPage()
{
    Ui::MainWindow& ui = m_mainWindow.ui();
    m_recordingQuery = std::make_unique<RecordingQuery>(m_database.connection(), m_queryState, m_selection);
    m_playback =
        std::make_unique<RecordingPlayback>(m_database.connection(), *m_box, m_settings, m_selection);
    m_recordingQuery->setStopPlayback([this] { m_playback->stop(); });
    m_queryPage = std::make_unique<RecordingQueryPage>(
        *m_recordingQuery, ui, [this] { return m_mainWindow.currentPage(); },
        [this](int page) { m_mainWindow.showPage(page); });
    m_playbackBar = std::make_unique<PlaybackBar>(*m_playback, ui);
    connect(m_queryPage.get(), &RecordingQueryPage::recordingSelected, m_playbackBar.get(),
            &PlaybackBar::callSelected);
}

void Desk::wirePagesTogether()
{
    // The contact form's two recording buttons list the contact's calls on the query page.
    connect(m_contactsPage.get(), &ContactsPage::contactRecordingsRequested, this,
            [this] { m_queryPage->queryContactRecordings(); });
    // A recording chosen on the query page lists the contacts made from its call.
    connect(m_queryPage.get(), &RecordingQueryPage::recordingSelected, this,
            [this](const QString& linkNumber) {
                if (!linkNumber.isEmpty())
                    m_contactsPage->showContactsByLinkNumber();
            });
    connect(m_queryPage.get(), &RecordingQueryPage::noteEditRequested, this,
            [this] { m_templateWindows->pickCallNotes(m_selection.linkNumber); });
    // While the dial panel is open, an empty search is its operator's slip: tell them at the panel.
    m_contactsPage->setEmptySearchGuard([this] {
        DialPanel* panel = m_lineWindows->dialPanel();
        if (!panel)
            return false;
        Balloon::show(QStringLiteral("查询条件不能为空！请在号码框输入号码后再记录。"), panel);
        return true;
    });
}

void Desk::onMainTabPageChanged(int page)
{
    m_pageChanges->onPageChanged(page);
}

void Desk::wirePagesAndSettings()
{
    Ui::MainWindow& ui = m_mainWindow.ui();
    updatePublicKey = UpdateCheck::shippedPublicKey();

    SettingsPageWidgets widgets;
    widgets.autoStart = ui.选择框1;
    widgets.incomingPopup = ui.选择框2;
    widgets.offHookDialPanel = ui.选择框3;
    widgets.screenPickup = ui.选择框4;
    widgets.storeAudio = ui.选择框6;
    widgets.driveList = ui.硬盘标签43;
    widgets.driveSpace = ui.硬盘空间标签43;
    widgets.driveTemplate = ui.选择框7;
    m_settingsPage = std::make_unique<SettingsPage>(widgets, m_settingsFile, m_settings, *m_box,
                                                    QCoreApplication::applicationFilePath());

    PageChanges::Steps steps;
    steps.hasChannel = [this] { return m_channelTable.tileCount() != 0; };
    steps.showNoDeviceMessage = [this] { showNoDeviceMessage(); };
    steps.layoutTileScrollBars = [this] { m_tileBoard->layoutTileScrollBars(); };
    steps.refreshCallLogGrid = [this] { refreshCallLogGrid(); };
    steps.contactsPageShown = [this](bool hasChannel) { m_contactsPage->preparePageShown(hasChannel); };
    steps.queryPageShown = [this](bool hasChannel) { m_queryPage->pageShown(hasChannel); };
    steps.showSettingsPage = [this] { m_settingsPage->show(); };
    steps.tickSavedDrive = [this] { m_settingsPage->tickSavedDrive(); };
    m_pageChanges = std::make_unique<PageChanges>(std::move(steps));
}

bool Desk::checkForUpdate()
{
    Ui::MainWindow& ui = m_mainWindow.ui();
    UpdateCheck check(m_network, m_settingsFile, updatePublicKey,
                      QFileInfo(QCoreApplication::applicationFilePath()).fileName(), runModal);
    if (check.run(m_settings.installedVersion, {ui.更新标签2, ui.更新标签4, ui.更新标签5}))
        return true;
    m_mainWindow.hide();
    Exit::now(0);
    return false;
}

void Desk::wireUnitTree()
{
    Ui::MainWindow& ui = m_mainWindow.ui();
    m_unitTreePort = std::make_unique<DeskUnitTreePort>(
        m_mainWindow, [this]() -> ContactsPage& { return *m_contactsPage; },
        [this] { m_queryPage->runQuery(); });

    m_unitTree = std::make_unique<UnitTree>(m_database.connection(), ui.树型框1, ui.组合框单位部门);
    connect(ui.按钮项目收缩, &QAbstractButton::clicked, this, [this] { m_unitTree->collapse(); });
    connect(m_unitTree.get(), &UnitTree::unitSelected, this, [this](const QString& unitId) {
        m_contactsPage->setSelectedUnitId(unitId);
        m_contactsPage->listUnitContacts();
    });

    m_templateWindows = std::make_unique<TemplateWindowOpener>(
        m_database.connection(), *m_unitTreePort, [this](QDialog& dialog) { return runModal(dialog); },
        [this] { m_unitTree->fill(); }, &m_mainWindow);
    connect(ui.按钮单位部门维护, &QAbstractButton::clicked, this,
            [this] { m_templateWindows->openForEditing(); });
    connect(ui.单位部门管理, &QAction::triggered, this, [this] { m_templateWindows->openForEditing(); });
    connect(ui.加入按钮2, &QAbstractButton::clicked, this, [this] { m_templateWindows->pickDoctor(); });
    connect(ui.加入按钮1, &QAbstractButton::clicked, this, [this] { m_templateWindows->pickDisease(); });

    ContactFromCallWidgets form;
    form.window = &m_mainWindow;
    form.searchBox = ui.编辑框查询;
    form.mobileBox = ui.编辑框手机号码;
    form.nameBox = ui.编辑框姓名;
    form.addButton = ui.按钮添加;
    m_contactFromCall = std::make_unique<ContactFromCall>(form, *m_unitTreePort, m_selection);
    connect(ui.资料记录超级按钮2, &QAbstractButton::clicked, this, [this] {
        QTableView* grid = m_mainWindow.ui().高级表格1;
        m_contactFromCall->recordFromCallLog(grid->model(), grid->currentIndex().row());
    });
    connect(ui.位图按钮1记录, &QAbstractButton::clicked, this, [this] {
        QTableView* grid = m_mainWindow.ui().高级表格2;
        m_contactFromCall->recordFromQuery(grid->model(), grid->currentIndex().row());
    });

    // The menu item is hidden and disabled by the form; nothing shows it.
    m_contactImport = std::make_unique<ContactImport>(m_database.connection(), &m_mainWindow);
    connect(ui.批量导入联系人, &QAction::triggered, this, [this] { m_contactImport->importContacts(); });
}

void Desk::shutdownCleanup()
{
    if (m_cleanedUp)
        return;
    m_cleanedUp = true;
    m_database.dropScratchTable();
    m_database.close();
    // The screen-capture hot key is unregistered by the screen number capture, which owns it.
}

void Desk::exitProgram()
{
    shutdownCleanup();
    Exit::now(0);
}

void Desk::quitFromTray()
{
    Exit::now(0);
}

void Desk::wireLineWindows()
{
    Ui::MainWindow& ui = m_mainWindow.ui();
    m_contactsPort = std::make_unique<DeskContactsPort>(m_mainWindow, *m_unitTreePort);
    LineWindows::Deps deps{
        m_callState,
        m_settingsFile,
        *m_box,
        m_database.connection(),
        m_locationLookup.get(),
        m_soundMixer,
        *m_contactsPort,
        m_dispatcherPort,
        &m_mainWindow,
        [&ui] { return ui.高级表格1->currentIndex().data().toString(); },
        [this] { m_finisher->pauseRecording(); },
        [this] { m_finisher->resumeRecording(); },
    };
    m_lineWindows = std::make_unique<LineWindows>(std::move(deps));
    m_dispatcherPort.setLineWindows(m_lineWindows.get());

    LineWindows* windows = m_lineWindows.get();
    connect(ui.拨号超级按钮1, &QAbstractButton::clicked, windows, &LineWindows::openDialPanelForGridNumber);
    connect(ui.拔号按钮1, &QAbstractButton::clicked, windows, &LineWindows::openDialPanel);
    connect(ui.音量超级按钮1, &QAbstractButton::pressed, windows, &LineWindows::closeVolumeWindowOnPress);
    connect(ui.音量超级按钮1, &QAbstractButton::clicked, windows, &LineWindows::openVolumeWindow);
    connect(&m_mainWindow, &MainWindow::closing, windows, &LineWindows::unregisterPickupHotKey);
}

void Desk::wireOutput()
{
    Ui::MainWindow& ui = m_mainWindow.ui();
    connect(ui.位图按钮1清单, &QAbstractButton::clicked, this,
            [this] { exportGridToWorkbook(&m_mainWindow, m_queryPage->grid()); });
    connect(ui.位图按钮1打印, &QAbstractButton::clicked, this,
            [this] { QueryReport::open(&m_mainWindow, m_queryPage->grid(), m_queryState); });
}
