#pragma once

#include <QString>

// What recording a contact from a call needs of the contacts book: its two lookups, the two values that
// steer them, and showing the page. The contacts page implements it.
class ContactSearchPort
{
public:
    virtual ~ContactSearchPort() = default;

    // "1": the next search loads the first contact it finds into the form (AutoLoadContactFlag).
    virtual void setAutoLoadContactFlag(const QString& flag) = 0;
    // The call's link number, taken by the next listing by link number (CallLinkForContact).
    virtual void setCallLinkForContact(const QString& linkNumber) = 0;
    // Shows page 信息记录; its page handler runs as for every change of the page.
    virtual void showContactsPage() = 0;
    // SearchContacts for the text of 编辑框查询.
    virtual void searchContacts() = 0;
    // ShowContactsByLinkNumber for the selected call.
    virtual void showContactsByLinkNumber() = 0;
};
