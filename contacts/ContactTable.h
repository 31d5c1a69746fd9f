#pragma once

#include "contacts/ContactRecord.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <optional>

class GridCells;

// Every statement on 人员信息: the contact list's readings, one contact, storing, changing and
// deleting contacts, their locations and the units they belong to. Whoever needs contacts asks here, on
// the program's one connection; values are always bound, and an empty text is stored as '', never NULL.
class ContactTable
{
public:
    explicit ContactTable(QSqlDatabase database);

    // Which contacts a list reading gives, by the text it is given.
    enum class Find
    {
        MobileIs,
        IdCardIs,
        NameOrWorkNumberIs,
        NameOrMobileHolds, // a '%' or '_' in the text is a wildcard; an empty text: a name or a mobile
        LinkNumberIs,
        UnitIs,
        All,
    };
    // The contacts found as new rows of `cells`, whose columns are the contact list's: the first
    // `listColumns` of them from their columns of 人员信息, the others empty. False when the read
    // failed, also after some rows.
    bool readList(Find find, const QString& text, int listColumns, GridCells& cells, QSqlError& error) const;

    std::optional<ContactRecord> contact(qint64 id) const;
    // Stores every column of the contact as it is (the id is given by the database) and returns the
    // id; 0 when it failed.
    qint64 insert(const ContactRecord& contact, QSqlError& error);
    // Stores all contacts in one transaction, or none.
    bool insertAll(const QList<ContactRecord>& contacts, QSqlError& error);
    // Changes every column but 编号 of the row `id`; the rows changed, nothing when it failed.
    std::optional<int> modify(qint64 id, const ContactRecord& contact, QSqlError& error);
    std::optional<int> remove(qint64 id, QSqlError& error);
    // The location of a mobile number, for the contact while it still has that number.
    void setLocation(qint64 id, const QString& mobile, const QString& location);

    // Whether any contact belongs to one of these units. An empty id names no unit and is skipped.
    // Nothing when that cannot be read.
    std::optional<bool> anyContactIn(const QStringList& unitIds) const;
    // The largest unit id a contact's 单位 holds (its leading digits; 0 for none); nothing when it
    // cannot be read.
    std::optional<qint64> largestUnitId() const;

private:
    QSqlDatabase m_database;
};
