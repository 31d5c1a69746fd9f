/*
 * Passes window requests on, to the main window and its pages through a reference, and to the
 * line's windows through a pointer that may be null. Each pop-up or dial-panel method tests that
 * pointer at every call: while it is null, queries answer false or an empty string and commands do
 * nothing. The pointer is not owned, so setLineWindows has to clear it before the object behind it
 * goes.
 */
#include "app/DeskDispatcherPort.h"

#include "app/MainWindow.h"
#include "calls/LineWindows.h"
#include "contacts/ContactsPage.h"
#include "frontpage/FrontPage.h"

// Only the main window is bound here; m_lineWindows keeps its null initializer, so the port can be
// used before the line's windows exist.
DeskDispatcherPort::DeskDispatcherPort(MainWindow& mainWindow) : m_mainWindow(mainWindow) {}

void DeskDispatcherPort::focusTemplateTile()
{
    m_mainWindow.frontPage().focusTemplateTile();
}

int DeskDispatcherPort::currentPage() const
{
    return m_mainWindow.currentPage();
}

void DeskDispatcherPort::showFrontPage()
{
    m_mainWindow.showFrontPage();
}

void DeskDispatcherPort::setOtherPagesRestricted(bool restricted)
{
    m_mainWindow.setOtherPagesRestricted(restricted);
}

void DeskDispatcherPort::setContactLinkLabel(const QString& text)
{
    m_mainWindow.contactsPage().setLinkNumberText(text);
}

void DeskDispatcherPort::enableContactAddButton()
{
    m_mainWindow.contactsPage().setAddButtonEnabled(true);
}

void DeskDispatcherPort::minimiseMainWindow()
{
    m_mainWindow.minimise();
}

void DeskDispatcherPort::activateMainWindow()
{
    m_mainWindow.activateWindow();
}

void DeskDispatcherPort::setMainWindowNormal()
{
    m_mainWindow.showNormalWindow();
}

// ---- the windows of the line ----

bool DeskDispatcherPort::isPopupLoaded() const
{
    // The null test short-circuits, so without windows the answer is false and the pointer is not
    // followed.
    return m_lineWindows && m_lineWindows->isPopupLoaded();
}

void DeskDispatcherPort::loadPopup()
{
    if (m_lineWindows)
        m_lineWindows->loadPopup();
}

void DeskDispatcherPort::showPopupLinkNumber(const QString& linkNumber)
{
    if (m_lineWindows)
        m_lineWindows->showPopupLinkNumber(linkNumber);
}

void DeskDispatcherPort::resetPopupForCall(const QString& callTime)
{
    if (m_lineWindows)
        m_lineWindows->resetPopupForCall(callTime);
}

void DeskDispatcherPort::startPopupTalkTimer()
{
    if (m_lineWindows)
        m_lineWindows->startPopupTalkTimer();
}

void DeskDispatcherPort::stopPopupTimer()
{
    if (m_lineWindows)
        m_lineWindows->stopPopupTimer();
}

bool DeskDispatcherPort::isDialPanelLoaded() const
{
    return m_lineWindows && m_lineWindows->isDialPanelLoaded();
}

void DeskDispatcherPort::loadDialPanel()
{
    if (m_lineWindows)
        m_lineWindows->loadDialPanel();
}

void DeskDispatcherPort::activateDialPanel()
{
    if (m_lineWindows)
        m_lineWindows->activateDialPanel();
}

void DeskDispatcherPort::destroyDialPanel()
{
    if (m_lineWindows)
        m_lineWindows->destroyDialPanel();
}

QString DeskDispatcherPort::dialPanelNumber() const
{
    // Without windows the caller gets an empty string, so an empty number does not prove that a
    // panel is open.
    return m_lineWindows ? m_lineWindows->dialPanelNumber() : QString();
}

void DeskDispatcherPort::setDialPanelNumber(const QString& number)
{
    if (m_lineWindows)
        m_lineWindows->setDialPanelNumber(number);
}

void DeskDispatcherPort::showDialPanelBalloon(const QString& text)
{
    if (m_lineWindows)
        m_lineWindows->showDialPanelBalloon(text);
}

void DeskDispatcherPort::hangUpFromPanel()
{
    // Without windows the hang-up is dropped, and the void return gives the caller no sign of it.
    if (m_lineWindows)
        m_lineWindows->hangUpFromPanel();
}
