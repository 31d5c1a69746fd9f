/*
 * Edits a tree of units in a window's widgets and carries one picked text out to another form or
 * to a call's notes. init() has to run first: it reads 单位 into the tree and gives an id to items
 * that lack one. Adding, renaming and deleting then change the widget alone, while the contacts in
 * the database decide whether a unit in use may be touched. save() writes the whole widget back,
 * and pickAndClose() hands on the text that selectItem() left in the shared picks.
 */
#include "contacts/TemplateEditor.h"

#include "contacts/ContactTable.h"
#include "contacts/TemplatePickPort.h"
#include "contacts/TemplatePicks.h"
#include "contacts/UnitTable.h"
#include "contacts/UnitTreeItems.h"
#include "database/CallStore.h"
#include "platform/Prompt.h"

#include <QLineEdit>
#include <QSqlError>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {
const QString kInUseNoRename = QStringLiteral("该单位或部门中有人员信息，不能修改！");
const QString kInUseNoDelete = QStringLiteral("该单位或部门中有人员信息，不能删除！");
const QString kNotesChanged = QStringLiteral("修改成功！");
const QString kNotesNotChanged = QStringLiteral("修改失败！通话记录的记录情况没有改动：\n%1");
const QString kNoSuchCall = QStringLiteral("没有找到这条通话记录：%1");
const QString kSaveFailed = QStringLiteral("保存失败！单位部门没有改动：\n%1");
const QString kReadFailed = QStringLiteral("单位部门无法读取，不能保存：\n%1");
} // namespace

// Reads nothing yet. The port and the picks are held by reference and must outlive the editor; the
// widget pointers are copied, not owned.
TemplateEditor::TemplateEditor(const TemplateEditorWidgets& widgets, QSqlDatabase database,
                               TemplatePickPort& port, TemplatePicks& picks, TemplatePickTarget target,
                               QString linkNumber, Hooks hooks)
    : m_widgets(widgets), m_database(std::move(database)), m_port(port), m_picks(picks), m_target(target),
      m_linkNumber(std::move(linkNumber)), m_hooks(std::move(hooks))
{
}

void TemplateEditor::init()
{
    UnitTable table(m_database);
    // Nothing reads ls back; it is the tree as the window found it, until the save drops it.
    if (!table.copyToScratchTable())
        qWarning("The scratch copy of the unit tree was not made: %s", qPrintable(table.lastError()));
    QList<UnitRow> rows;
    // A failed load leaves rows empty, so the tree is filled with nothing. The flag and the error
    // text are kept because the table object ends with this method and save() needs both to
    // refuse.
    m_readFailed = !table.load(rows);
    m_readError = table.lastError();
    UnitTreeItems::fill(m_widgets.tree, rows);
    // A row stored without a unit id holds no contact; it gets an id of its own, kept from now on.
    for (QTreeWidgetItemIterator it(m_widgets.tree); *it; ++it)
        if (UnitTreeItems::unitId(*it).isEmpty())
            UnitTreeItems::setUnitId(*it, newUnitId());
    collapse();
}

void TemplateEditor::selectItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Kept in the shared picks, so the text outlasts this window; a null item leaves the earlier
    // text in place.
    m_picks.pickedText = item->text(0);
    const qint64 rowId = UnitTreeItems::rowId(item);
    // An item not stored yet has row id 0, which shows as an empty box.
    m_widgets.rowIdBox->setText(rowId > 0 ? QString::number(rowId) : QString());
}

void TemplateEditor::addFirstLevelItem()
{
    auto* item = new QTreeWidgetItem(m_widgets.tree, {m_widgets.nameBox->text()});
    UnitTreeItems::setUnitId(item, newUnitId());
    m_widgets.nameBox->clear();
    showItemCount();
}

// The selected item may sit at any depth, so repeated use can nest deeper than two levels.
void TemplateEditor::addSecondLevelItem()
{
    QTreeWidgetItem* parent = selectedItem();
    QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent, {m_widgets.nameBox->text()})
                                   : new QTreeWidgetItem(m_widgets.tree, {m_widgets.nameBox->text()});
    UnitTreeItems::setUnitId(item, newUnitId());
    if (parent)
        parent->setExpanded(true);
    m_widgets.nameBox->clear();
    showItemCount();
}

void TemplateEditor::renameItem()
{
    QTreeWidgetItem* item = selectedItem();
    if (!item)
        return;
    // Unknown counts as used: an item is never changed on a guess.
    if (ContactTable(m_database).anyContactIn({UnitTreeItems::unitId(item)}).value_or(true)) {
        Prompt::show(kInUseNoRename, QString(), Prompt::Buttons::Ok, Prompt::Icon::None, m_widgets.window);
        return;
    }
    item->setText(0, m_widgets.nameBox->text());
}

