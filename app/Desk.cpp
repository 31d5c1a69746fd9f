#include "app/Desk.h"

#include "app/LoginWindow.h"
#include "box/BoxControlServer.h"
#include "box/PhoneBoxOpener.h"
#include "box/SimulatedPhoneBox.h"
#include "database/DatabaseCreator.h"
#include "frontpage/CallLogGridBinding.h"
#include "output/QueryReport.h"
#include "output/WorkbookExport.h"
#include "platform/Exit.h"
#include "platform/ProgramDir.h"
#include "platform/Prompt.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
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

    connect(&m_mainWindow, &MainWindow::pageChanged, this, &Desk::onMainTabPageChanged);
    connect(&m_mainWindow, &MainWindow::closing, this, &Desk::shutdownCleanup);
    connect(&m_mainWindow, &MainWindow::quitFromTrayChosen, this, &Desk::quitFromTray);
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

    // 5. Version check: waits for the update subsystem.

    // 6. Database connection: a file that cannot be opened is reported; the login then finds no account.
    m_database.open();

    // 7. Login: a correct password shows the main window and makes sure of the call tables; every
    // other way out of the login window ends the program.
    if (!login())
        return;

    // 8. Unit tree: waits for the contacts subsystem.

    // 9. Visual style.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    // 10, 11. Settings copies.
    readStartupSettings();

    // 12. Screen-capture hot key: waits for the screen number capture; the id stays 0.

    // 13. Telephone box.
    openPhoneBox();

    // 14. Channel table and tiles; without a channel start-up stops here.
    if (!buildTiles())
        return;

    // 15. Call-log grid.
    m_mainWindow.ui().房间块_底板2->update();
    refreshCallLogGrid();

    // 16. Query filters.
    m_autoLoadContactFlag.clear();
    m_mainWindow.ui().组合框3方向->setCurrentIndex(0);
    m_mainWindow.ui().组合框4类型->setCurrentIndex(0);

    // 17. Number filter list: waits for the query page.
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

void Desk::onMainTabPageChanged(int page)
{
    // Without a channel every page change only says so; the other pages' own preparation comes with
    // the contacts, query and settings subsystems.
    if (m_channelTable.tileCount() == 0) {
        showNoDeviceMessage();
        return;
    }
    if (page == MainWindow::FrontPage) {
        m_tileBoard->layoutTileScrollBars();
        refreshCallLogGrid();
    }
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

void Desk::wireOutput()
{
    Ui::MainWindow& ui = m_mainWindow.ui();
    // The query grid is whatever grid the query page's view shows at the moment of the click.
    auto queryGrid = [this]() -> const Grid* {
        return qobject_cast<const Grid*>(m_mainWindow.ui().高级表格2->model());
    };
    connect(ui.位图按钮1清单, &QAbstractButton::clicked, this, [this, queryGrid] {
        if (const Grid* grid = queryGrid())
            exportGridToWorkbook(&m_mainWindow, *grid);
    });
    connect(ui.位图按钮1打印, &QAbstractButton::clicked, this, [this, queryGrid] {
        if (const Grid* grid = queryGrid())
            QueryReport::open(&m_mainWindow, *grid, m_queryState);
    });
}
