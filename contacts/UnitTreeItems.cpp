/*
 * Converts between the flat row list of 单位 and the items of a tree box. fill() needs each parent
 * to come before its children, and rows() yields that order by walking depth first, so its list
 * can be stored and filled again. The ids travel as item data under two roles, apart from the
 * visible text.
 */
#include "contacts/UnitTreeItems.h"

#include <QTreeWidget>

#include <vector>

namespace {

constexpr int UnitIdRole = Qt::UserRole;
constexpr int RowIdRole = Qt::UserRole + 1;

// An item's number is the list's size just before it is appended, and its children get that number
// as their parent index. If A holds B and C, and B holds D, the order is A, B, D, C with the
// parents -1, 0, 1, 0.
void appendRows(const QTreeWidgetItem* item, int parentIndex, QList<UnitRow>& rows)
{
    UnitRow row;
    row.text = item->text(0);
    row.parentIndex = parentIndex;
    row.dwid = UnitTreeItems::unitId(item);
    row.id = UnitTreeItems::rowId(item);
    const int index = int(rows.size());
    rows.append(row);
    for (int i = 0; i < item->childCount(); ++i)
        appendRows(item->child(i), index, rows);
}

} // namespace

namespace UnitTreeItems {

void fill(QTreeWidget* tree, const QList<UnitRow>& rows)
{
    tree->clear();
    std::vector<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const UnitRow& row : rows) {
        const int parent = row.parentIndex;
        QTreeWidgetItem* item = nullptr;
        // items holds only the rows before this one, so row 3 accepts the parents 0 to 2; its own
        // number or a later one fails the test.
        if (parent >= 0 && parent < int(items.size())) {
            item = new QTreeWidgetItem(items[parent], {row.text});
            items[parent]->setExpanded(true);
        } else {
            item = new QTreeWidgetItem(tree, {row.text});
        }
        item->setData(0, UnitIdRole, row.dwid);
        item->setData(0, RowIdRole, row.id);
        items.push_back(item);
    }
}

QList<UnitRow> rows(const QTreeWidget* tree)
{
    QList<UnitRow> list;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        appendRows(tree->topLevelItem(i), -1, list);
    return list;
}

QString unitId(const QTreeWidgetItem* item)
{
    return item->data(0, UnitIdRole).toString();
}

void setUnitId(QTreeWidgetItem* item, const QString& unitId)
{
    item->setData(0, UnitIdRole, unitId);
}

qint64 rowId(const QTreeWidgetItem* item)
{
    // An item that never got this role returns an invalid QVariant, which converts to 0.
    return item->data(0, RowIdRole).toLongLong();
}

QStringList unitIdsFrom(const QTreeWidgetItem* item)
{
    QStringList ids{unitId(item)};
    for (int i = 0; i < item->childCount(); ++i)
        ids += unitIdsFrom(item->child(i));
    return ids;
}

int itemCount(const QTreeWidget* tree)
{
    int count = 0;
    // The iterator takes only a non-const tree; the cast serves that, and nothing is changed here.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        ++count;
    return count;
}

} // namespace UnitTreeItems
