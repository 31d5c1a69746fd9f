#include "app/DeskDispatcherPort.h"

#include "app/MainWindow.h"

#include <QLabel>

namespace {
constexpr int kLastPage = MainWindow::SettingsPage;
}

DeskDispatcherPort::DeskDispatcherPort(MainWindow& mainWindow) : m_mainWindow(mainWindow) {}

void DeskDispatcherPort::focusTemplateTile()
{
    if (auto* tile = m_mainWindow.findChild<QWidget*>(QStringLiteral("房间块2")))
        tile->setFocus();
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
    if (auto* label = m_mainWindow.findChild<QLabel*>(QStringLiteral("关联编号标签43")))
        label->setText(text);
}

void DeskDispatcherPort::enableContactAddButton()
{
    if (auto* button = m_mainWindow.findChild<QWidget*>(QStringLiteral("按钮添加")))
        button->setEnabled(true);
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
