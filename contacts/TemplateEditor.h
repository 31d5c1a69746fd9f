#pragma once

#include "contacts/TemplatePickTarget.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TemplatePickPort;
struct TemplatePicks;

// The item-template window's controls the editor reads and writes.
struct TemplateEditorWidgets
{
    QWidget* window = nullptr;     // parent of its messages
    QTreeWidget* tree = nullptr;   // 树型框1
    QLineEdit* nameBox = nullptr;  // 编辑框1
    QLineEdit* rowIdBox = nullptr; // 编辑框2 (hidden)
};

// Everything the item-template window does. The tree is edited in the window only; every item carries
// its unit id from the moment it is read or added, so renaming, deleting, adding anywhere and items of
// equal text never cost an item its id, and "保存并退出" writes the tree back into 单位 in one
// transaction.
class TemplateEditor
{
public:
    struct Hooks
    {
        std::function<void()> saved;       // 单位 was rewritten: the contacts page fills its tree again
        std::function<void()> closeWindow; // the window closes (saved or picked)
    };

    // linkNumber: the call whose notes a CallNotes opening changes.
    TemplateEditor(const TemplateEditorWidgets& widgets, QSqlDatabase database, TemplatePickPort& port,
                   TemplatePicks& picks, TemplatePickTarget target, QString linkNumber, Hooks hooks);

    // InitTemplateWindow: the scratch copy ls of 单位, the tree filled from 单位 and collapsed.
    void init();
    // SelectTemplateItem.
    void selectItem(QTreeWidgetItem* item);
    // 添加一级项目.
    void addFirstLevelItem();
    // 添加二级项目 and Enter in 编辑框1: under the selected item, or at the top level when none is.
    void addSecondLevelItem();
    // 修改: refused while contacts belong to the item.
    void renameItem();
    // 删除: the item with everything below it; refused while contacts belong to any of them.
    void deleteItem();
    // 保存并退出. Returns whether 单位 was rewritten (the window then closes).
    bool save();
    // 选择并退出.
    void pickAndClose();
    // 项目收缩.
    void collapse();

    TemplatePickTarget target() const { return m_target; }

private:
    QTreeWidgetItem* selectedItem() const;
    QString newUnitId();
    void showItemCount();
    void writeCallNotes();

    TemplateEditorWidgets m_widgets;
    QSqlDatabase m_database;
    TemplatePickPort& m_port;
    TemplatePicks& m_picks;
    TemplatePickTarget m_target;
    QString m_linkNumber;
    Hooks m_hooks;
    bool m_readFailed = false;
    QString m_readError;
};
