/*
 * Turns calls from the line's windows into calls on the contacts page, keeping only two references
 * that must outlive it. Desk passes its own contacts page as the search port, so both references
 * lead to the same page.
 */
#include "app/DeskContactsPort.h"

#include "app/MainWindow.h"
#include "contacts/ContactSearchPort.h"
#include "contacts/ContactsPage.h"

DeskContactsPort::DeskContactsPort(MainWindow& mainWindow, ContactSearchPort& search)
    : m_mainWindow(mainWindow), m_search(search)
{
}

void DeskContactsPort::showContactsPage()
{
    m_search.showContactsPage();
}

void DeskContactsPort::setAutoLoadContact()
{
    // The flag is text, not a bool: "1" sets it here, while Desk's start-up passes an empty
    // string.
    m_search.setAutoLoadContactFlag(QStringLiteral("1"));
}

void DeskContactsPort::searchContacts(const QString& text)
{
    // The search call carries no text, so the box is filled first.
    m_mainWindow.contactsPage().setSearchText(text);
    m_search.searchContacts();
}

void DeskContactsPort::showContactsByLinkNumber()
{
    m_mainWindow.contactsPage().clearSearchText();
    m_search.showContactsByLinkNumber();
}

QString DeskContactsPort::mobileNumber() const
{
    return m_mainWindow.contactsPage().mobileNumber();
}

void DeskContactsPort::setMobileNumber(const QString& number)
{
    m_mainWindow.contactsPage().setMobileNumber(number);
}

void DeskContactsPort::startNewContactName()
{
    m_mainWindow.contactsPage().startNewContactName();
}

void DeskContactsPort::setAddButtonEnabled(bool enabled)
{
    m_mainWindow.contactsPage().setAddButtonEnabled(enabled);
}
