/*
 * Runs one select on the SQLite connection behind a Qt database and passes its rows to callbacks
 * without copying the texts. read() checks the handle, prepares, binds, gives the column names to
 * `header` and then calls `row` for each step. Failure can come midway, so a false result may
 * follow rows already handed over.
 */
#include "database/SqliteTextRows.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

struct StatementDeleter
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

QString sqliteError(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

bool SqliteTextRows::read(const QSqlDatabase& database, const QString& statement, const QVariantList& values,
                          const Header& header, const Row& row)
{
    const QVariant handle = database.isOpen() && database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        m_lastError = QStringLiteral("not an open SQLite connection");
        return false;
    }
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    if (!db) {
        m_lastError = QStringLiteral("not an open SQLite connection");
        return false;
    }

    sqlite3_stmt* raw = nullptr;
    // With no place given for the tail, whatever follows the first statement is ignored.
    if (sqlite3_prepare16_v2(db, statement.utf16(), int(statement.size() * 2), &raw, nullptr) != SQLITE_OK) {
        m_lastError = sqliteError(db);
        return false;
    }
    // From here the statement is finalized on every way out, failed binds included.
    std::unique_ptr<sqlite3_stmt, StatementDeleter> prepared(raw);

    for (int i = 0; i < int(values.size()); ++i) {
        const QVariant& value = values[i];
        int rc = SQLITE_OK;
        const int id = value.metaType().id();
        if (value.isNull())
            rc = sqlite3_bind_null(raw, i + 1);
        else if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt)
            rc = sqlite3_bind_int64(raw, i + 1, value.toLongLong());
        else {
            // Any other kind is bound as its text, so a double 1.5 goes in as '1.5'.
            const QString text = value.toString();
            rc = sqlite3_bind_text16(raw, i + 1, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            m_lastError = sqliteError(db);
            return false;
        }
    }

    const int columns = sqlite3_column_count(raw);
    // The names are known once the statement is prepared, so `header` is called even when no row
    // follows.
    if (header) {
        QStringList names;
        for (int c = 0; c < columns; ++c)
            names << QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(raw, c)));
        header(names);
    }
    // One vector serves all rows; its views last until the next step, so a callback that keeps a
    // text must copy it.
    std::vector<QStringView> texts(static_cast<size_t>(columns));
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // The text comes before its size, so the bytes counted are UTF-16: "abc" is 6 bytes,
            // hence 3 units. NULL gives a null pointer and so an empty view.
            const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(raw, c));
            texts[size_t(c)] = text ? QStringView(text, sqlite3_column_bytes16(raw, c) / 2) : QStringView();
        }
        if (row)
            row(texts);
    }
    if (rc != SQLITE_DONE) {
        m_lastError = sqliteError(db);
        return false;
    }
    m_lastError.clear();
    return true;
}
