#include "line/LineWindows.h"

#include "line/CallerPopup.h"
#include "line/ContactsPort.h"
#include "line/DialPanel.h"
#include "calls/DispatcherPort.h"
#include "line/ScreenPickMenu.h"
#include "line/VolumeWindow.h"
#include "platform/Prompt.h"
#include "platform/SelectionReader.h"
#include "ui_DialPanel.h"

namespace {
const QString kNoNumber = QStringLiteral("没有取到电话号码！");

void bringForward(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

LineWindows::LineWindows(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)),
      m_popupLogic(m_deps.state, m_deps.database, m_deps.location, m_deps.contacts, m_deps.mainWindow),
      m_panelLogic(m_deps.box, m_deps.contacts, m_deps.mainWindow),
      m_volumeLogic(m_deps.settings, m_deps.mixer, m_deps.box), m_capture(m_deps.settings, captureActions())
{
    connect(&m_hotKey, &GlobalHotKey::pressed, &m_capture, &ScreenNumberCapture::hotKeyPressed);
}

LineWindows::~LineWindows()
{
    // The windows use the logic kept here: they go first.
    for (QWidget* window : {static_cast<QWidget*>(m_menu), static_cast<QWidget*>(m_volume),
                            static_cast<QWidget*>(m_panel), static_cast<QWidget*>(m_popup)})
        delete window;
}

ScreenNumberCapture::Actions LineWindows::captureActions()
{
    ScreenNumberCapture::Actions actions;
    actions.selectedText = &SelectionReader::selectedText;
    actions.minimiseMainWindow = [this] { m_deps.mainWindow.minimiseMainWindow(); };
    actions.openMenu = [this](const QString& text) { openPickMenu(text); };
    actions.dial = [this](const QString& text) { dialCaptured(text); };
    actions.addAsContact = [this](const QString& text) { addCapturedAsContact(text); };
    return actions;
}

// ---- incoming-call pop-up ----

CallerPopup* LineWindows::popup() const
{
    return m_popup;
}

bool LineWindows::isPopupLoaded() const
{
    return m_popup != nullptr;
}

void LineWindows::loadPopup()
{
    if (!m_popup)
        m_popup = new CallerPopup(m_popupLogic);
    bringForward(m_popup);
}

void LineWindows::showPopupLinkNumber(const QString& linkNumber)
{
    if (m_popup)
        m_popup->showLinkNumber(linkNumber);
}

void LineWindows::resetPopupForCall(const QString& callTime)
{
    if (m_popup)
        m_popup->resetForCall(callTime);
}

void LineWindows::startPopupTalkTimer()
{
    if (m_popup)
        m_popup->startTalkTimer();
}

void LineWindows::stopPopupTimer()
{
    if (m_popup)
        m_popup->stopTimer();
}

// ---- dial panel ----

DialPanel* LineWindows::dialPanel() const
{
    return m_panel;
}

bool LineWindows::isDialPanelLoaded() const
{
    return m_panel != nullptr;
}

bool LineWindows::isMainWindowMinimised() const
{
    // Minimising hides the main window to the tray.
    return m_deps.mainWidget && (m_deps.mainWidget->isMinimized() || m_deps.mainWidget->isHidden());
}

void LineWindows::loadDialPanel()
{
    if (m_panel) {
        m_panel->show();
        return;
    }
    m_panel = new DialPanel(m_panelLogic);
    Ui::DialPanel& ui = m_panel->ui();
    connect(ui.暂停录音超级按钮1, &QAbstractButton::clicked, this, [this] {
        if (m_deps.pauseRecording)
            m_deps.pauseRecording();
    });
    connect(ui.恢复录音超级按钮1, &QAbstractButton::clicked, this, [this] {
        if (m_deps.resumeRecording)
            m_deps.resumeRecording();
    });
    connect(ui.音量超级按钮1, &QAbstractButton::pressed, this, &LineWindows::closeVolumeWindowOnPress);
    connect(ui.音量超级按钮1, &QAbstractButton::clicked, this, &LineWindows::openVolumeWindow);
    m_panel->setNumber(DialPanelLogic::openingNumber(
        m_deps.mainWindow.currentPage(), isMainWindowMinimised(), m_deps.contacts.mobileNumber(),
        m_deps.callLogCurrentCell ? m_deps.callLogCurrentCell() : QString()));
    m_panel->show();
}

void LineWindows::activateDialPanel()
{
    if (m_panel)
        bringForward(m_panel);
}

void LineWindows::destroyDialPanel()
{
    // Gone from now on, although Qt deletes the window a moment later: a new load makes a new panel.
    if (DialPanel* panel = m_panel.data()) {
        m_panel.clear();
        panel->destroyWithoutHangUp();
    }
}

QString LineWindows::dialPanelNumber() const
{
    return m_panel ? m_panel->number() : QString();
}

void LineWindows::setDialPanelNumber(const QString& number)
{
    if (m_panel)
        m_panel->setNumber(number);
}

void LineWindows::showDialPanelBalloon(const QString& text)
{
    if (m_panel)
        m_panel->showBalloon(text);
}

void LineWindows::hangUpFromPanel()
{
    if (m_panel)
        m_panel->hangUp();
}

void LineWindows::openDialPanelForGridNumber()
{
    const QString number = m_deps.callLogCurrentCell ? m_deps.callLogCurrentCell().trimmed() : QString();
    if (number.isEmpty()) {
        Prompt::show(kNoNumber);
        return;
    }
    loadDialPanel();
    m_panel->setNumber(number);
    activateDialPanel();
}

void LineWindows::openDialPanel()
{
    loadDialPanel();
    activateDialPanel();
}

// ---- volume window ----

VolumeWindow* LineWindows::volumeWindow() const
{
    return m_volume;
}

void LineWindows::closeVolumeWindowOnPress()
{
    // Gone from now on, so the release that follows opens a new window, not the closing one.
    if (VolumeWindow* window = m_volume.data()) {
        m_volume.clear();
        window->close();
    }
}

void LineWindows::openVolumeWindow()
{
    if (!m_volume)
        m_volume = new VolumeWindow(m_volumeLogic);
    bringForward(m_volume);
}

// ---- screen number capture ----

ScreenPickMenu* LineWindows::pickMenu() const
{
    return m_menu;
}

int LineWindows::registerPickupHotKey()
{
    const int id = m_hotKey.registerCtrlLetter('D');
    m_capture.setHotKeyId(id);
    return id;
}

void LineWindows::unregisterPickupHotKey()
{
    m_hotKey.unregister(m_capture.hotKeyId());
    m_capture.setHotKeyId(0);
}

void LineWindows::openPickMenu(const QString& text)
{
    if (m_menu) {
        m_menu->setText(text);
    } else {
        m_menu = new ScreenPickMenu(m_capture, text);
    }
    bringForward(m_menu);
}

void LineWindows::dialCaptured(const QString& text)
{
    loadDialPanel();
    m_panel->setNumber(text);
    activateDialPanel();
}

void LineWindows::addCapturedAsContact(const QString& text)
{
    // The capture minimised the main window to the tray: it has to come back to be seen.
    m_deps.mainWindow.setMainWindowNormal();
    m_deps.contacts.showContactsPage();
    m_deps.contacts.setMobileNumber(text);
}
