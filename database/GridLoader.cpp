#include "database/GridLoader.h"

#include "platform/Grid.h"

#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>
#include <memory>
#include <optional>

#include <sqlite3.h>

namespace {

// Row numbers and integer values written without a QString each.
QStringView decimal(qint64 value, std::array<char16_t, 24>& buffer)
{
    auto end = buffer.end();
    auto begin = end;
    // The magnitude as unsigned, so that the smallest value has one too.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        *--begin = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0)
        *--begin = u'-';
    return QStringView(begin, end);
}

// The cells of a result as they are read, with the header row and the row numbers when asked for.
class CellWriter
{
public:
    CellWriter(const Grid& grid, int fields, bool headerRow, bool rowNumbers)
        : m_cells(headerRow ? 1 : 0, fields + (rowNumbers ? 1 : 0)), m_first(rowNumbers ? 1 : 0),
          m_rowNumbers(rowNumbers)
    {
        // A refill of the same grid is about the size of what it shows now.
        m_cells.reserve(grid.rows() + 1, grid.cells().textChars());
    }

    // A result column's name is the bare column name, without the table's.
    void setName(int field, QStringView name)
    {
        m_cells.setText(0, field + m_first, name.mid(name.lastIndexOf(u'.') + 1));
    }
    void newRow()
    {
        m_cells.appendRow();
        m_row = m_cells.rows() - 1;
        ++m_count;
        if (m_rowNumbers)
            m_cells.setText(m_row, 0, decimal(m_count, m_number));
    }
    void setText(int field, QStringView text) { m_cells.setText(m_row, field + m_first, text); }
    void setInteger(int field, qint64 value) { setText(field, decimal(value, m_number)); }

    GridCells take() { return std::move(m_cells); }

private:
    GridCells m_cells;
    int m_first;
    bool m_rowNumbers;
    int m_row = 0;
    qint64 m_count = 0;
    std::array<char16_t, 24> m_number{};
};

// SQLite keeps texts as UTF-8; turning them into UTF-16 here, into one buffer used again and again, saves
// the allocation SQLite makes for every value it converts. Only well-formed UTF-8 is decoded; anything
// else is left to SQLite's own conversion (nothing, here), so every text reads as the driver reads it.
std::optional<QStringView> decodeUtf8(const unsigned char* in, qsizetype size, std::vector<char16_t>& out)
{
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
        if (end - in <= extra)
            return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            if ((in[k] & 0xc0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (in[k] & 0x3f);
        }
        if (c < least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            return std::nullopt;
        in += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            *o++ = char16_t(0xd800 + (c >> 10));
            *o++ = char16_t(0xdc00 + (c & 0x3ff));
        } else {
            *o++ = char16_t(c);
        }
    }
    return QStringView(out.data(), o - out.data());
}

struct StatementDeleter
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

QString sqliteError(sqlite3* db)
{
    return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(db)));
}

// Binds a value as Qt's SQLite driver would, for the kinds whose form there is plain (a null text or byte
// array is NULL there, as a null variant is); false for others, which the driver binds in its own way.
bool bindPlain(sqlite3_stmt* statement, int position, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, position) == SQLITE_OK;
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        if (text.isNull())
            return sqlite3_bind_null(statement, position) == SQLITE_OK;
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
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, position, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(statement, position, value.toDouble()) == SQLITE_OK;
    default:
        return false;
    }
}

// The SQLite handle behind `query`'s connection, or null for another driver.
sqlite3* sqliteHandle(const QSqlQuery& query)
{
    const QSqlDriver* driver = query.driver();
    if (!driver || driver->dbmsType() != QSqlDriver::SQLite)
        return nullptr;
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// The statement of `query` prepared again on its SQLite connection with the same values bound, so the
// rows can be read straight from SQLite; nothing for what only the driver knows how to run (named
// placeholders, several statements, values of other kinds).
Statement prepareDirectly(sqlite3* db, const QSqlQuery& query)
{
    const QString sql = query.lastQuery();
    sqlite3_stmt* raw = nullptr;
    const void* tail = nullptr;
    if (sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(char16_t)), &raw, &tail) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    Statement statement(raw);
    if (!statement)
        return nullptr; // only blanks or a comment
    const auto* rest = static_cast<const QChar*>(tail);
    const QStringView remaining(rest, sql.constData() + sql.size() - rest);
    if (!remaining.trimmed().isEmpty())
        return nullptr;
    const QVariantList values = query.boundValues();
    if (sqlite3_bind_parameter_count(raw) != values.size())
        return nullptr;
    for (int i = 0; i < values.size(); ++i) {
        if (sqlite3_bind_parameter_name(raw, i + 1) || !bindPlain(raw, i + 1, values[i]))
            return nullptr;
    }
    return statement;
}

} // namespace

