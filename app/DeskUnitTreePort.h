#pragma once

#include "contacts/ContactSearchPort.h"
#include "contacts/TemplatePickPort.h"

#include <QString>

class MainWindow;

// What the unit tree, the item-template window and the contact buttons of the call grids need of the
// main window's other pages. The contact list and its searches, and the query page's query, are not
// built yet: those operations do nothing until they are.
class DeskUnitTreePort : public TemplatePickPort, public ContactSearchPort
{
public:
    DeskUnitTreePort(MainWindow& mainWindow, QString& autoLoadContactFlag);

    void pickIntoDoctor(const QString& text) override;
    void pickIntoDisease(const QString& text) override;
    void callNotesChanged() override;

    void setAutoLoadContactFlag(const QString& flag) override;
    void setCallLinkForContact(const QString& linkNumber) override;
    void showContactsPage() override;
    void searchContacts() override;
    void showContactsByLinkNumber() override;

    QString callLinkForContact() const { return m_callLinkForContact; }

private:
    MainWindow& m_mainWindow;
    QString& m_autoLoadContactFlag;
    QString m_callLinkForContact;
};
