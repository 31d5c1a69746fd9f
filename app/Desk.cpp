#include "app/Desk.h"

#include "app/LoginWindow.h"
#include "app/SettingsPage.h"
#include "app/UpdateCheck.h"
#include "box/BoxControlServer.h"
#include "box/PhoneBoxOpener.h"
#include "box/SimulatedPhoneBox.h"
#include "contacts/ContactBook.h"
#include "contacts/ContactsPage.h"
#include "contacts/MobileLocationLookup.h"
#include "core/SettingsKeys.h"
#include "core/SettingsReader.h"
#include "database/CallStorageCheck.h"
#include "database/DatabaseCreator.h"
#include "frontpage/FrontPage.h"
#include "line/DialPanel.h"
#include "output/QueryReport.h"
#include "output/WorkbookExport.h"
#include "platform/Exit.h"
#include "platform/FontSubstitutes.h"
#include "platform/Prompt.h"
#include "platform/TerminationSignals.h"
#include "query/RecordingQueryPage.h"
#include "widgets/Balloon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QStyleFactory>
#include <QTableView>

namespace {
const QString kDesignCaptionPrefix = QStringLiteral("翎川语音通讯 ");
const QString kDesignVersion = QStringLiteral("V20151120");
const QString kDefaultSectionAdded = QStringLiteral("\r\n设置文件 %1 中没有[%2]，已补上默认设置");
const QString kNoDeviceMessage = QStringLiteral("未连接到语音设备！请插入硬件后再试吧！！");
} // namespace

Desk::Desk()
    : runModal([](QDialog& dialog) { return dialog.exec(); }), m_box(std::make_unique<SimulatedPhoneBox>()),
      m_channelTable([this] { return m_mainWindow.currentPage(); }),
      m_callLog(m_database.connection(), m_selection)
{
    FontSubstitutes::install(); // the fonts the desk's texts name look the same under any locale
    FrontPage& front = m_mainWindow.frontPage();
    // VOICEDESK_BOX_UNPLUGGED, _CHANNELS, _SERIAL and _SAMPLE let a person start the desk with another box.
    for (const QString& problem : m_box->applyEnvironment())
        qWarning("%s", qPrintable(problem));

    front.attach(
        m_channelTable, m_callLog, [this] { return m_mainWindow.currentPage(); },
        [this] { refreshCallLogGrid(); });

    connect(&front, &FrontPage::pauseRecordingRequested, this,
            [this] { m_road->finisher().pauseRecording(); });
    connect(&front, &FrontPage::resumeRecordingRequested, this,
            [this] { m_road->finisher().resumeRecording(); });
    connect(&m_mainWindow.contactsPage(), &ContactsPage::exitRequested, this, &Desk::exitProgram);
    connect(&m_mainWindow, &MainWindow::accountChangeChosen, this, &Desk::reopenLogin);

    wirePagesAndSettings();
    connect(&m_mainWindow, &MainWindow::pageChanged, this, &Desk::onMainTabPageChanged);
    connect(&m_mainWindow, &MainWindow::closing, this, &Desk::shutdownCleanup);
    connect(&m_mainWindow, &MainWindow::quitFromTrayChosen, this, &Desk::quitFromTray);

    wireContactsPage();
    wireTemplatesAndImport();
    wireQueryPage();
    wireLineWindows();
    wireDispatcher();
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
    m_road->markLineIdle();

    // The playback files of desks that were killed; a running desk's own stays.
    m_playback->removeScratchLeftBehind();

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
    contactsPage().fillUnitTree();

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
    if (m_settings.screenPickup)
        m_pickupHotKeyId = m_lineWindows->registerPickupHotKey();

    // 13. Telephone box.
    openPhoneBox();

    // 14. Channel table and tiles; without a channel start-up stops here.
    if (!buildTiles())
        return;

    // 15. Call-log grid.
    m_mainWindow.frontPage().repaintTiles();
    refreshCallLogGrid();

    // 16. Query filters.
    contactsPage().setAutoLoadContactFlag(QString());
    recordingQueryPage().resetCallFilters();

    // 17. Number filter list, from the numbers the call log has just read.
    recordingQueryPage().fillNumberFilterList(m_callLog.numbersOfWholeRead());
}

