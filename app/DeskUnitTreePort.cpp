#include "app/DeskUnitTreePort.h"

#include "app/MainWindow.h"
#include "ui_MainWindow.h"

DeskUnitTreePort::DeskUnitTreePort(MainWindow& mainWindow, QString& autoLoadContactFlag)
    : m_mainWindow(mainWindow), m_autoLoadContactFlag(autoLoadContactFlag)
{
}

void DeskUnitTreePort::pickIntoDoctor(const QString& text)
{
    m_mainWindow.ui().组合框预约医生->setCurrentText(text);
}

void DeskUnitTreePort::pickIntoDisease(const QString& text)
{
    m_mainWindow.ui().组合框病种->setCurrentText(text);
}

void DeskUnitTreePort::callNotesChanged()
{
    // The query page runs its query again here once it is built.
}

void DeskUnitTreePort::setAutoLoadContactFlag(const QString& flag)
{
    m_autoLoadContactFlag = flag;
}

void DeskUnitTreePort::setCallLinkForContact(const QString& linkNumber)
{
    m_callLinkForContact = linkNumber;
}

void DeskUnitTreePort::showContactsPage()
{
    m_mainWindow.showPage(MainWindow::ContactsPage);
}

void DeskUnitTreePort::searchContacts()
{
    // The contact search of the contacts book comes here once it is built.
}

void DeskUnitTreePort::showContactsByLinkNumber()
{
    // The contacts book's listing by link number comes here once it is built.
}
