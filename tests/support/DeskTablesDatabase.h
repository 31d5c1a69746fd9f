#pragma once

#include "CallTablesDatabase.h"

// A fresh database file with every table of the desk (accounts, units, contacts, calls, recordings), on
// its own connection, with shorthands for the unit tree and its contacts.
class DeskTablesDatabase : public CallTablesDatabase
{
public:
    explicit DeskTablesDatabase(const QString& path) : CallTablesDatabase(path)
    {
        for (const QString& statement : Schema::accountAndContactTables())
            exec(statement);
    }

    void addUnit(const QString& text, int parentIndex, const QString& dwid) const
    {
        exec(QStringLiteral("insert into 单位(目录,单位索引,dwid) values(?,?,?)"), {text, parentIndex, dwid});
    }
    // Rows "目录|单位索引|dwid", in order.
    void addUnits(const QStringList& units) const
    {
        for (const QString& unit : units) {
            const QStringList parts = unit.split(QLatin1Char('|'));
            addUnit(parts.at(0), parts.at(1).toInt(), parts.at(2));
        }
    }
    void addContact(const QString& unitId, const QString& name) const
    {
        exec(QStringLiteral("insert into 人员信息(单位,姓名) values(?,?)"), {unitId, name});
    }
    // The rows of 单位 in stored order, each "目录|单位索引|dwid".
    QStringList unitRows() const
    {
        QStringList list;
        for (const QVariantList& row :
             rows(QStringLiteral("select 目录,单位索引,dwid from 单位 order by id")))
            list.append(row.at(0).toString() + QLatin1Char('|') + row.at(1).toString() + QLatin1Char('|') +
                        row.at(2).toString());
        return list;
    }
    // Each contact as "姓名>目录" of the one unit row holding its unit id ("?" when none or several do).
    QStringList contactUnits() const
    {
        QStringList list;
        for (const QVariantList& row :
             rows(QStringLiteral("select 姓名,(select case when count(*) = 1 then max(目录) else '?' end "
                                 "from 单位 where dwid = 人员信息.单位) from 人员信息 order by id")))
            list.append(row.at(0).toString() + QLatin1Char('>') + row.at(1).toString());
        return list;
    }
};
