#pragma once

#include "contacts/UnitRow.h"

#include <QList>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

// The unit tree's items in a tree box: each item carries its unit id and the id of the row it was read
// from, so that the tree can be edited and written back without matching rows by text.
namespace UnitTreeItems {

// Empties the tree and adds the rows in stored order, each under the item whose number is its parent
// index (a parent index that names no earlier item puts the row at the top level). The parents of
// children are expanded, as they are added.
void fill(QTreeWidget* tree, const QList<UnitRow>& rows);
// The items in depth-first order, each with the number of its parent in that order.
QList<UnitRow> rows(const QTreeWidget* tree);

QString unitId(const QTreeWidgetItem* item);
void setUnitId(QTreeWidgetItem* item, const QString& unitId);
qint64 rowId(const QTreeWidgetItem* item); // 0 for an item added since the fill
// The unit ids of the item and of everything below it.
QStringList unitIdsFrom(const QTreeWidgetItem* item);
int itemCount(const QTreeWidget* tree);

} // namespace UnitTreeItems
