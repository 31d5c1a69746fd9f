#include "app/Desk.h"

#include "platform/Exit.h"
#include "platform/ProgramDir.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QStyleFactory>

namespace {
const QString kDesignCaptionPrefix = QStringLiteral("翎川语音通讯 ");
const QString kDesignVersion = QStringLiteral("V20151120");
} // namespace

Desk::Desk()
{
    connect(&m_mainWindow, &MainWindow::closing, this, &Desk::shutdownCleanup);
    connect(&m_mainWindow, &MainWindow::quitFromTrayChosen, this, &Desk::quitFromTray);
}

Desk::~Desk() = default;

void Desk::startApplication()
{
    // 1. Tray icon.
    m_mainWindow.putUpTrayIcon();

    // 2. Settings file.
    prepareSettingsFile();

    // 3. Database file (created when missing): waits for the database layer.

    // 4. Line status.
    m_callState.lineStatus = QStringLiteral("空闲");

    // 5. Version check: waits for the update subsystem.

    // 6. Database connection: waits for the database layer.

    // 7. Login: waits for the login window; until then the main window is simply shown.
    m_mainWindow.show();

    // 8. Unit tree: waits for the contacts subsystem.

    // 9. Visual style.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    // 10, 11. Settings copies.
    readStartupSettings();

    // 12. Screen-capture hot key: waits for the screen number capture; the id stays 0.

    // 13. Telephone box: waits for the telephone-box layer.

    // 14. Channel table and tiles: wait for the tiles.

    // 15. Call-log grid: waits for the call log.

    // 16. Query filters.
    m_autoLoadContactFlag.clear();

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

void Desk::readStartupSettings()
{
    m_settings.screenPickup = m_settingsFile.read(QStringLiteral("pmqh"));
    m_settings.incomingPopup = m_settingsFile.read(QStringLiteral("ldpmqh"));
    m_settings.offHookDialPanel = m_settingsFile.read(QStringLiteral("sjpmqh"));
    m_settings.storeAudio = m_settingsFile.read(QStringLiteral("bcpmqh"));
    m_settings.recordingDriveIndex = m_settingsFile.read(QStringLiteral("yppmqh"));
    m_settings.recordingBaseDir = m_settingsFile.read(QStringLiteral("pfpmqh"));
    m_settings.autoStart = m_settingsFile.read(QStringLiteral("kjpmqh"));
    if (m_settings.recordingBaseDir.isEmpty())
        m_settings.recordingBaseDir = ProgramDir::path() + QLatin1Char('/');
}

void Desk::shutdownCleanup()
{
    if (m_cleanedUp)
        return;
    m_cleanedUp = true;
    // Dropping the scratch table and closing the database wait for the database layer; the hot key
    // is unregistered by the screen number capture.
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
