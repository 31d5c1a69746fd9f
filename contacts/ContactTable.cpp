#include "contacts/ContactTable.h"

#include "contacts/ContactListModel.h"
#include "database/SqliteStatement.h"
#include "database/StoredText.h"
#include "platform/GridCells.h"

#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace {

const QString kTable = QStringLiteral("人员信息");

// The list's source columns 0 … count-1, for a select.
QString listSelect(int count)
{
    QStringList names;
    for (int c = 0; c < count; ++c)
        names << QString::fromUtf16(ContactListModel::listColumns()[size_t(c)].column);
    return QStringLiteral("select ") + names.join(QLatin1Char(',')) + QStringLiteral(" from ") + kTable;
}

QString textColumnNames()
{
    QStringList names;
    for (const auto& column : ContactRecord::textColumns())
        names << QString::fromUtf16(column.column);
    return names.join(QLatin1Char(','));
}

QVariant boundPhoto(const QByteArray& photo)
{
    return photo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(photo);
}

QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// Every column of a contact, its photo last.
void prepareInsert(QSqlQuery& query)
{
    QStringList marks;
    for (qsizetype i = 0; i < qsizetype(ContactRecord::textColumns().size()); ++i)
        marks << QStringLiteral("?");
    query.prepare(QStringLiteral("insert into 人员信息(") + textColumnNames() +
                  QStringLiteral(",照片) values(") + marks.join(QLatin1Char(',')) + QStringLiteral(",?)"));
}

bool insertRow(QSqlQuery& query, const ContactRecord& contact)
{
    for (const auto& column : ContactRecord::textColumns())
        query.addBindValue(storedText(contact.*column.member));
    query.addBindValue(boundPhoto(contact.photo));
    return query.exec();
}

std::optional<int> changedRows(QSqlQuery& query, QSqlError& error)
{
    if (!query.exec()) {
        error = query.lastError();
        return std::nullopt;
    }
    return query.numRowsAffected();
}

} // namespace

ContactTable::ContactTable(QSqlDatabase database) : m_database(std::move(database)) {}

bool ContactTable::readList(Find find, const QString& text, int listColumns, GridCells& cells,
                            QSqlError& error) const
{
    QString where;
    QVariantList values;
    switch (find) {
    case Find::MobileIs:
        where = QStringLiteral("手机号码 = ?");
        values = {text};
        break;
    case Find::IdCardIs:
        where = QStringLiteral("身份证号 = ?");
        values = {text};
        break;
    case Find::NameOrWorkNumberIs:
        where = QStringLiteral("姓名 = ? or 工作证号 = ?");
        values = {text, text};
        break;
    case Find::NameOrMobileHolds: {
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        where = QStringLiteral("(姓名 <> '' and 姓名 like ?) or (手机号码 <> '' and 手机号码 like ?)");
        values = {pattern, pattern};
        break;
    }
    case Find::LinkNumberIs:
        where = QStringLiteral("编号 = ?");
        values = {storedText(text)};
        break;
    case Find::UnitIs:
        where = QStringLiteral("单位 = ?");
        values = {storedText(text)};
        break;
    case Find::All:
        break;
    }
    const QString statement =
        listSelect(listColumns) + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where);

    // Straight from SQLite: for a long list a value read through the driver costs more than the read.
    SqliteStatement reader(m_database.driver());
    bool ok = reader.prepare(statement) && reader.bind(values);
    if (ok) {
        // By result column: the list column it fills, or -1.
        const int columns = reader.columnCount();
        QStringList names;
        for (int i = 0; i < columns; ++i)
            names << reader.columnName(i);
        std::vector<int> listColumnOf(size_t(columns), -1);
        for (int c = 0; c < ContactListModel::ColumnCount; ++c) {
            const qsizetype i =
                names.indexOf(QString::fromUtf16(ContactListModel::listColumns()[size_t(c)].column));
            if (i >= 0)
                listColumnOf[size_t(i)] = c;
        }
        while (reader.next()) {
            cells.appendRow();
            const int r = cells.rows() - 1;
            for (int i = 0; i < columns; ++i) {
                if (listColumnOf[size_t(i)] >= 0)
                    cells.setText(r, listColumnOf[size_t(i)], reader.text(i));
            }
        }
        ok = !reader.failed();
    }
    reader.finish();
    if (!ok)
        error = reader.sqlError();
    return ok;
}

std::optional<ContactRecord> ContactTable::contact(qint64 id) const
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("select ") + textColumnNames() +
                  QStringLiteral(",照片,id from 人员信息 where id = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    ContactRecord contact;
    int i = 0;
    for (const auto& column : ContactRecord::textColumns())
        contact.*column.member = text(query.value(i++));
    contact.photo = query.value(i++).toByteArray();
    contact.id = query.value(i).toLongLong();
    return contact;
}

qint64 ContactTable::insert(const ContactRecord& contact, QSqlError& error)
{
    QSqlQuery query(m_database);
    prepareInsert(query);
    if (!insertRow(query, contact)) {
        error = query.lastError();
        return 0;
    }
    return query.lastInsertId().toLongLong();
}

bool ContactTable::insertAll(const QList<ContactRecord>& contacts, QSqlError& error)
{
    if (!m_database.transaction()) {
        error = m_database.lastError();
        return false;
    }
    QSqlQuery query(m_database);
    prepareInsert(query);
    bool ok = true;
    for (const ContactRecord& contact : contacts) {
        if (!(ok = insertRow(query, contact))) {
            error = query.lastError();
            break;
        }
    }
    if (ok && !(ok = m_database.commit()))
        error = m_database.lastError();
    if (!ok) {
        query = QSqlQuery();
        m_database.rollback();
    }
    return ok;
}

std::optional<int> ContactTable::modify(qint64 id, const ContactRecord& contact, QSqlError& error)
{
    QStringList sets;
    QVariantList values;
    for (const auto& column : ContactRecord::textColumns()) {
        if (column.member == &ContactRecord::linkNumber)
            continue; // a contact keeps the call it was recorded from
        sets << QString::fromUtf16(column.column) + QStringLiteral(" = ?");
        values << storedText(contact.*column.member);
    }
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("update 人员信息 set ") + sets.join(QLatin1Char(',')) +
                  QStringLiteral(",照片 = ? where id = ?"));
    for (const QVariant& value : values)
        query.addBindValue(value);
    query.addBindValue(boundPhoto(contact.photo));
    query.addBindValue(id);
    return changedRows(query, error);
}

std::optional<int> ContactTable::remove(qint64 id, QSqlError& error)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("delete from 人员信息 where id = ?"));
    query.addBindValue(id);
    return changedRows(query, error);
}

void ContactTable::setLocation(qint64 id, const QString& mobile, const QString& location)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("update 人员信息 set 手机归属 = ? where id = ? and 手机号码 = ?"));
    query.addBindValue(location);
    query.addBindValue(id);
    query.addBindValue(mobile);
    query.exec();
}

std::optional<bool> ContactTable::anyContactIn(const QStringList& unitIds) const
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("select 1 from 人员信息 where 单位 = ? limit 1"));
    for (const QString& id : unitIds) {
        if (id.isEmpty())
            continue;
        query.addBindValue(id);
        if (!query.exec())
            return std::nullopt;
        if (query.next())
            return true;
    }
    return false;
}

std::optional<qint64> ContactTable::largestUnitId() const
{
    // cast() reads the leading digits of a text and gives 0 for one without, as the tree reads ids.
    QSqlQuery query(m_database);
    if (!query.exec(QStringLiteral("select coalesce(max(cast(单位 as integer)),0) from 人员信息")) ||
        !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}
