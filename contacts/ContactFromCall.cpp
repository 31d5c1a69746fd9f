/*
 * Takes the dialled number, the caller's number and the link number from a grid row, shows the
 * contacts page and searches the book for each number that is not empty. The outcome is read back
 * from the form: a search that loads a contact fills the mobile box. While that box is still
 * empty, the contacts are listed by link number and the form is prepared for a new contact. The
 * widgets, the port and the selection are borrowed and must outlive the object.
 */
#include "contacts/ContactFromCall.h"

#include "contacts/ContactSearchPort.h"
#include "core/Selection.h"
#include "platform/Prompt.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kNoCallSelected = QStringLiteral("没有选中要记录的录音电话！");
const QString kNewContactHint = QStringLiteral("此手机号码未记录资料，现在开始登记吧！");
const QString kNewContactName = QStringLiteral("新客户");

// No grid or row -1 gives an empty text, so record then runs neither search.
QString cellText(const QAbstractItemModel* grid, int row, int column)
{
    if (!grid || row < 0)
        return {};
    return grid->index(row, column).data().toString();
}
} // namespace

ContactFromCall::ContactFromCall(const ContactFromCallWidgets& widgets, ContactSearchPort& contacts,
                                 const Selection& selection)
    : m_widgets(widgets), m_contacts(contacts), m_selection(selection)
{
}

void ContactFromCall::recordFromCallLog(const QAbstractItemModel* grid, int row)
{
    record(grid, row, CallLogLinkColumn);
}

void ContactFromCall::recordFromQuery(const QAbstractItemModel* grid, int row)
{
    if (m_selection.linkNumber.isEmpty()) {
        Prompt::show(kNoCallSelected, QString(), Prompt::Buttons::Ok, Prompt::Icon::None, m_widgets.window);
        return;
    }
    record(grid, row, QueryLinkColumn);
}

void ContactFromCall::record(const QAbstractItemModel* grid, int row, int linkColumn)
{
    const QString dialled = cellText(grid, row, DialledNumberColumn);
    const QString caller = cellText(grid, row, CallerNumberColumn);
    const QString link = cellText(grid, row, linkColumn);

    // The flag and the link number steer the searches and the listing below, so both are set
    // before any of them runs.
    m_contacts.setAutoLoadContactFlag(QStringLiteral("1"));
    m_contacts.setCallLinkForContact(link);
    m_contacts.showContactsPage();

    // Only the first search finds the flag set, so only it loads a contact; a second one only lists.
    for (const QString& number : {dialled, caller}) {
        if (number.isEmpty())
            continue;
        m_widgets.searchBox->setText(number);
        m_contacts.searchContacts();
    }
    m_widgets.addButton->setEnabled(false);
    if (!m_widgets.mobileBox->text().isEmpty())
        return; // the contact found is in the form

    m_widgets.searchBox->clear();
    // The listing comes before the boxes are filled because ContactsPage clears its whole form
    // when the listing finds no contact.
    m_contacts.showContactsByLinkNumber();
    Prompt::show(kNewContactHint, QString(), Prompt::Buttons::Ok, Prompt::Icon::None, m_widgets.window);
    // The caller's number wins when both are set.
    if (!dialled.isEmpty())
        m_widgets.mobileBox->setText(dialled);
    if (!caller.isEmpty())
        m_widgets.mobileBox->setText(caller);
    m_widgets.nameBox->setText(kNewContactName);
    m_widgets.nameBox->setFocus();
    m_widgets.addButton->setEnabled(true);
}