void TemplateEditor::deleteItem()
{
    QTreeWidgetItem* item = selectedItem();
    if (!item)
        return;
    // The item's children go with it, so their contacts count as well.
    if (ContactTable(m_database).anyContactIn(UnitTreeItems::unitIdsFrom(item)).value_or(true)) {
        Prompt::show(kInUseNoDelete, QString(), Prompt::Buttons::Ok, Prompt::Icon::None, m_widgets.window);
        return;
    }
    // Deleting the item takes it and its children out of the widget; their rows stay in 单位 until
    // save().
    delete item;
}

bool TemplateEditor::save()
{
    if (m_readFailed) {
        // An empty tree shown in place of one that could not be read must never replace it.
        Prompt::show(kReadFailed.arg(m_readError), QString(), Prompt::Buttons::Ok, Prompt::Icon::Error,
                     m_widgets.window);
        return false;
    }
    UnitTable table(m_database);
    if (!table.replaceAll(UnitTreeItems::rows(m_widgets.tree))) {
        Prompt::show(kSaveFailed.arg(table.lastError()), QString(), Prompt::Buttons::Ok, Prompt::Icon::Error,
                     m_widgets.window);
        // The window stays open with its edits, so the user can try again.
        return false;
    }
    // Runs after the commit, so a tree filled again from here reads the new rows.
    if (m_hooks.saved)
        m_hooks.saved();
    if (m_hooks.closeWindow)
        m_hooks.closeWindow();
    return true;
}

// Passes on the remembered text, not the tree's current selection. With no target the window also
// stays open.
void TemplateEditor::pickAndClose()
{
    switch (m_target) {
    case TemplatePickTarget::None:
        return;
    case TemplatePickTarget::Doctor:
        m_port.pickIntoDoctor(m_picks.pickedText);
        break;
    case TemplatePickTarget::Disease:
        m_port.pickIntoDisease(m_picks.pickedText);
        break;
    case TemplatePickTarget::CallNotes:
        writeCallNotes();
        // writeCallNotes() closes the window itself, and only after the notes were stored.
        return;
    }
    if (m_hooks.closeWindow)
        m_hooks.closeWindow();
}

void TemplateEditor::collapse()
{
    m_widgets.tree->collapseAll();
}

QTreeWidgetItem* TemplateEditor::selectedItem() const
{
    const QList<QTreeWidgetItem*> selected = m_widgets.tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

// Reserves nothing: a second call returns the same id unless the first was set on an item of the
// tree in between.
QString TemplateEditor::newUnitId()
{
    // Larger than every id stored and every id of the window's tree, the items added since it opened
    // and those deleted since (still in 单位 until the save) included.
    const std::optional<qint64> units = UnitTable(m_database).largestUnitId();
    const std::optional<qint64> contacts = ContactTable(m_database).largestUnitId();
    qint64 largest = units && contacts ? std::max(*units, *contacts) : 0;
    // The tables do not know ids given out since the last save, so the tree is walked too: with 7
    // the largest stored and an unsaved item holding 8, the next id is 9. An id that is not a
    // whole number counts as 0.
    for (QTreeWidgetItemIterator it(m_widgets.tree); *it; ++it)
        largest = std::max<qint64>(largest, UnitTreeItems::unitId(*it).toLongLong());
    return QString::number(largest + 1);
}

// Shares its box with selectItem(), so the count stands there until an item is selected.
void TemplateEditor::showItemCount()
{
    m_widgets.rowIdBox->setText(QString::number(UnitTreeItems::itemCount(m_widgets.tree)));
}

void TemplateEditor::writeCallNotes()
{
    QSqlError error;
    const std::optional<int> changed =
        CallStore(m_database).setNotes(m_linkNumber, m_picks.pickedText, error);
    // No value means the statement failed and error tells why; 0 means it ran but matched no call
    // with this link number. Both leave the window open.
    if (!changed || *changed < 1) {
        const QString why = changed ? kNoSuchCall.arg(m_linkNumber) : error.text();
        Prompt::show(kNotesNotChanged.arg(why), QString(), Prompt::Buttons::Ok, Prompt::Icon::Error,
                     m_widgets.window);
        return;
    }
    if (m_hooks.closeWindow)
        m_hooks.closeWindow();
    Prompt::show(kNotesChanged, QString(), Prompt::Buttons::Ok, Prompt::Icon::None, m_widgets.window);
    m_port.callNotesChanged();
}
