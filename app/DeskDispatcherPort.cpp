#include "app/DeskDispatcherPort.h"

#include "app/MainWindow.h"
#include "line/LineWindows.h"
#include "ui_MainWindow.h"

namespace {
constexpr int kLastPage = MainWindow::SettingsPage;
}

DeskDispatcherPort::DeskDispatcherPort(MainWindow& mainWindow) : m_mainWindow(mainWindow) {}

void DeskDispatcherPort::focusTemplateTile()
{
    m_mainWindow.ui().房间块2->setFocus();
}

int DeskDispatcherPort::currentPage() const
{
    return m_mainWindow.currentPage();
}

void DeskDispatcherPort::showFrontPage()
{
    m_mainWindow.showPage(MainWindow::FrontPage);
}

void DeskDispatcherPort::setOtherPagesRestricted(bool restricted)
{
    for (int page = MainWindow::ContactsPage; page <= kLastPage; ++page)
        m_mainWindow.setPageRestricted(page, restricted);
}

void DeskDispatcherPort::setContactLinkLabel(const QString& text)
{
    m_mainWindow.ui().关联编号标签43->setText(text);
}

void DeskDispatcherPort::enableContactAddButton()
{
    m_mainWindow.ui().按钮添加->setEnabled(true);
}

void DeskDispatcherPort::minimiseMainWindow()
{
    m_mainWindow.setWindowState(m_mainWindow.windowState() | Qt::WindowMinimized);
}

void DeskDispatcherPort::activateMainWindow()
{
    m_mainWindow.activateWindow();
}

void DeskDispatcherPort::setMainWindowNormal()
{
    // Minimising may have hidden the window to the tray: it has to be shown again as well.
    m_mainWindow.setWindowState(Qt::WindowNoState);
    m_mainWindow.show();
    m_mainWindow.raise();
    m_mainWindow.activateWindow();
}

// ---- the windows of the line ----

bool DeskDispatcherPort::isPopupLoaded() const
{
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
    if (m_lineWindows)
        m_lineWindows->hangUpFromPanel();
}
