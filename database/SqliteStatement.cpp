/*
 * Runs one SQL statement directly on the SQLite handle behind a Qt driver and gives its values as
 * texts. A caller goes through prepare(), bind() and next(), reads the columns while next() gives
 * true, and ends with finish() or the destructor. next() is false both at the end and on an error,
 * so failed() has to be asked afterwards. The views text() returns lie in buffers used again or in
 * SQLite's own memory: use or copy one before the next call of text(), next() or finish().
 */
#include "database/SqliteStatement.h"

#include <QLocale>
#include <QSqlDriver>

#include <optional>

#include <sqlite3.h>

namespace {

// SQLite keeps texts as UTF-8; turning them into UTF-16 here, into one buffer used again and again, saves
// the allocation SQLite makes for every value it converts. Only well-formed UTF-8 is decoded; anything
// else is left to SQLite's own conversion (nothing, here), so every text reads as the driver reads it.
std::optional<QStringView> decodeUtf8(const unsigned char* in, qsizetype size, std::vector<char16_t>& out)
{
    // The buffer only grows, so it may be longer than the text; the returned view carries the real
    // length.
    if (out.size() < size_t(size))
        out.resize(size_t(size)); // never more UTF-16 units than UTF-8 bytes
    char16_t* o = out.data();
    const unsigned char* end = in + size;
    while (in < end) {
        const unsigned char b = *in;
        if (b < 0x80) {
            *o++ = b;
            ++in;
            continue;
        }
        char32_t c = 0;
        int extra = 0;
        char32_t least = 0;
        // 0xc0 and 0xc1 could only begin overlong forms, and bytes from 0xf5 up would pass
        // 0x10ffff, so both fall to the refusal below.
        if (b >= 0xc2 && b <= 0xdf) {
            c = b & 0x1f;
            extra = 1;
            least = 0x80;
        } else if (b >= 0xe0 && b <= 0xef) {
            c = b & 0x0f;
            extra = 2;
            least = 0x800;
        } else if (b >= 0xf0 && b <= 0xf4) {
            c = b & 0x07;
            extra = 3;
            least = 0x10000;
        } else {
            return std::nullopt;
        }
        // `end - in` counts the lead byte too: a three-byte lead (extra = 2) with two bytes left
        // is cut short and refused.
        if (end - in <= extra)
            return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            if ((in[k] & 0xc0) != 0x80)
                return std::nullopt;
            // The bytes E2 82 AC give 0x02, then 0x82, then 0x20ac.
            c = (c << 6) | (in[k] & 0x3f);
        }
        // Refuses overlong forms (E0 80 80 gives 0, below 0x800), values past Unicode's end and
        // lone surrogates.
        if (c < least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            return std::nullopt;
        in += extra + 1;
        if (c >= 0x10000) {
            // 0x1f600 leaves 0xf600 here, which becomes the pair 0xd83d 0xde00.
            c -= 0x10000;
            *o++ = char16_t(0xd800 + (c >> 10));
            *o++ = char16_t(0xdc00 + (c & 0x3ff));
        } else {
            *o++ = char16_t(c);
        }
    }
    return QStringView(out.data(), o - out.data());
}

// Binds a value as Qt's SQLite driver would, for the kinds whose form there is plain (a null text or byte
// array is NULL there, as a null variant is); false for others, which the driver binds in its own way.
bool bindPlain(sqlite3_stmt* statement, int position, const QVariant& value, bool& otherKind)
{
    // Tells the two kinds of false apart: set, the value was not tried; unset, SQLite refused it.
    otherKind = false;
    if (value.isNull())
        return sqlite3_bind_null(statement, position) == SQLITE_OK;
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        // A variant that holds a null QString is not itself null in Qt 6, so the text is asked as
        // well.
        if (text.isNull())
            return sqlite3_bind_null(statement, position) == SQLITE_OK;
        // The length is in bytes, not characters. SQLite must take its own copy, since `text` is
        // gone when this function returns.
        return sqlite3_bind_text16(statement, position, text.utf16(), int(text.size() * sizeof(char16_t)),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.isNull())
            return sqlite3_bind_null(statement, position) == SQLITE_OK;
        return sqlite3_bind_blob(statement, position, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    // These all fit a signed 64-bit integer; an unsigned 64-bit value may not, and goes to the
    // default.
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, position, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(statement, position, value.toDouble()) == SQLITE_OK;
    default:
        otherKind = true;
        return false;
    }
}

// The SQLite handle behind `driver`'s connection, or null for another driver or a closed connection.
sqlite3* sqliteHandle(const QSqlDriver* driver)
{
    if (!driver || driver->dbmsType() != QSqlDriver::SQLite || !driver->isOpen())
        return nullptr;
    const QVariant handle = driver->handle();
    // The type name is checked because the cast below reads the variant's content as a pointer to
    // the handle.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace

// A null handle is not reported here; prepare() fails on it.
SqliteStatement::SqliteStatement(const QSqlDriver* driver) : m_db(sqliteHandle(driver)) {}

SqliteStatement::~SqliteStatement()
{
    finish();
}

void SqliteStatement::finish()
{
    // Finalizing null does nothing, so finish() may be called repeatedly. The recorded error
    // outlives it.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

bool SqliteStatement::fail(const QString& error)
{
    m_failed = true;
    m_lastError = error;
    // Code 0 marks a refusal of this class's own. sqlError() then has an empty native code, by
    // which GridLoader::fillDirectly knows to leave the query to the driver.
    m_errorCode = 0;
    return false;
}

bool SqliteStatement::failWithSqliteError()
{
    fail(QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(m_db))));
    // Set after fail(), which has just reset it to 0.
    m_errorCode = sqlite3_extended_errcode(m_db);
    return false;
}

QSqlError SqliteStatement::sqlError() const
{
    if (!m_failed)
        return {};
    return QSqlError(QString(), m_lastError, QSqlError::StatementError,
                     m_errorCode != 0 ? QString::number(m_errorCode) : QString());
}

bool SqliteStatement::prepare(const QString& sql)
{
    finish();
    m_failed = false;
    m_errorCode = 0;
    m_otherKinds = 0;
    m_lastError.clear();
    m_wholeText = false;
    if (!m_db)
        return fail(QStringLiteral("not an open SQLite connection"));
    const void* tail = nullptr;
    if (sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * sizeof(char16_t)), &m_statement, &tail) !=
        SQLITE_OK) {
        // A failed prepare leaves m_statement null, so this does not disturb the connection's
        // error, read next.
        finish();
        return failWithSqliteError();
    }
    if (!m_statement)
        return fail(QStringLiteral("no statement")); // only blanks or a comment
    const auto* rest = static_cast<const QChar*>(tail);
    // SQLite compiles only the first statement and points `tail` behind it: "select 1; select 2"
    // leaves " select 2" and gives false, while trailing blanks give true.
    m_wholeText = QStringView(rest, sql.constData() + sql.size() - rest).trimmed().isEmpty();
    return true;
}

