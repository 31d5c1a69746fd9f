#include "contacts/ContactImport.h"

#include "contacts/ContactTable.h"
#include "contacts/UnitTable.h"
#include "contacts/WorkbookReader.h"
#include "platform/Prompt.h"

#include <QFileDialog>
#include <QHash>
#include <QSqlError>

#include <algorithm>
#include <array>

namespace {

const QString kWarning = QStringLiteral("如果单位部门中有重名，请先添加一个名称为：“临时联系人数据”\r\n"
                                        "的单位,否则重名单位的联系人将不能添加！\r\n"
                                        "按“是”执行批量添加，按“否”放弃操作。");
const QString kStored = QStringLiteral("联系人数据导入成功，共导入%1条联系人。");
const QString kNotRead = QStringLiteral("联系人数据导入失败，没有导入任何联系人。\r\n工作簿不能读取：%1");
const QString kNotStored = QStringLiteral("联系人数据导入失败，没有导入任何联系人。\r\n%1");
const QString kNoUnit = QStringLiteral("0");

// What the sheet's columns fill, in sheet order; the first is the unit.
const std::array<QString ContactRecord::*, 12> kContactColumns = {
    &ContactRecord::unit,
    &ContactRecord::name,
    &ContactRecord::registrationNumber,
    &ContactRecord::appointmentDoctor,
    &ContactRecord::disease,
    &ContactRecord::appointmentDate,
    &ContactRecord::treatingDoctor,
    &ContactRecord::notes,
    &ContactRecord::mobileLocation,
    &ContactRecord::sex,
    &ContactRecord::birthDate,
    &ContactRecord::workNumber,
};

// Only the first 12 cells count, the ones that have a contact column. A row whose only text is in
// its 13th cell is blank and is skipped, and so is a row without cells.
bool isBlank(const QStringList& row)
{
    const int used = std::min<int>(int(row.size()), int(kContactColumns.size()));
    for (int i = 0; i < used; ++i)
        if (!row.at(i).isEmpty())
            return false;
    return true;
}

} // namespace

ContactImport::ContactImport(QSqlDatabase database, QWidget* parent)
    : chooseWorkbook([](QWidget* owner) {
          return QFileDialog::getOpenFileName(owner, QString(), QString(), QStringLiteral("*.xls (*.xls)"));
      }),
      m_database(std::move(database)), m_parent(parent)
{
}

void ContactImport::importContacts()
{
    if (Prompt::show(kWarning, QStringLiteral("提示"), Prompt::Buttons::YesNo, Prompt::Icon::Question,
                     m_parent) != Prompt::Answer::Yes)
        return;
    const QString path = chooseWorkbook(m_parent);
    if (path.isEmpty())
        return;
    const Result result = importWorkbook(path);
    if (result.stored)
        Prompt::show(kStored.arg(result.contacts), QString(), Prompt::Buttons::Ok, Prompt::Icon::None,
                     m_parent);
    else
        Prompt::show(result.error, QString(), Prompt::Buttons::Ok, Prompt::Icon::Error, m_parent);
}

ContactImport::Result ContactImport::importWorkbook(const QString& path)
{
    Result result;
    WorkbookReader::Sheet sheet;
    QString readError;
    if (!WorkbookReader::readFirstSheet(path, sheet, readError)) {
        result.error = kNotRead.arg(readError);
        return result;
    }

    UnitTable units(m_database);
    QHash<QString, QString> unitOfName; // a sheet names few units, each on many rows: asked once each
    QList<ContactRecord> contacts;
    // Row 0 holds the column titles.
    for (qsizetype r = 1; r < sheet.rows.size(); ++r) {
        const QStringList& row = sheet.rows.at(r);
        if (isBlank(row))
            continue;
        ContactRecord contact;
        const QString unitName = row.value(0);
        // Only a name that exactly one unit has gives its id; a missing or doubled name gives "0".
        contact.unit = kNoUnit;
        if (!unitName.isEmpty()) {
            auto known = unitOfName.constFind(unitName);
            if (known == unitOfName.cend()) {
                const std::optional<QStringList> found = units.unitIdsNamed(unitName, 2);
                if (!found) {
                    result.error = kNotStored.arg(units.lastError());
                    return result;
                }
                known = unitOfName.insert(unitName, found->size() == 1 ? found->constFirst() : kNoUnit);
            }
            contact.unit = *known;
        }
        for (qsizetype c = 1; c < qsizetype(kContactColumns.size()); ++c)
            contact.*kContactColumns[size_t(c)] = row.value(c);
        contacts.append(contact);
    }
    QSqlError error;
    if (!ContactTable(m_database).insertAll(contacts, error)) {
        result.error = kNotStored.arg(error.text());
        return result;
    }
    result.contacts = int(contacts.size());
    result.stored = true;
    return result;
}
