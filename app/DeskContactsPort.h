#pragma once

#include "line/ContactsPort.h"

class ContactSearchPort;
class MainWindow;

// The contacts page as the windows of the line reach it: its searches through the contact search port,
// the form's boxes through the page's own methods.
class DeskContactsPort final : public ContactsPort
{
public:
    DeskContactsPort(MainWindow& mainWindow, ContactSearchPort& search);

    void showContactsPage() override;
    void setAutoLoadContact() override;
    void searchContacts(const QString& text) override;
    void showContactsByLinkNumber() override;
    QString mobileNumber() const override;
    void setMobileNumber(const QString& number) override;
    void startNewContactName() override;
    void setAddButtonEnabled(bool enabled) override;

private:
    MainWindow& m_mainWindow;
    ContactSearchPort& m_search;
};