bool SqliteStatement::bind(const QVariantList& values)
{
    if (!m_statement)
        return fail(QStringLiteral("no statement"));
    // A place left unbound would silently count as NULL, so the numbers must match exactly.
    if (sqlite3_bind_parameter_count(m_statement) != values.size())
        return fail(QStringLiteral("%1 values for %2 places")
                        .arg(values.size())
                        .arg(sqlite3_bind_parameter_count(m_statement)));
    for (int i = 0; i < values.size(); ++i) {
        // SQLite counts places from 1. A plain ? has no name; :x and ?1 have one and are refused.
        if (sqlite3_bind_parameter_name(m_statement, i + 1))
            return fail(QStringLiteral("named place %1").arg(i + 1));
        bool otherKind = false;
        if (!bindPlain(m_statement, i + 1, values[i], otherKind)) {
            return otherKind ? fail(QStringLiteral("a value of kind %1 at place %2")
                                        .arg(QString::fromLatin1(values[i].typeName()))
                                        .arg(i + 1))
                             : failWithSqliteError();
        }
    }
    return true;
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(m_statement, column)));
}

bool SqliteStatement::next()
{
    // After a failed prepare() the first error is kept instead of being replaced by "no
    // statement".
    if (!m_statement)
        return m_failed ? false : fail(QStringLiteral("no statement"));
    const int step = sqlite3_step(m_statement);
    if (step == SQLITE_ROW)
        return true;
    // The end of the rows records no error. Calling next() again after it would make SQLite run
    // the statement from the start.
    if (step != SQLITE_DONE)
        failWithSqliteError();
    return false;
}

QStringView SqliteStatement::text(int column)
{
    // The value itself is read without the connection's lock each column call takes: only this thread
    // uses the connection while the rows are read.
    sqlite3_value* value = sqlite3_column_value(m_statement, column);
    // The type is asked before any conversion, which could change it.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        noteOtherKind(column);
        return TextNumber::decimal(sqlite3_value_int64(value), m_number);
    case SQLITE_FLOAT:
        noteOtherKind(column);
        // Kept in a member because the returned view needs the string to outlive this call.
        m_converted = QString::number(sqlite3_value_double(value), 'g', QLocale::FloatingPointShortest);
        return m_converted;
    case SQLITE_BLOB:
        noteOtherKind(column);
        m_converted = QString::fromUtf8(static_cast<const char*>(sqlite3_value_blob(value)),
                                        sqlite3_value_bytes(value));
        return m_converted;
    default: {
        if (const auto* utf8 = sqlite3_value_text(value)) {
            if (const auto decoded = decodeUtf8(utf8, sqlite3_value_bytes(value), m_utf16))
                return *decoded;
        }
        // Also taken when the UTF-8 was not well-formed. The conversion has to come before
        // sqlite3_value_bytes16, whose byte count is halved to give characters.
        const auto* text = static_cast<const QChar*>(sqlite3_value_text16(value));
        return QStringView(text, sqlite3_value_bytes16(value) / qsizetype(sizeof(QChar)));
    }
    }
}

qint64 SqliteStatement::integer(int column)
{
    // SQLite converts what is not an integer: the text '12' gives 12, NULL gives 0. Ask isNull()
    // to tell NULL from a stored 0.
    return sqlite3_column_int64(m_statement, column);
}

bool SqliteStatement::isNull(int column)
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

bool SqliteStatement::isText(int column)
{
    // To be asked before text() or integer() reads the column, as SQLite does not define the type
    // after a conversion.
    return sqlite3_column_type(m_statement, column) == SQLITE_TEXT;
}
