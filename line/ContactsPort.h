#pragma once

#include <QString>

// What the windows of the line need from the contacts page of the main window: the pop-up's
// "调出历史资料", the dial panel's "资料记录" and pre-fill, and the screen capture's new contact.
class ContactsPort
{
public:
    virtual ~ContactsPort() = default;

    virtual void showContactsPage() = 0;   // 高级选择夹1 to page 1 (信息记录)
    virtual void setAutoLoadContact() = 0; // the next search loads its first hit into the form
    // The text into the search box 编辑框查询, then the contact search runs on it.
    virtual void searchContacts(const QString& text) = 0;
    // Empties 编辑框查询 and lists the contacts of the selected call's link number.
    virtual void showContactsByLinkNumber() = 0;
    virtual QString mobileNumber() const = 0; // 编辑框手机号码 of the contact form
    virtual void setMobileNumber(const QString& number) = 0;
    virtual void startNewContactName() = 0;             // 编辑框姓名 = "新客户", with the input focus
    virtual void setAddButtonEnabled(bool enabled) = 0; // 按钮添加
};
