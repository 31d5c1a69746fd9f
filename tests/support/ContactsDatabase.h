#pragma once

#include "BoundStatement.h"
#include "database/Database.h"
#include "database/DatabaseCreator.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

// The program's database file made as on a first run, in the program directory of a TempProgramDir
// that must outlive it, opened on a connection of its own; with helpers to put and read contacts.
class ContactsDatabase
{
public:
    ContactsDatabase()
        : m_database(QStringLiteral("contacts-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        DatabaseCreator::create();
        m_database.open();
    }

    QSqlDatabase handle() const { return m_database.connection(); }
    bool isOpen() const { return m_database.isOpen(); }

    bool exec(const QString& statement, const QVariantList& values = {}) const
    {
        return execBound(handle(), statement, values);
    }

    // A contact with the given columns; the others keep their defaults. Returns its id.
    qint64 addContact(const QVariantMap& columns) const
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery query(handle());
        query.prepare(QStringLiteral("insert into 人员信息(%1) values(%2)")
                          .arg(columns.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (const QVariant& v : columns)
            query.addBindValue(v);
        return query.exec() ? query.lastInsertId().toLongLong() : 0;
    }

    // Every column of the contact with this id; empty when there is none.
    QVariantMap contact(qint64 id) const
    {
        QVariantMap row;
        QSqlQuery query(handle());
        query.prepare(QStringLiteral("select * from 人员信息 where id = ?"));
        query.addBindValue(id);
        if (query.exec() && query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                row.insert(query.record().fieldName(i), query.value(i));
        }
        return row;
    }

    int contactCount() const
    {
        QSqlQuery query(handle());
        return query.exec(QStringLiteral("select count(*) from 人员信息")) && query.next()
                   ? query.value(0).toInt()
                   : -1;
    }

private:
    Database m_database;
};
