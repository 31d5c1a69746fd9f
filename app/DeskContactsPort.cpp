#include "app/DeskContactsPort.h"

#include "app/MainWindow.h"
#include "ui_MainWindow.h"

DeskContactsPort::DeskContactsPort(MainWindow& mainWindow, QString& autoLoadContactFlag)
    : m_mainWindow(mainWindow), m_autoLoadContactFlag(autoLoadContactFlag)
{
}

void DeskContactsPort::showContactsPage()
{
    m_mainWindow.showPage(MainWindow::ContactsPage);
}

void DeskContactsPort::setAutoLoadContact()
{
    m_autoLoadContactFlag = QStringLiteral("1");
}

void DeskContactsPort::searchContacts(const QString& text)
{
    // The search itself runs once the contact list can search; the box already holds what to find.
    m_mainWindow.ui().编辑框查询->setText(text);
}

void DeskContactsPort::showContactsByLinkNumber()
{
    m_mainWindow.ui().编辑框查询->clear();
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
