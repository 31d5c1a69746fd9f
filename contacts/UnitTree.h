#pragma once

#include "database/ReadFailureNotice.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

// The unit tree 树型框1 of the contacts page: filled from 单位, collapsed, and the unit chosen last,
// whose contacts the list shows and to which the form adds and moves contacts.
class UnitTree : public QObject
{
    Q_OBJECT

public:
    // The item whose contacts are those without a unit of their own (unit id "0").
    static const QString kTemporaryContactsUnit;

    // unitBox is the contact form's 组合框单位部门, which shows the text of the item chosen.
    UnitTree(QSqlDatabase database, QTreeWidget* tree, QComboBox* unitBox, QObject* parent = nullptr);

    // FillUnitTree: the tree as 单位 holds it, collapsed. A table that cannot be read, wholly, is told
    // over the tree's window and leaves the tree as it was.
    void fill();
    // 项目收缩: every item collapsed, the first included.
    void collapse();
    // The tree box's selection: the item's unit becomes the unit chosen and its contacts are listed.
    void selectItem(QTreeWidgetItem* item);

    // Empty until an item has been chosen; otherwise the chosen unit's id as a decimal whole number.
    QString selectedUnitId() const { return m_selectedUnitId; }
    QString selectedTreeText() const { return m_selectedTreeText; }

signals:
    // An item was chosen: the contact list shows the contacts of this unit.
    void unitSelected(const QString& unitId);

private:
    QSqlDatabase m_database;
    QTreeWidget* m_tree;
    QComboBox* m_unitBox;
    QString m_selectedUnitId;
    QString m_selectedTreeText;
    ReadFailureNotice m_readFailure{ReadFailureNotice::Repeat::OncePerRequest};
};
