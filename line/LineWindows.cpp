#include "line/LineWindows.h"

#include "calls/DeviceEventDispatcher.h"
#include "line/CallerPopup.h"
#include "line/ContactsPort.h"
#include "line/DialPanel.h"
#include "line/ScreenPickMenu.h"
#include "line/VolumeWindow.h"
#include "platform/Prompt.h"
#include "widgets/SelectionReader.h"

namespace {
const QString kNoNumber = QStringLiteral("没有取到电话号码！");

// Showing alone may leave a window behind others or without the focus, hence all three calls.
void bringForward(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

LineWindows::LineWindows(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)),
      m_popupLogic(m_deps.database, m_deps.location, m_deps.contacts, [this] { showMainWindowNormal(); }),
      m_panelLogic(m_deps.box, m_deps.contacts, [this] { showMainWindowNormal(); }),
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

void LineWindows::follow(const DeviceEventDispatcher& dispatcher)
{
    // Direct connections: each step's windows have followed before the dispatcher's next step.
    connect(&dispatcher, &DeviceEventDispatcher::dialToneNoticed, this, &LineWindows::showDialToneNotice);
    connect(&dispatcher, &DeviceEventDispatcher::handsetLifted, this, &LineWindows::handsetLifted);
    connect(&dispatcher, &DeviceEventDispatcher::liftedToDial, this, &LineWindows::openDialPanelToDial);
    connect(&dispatcher, &DeviceEventDispatcher::linkNumberGiven, this, &LineWindows::callRecorded);
    connect(&dispatcher, &DeviceEventDispatcher::callUnanswered, this, &LineWindows::callUnanswered);
    connect(&dispatcher, &DeviceEventDispatcher::handsetReplaced, this, &LineWindows::handsetReplaced);
    connect(&dispatcher, &DeviceEventDispatcher::callerAnnounced, this, &LineWindows::announceCaller);
    connect(&dispatcher, &DeviceEventDispatcher::talkTimerStopped, this, &LineWindows::stopPopupTimer);
    connect(&dispatcher, &DeviceEventDispatcher::digitsDialled, this, &LineWindows::showDialledNumber);
}

ScreenNumberCapture::Actions LineWindows::captureActions()
{
    // The lambdas hold this, which is valid for as long as the capture can call them, since the
    // capture is a member of the same object.
    ScreenNumberCapture::Actions actions;
    actions.selectedText = &SelectionReader::selectedText;
    actions.minimiseMainWindow = [this] { minimiseMainWindow(); };
    actions.openMenu = [this](const QString& text) { openPickMenu(text); };
    actions.dial = [this](const QString& text) { dialCaptured(text); };
    actions.addAsContact = [this](const QString& text) { addCapturedAsContact(text); };
    return actions;
}

// ---- the road's steps ----

void LineWindows::announceCaller(const QString& number, const QString& callTime)
{
    openPopup();
    m_popupLogic.announce(number);
    m_popup->resetForCall(callTime);
    m_popup->startTalkTimer();
}

void LineWindows::handsetLifted(bool answersRingingCall)
{
    m_popupLogic.handsetLifted(answersRingingCall);
    if (m_panel)
        m_panelOpenAtLift = true;
}

void LineWindows::callRecorded(const QString& linkNumber, const QString& callKind)
{
    m_popupLogic.recordingStarted(linkNumber, callKind);
}

void LineWindows::callUnanswered()
{
    // No on-hook ends an unanswered call: the pop-up's talk time stops here.
    m_popupLogic.stopTiming();
}

void LineWindows::handsetReplaced()
{
    if (m_popup && m_popupLogic.ownCallRecorded())
        m_popup->showLinkNumber(m_popupLogic.linkNumber());
    // The main window comes back whenever the lift put it away, whether or not a panel opened.
    bool restoreMainWindow = m_mainWindowPutAside;
    if (m_panel) {
        const bool panelCloses = !m_panelOpenAtLift;
        endCallAtPanel(panelCloses);
        restoreMainWindow = restoreMainWindow || panelCloses;
    }
    if (restoreMainWindow)
        bringBackMainWindow();
    m_mainWindowPutAside = false;
    m_popupLogic.stopTiming();
}

// ---- incoming-call pop-up ----

CallerPopup* LineWindows::popup() const
{
    return m_popup;
}

bool LineWindows::isPopupOpen() const
{
    return m_popup != nullptr;
}

void LineWindows::openPopup()
{
    // QPointer turns null by itself when the window is deleted, and only then is a new pop-up
    // made; an open one is just brought forward.
    if (!m_popup)
        m_popup = new CallerPopup(m_popupLogic);
    bringForward(m_popup);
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

bool LineWindows::isDialPanelOpen() const
{
    return m_panel != nullptr;
}

void LineWindows::loadDialPanel()
{
    // An open panel keeps the number it shows, and its signals are not connected a second time.
    if (m_panel) {
        m_panel->show();
        return;
    }
    m_panel = new DialPanel(m_panelLogic);
    // The recording callbacks are optional; calling an empty std::function would throw, hence the
    // test at each signal.
    connect(m_panel, &DialPanel::pauseRecordingRequested, this, [this] {
        if (m_deps.pauseRecording)
            m_deps.pauseRecording();
    });
    connect(m_panel, &DialPanel::resumeRecordingRequested, this, [this] {
        if (m_deps.resumeRecording)
            m_deps.resumeRecording();
    });
    connect(m_panel, &DialPanel::volumePressed, this, &LineWindows::closeVolumeWindowOnPress);
    connect(m_panel, &DialPanel::volumeClicked, this, &LineWindows::openVolumeWindow);
    // Without a page callback the page counts as 0, the front page, so the call log's cell is used
    // unless the main window is minimised or hidden. Callers with a number of their own replace
    // this one afterwards.
    m_panel->setNumber(DialPanelLogic::openingNumber(
        m_deps.mainWindowPage ? m_deps.mainWindowPage() : 0, isMainWindowMinimised(),
        m_deps.contacts.mobileNumber(), m_deps.callLogCurrentCell ? m_deps.callLogCurrentCell() : QString()));
    m_panel->show();
}

void LineWindows::activateDialPanel()
{
    if (m_panel)
        bringForward(m_panel);
}

void LineWindows::openDialPanelToDial()
{
    m_mainWindowPutAside = true;
    minimiseMainWindow();
    loadDialPanel();
    activateDialPanel();
    m_panelOpenAtLift = false;
}

QString LineWindows::dialPanelNumber() const
{
    // Empty for a closed panel as well as for an empty number box; isDialPanelOpen() tells the two
    // apart.
    return m_panel ? m_panel->number() : QString();
}

void LineWindows::showDialledNumber(const QString& number)
{
    if (m_panel)
        m_panel->setNumber(number);
}

void LineWindows::showDialToneNotice(const QString& notice)
{
    if (m_panel)
        m_panel->showBalloon(notice);
}

void LineWindows::endCallAtPanel(bool panelCloses)
{
    // A plain pointer is needed besides m_panel, which is cleared below while the panel still has
    // to be closed.
    DialPanel* panel = m_panel.data();
    if (!panel)
        return;
    // Hangs up in both cases; when panelCloses is false the panel then stays open with the hang-up
    // notice in its status.
    panel->hangUp();
    if (!panelCloses)
        return;
    // Gone from now on, although Qt deletes the window a moment later: a new load makes a new panel.
    m_panel.clear();
    panel->destroyWithoutHangUp();
}

void LineWindows::openDialPanelForGridNumber()
{
    // A missing callback and a blank cell are treated alike: the prompt appears and no panel is
    // opened.
    const QString number = m_deps.callLogCurrentCell ? m_deps.callLogCurrentCell().trimmed() : QString();
    if (number.isEmpty()) {
        Prompt::show(kNoNumber);
        return;
    }
    loadDialPanel();
    // Set after loading, because a new panel has just been given its opening number and an open
    // one still shows its old number; either way the call log's number replaces it.
    m_panel->setNumber(number);
    activateDialPanel();
}

void LineWindows::openDialPanel()
{
    loadDialPanel();
    activateDialPanel();
}

// ---- the main window ----

void LineWindows::minimiseMainWindow()
{
    // Only adds the minimised flag, so a maximised flag stays beside it until
    // showMainWindowNormal() clears both.
    m_deps.mainWindow.setWindowState(m_deps.mainWindow.windowState() | Qt::WindowMinimized);
}

bool LineWindows::isMainWindowMinimised() const
{
    // Minimising hides the main window to the tray.
    return m_deps.mainWindow.isMinimized() || m_deps.mainWindow.isHidden();
}

void LineWindows::showMainWindowNormal()
{
    // Minimising may have hidden the window to the tray: it has to be shown again as well.
    m_deps.mainWindow.setWindowState(Qt::WindowNoState);
    m_deps.mainWindow.show();
    m_deps.mainWindow.raise();
    m_deps.mainWindow.activateWindow();
}

void LineWindows::bringBackMainWindow()
{
    m_deps.mainWindow.activateWindow();
    showMainWindowNormal();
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
    // If the press has closed the window, m_volume is null by the time of the click and a fresh
    // window is made.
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
    // Handed over even when it is 0. The capture holds the only copy kept here, and
    // unregisterPickupHotKey() reads it back from there.
    m_capture.setHotKeyId(id);
    return id;
}

void LineWindows::unregisterPickupHotKey()
{
    // The id must be used before the next line resets it to 0; the other way round, the registered
    // hot key would stay in place.
    m_hotKey.unregister(m_capture.hotKeyId());
    m_capture.setHotKeyId(0);
}

void LineWindows::openPickMenu(const QString& text)
{
    // Another capture while the menu is open replaces its text instead of opening a second menu.
    if (m_menu) {
        m_menu->setText(text);
    } else {
        m_menu = new ScreenPickMenu(m_capture, text);
    }
    bringForward(m_menu);
}

void LineWindows::dialCaptured(const QString& text)
{
    // Only fills the panel with the text as captured. The call starts with the panel's own dial
    // button, where the text is cleaned and checked.
    loadDialPanel();
    m_panel->setNumber(text);
    activateDialPanel();
}

void LineWindows::addCapturedAsContact(const QString& text)
{
    // The capture minimised the main window to the tray: it has to come back to be seen.
    showMainWindowNormal();
    // Brings up the form's page and hands it the number; nothing called here adds the contact.
    m_deps.contacts.showContactsPage();
    m_deps.contacts.setMobileNumber(text);
}
