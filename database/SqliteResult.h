#pragma once

#include <QSqlError>

#include <sqlite3.h>

// SQLite's primary result code (SQLITE_READONLY, SQLITE_CORRUPT…) of an error the Qt driver reports:
// the low byte of its extended code.
inline int sqliteResult(const QSqlError& error)
{
    return error.nativeErrorCode().toInt() & 0xff;
}
