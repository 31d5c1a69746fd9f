#pragma once

#include "contacts/ContactSearchPort.h"
#include "contacts/TemplatePickPort.h"

#include <QString>

#include <functional>

class ContactsPage;
class MainWindow;

// What the unit tree, the item-template window and the contact buttons of the call grids need of the
// main window's other pages: the contacts page's form, list and searches, and the query page's query.
class DeskUnitTreePort : public TemplatePickPort, public ContactSearchPort
{
public:
    // The contacts page is made after the unit tree, so it is reached through a getter.
    DeskUnitTreePort(MainWindow& mainWindow, std::function<ContactsPage&()> contactsPage,
                     std::function<void()> runRecordingQuery);

    void pickIntoDoctor(const QString& text) override;
    void pickIntoDisease(const QString& text) override;
    void callNotesChanged() override;

    void setAutoLoadContactFlag(const QString& flag) override;
    void setCallLinkForContact(const QString& linkNumber) override;
    void showContactsPage() override;
    void searchContacts() override;
    void showContactsByLinkNumber() override;

private:
    MainWindow& m_mainWindow;
    std::function<ContactsPage&()> m_contactsPage;
    std::function<void()> m_runRecordingQuery;
};
