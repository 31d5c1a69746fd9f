#include "contacts/ContactBook.h"

#include "contacts/LocationLookup.h"
#include "contacts/UnitTable.h"
#include "core/Selection.h"
#include "platform/Gbk.h"

#include <QSqlError>

ContactBook::ContactBook(QSqlDatabase database, const Selection& selection, LocationLookup& lookup,
                         QObject* parent)
    : QObject(parent), m_database(std::move(database)), m_contacts(m_database), m_selection(selection),
      m_lookup(lookup)
{
}

bool ContactBook::failed(const QSqlError& error)
{
    m_lastError = error.text();
    return false;
}

bool ContactBook::fill(ContactTable::Find find, const QString& text, int listColumns)
{
    // The rows are read in one pass into new cells and put in place at once: nothing else runs in the
    // middle of a fill, and the view lays out once.
    GridCells cells(0, ContactListModel::ColumnCount);
    cells.reserve(m_list.rows() + 1, m_list.cells().textChars());
    QSqlError error;
    if (!m_contacts.readList(find, text, listColumns, cells, error)) {
        // What was read is only part of the rows: the list keeps those it showed.
        m_lastError = error.text();
        m_readFailure.readFailed(error);
        return false;
    }
    m_list.replaceRows(std::move(cells));
    m_lastError.clear();
    return true;
}

bool ContactBook::searchContacts(const QString& typed)
{
    const int length = int(Gbk::encode(typed.trimmed()).size());
    ContactTable::Find find = ContactTable::Find::NameOrMobileHolds;
    switch (length) {
    case 11:
        find = ContactTable::Find::MobileIs;
        break;
    case 18:
        find = ContactTable::Find::IdCardIs;
        break;
    case 6:
        find = ContactTable::Find::NameOrWorkNumberIs;
        break;
    default:
        // Containment; a "%" or "_" typed is a wildcard. An empty text lists whoever has a name or a
        // mobile number.
        break;
    }
    return fill(find, typed, ContactListModel::LocationColumn + 1);
}

ContactBook::LinkListing ContactBook::showContactsByLinkNumber()
{
    LinkListing listing;
    const QString selected = m_selection.linkNumber;
    listing.listed = fill(ContactTable::Find::LinkNumberIs, selected, ContactListModel::ColumnCount);
    listing.found =
        listing.listed && m_list.text(m_list.rows() - 1, ContactListModel::LinkNumberColumn) == selected;
    if (!listing.found)
        listing.linkLabel =
            Gbk::encode(m_callLinkForContact).size() == 10 ? m_callLinkForContact : m_lastCallLinkNumber;
    m_callLinkForContact.clear();
    return listing;
}

bool ContactBook::showAllContacts()
{
    return fill(ContactTable::Find::All, QString(), ContactListModel::ColumnCount);
}

bool ContactBook::listUnitContacts()
{
    return fill(ContactTable::Find::UnitIs, m_selectedUnitId, ContactListModel::ColumnCount);
}

std::optional<ContactRecord> ContactBook::contact(qint64 id) const
{
    return m_contacts.contact(id);
}

QString ContactBook::unitName(const QString& unit) const
{
    if (unit.isEmpty())
        return QStringLiteral("临时联系人数据");
    return UnitTable(m_database).unitName(unit);
}

qint64 ContactBook::addContact(const ContactRecord& contact)
{
    ContactRecord row = contact;
    row.unit = m_selectedUnitId;
    row.mobileLocation.clear(); // written when the lookup answers
    QSqlError error;
    const qint64 id = m_contacts.insert(row, error);
    if (id == 0) {
        failed(error);
        return 0;
    }
    m_lastError.clear();
    storeLocationWhenKnown(id, row.mobile);
    return id;
}

bool ContactBook::modifyContact(qint64 id, const ContactRecord& contact)
{
    ContactRecord row = contact;
    row.unit = m_selectedUnitId;
    row.mobileLocation.clear(); // written when the lookup answers
    QSqlError error;
    if (!changedOneContact(m_contacts.modify(id, row, error), error, id))
        return false;
    storeLocationWhenKnown(id, row.mobile);
    return true;
}

bool ContactBook::deleteContact(qint64 id)
{
    QSqlError error;
    return changedOneContact(m_contacts.remove(id, error), error, id);
}

bool ContactBook::changedOneContact(std::optional<int> rows, const QSqlError& error, qint64 id)
{
    if (!rows)
        return failed(error);
    // A statement that found no row has not done what the operator asked for.
    if (*rows != 1) {
        m_lastError = QStringLiteral("no contact with id %1").arg(id);
        return false;
    }
    m_lastError.clear();
    return true;
}

void ContactBook::storeLocationWhenKnown(qint64 id, const QString& mobile)
{
    // The number is part of the condition: a contact changed again meanwhile keeps the newer answer.
    m_lookup.lookup(mobile, this, [this, id, mobile](const QString& location) {
        if (location.isEmpty())
            return; // the row already holds the empty location
        m_contacts.setLocation(id, mobile, location);
    });
}
