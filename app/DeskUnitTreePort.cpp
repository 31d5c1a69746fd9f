/*
 * Passes requests from the unit tree on to the main window's widgets, the contacts page or the
 * query callback. The port holds no state of its own beyond these routes.
 */
#include "app/DeskUnitTreePort.h"

#include "app/MainWindow.h"
#include "contacts/ContactsPage.h"
#include "ui_MainWindow.h"

DeskUnitTreePort::DeskUnitTreePort(MainWindow& mainWindow, std::function<ContactsPage&()> contactsPage,
                                   std::function<void()> runRecordingQuery)
    : m_mainWindow(mainWindow), m_contactsPage(std::move(contactsPage)),
      m_runRecordingQuery(std::move(runRecordingQuery))
{
}

void DeskUnitTreePort::pickIntoDoctor(const QString& text)
{
    // On an editable combo box this sets the text as given; on a fixed list Qt only selects an
    // entry that matches.
    m_mainWindow.ui().组合框预约医生->setCurrentText(text);
}

void DeskUnitTreePort::pickIntoDisease(const QString& text)
{
    m_mainWindow.ui().组合框病种->setCurrentText(text);
}

void DeskUnitTreePort::callNotesChanged()
{
    m_runRecordingQuery();
}

void DeskUnitTreePort::setAutoLoadContactFlag(const QString& flag)
{
    // The getter is called anew at each use, so the page must exist by the first call, not at
    // construction.
    m_contactsPage().setAutoLoadContactFlag(flag);
}

void DeskUnitTreePort::setCallLinkForContact(const QString& linkNumber)
{
    m_contactsPage().setCallLinkForContact(linkNumber);
}

void DeskUnitTreePort::showContactsPage()
{
    m_mainWindow.showPage(MainWindow::ContactsPage);
}

void DeskUnitTreePort::searchContacts()
{
    m_contactsPage().searchContacts();
}

void DeskUnitTreePort::showContactsByLinkNumber()
{
    m_contactsPage().showContactsByLinkNumber();
}
