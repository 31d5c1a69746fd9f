#pragma once

#include "contacts/UnitRow.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

#include <optional>

// The statements on 单位. Every value from outside is a bound parameter.
class UnitTable
{
public:
    explicit UnitTable(QSqlDatabase database);

    // Every row in stored order; false (and lastError()) when the table cannot be read, also when the
    // read fails after some rows (a damaged page): part of the tree is never taken for all of it.
    bool load(QList<UnitRow>& rows);
    // The largest unit id a row holds (its leading digits; 0 when there is none); nothing when it
    // cannot be read.
    std::optional<qint64> largestUnitId();
    // The name of the first unit of this id; empty when there is none or it cannot be read.
    QString unitName(const QString& unitId);
    // The ids of at most `count` units of this name; nothing when they cannot be read.
    std::optional<QStringList> unitIdsNamed(const QString& name, int count);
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
