#pragma once

#include "CallTablesDatabase.h"

#include <QFile>
#include <QRandomGenerator>

#include <optional>

struct TablePage
{
    qint64 offset = 0;
    int size = 0;
};

// Where the root page of `table` lies in the database file at `path`.
inline std::optional<TablePage> rootPageOf(const QString& path, const QString& table)
{
    const QString name = QStringLiteral("damage-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::optional<TablePage> page;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery root(db);
        QSqlQuery size(db);
        if (db.open() && root.prepare(QStringLiteral("select rootpage from sqlite_master where name = ?"))) {
            root.addBindValue(table);
            if (root.exec() && root.next() && size.exec(QStringLiteral("pragma page_size")) && size.next() &&
                root.value(0).toInt() >= 2)
                page = TablePage{qint64(root.value(0).toInt() - 1) * size.value(0).toInt(),
                                 size.value(0).toInt()};
        }
        root = QSqlQuery();
        size = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return page;
}

inline bool overwriteAt(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

// Overwrites the header of the call table's root page: SQLite still opens the file and reads its other
// tables, but 电话通道表 is broken. The table needs rows enough for a page of its own.
inline bool spoilCallTable(const QString& path)
{
    const auto page = rootPageOf(path, QStringLiteral("电话通道表"));
    return page && overwriteAt(path, page->offset, QByteArray(16, '\x7f'));
}

// Random bytes (always the same ones) over the whole root page of the account table zhmm.
inline bool spoilAccountTable(const QString& path)
{
    const auto page = rootPageOf(path, QStringLiteral("zhmm"));
    if (!page)
        return false;
    QRandomGenerator random(20);
    QByteArray noise(page->size, '\0');
    for (char& byte : noise)
        byte = char(random.bounded(256));
    return overwriteAt(path, page->offset, noise);
}

// The file cut to half its length, as a copy broken off or a full disk leaves it.
inline bool cutToHalf(const QString& path)
{
    QFile file(path);
    return file.resize(file.size() / 2);
}

// The header's page size (two bytes at 16) made 768, which is no power of two: the first 16 bytes
// still say SQLite, but SQLite takes the file for no database at all.
inline bool breakPageSize(const QString& path)
{
    return overwriteAt(path, 16, QByteArray("\x03\x00", 2));
}

// The damage a test row names: "page" (spoilAccountTable), "cut" (cutToHalf) or "page size"
// (breakPageSize).
inline bool damageDatabase(const QString& path, const QString& damage)
{
    if (damage == QStringLiteral("page"))
        return spoilAccountTable(path);
    if (damage == QStringLiteral("cut"))
        return cutToHalf(path);
    return damage == QStringLiteral("page size") && breakPageSize(path);
}
