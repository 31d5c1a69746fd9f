/*
 * Shows the units of 单位 in a tree and reports which one is selected. fill() loads the rows into
 * the widget; a selection change there leads to selectItem(), which records the text and id,
 * copies the text to the combo box if there is one, and emits unitSelected.
 */
#include "contacts/UnitTree.h"

#include "contacts/UnitTable.h"
#include "contacts/UnitTreeItems.h"
#include "platform/TextNumber.h"

#include <QComboBox>
#include <QTreeWidget>

const QString UnitTree::kTemporaryContactsUnit = QStringLiteral("临时联系人数据");

UnitTree::UnitTree(QSqlDatabase database, QTreeWidget* tree, QComboBox* unitBox, QObject* parent)
    : QObject(parent), m_database(std::move(database)), m_tree(tree), m_unitBox(unitBox)
{
    m_readFailure.setWindow([this] { return m_tree->window(); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
        // Clearing the selection also fires this signal; the last unit then stays current.
        if (!selected.isEmpty())
            selectItem(selected.constFirst());
    });
}

void UnitTree::fill()
{
    UnitTable table(m_database);
    QList<UnitRow> rows;
    if (!table.load(rows)) {
        m_readFailure.readFailed(table.sqlError());
        // The tree keeps the items it had.
        return;
    }
    UnitTreeItems::fill(m_tree, rows);
    collapse();
}

void UnitTree::collapse()
{
    m_tree->collapseAll();
}

void UnitTree::selectItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    m_selectedTreeText = item->text(0);
    if (m_unitBox)
        m_unitBox->setCurrentText(m_selectedTreeText);
    // The item carries its own unit id since the fill, so items of equal text under one parent keep
    // theirs apart.
    const int unitId =
        m_selectedTreeText == kTemporaryContactsUnit ? 0 : TextNumber::toInt(UnitTreeItems::unitId(item));
    // Set before the signal, so a slot already sees the new unit. The temporary unit reports "0"
    // whatever id its item carries.
    m_selectedUnitId = QString::number(unitId);
    emit unitSelected(m_selectedUnitId);
}
