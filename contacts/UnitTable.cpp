/*
 * Reads and rewrites 单位, and looks up which unit ids the contacts in 人员信息 use. Each method runs
 * its own statements on the shared connection and passes a failure through fail(), which keeps the
 * error for the caller to fetch. A parent is stored as a position in the list, so load() and
 * replaceAll() depend on the same row order.
 */
#include "contacts/UnitTable.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

UnitTable::UnitTable(QSqlDatabase database) : m_database(std::move(database)) {}

bool UnitTable::load(QList<UnitRow>& rows)
{
    rows.clear();
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select 目录,单位索引,dwid,id from 单位 order by id")))
        return fail(query.lastError());
    while (query.next()) {
        UnitRow row;
        row.text = query.value(0).toString();
        // A NULL parent would read as 0, which is the first item, so it is turned into -1 for the
        // top level.
        row.parentIndex = query.value(1).isNull() ? -1 : query.value(1).toInt();
        row.dwid = query.value(2).toString();
        row.id = query.value(3).toLongLong();
        rows.append(row);
    }
    // next() returns false both at the end and on a read error; the error alone tells them apart.
    if (query.lastError().isValid()) {
        rows.clear();
        return fail(query.lastError());
    }
    m_error = QSqlError();
    return true;
}

qint64 UnitTable::largestUnitId()
{
    // cast() reads the leading digits of a text and gives 0 for one without, as the tree reads ids.
    QSqlQuery query(m_database);
    // max() over an empty table is NULL, and SQLite's two-argument max() is NULL if either side
    // is, hence the coalesce: no units and a contact in unit 12 give max(0,12) = 12.
    if (!query.exec(QStringLiteral("select max(coalesce((select max(cast(dwid as integer)) from 单位),0),"
                                   "coalesce((select max(cast(单位 as integer)) from 人员信息),0))")) ||
        !query.next()) {
        fail(query.lastError());
        return 0;
    }
    return query.value(0).toLongLong();
}

bool UnitTable::anyContactIn(const QStringList& unitIds)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("select 1 from 人员信息 where 单位 = ? limit 1"));
    for (const QString& id : unitIds) {
        if (id.isEmpty())
            continue;
        // Each exec() starts the binding positions afresh, so the one prepared statement serves
        // all ids.
        query.addBindValue(id);
        if (!query.exec()) {
            // Unknown counts as used: an item is never deleted on a guess.
            fail(query.lastError());
            return true;
        }
        if (query.next())
            return true;
    }
    return false;
}

bool UnitTable::replaceAll(const QList<UnitRow>& rows)
{
    if (!m_database.transaction())
        return fail(m_database.lastError());
    QSqlQuery query(m_database);
    bool ok = query.exec(QStringLiteral("delete from 单位"));
    if (ok) {
        query.prepare(QStringLiteral("insert into 单位(目录,单位索引,dwid) values(?,?,?)"));
        // The insert leaves id to the table and load() sorts by it, so rows must go in by list
        // order for parentIndex to keep pointing at the right parent.
        for (const UnitRow& row : rows) {
            // Texts are never NULL in the tables, an empty item text included.
            query.addBindValue(row.text.isNull() ? QStringLiteral("") : row.text);
            query.addBindValue(row.parentIndex);
            query.addBindValue(row.dwid.isNull() ? QStringLiteral("") : row.dwid);
            if (!(ok = query.exec()))
                break;
        }
    }
    if (ok)
        ok = query.exec(QStringLiteral("drop table if exists ls"));
    if (ok && m_database.commit()) {
        m_error = QSqlError();
        return true;
    }
    // Taken before the query is replaced, which would lose its error. A failed commit leaves none
    // in the query, so the connection's is used.
    const QSqlError error = query.lastError().isValid() ? query.lastError() : m_database.lastError();
    // Releases the statement first, so that it is no longer open on the connection during the
    // rollback.
    query = QSqlQuery();
    m_database.rollback();
    return fail(error);
}

bool UnitTable::copyToScratchTable()
{
    QSqlQuery query(m_database);
    // A window closed without saving leaves its ls behind, and creating it again would fail.
    if (!query.exec(QStringLiteral("drop table if exists ls")) ||
        !query.exec(QStringLiteral("create table ls as select * from 单位")))
        return fail(query.lastError());
    return true;
}

bool UnitTable::fail(const QSqlError& error)
{
    m_error = error;
    return false;
}
