#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QVariantList>

#include <sqlite3.h>

#include <cstddef>

// The floor for reading a result: the statement prepared and stepped through the SQLite C interface, its
// values bound as texts, every value of every row fetched as text, UTF-8 (as SQLite keeps it) or UTF-16
// (as a cell holds it).
struct SqliteFloor
{
    qint64 nsecs = -1; // -1: the statement failed to prepare
    int rows = 0;
    size_t units = 0; // bytes of UTF-8 or characters of UTF-16
};

enum class FloorText
{
    Utf8,
    Utf16
};

// `each(text, units)` is given every value fetched (null for a NULL), for a floor that also copies them
// out; it runs inside the timing.
template <FloorText Form, typename Each>
SqliteFloor sqliteFloor(sqlite3* db, const QString& statement, const QVariantList& values, Each each)
{
    SqliteFloor floor;
    const QByteArray sql = statement.toUtf8();
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return floor;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray text = values[i].toString().toUtf8();
        sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++floor.rows;
        for (int c = 0; c < columns; ++c) {
            if constexpr (Form == FloorText::Utf16) {
                const void* text = sqlite3_column_text16(stmt, c);
                const size_t units = size_t(sqlite3_column_bytes16(stmt, c)) / 2;
                floor.units += units;
                each(static_cast<const char16_t*>(text), units);
            } else {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                const size_t units = size_t(sqlite3_column_bytes(stmt, c));
                floor.units += units;
                each(reinterpret_cast<const char*>(text), units);
            }
        }
    }
    sqlite3_finalize(stmt);
    floor.nsecs = timer.nsecsElapsed();
    return floor;
}

template <FloorText Form>
SqliteFloor sqliteFloor(sqlite3* db, const QString& statement, const QVariantList& values)
{
    return sqliteFloor<Form>(db, statement, values, [](const auto*, size_t) {});
}