std::optional<bool> GridLoader::fillDirectly(QSqlQuery& query, Grid& grid, bool headerRow, bool rowNumbers)
{
    sqlite3* db = sqliteHandle(query);
    if (!db)
        return std::nullopt;
    Statement statement = prepareDirectly(db, query);
    if (!statement)
        return std::nullopt;
    sqlite3_stmt* st = statement.get();

    const int fields = sqlite3_column_count(st);
    CellWriter cells(grid, fields, headerRow, rowNumbers);
    if (headerRow) {
        for (int i = 0; i < fields; ++i) {
            QString name = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(st, i)));
            cells.setName(i, name.remove(u'"'));
        }
    }
    std::vector<char16_t> utf16;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(st)) == SQLITE_ROW) {
        cells.newRow();
        // Each value as the driver would give it as text: a number as QVariant writes it, a BLOB as
        // UTF-8, a NULL as nothing.
        for (int i = 0; i < fields; ++i) {
            // The value itself is read without the connection's lock each column call takes: only
            // this thread uses the connection while the rows are read.
            sqlite3_value* value = sqlite3_column_value(st, i);
            switch (sqlite3_value_type(value)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                cells.setInteger(i, sqlite3_value_int64(value));
                break;
            case SQLITE_FLOAT:
                cells.setText(
                    i, QString::number(sqlite3_value_double(value), 'g', QLocale::FloatingPointShortest));
                break;
            case SQLITE_BLOB: {
                const char* bytes = static_cast<const char*>(sqlite3_value_blob(value));
                cells.setText(i, QString::fromUtf8(bytes, sqlite3_value_bytes(value)));
                break;
            }
            default: {
                const auto* utf8 = sqlite3_value_text(value);
                if (utf8) {
                    if (const auto text = decodeUtf8(utf8, sqlite3_value_bytes(value), utf16)) {
                        cells.setText(i, *text);
                        break;
                    }
                }
                const auto* text = static_cast<const QChar*>(sqlite3_value_text16(value));
                cells.setText(i, QStringView(text, sqlite3_value_bytes16(value) / qsizetype(sizeof(QChar))));
                break;
            }
            }
        }
    }
    if (step != SQLITE_DONE) {
        m_lastError = sqliteError(db);
        return false;
    }
    statement.reset();
    place(grid, cells.take(), headerRow);
    return true;
}

void GridLoader::place(Grid& grid, GridCells cells, bool headerRow)
{
    Grid::BulkUpdate bulk(grid);
    if (headerRow)
        grid.setFixedRows(1);
    grid.replaceCells(std::move(cells));
    m_filledRows = grid.rows();
    m_filledColumns = grid.columns();
    m_lastError.clear();
}

bool GridLoader::fill(QSqlQuery& query, Grid& grid, bool headerRow, bool rowNumbers)
{
    // On SQLite the rows are read straight from it: a value never becomes a QVariant on its way.
    if (const std::optional<bool> direct = fillDirectly(query, grid, headerRow, rowNumbers))
        return *direct;

    // The result is read once from first to last row; caching it in the driver would only cost.
    if (!query.isActive())
        query.setForwardOnly(true);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }

    const QSqlRecord record = query.record();
    const int fields = record.count();
    CellWriter cells(grid, fields, headerRow, rowNumbers);
    if (headerRow) {
        for (int i = 0; i < fields; ++i)
            cells.setName(i, record.fieldName(i));
    }
    while (query.next()) {
        cells.newRow();
        for (int i = 0; i < fields; ++i) {
            const QVariant value = query.value(i);
            if (value.isNull())
                continue;
            if (value.metaType().id() == QMetaType::QString)
                cells.setText(i, *static_cast<const QString*>(value.constData()));
            else
                cells.setText(i, value.toString());
        }
    }
    if (query.lastError().isValid()) {
        m_lastError = query.lastError().text();
        return false;
    }
    place(grid, cells.take(), headerRow);
    return true;
}
