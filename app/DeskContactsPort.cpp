#include "app/DeskContactsPort.h"

#include "app/MainWindow.h"
#include "contacts/ContactSearchPort.h"
#include "ui_MainWindow.h"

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
    m_search.setAutoLoadContactFlag(QStringLiteral("1"));
}

void DeskContactsPort::searchContacts(const QString& text)
{
    m_mainWindow.ui().编辑框查询->setText(text);
    m_search.searchContacts();
}

void DeskContactsPort::showContactsByLinkNumber()
{
    m_mainWindow.ui().编辑框查询->clear();
    m_search.showContactsByLinkNumber();
}

QString DeskContactsPort::mobileNumber() const
{
    return m_mainWindow.ui().编辑框手机号码->text();
}

void DeskContactsPort::setMobileNumber(const QString& number)
{
    m_mainWindow.ui().编辑框手机号码->setText(number);
}

void DeskContactsPort::startNewContactName()
{
    m_mainWindow.ui().编辑框姓名->setText(QStringLiteral("新客户"));
    m_mainWindow.ui().编辑框姓名->setFocus();
}

void DeskContactsPort::setAddButtonEnabled(bool enabled)
{
    m_mainWindow.ui().按钮添加->setEnabled(enabled);
}
