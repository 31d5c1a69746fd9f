#pragma once

#include "CallTablesDatabase.h"

#include <QFile>

// Overwrites the header of the call table's root page: SQLite still opens the file and reads its other
// tables, but 电话通道表 is broken. The table needs rows enough for a page of its own.
inline bool spoilCallTable(const QString& path)
{
    int rootPage = 0;
    int pageSize = 0;
    {
        CallTablesDatabase db(path);
        const QList<QVariantList> root =
            db.rows(QStringLiteral("select rootpage from sqlite_master where name = '电话通道表'"));
        const QList<QVariantList> size = db.rows(QStringLiteral("pragma page_size"));
        if (root.isEmpty() || size.isEmpty())
            return false;
        rootPage = root[0][0].toInt();
        pageSize = size[0][0].toInt();
    }
    QFile file(path);
    if (rootPage < 2 || !file.open(QIODevice::ReadWrite) || !file.seek(qint64(rootPage - 1) * pageSize))
        return false;
    return file.write(QByteArray(16, '\x7f')) == 16;
}
