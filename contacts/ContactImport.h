#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QWidget;

// The batch import 批量导入联系人: one contact per row of a workbook's first sheet below its header row,
// its columns taken by position (unit name, 姓名, 挂号号, 预约医生, 病种, 预约日期, 就诊医生, 备注, 手机归属,
// 性别, 出生日期, 工作证号; further columns are ignored), the unit name turned into the unit's id. All rows
// are stored in one transaction or none is.
class ContactImport
{
public:
    struct Result
    {
        bool stored = false;
        int contacts = 0; // rows stored
        QString error;    // why nothing was stored
    };

    explicit ContactImport(QSqlDatabase database, QWidget* parent = nullptr);

    // The menu item's handler: the warning about units of equal name, the file dialog, the import and
    // its outcome as a message.
    void importContacts();
    // Reads the workbook and stores its contacts.
    Result importWorkbook(const QString& path);

    // The open-file dialog for *.xls; an empty path means cancelled. Tests put their own in.
    std::function<QString(QWidget*)> chooseWorkbook;

private:
    QSqlDatabase m_database;
    QWidget* m_parent;
};
