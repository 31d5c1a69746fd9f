#pragma once

#include <QString>

// What recording a contact from a call needs of the contacts book: its two lookups, the two values that
// steer them, and showing the page. The contacts page implements it.
class ContactSearchPort
{
public:
    virtual ~ContactSearchPort() = default;

    // "1": the next search loads the first contact it finds into the form.
    virtual void setAutoLoadContactFlag(const QString& flag) = 0;
    // The call's link number, taken by the next listing by link number.
    virtual void setCallLinkForContact(const QString& linkNumber) = 0;
    // Shows page 信息记录; its page handler runs as for every change of the page.
    virtual void showContactsPage() = 0;
    // Lists the contacts that the text of 编辑框查询 finds.
    virtual void searchContacts() = 0;
    // Lists the contacts of the selected call, by its link number.
    virtual void showContactsByLinkNumber() = 0;
};
