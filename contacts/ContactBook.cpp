#include "contacts/ContactBook.h"

#include "contacts/LocationLookup.h"
#include "core/Selection.h"
#include "database/SqliteStatement.h"
#include "platform/Gbk.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <vector>

namespace {

const QString kTable = QStringLiteral("人员信息");
const QString kAllContacts = QStringLiteral(
    "select "
    "姓名,性别,工作证号,手机号码,电话号码,行政职务,QQ号码,id,预约日期,备注,预约医生,挂号号,病种,就诊医生,"
    "手机归属,身份证号,编号 from 人员信息");

// The list's source columns 0 … count-1, for a select.
QString listSelect(int count)
{
    QStringList names;
    for (int c = 0; c < count; ++c)
        names << QString::fromUtf16(ContactListModel::listColumns()[size_t(c)].column);
    return QStringLiteral("select ") + names.join(QLatin1Char(',')) + QStringLiteral(" from ") + kTable;
}

// The text columns are never NULL: an empty text is bound as ''.
QVariant bound(const QString& value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

QVariant boundPhoto(const QByteArray& photo)
{
    return photo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(photo);
}

QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

ContactBook::ContactBook(QSqlDatabase database, const Selection& selection, LocationLookup& lookup,
                         QObject* parent)
    : QObject(parent), m_database(std::move(database)), m_selection(selection), m_lookup(lookup)
{
}

bool ContactBook::failed(const QSqlQuery& query)
{
    m_lastError = query.lastError().text();
    return false;
}

bool ContactBook::fill(const QString& statement, const QVariantList& values)
{
    // The rows are read in one pass into new cells and put in place at once: nothing else runs in the
    // middle of a fill, and the view lays out once.
    GridCells cells(0, ContactListModel::ColumnCount);
    cells.reserve(m_list.rows() + 1, m_list.cells().textChars());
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
    if (!ok) {
        // What was read is only part of the rows: the list keeps those it showed.
        m_lastError = reader.lastError();
        m_readFailure.readFailed(reader.sqlError());
        return false;
    }
    m_list.replaceRows(std::move(cells));
    m_lastError.clear();
    return true;
}

bool ContactBook::searchContacts(const QString& typed)
{
    const int length = int(Gbk::encode(typed.trimmed()).size());
    QString where;
    QVariantList values;
    switch (length) {
    case 11:
        where = QStringLiteral("手机号码 = ?");
        values = {typed};
        break;
    case 18:
        where = QStringLiteral("身份证号 = ?");
        values = {typed};
        break;
    case 6:
        where = QStringLiteral("姓名 = ? or 工作证号 = ?");
        values = {typed, typed};
        break;
    default: {
        // Containment; a "%" or "_" typed is a wildcard. An empty text lists whoever has a name or a
        // mobile number.
        const QString pattern = QLatin1Char('%') + typed + QLatin1Char('%');
        where = QStringLiteral("(姓名 <> '' and 姓名 like ?) or (手机号码 <> '' and 手机号码 like ?)");
        values = {pattern, pattern};
    }
    }
    return fill(listSelect(ContactListModel::LocationColumn + 1) + QStringLiteral(" where ") + where, values);
}

ContactBook::LinkListing ContactBook::showContactsByLinkNumber()
{
    LinkListing listing;
    const QString selected = m_selection.linkNumber;
    listing.listed = fill(listSelect(ContactListModel::ColumnCount) + QStringLiteral(" where 编号 = ?"),
                          {bound(selected)});
    listing.found =
        listing.listed && m_list.text(m_list.rows() - 1, ContactListModel::LinkNumberColumn) == selected;
    if (!listing.found)
        listing.linkLabel =
            Gbk::encode(m_callLinkForContact).size() == 10 ? m_callLinkForContact : m_lastCallLinkNumber;
    m_callLinkForContact.clear();
    return listing;
}

bool ContactBook::showAllContacts()
{
    return fill(kAllContacts, {});
}

bool ContactBook::listUnitContacts()
{
    return fill(listSelect(ContactListModel::ColumnCount) + QStringLiteral(" where 单位 = ?"),
                {bound(m_selectedUnitId)});
}

std::optional<ContactRecord> ContactBook::contact(qint64 id) const
{
    QStringList names;
    for (const auto& column : ContactRecord::textColumns())
        names << QString::fromUtf16(column.column);
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("select ") + names.join(QLatin1Char(',')) +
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

QString ContactBook::unitName(const QString& unit) const
{
    if (unit.isEmpty())
        return QStringLiteral("临时联系人数据");
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("select 目录 from 单位 where dwid = ? order by id limit 1"));
    query.addBindValue(unit);
    if (!query.exec() || !query.next())
        return {};
    return text(query.value(0));
}

qint64 ContactBook::addContact(const ContactRecord& contact)
{
    QStringList names;
    QStringList marks;
    for (const auto& column : ContactRecord::textColumns()) {
        names << QString::fromUtf16(column.column);
        marks << QStringLiteral("?");
    }
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("insert into 人员信息(") + names.join(QLatin1Char(',')) +
                  QStringLiteral(",照片) values(") + marks.join(QLatin1Char(',')) + QStringLiteral(",?)"));
    ContactRecord row = contact;
    row.unit = m_selectedUnitId;
    row.mobileLocation.clear(); // written when the lookup answers
    for (const auto& column : ContactRecord::textColumns())
        query.addBindValue(bound(row.*column.member));
    query.addBindValue(boundPhoto(row.photo));
    if (!query.exec()) {
        failed(query);
        return 0;
    }
    const qint64 id = query.lastInsertId().toLongLong();
    m_lastError.clear();
    storeLocationWhenKnown(id, row.mobile);
    return id;
}

bool ContactBook::modifyContact(qint64 id, const ContactRecord& contact)
{
    QStringList sets;
    ContactRecord row = contact;
    row.unit = m_selectedUnitId;
    row.mobileLocation.clear(); // written when the lookup answers
    QVariantList values;
    for (const auto& column : ContactRecord::textColumns()) {
        if (column.member == &ContactRecord::linkNumber)
            continue; // a contact keeps the call it was recorded from
        sets << QString::fromUtf16(column.column) + QStringLiteral(" = ?");
        values << bound(row.*column.member);
    }
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("update 人员信息 set ") + sets.join(QLatin1Char(',')) +
                  QStringLiteral(",照片 = ? where id = ?"));
    for (const QVariant& value : values)
        query.addBindValue(value);
    query.addBindValue(boundPhoto(row.photo));
    query.addBindValue(id);
    if (!changedOneContact(query, id))
        return false;
    storeLocationWhenKnown(id, row.mobile);
    return true;
}

bool ContactBook::deleteContact(qint64 id)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("delete from 人员信息 where id = ?"));
    query.addBindValue(id);
    return changedOneContact(query, id);
}

bool ContactBook::changedOneContact(QSqlQuery& query, qint64 id)
{
    if (!query.exec())
        return failed(query);
    // A statement that found no row has not done what the operator asked for.
    if (query.numRowsAffected() != 1) {
        m_lastError = QStringLiteral("no contact with id %1").arg(id);
        return false;
    }
    m_lastError.clear();
    return true;
}

void ContactBook::storeLocationWhenKnown(qint64 id, const QString& mobile)
{
    // The number is part of the condition: a contact changed again meanwhile keeps the newer answer.
    m_lookup.lookup(mobile, this, [this, id, mobile](const QString& location) {
        if (location.isEmpty())
            return; // the row already holds the empty location
        QSqlQuery query(m_database);
        query.prepare(QStringLiteral("update 人员信息 set 手机归属 = ? where id = ? and 手机号码 = ?"));
        query.addBindValue(location);
        query.addBindValue(id);
        query.addBindValue(mobile);
        query.exec();
    });
}
