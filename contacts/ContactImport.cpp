/*
 * Asks the operator for a workbook, reads its first sheet and stores each row that is not blank as
 * a contact. One prepared query turns a unit name into an id and one prepared insert stores the
 * row; both are reused for every row inside a single transaction. The first error ends the loop
 * and rolls everything back, so a result holds either stored contacts or an error text.
 * importContacts adds only the dialogs and messages around importWorkbook, which shows none
 * itself.
 */
#include "contacts/ContactImport.h"

#include "contacts/WorkbookReader.h"
#include "platform/Prompt.h"

#include <QFileDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

const QString kWarning = QStringLiteral("如果单位部门中有重名，请先添加一个名称为：“临时联系人数据”\r\n"
                                        "的单位,否则重名单位的联系人将不能添加！\r\n"
                                        "按“是”执行批量添加，按“否”放弃操作。");
const QString kStored = QStringLiteral("联系人数据导入成功，共导入%1条联系人。");
const QString kNotRead = QStringLiteral("联系人数据导入失败，没有导入任何联系人。\r\n工作簿不能读取：%1");
const QString kNotStored = QStringLiteral("联系人数据导入失败，没有导入任何联系人。\r\n%1");
const QString kNoUnit = QStringLiteral("0");

// The contact columns the sheet's columns fill, in sheet order; the first is the unit.
const QStringList kContactColumns = {
    QStringLiteral("单位"),     QStringLiteral("姓名"),     QStringLiteral("挂号号"),
    QStringLiteral("预约医生"), QStringLiteral("病种"),     QStringLiteral("预约日期"),
    QStringLiteral("就诊医生"), QStringLiteral("备注"),     QStringLiteral("手机归属"),
    QStringLiteral("性别"),     QStringLiteral("出生日期"), QStringLiteral("工作证号"),
};

// Texts are never NULL in the tables: an empty or missing cell is stored as ''.
QString textValue(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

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

    if (!m_database.transaction()) {
        result.error = kNotStored.arg(m_database.lastError().text());
        return result;
    }
    QSqlQuery unit(m_database);
    // Two rows are enough to tell a unique name from a doubled one. One hit with dwid 7 gives "7";
    // two hits give "0", the same as no hit.
    unit.prepare(QStringLiteral("select dwid from 单位 where 目录 = ? limit 2"));
    QSqlQuery insert(m_database);
    // The names and the question marks are both made from kContactColumns, so 12 names always meet
    // 12 placeholders and the values must be bound in that list's order.
    insert.prepare(QStringLiteral("insert into 人员信息(%1) values(%2)")
                       .arg(kContactColumns.join(QLatin1Char(',')),
                            QStringList(kContactColumns.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    QString error;
    // Row 0 holds the column titles.
    for (qsizetype r = 1; r < sheet.rows.size() && error.isEmpty(); ++r) {
        const QStringList& row = sheet.rows.at(r);
        if (isBlank(row))
            continue;
        const QString unitName = row.value(0);
        // Only a name that exactly one unit has gives its id; a missing or doubled name gives "0".
        QString unitId = kNoUnit;
        if (!unitName.isEmpty()) {
            unit.addBindValue(unitName);
            if (!unit.exec()) {
                error = unit.lastError().text();
                break;
            }
            QStringList found;
            while (unit.next())
                found.append(unit.value(0).toString());
            if (found.size() == 1)
                unitId = found.constFirst();
        }
        // The id takes the place of the sheet's unit name, so the loop over the other cells starts
        // at 1. A row shorter than 12 cells gives empty texts for the rest.
        insert.addBindValue(unitId);
        for (qsizetype c = 1; c < kContactColumns.size(); ++c)
            insert.addBindValue(textValue(row.value(c)));
        if (!insert.exec())
            error = insert.lastError().text();
        else
            ++result.contacts;
    }
    // A failed commit is treated like a failed row. A sheet with only its title row commits
    // nothing and counts as stored with 0 contacts.
    if (error.isEmpty() && !m_database.commit())
        error = m_database.lastError().text();
    if (!error.isEmpty()) {
        // Both statements are released first, because some databases refuse a rollback while a
        // query on the connection is still active.
        unit = QSqlQuery();
        insert = QSqlQuery();
        m_database.rollback();
        // Rows counted before the error are gone with the rollback: if the 38th insert fails, the
        // count goes from 37 back to 0.
        result.contacts = 0;
        result.error = kNotStored.arg(error);
        return result;
    }
    result.stored = true;
    return result;
}