void Desk::prepareSettingsFile()
{
    if (!m_settingsFile.exists()) {
        m_settingsFile.writeDefaultContent();
        m_settingsFile.write(SettingsKeys::installedVersion, QStringLiteral("1.2"));
        m_settings.installedVersion = QStringLiteral("1.2");
        return; // the caption keeps its design text
    }
    // A file without the program's section (edited or made elsewhere) gets the defaults once, after
    // whatever else it holds; the keys written from here on then land in that one section.
    if (!m_settingsFile.hasSection() && m_settingsFile.appendDefaultSection())
        m_mainWindow.log().append(kDefaultSectionAdded.arg(m_settingsFile.path(), SettingsFile::section()));
    m_settings.installedVersion = SettingsReader(m_settingsFile).installedVersion();
    if (m_settings.installedVersion.isEmpty()) {
        m_settingsFile.write(SettingsKeys::installedVersion, kDesignVersion);
        m_settings.installedVersion = SettingsReader(m_settingsFile).installedVersion();
    }
    m_mainWindow.setWindowTitle(kDesignCaptionPrefix + m_settings.installedVersion);
}

bool Desk::login()
{
    // While the login window waits, the tray icon must not bring the main window past it.
    m_mainWindow.setTrayRestoreAllowed(false);
    LoginWindow window(m_database, [this] {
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
    const SettingsReader reader(m_settingsFile);
    m_settings.screenPickup = reader.screenPickup();
    m_settings.incomingPopup = reader.incomingPopup();
    m_settings.offHookDialPanel = reader.offHookDialPanel();
    m_settings.recordingInDatabase = reader.recordingInDatabase();
    m_settings.recordingBaseDir = reader.recordingBaseDir();
}

bool Desk::checkCallStorage()
{
    const CallStorageCheck::Problems problems = CallStorageCheck::problems(m_database.connection());
    const QStringList texts = problems.texts();
    for (const QString& problem : texts)
        Prompt::show(problem, QString(), Prompt::Buttons::Ok, Prompt::Icon::Warning, &m_mainWindow);
    // One damage, one message: the lists that read the call table next keep quiet about it.
    if (!problems.damage.isEmpty()) {
        m_callLog.damageToldAtStart();
        recordingQueryPage().query().damageToldAtStart();
    }
    return m_database.isOpen() && texts.isEmpty();
}

void Desk::recoverUnstoredRecordings()
{
    m_road->recoverUnstoredRecordings();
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
    tileBoard().readGeometryAndWriteCount();
    tileBoard().rebuildStatusTiles(lineTexts());
    tileBoard().layoutTileScrollBars();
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
        m_network, [this] { return SettingsReader(m_settingsFile).locationServer(); });
    m_contactBook = std::make_unique<ContactBook>(m_database.connection(), m_selection, *m_locationLookup);
    contactsPage().attach(*m_contactBook, m_selection);
}

TileBoard& Desk::tileBoard()
{
    return m_mainWindow.frontPage().tileBoard();
}

SettingsPage& Desk::settingsPage()
{
    return m_mainWindow.settingsPage();
}

ContactsPage& Desk::contactsPage()
{
    return m_mainWindow.contactsPage();
}

RecordingQueryPage& Desk::recordingQueryPage()
{
    return m_mainWindow.queryPage();
}

void Desk::wireQueryPage()
{
    m_recordingQuery = std::make_unique<RecordingQuery>(m_database.connection(), m_queryState, m_selection);
    m_playback =
        std::make_unique<RecordingPlayback>(m_database.connection(), *m_box, m_settings, m_selection);
    m_recordingQuery->setStopPlayback([this] { m_playback->stop(); });
    recordingQueryPage().attach(
        *m_recordingQuery, *m_playback, [this] { return m_mainWindow.currentPage(); },
        [this](int page) { m_mainWindow.showPage(page); });
}

void Desk::wirePagesTogether()
{
    ContactsPage& contacts = contactsPage();
    RecordingQueryPage& query = recordingQueryPage();
    // The contact form's two recording buttons list the contact's calls on the query page.
    query.setContactLinkText([&contacts] { return contacts.linkNumberText(); });
    connect(&contacts, &ContactsPage::contactRecordingsRequested, this,
            [&query] { query.queryContactRecordings(); });
    // A recording chosen on the query page lists the contacts made from its call.
    connect(&query, &RecordingQueryPage::recordingSelected, this, [&contacts](const QString& linkNumber) {
        if (!linkNumber.isEmpty())
            contacts.showContactsByLinkNumber();
    });
    connect(&query, &RecordingQueryPage::noteEditRequested, this,
            [this] { m_templateWindows->pickCallNotes(m_selection.linkNumber); });
    // The caller of a call of either grid recorded in the contacts book.
    connect(&m_mainWindow.frontPage(), &FrontPage::contactRecordRequested, &contacts,
            &ContactsPage::recordFromCallLog);
    connect(&query, &RecordingQueryPage::contactRecordRequested, &contacts, &ContactsPage::recordFromQuery);
    // While the dial panel is open, an empty search is its operator's slip: tell them at the panel.
    contacts.setEmptySearchGuard([this] {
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
    updatePublicKey = UpdateCheck::shippedPublicKey();
    settingsPage().attach(m_settingsFile, *m_box, QCoreApplication::applicationFilePath());

    PageChanges::Steps steps;
    steps.hasChannel = [this] { return m_channelTable.tileCount() != 0; };
    steps.showNoDeviceMessage = [this] { showNoDeviceMessage(); };
    steps.layoutTileScrollBars = [this] { tileBoard().layoutTileScrollBars(); };
    steps.refreshCallLogGrid = [this] { refreshCallLogGrid(); };
    steps.contactsPageShown = [this](bool hasChannel) { contactsPage().preparePageShown(hasChannel); };
    steps.queryPageShown = [this](bool hasChannel) { recordingQueryPage().pageShown(hasChannel); };
    steps.showSettingsPage = [this] { settingsPage().pageShown(); };
    steps.tickSavedDrive = [this] { settingsPage().tickSavedDrive(); };
    m_pageChanges = std::make_unique<PageChanges>(std::move(steps));
}

bool Desk::checkForUpdate()
{
    UpdateCheck check(m_network, m_settingsFile, updatePublicKey,
                      QFileInfo(QCoreApplication::applicationFilePath()).fileName(), runModal);
    const auto showVersions = [this](const QString& installed, const QString& latest, const QString& date) {
        settingsPage().showVersions(installed, latest, date);
    };
    if (check.run(m_settings.installedVersion, showVersions))
        return true;
    m_mainWindow.hide();
    Exit::now(0);
    return false;
}

void Desk::wireTemplatesAndImport()
{
    ContactsPage& contacts = contactsPage();
    m_templatePickPort =
        std::make_unique<DeskTemplatePickPort>(m_mainWindow, [this] { recordingQueryPage().runQuery(); });
    m_templateWindows = std::make_unique<TemplateWindowOpener>(
        m_database.connection(), *m_templatePickPort, [this](QDialog& dialog) { return runModal(dialog); },
        [&contacts] { contacts.fillUnitTree(); }, &m_mainWindow);
    connect(&contacts, &ContactsPage::templatesRequested, this,
            [this] { m_templateWindows->openForEditing(); });
    connect(&contacts, &ContactsPage::doctorPickRequested, this, [this] { m_templateWindows->pickDoctor(); });
    connect(&contacts, &ContactsPage::diseasePickRequested, this,
            [this] { m_templateWindows->pickDisease(); });

    // The menu item is hidden and disabled by the form; nothing shows it.
    m_contactImport = std::make_unique<ContactImport>(m_database.connection(), &m_mainWindow);
    connect(&m_mainWindow, &MainWindow::contactImportChosen, this,
            [this] { m_contactImport->importContacts(); });
}

void Desk::shutdownCleanup()
{
    if (m_cleanedUp)
        return;
    m_cleanedUp = true;
    m_database.dropScratchTable();
    m_database.close();
    m_playback->discardScratch();
    // The screen-capture hot key is unregistered by the screen number capture, which owns it.
}

void Desk::exitProgram()
{
    shutdownCleanup();
    Exit::now(0);
}

void Desk::quitFromTray()
{
    // The process ends without destructors: what would otherwise wait for the next start is done now.
    m_road->storeCallInProgress();
    if (m_boxServer)
        m_boxServer->stop();
    m_playback->discardScratch();
    Exit::now(0);
}

void Desk::quitOnTerminationSignals()
{
    if (m_terminationSignals)
        return;
    m_terminationSignals = std::make_unique<TerminationSignals>();
    if (!m_terminationSignals->isListening())
        qWarning("SIGTERM, SIGINT and SIGHUP end this desk without storing the call in progress");
    connect(m_terminationSignals.get(), &TerminationSignals::received, this, &Desk::quitFromTray);
}

void Desk::wireLineWindows()
{
    FrontPage& front = m_mainWindow.frontPage();
    m_contactsPort = std::make_unique<DeskContactsPort>(m_mainWindow, contactsPage());
    LineWindows::Deps deps{
        m_settingsFile,
        *m_box,
        m_database.connection(),
        m_locationLookup.get(),
        m_soundMixer,
        *m_contactsPort,
        m_mainWindow,
        [this] { return m_mainWindow.currentPage(); },
        [&front] { return front.currentCallLogText(); },
        [this] { m_road->finisher().pauseRecording(); },
        [this] { m_road->finisher().resumeRecording(); },
    };
    m_lineWindows = std::make_unique<LineWindows>(std::move(deps));

    LineWindows* windows = m_lineWindows.get();
    connect(&front, &FrontPage::dialRequested, windows, &LineWindows::openDialPanelForGridNumber);
    connect(&contactsPage(), &ContactsPage::dialPanelRequested, windows, &LineWindows::openDialPanel);
    connect(&front, &FrontPage::volumePressed, windows, &LineWindows::closeVolumeWindowOnPress);
    connect(&front, &FrontPage::volumeRequested, windows, &LineWindows::openVolumeWindow);
    connect(&m_mainWindow, &MainWindow::closing, windows, &LineWindows::unregisterPickupHotKey);
}

void Desk::wireDispatcher()
{
    DeviceEventDispatcher::Callbacks frame;
    frame.rebuildChannelTable = [this] { m_channelTable.rebuild(lineTexts()); };
    frame.rebuildStatusTiles = [this] { tileBoard().rebuildStatusTiles(lineTexts()); };
    m_road = std::make_unique<CallRoad>(CallRoad::Deps{m_database.connection(), m_callState, m_boxFacts,
                                                       m_settings, m_mainWindow.log(), *m_box, *m_lineWindows,
                                                       [this] { refreshCallLogGrid(); }, frame});

    // What the main window shows of the line; the windows of the line follow the rest.
    DeviceEventDispatcher* dispatcher = &m_road->dispatcher();
    FrontPage& front = m_mainWindow.frontPage();
    ContactsPage& contacts = contactsPage();
    connect(dispatcher, &DeviceEventDispatcher::eventArrived, &front, &FrontPage::focusTemplateTile);
    connect(dispatcher, &DeviceEventDispatcher::handsetLifted, &contacts, [&contacts] {
        contacts.setLinkNumberText(QString());
        contacts.setAddButtonEnabled(true);
    });
    connect(dispatcher, &DeviceEventDispatcher::linkNumberGiven, &contacts,
            &ContactsPage::takeCallLinkNumber);
    connect(dispatcher, &DeviceEventDispatcher::frontPageHeld, &m_mainWindow, &MainWindow::showFrontPage);
    connect(dispatcher, &DeviceEventDispatcher::otherPagesRestricted, &m_mainWindow,
            &MainWindow::setOtherPagesRestricted);
    m_lineWindows->follow(*dispatcher);
}

void Desk::wireOutput()
{
    RecordingQueryPage& query = recordingQueryPage();
    connect(&query, &RecordingQueryPage::exportRequested, this,
            [this, &query] { exportGridToWorkbook(&m_mainWindow, query.grid()); });
    connect(&query, &RecordingQueryPage::printRequested, this,
            [this, &query] { QueryReport::open(&m_mainWindow, query.grid(), m_queryState); });
}
