#pragma once

#include "contacts/UnitRow.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

// The statements on 单位 and on the contacts' unit ids that the unit tree and the item-template window
// need. Every value from outside is a bound parameter.
class UnitTable
{
public:
    explicit UnitTable(QSqlDatabase database);

    // Every row in stored order; false (and lastError()) when the table cannot be read, also when the
    // read fails after some rows (a damaged page): part of the tree is never taken for all of it.
    bool load(QList<UnitRow>& rows);
    // The largest unit id that a row of 单位 or a contact's 单位 holds, 0 when there is none. A new unit
    // takes a larger one, so that it can never be confused with a unit that exists or existed.
    qint64 largestUnitId();
    // Whether any contact belongs to one of these units. An empty id names no unit and is skipped.
    bool anyContactIn(const QStringList& unitIds);
    // Replaces the whole tree by these rows (their ids are ignored) and drops the scratch table ls, in one
    // transaction: on any failure the old rows stay exactly as they were.
    bool replaceAll(const QList<UnitRow>& rows);
    // The scratch table ls as the item-template window opens: a fresh copy of 单位.
    bool copyToScratchTable();

    QString lastError() const { return m_error.text(); }
    // The last failure with SQLite's result code, for Database::readProblem.
    QSqlError sqlError() const { return m_error; }

private:
    bool fail(const QSqlError& error);

    QSqlDatabase m_database;
    QSqlError m_error;
};
