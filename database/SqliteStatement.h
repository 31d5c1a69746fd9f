#pragma once

#include "platform/TextNumber.h"

#include <QSqlError>
#include <QString>
#include <QStringView>
#include <QVariantList>

#include <algorithm>
#include <vector>

class QSqlDriver;
struct sqlite3;
struct sqlite3_stmt;

// One statement run straight on the SQLite connection behind a Qt connection, for reads of many rows:
// no value becomes a QVariant on its way, which costs more than SQLite's whole read. Values are bound
// and read in the forms Qt's SQLite driver gives them, so a reader sees what a QSqlQuery would.
class SqliteStatement
{
public:
    // On the connection of `driver`; on none when it is not an open SQLite connection.
    explicit SqliteStatement(const QSqlDriver* driver);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // The SQLite connection the statement runs on; null without one.
    sqlite3* connection() const { return m_db; }

    // Prepares the first statement of `sql`; false when there is no connection, the statement fails to
    // prepare or `sql` holds none.
    bool prepare(const QString& sql);
    // True when nothing but blanks follows the prepared statement in its text.
    bool isWholeText() const { return m_wholeText; }
    // Binds the values to the places in order, as the driver binds them. False when their count is not
    // the places', a place is named, or a value fails to bind or is of a kind whose form only the driver
    // knows (a date or time, say).
    bool bind(const QVariantList& values);

    int columnCount() const;
    QString columnName(int column) const;

    // Steps to the next row; false at the end and when the read fails (failed() tells which).
    bool next();
    bool failed() const { return m_failed; }
    // A value of the current row as the driver gives it as text: a number as QVariant writes it, a
    // BLOB as UTF-8, a NULL as empty. Valid until the next text() or next().
    QStringView text(int column);
    // True when every value text() gave of `column` since prepare() was a text or NULL.
    bool gaveOnlyTexts(int column) const
    {
        return column >= 0 && column < 64 && !(m_otherKinds & (quint64(1) << column));
    }
    // A value of the current row as a whole number, as SQLite converts it (NULL is 0).
    qint64 integer(int column);
    bool isNull(int column);
    bool isText(int column);

    // Ends the read; the statement's hold on the database goes with it.
    void finish();

    QString lastError() const { return m_lastError; }
    // The last failure as the driver would report it: SQLite's message, and its result code as the
    // native code (none for a failure of this class's own, such as a missing connection).
    QSqlError sqlError() const;

private:
    bool fail(const QString& error);
    void noteOtherKind(int column) { m_otherKinds |= quint64(1) << std::min(column, 63); }
    bool failWithSqliteError();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_wholeText = false;
    bool m_failed = false;
    int m_errorCode = 0;      // SQLite's extended result code of the last failure it reported
    quint64 m_otherKinds = 0; // columns text() gave a number or bytes of; the 64th stands for all beyond
    QString m_lastError;
    // The buffers a value's text is written into, used again for every value.
    std::vector<char16_t> m_utf16;
    TextNumber::DecimalBuffer m_number{};
    QString m_converted;
};
