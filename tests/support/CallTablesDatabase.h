#pragma once

#include "BoundStatement.h"
#include "database/Schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

// A fresh SQLite database file holding the two call tables, on its own connection, removed with the
// object. Pass a path inside a TempProgramDir; a new file keeps its texts in `encoding` when one is given
// ("UTF-16le", "UTF-16be"; SQLite's UTF-8 otherwise).
class CallTablesDatabase
{
public:
    explicit CallTablesDatabase(const QString& path, const QString& encoding = {})
        : m_name(QStringLiteral("calls-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (db.open()) {
            if (!encoding.isEmpty())
                QSqlQuery(db).exec(QStringLiteral("pragma encoding = '%1'").arg(encoding));
            for (const QString& statement : Schema::callTables())
                QSqlQuery(db).exec(statement);
        }
    }
    ~CallTablesDatabase()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    CallTablesDatabase(const CallTablesDatabase&) = delete;
    CallTablesDatabase& operator=(const CallTablesDatabase&) = delete;

    QSqlDatabase handle() const { return QSqlDatabase::database(m_name, false); }

    bool exec(const QString& statement, const QVariantList& values = {}) const
    {
        return execBound(handle(), statement, values);
    }
    // The rows of a select, each as its values in column order.
    QList<QVariantList> rows(const QString& select, const QVariantList& values = {}) const
    {
        QList<QVariantList> list;
        QSqlQuery query(handle());
        query.prepare(select);
        for (const QVariant& v : values)
            query.addBindValue(v);
        // A failed select gives an empty list, just like one that matches no rows.
        if (!query.exec())
            return list;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            list.append(row);
        }
        return list;
    }
    void addCallRow(const QString& linkNumber) const
    {
        exec(QStringLiteral("insert into 电话通道表(关联编号) values(?)"), {linkNumber});
    }
    void addRecordingRow(const QString& linkNumber) const
    {
        exec(QStringLiteral("insert into 电话录音表(关联编号) values(?)"), {linkNumber});
    }

private:
    QString m_name;
};
