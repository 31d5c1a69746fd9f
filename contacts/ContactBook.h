#pragma once

#include "contacts/ContactListModel.h"
#include "contacts/ContactRecord.h"
#include "contacts/ContactTable.h"
#include "database/ReadFailureNotice.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

class LocationLookup;
class QWidget;
struct Selection;

// The contacts book of page 信息记录 without its widgets: the four ways of filling the contact list,
// reading one contact, and storing, changing and deleting contacts, each through ContactTable. The
// location of a stored mobile number is looked up after the row is written and put into the row when
// the answer arrives, so no store waits for the location server. A list that cannot be read is told,
// once for the listings of one request, and the list keeps the rows it showed.
class ContactBook : public QObject
{
    Q_OBJECT

public:
    ContactBook(QSqlDatabase database, const Selection& selection, LocationLookup& lookup,
                QObject* parent = nullptr);

    ContactListModel& list() { return m_list; }
    const ContactListModel& list() const { return m_list; }
    QSqlDatabase database() const { return m_database; }
    LocationLookup& locationLookup() { return m_lookup; }
    // The window a list that cannot be read is told over.
    void setReadFailureWindow(std::function<QWidget*()> window)
    {
        m_readFailure.setWindow(std::move(window));
    }

    // "1" asks the next search to load the first contact it finds; emptied by every search.
    QString autoLoadContactFlag() const { return m_autoLoadContactFlag; }
    void setAutoLoadContactFlag(const QString& flag) { m_autoLoadContactFlag = flag; }
    // The unit chosen last in the tree (its dwid as decimal text; "0" for 临时联系人数据; empty before any
    // choice). Added and changed contacts are stored under it.
    QString selectedUnitId() const { return m_selectedUnitId; }
    void setSelectedUnitId(const QString& unitId) { m_selectedUnitId = unitId; }
    // The link number the line gave its latest call (empty when none could be made).
    QString lastCallLinkNumber() const { return m_lastCallLinkNumber; }
    void setLastCallLinkNumber(const QString& linkNumber) { m_lastCallLinkNumber = linkNumber; }
    // The link number of the call a contact is being recorded for; used once by showContactsByLinkNumber.
    QString callLinkForContact() const { return m_callLinkForContact; }
    void setCallLinkForContact(const QString& linkNumber) { m_callLinkForContact = linkNumber; }

    // By the length of the trimmed text in GBK bytes: 11 a mobile number, 18 an ID card number, 6 a name
    // or a work number, exactly; anything else a part of a name or a mobile number. The text as typed
    // is what is compared. The list's columns 身份证 and 编号 stay empty. False when the statement failed
    // (the list then keeps its rows).
    bool searchContacts(const QString& typed);

    struct LinkListing
    {
        bool listed = false; // the statement ran and was read to its end
        // The last row listed is of the selected call (also when nothing is selected and nothing was
        // listed); a listing that failed found nothing.
        bool found = false;
        QString linkLabel; // for the form's link-number label when nothing was found
    };
    // The contacts made from the selected call. Uses and empties callLinkForContact.
    LinkListing showContactsByLinkNumber();
    bool showAllContacts();
    bool listUnitContacts();

    // The stored contact with this id.
    std::optional<ContactRecord> contact(qint64 id) const;
    // The name the form's unit box shows for a contact's 单位.
    QString unitName(const QString& unit) const;

    // Stores a new contact (its id is given by the database) and returns the id; 0 when it failed.
    qint64 addContact(const ContactRecord& contact);
    // Changes every column but 编号 of the row `id`; false when the statement failed or no row has it.
    bool modifyContact(qint64 id, const ContactRecord& contact);
    // False when the statement failed or no row has the id.
    bool deleteContact(qint64 id);

    QString lastError() const { return m_lastError; }

private:
    bool fill(ContactTable::Find find, const QString& text, int listColumns);
    bool failed(const QSqlError& error);
    // After an update or delete of the contact `id`: true when it changed exactly that one row.
    bool changedOneContact(std::optional<int> rows, const QSqlError& error, qint64 id);
    void storeLocationWhenKnown(qint64 id, const QString& mobile);

    QSqlDatabase m_database;
    ContactTable m_contacts;
    const Selection& m_selection;
    LocationLookup& m_lookup;
    ContactListModel m_list;
    ReadFailureNotice m_readFailure{ReadFailureNotice::Repeat::OncePerRequest};
    QString m_autoLoadContactFlag;
    QString m_selectedUnitId;
    QString m_callLinkForContact;
    QString m_lastCallLinkNumber;
    QString m_lastError;
};
