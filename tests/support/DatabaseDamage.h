#pragma once

#include "CallTablesDatabase.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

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

// The pages holding the rows of `table`, in the order of their rowids, where its root page points at
// them directly (a table of a few pages); empty when the table fits its root page or is deeper.
inline QList<int> rowPagesOf(const QString& path, const QString& table)
{
    const auto root = rootPageOf(path, table);
    QFile file(path);
    if (!root || !file.open(QIODevice::ReadOnly) || !file.seek(root->offset))
        return {};
    const QByteArray page = file.read(root->size);
    const auto number = [&page](int at, int bytes) {
        int value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | quint8(page.at(at + i));
        return value;
    };
    constexpr char InteriorTablePage = 0x05;
    if (page.size() != root->size || page.at(0) != InteriorTablePage)
        return {};
    // Each cell of an interior page starts with the page number of its child; the right-most child
    // follows the page's header.
    QList<int> pages;
    for (int cell = 0; cell < number(3, 2); ++cell)
        pages.append(number(number(12 + 2 * cell, 2), 4));
    pages.append(number(8, 4));
    for (const int child : pages) {
        if (child < 2 || qint64(child) * root->size > file.size())
            return {};
    }
    return pages;
}

// Counts a change in the file's header, so that a connection open on the file reads its pages again
// instead of the ones it holds.
inline bool countChange(const QString& path)
{
    constexpr qint64 ChangeCounter = 24;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(ChangeCounter))
        return false;
    const QByteArray counter = file.read(4);
    if (counter.size() != 4)
        return false;
    char next[4];
    qToBigEndian(qFromBigEndian<quint32>(counter.constData()) + 1, next);
    return file.seek(ChangeCounter) && file.write(next, 4) == 4;
}

// Overwrites the header of one page of `table`, as a disk or a copy breaks one: its root page (`page`
// -1: a statement on the table fails before its first row) or the page of rows number `page` of
// rowPagesOf (a statement that reads rows of other pages first fails after them). A connection open on
// the file meets the damage at its next statement.
inline bool spoilPageOf(const QString& path, const QString& table, int page)
{
    const auto root = rootPageOf(path, table);
    const QList<int> rows = rowPagesOf(path, table);
    if (!root || page >= rows.size())
        return false;
    const qint64 offset = page < 0 ? root->offset : qint64(rows.at(page) - 1) * root->size;
    return overwriteAt(path, offset, QByteArray(16, '\x7f')) && countChange(path);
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
