#include "database/GridLoader.h"

#include "database/SqliteStatement.h"
#include "platform/Grid.h"
#include "platform/TextNumber.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace {

// The cells of a result as they are read, with the header row and the row numbers when asked for.
class CellWriter
{
public:
    // Written into the memory of `cells`, the grid's own: a refill is about the size of what it
    // replaces, and the old and the new result are never held at once.
    CellWriter(GridCells cells, int fields, bool headerRow, bool rowNumbers, int expectedRows)
        : m_cells(std::move(cells)), m_first(rowNumbers ? 1 : 0), m_rowNumbers(rowNumbers),
          m_expectedRows(expectedRows + expectedRows / Headroom)
    {
        m_cells.clear(fields + m_first);
        m_cells.reserve(m_expectedRows + (headerRow ? 1 : 0), 0);
        if (headerRow)
            m_cells.appendRow();
    }

    // A result column's name is the bare column name, without the table's.
    void setName(int field, QStringView name)
    {
        m_cells.setText(0, field + m_first, name.mid(name.lastIndexOf(u'.') + 1));
    }
    void newRow()
    {
        // The rows read so far tell about how many characters the expected ones hold.
        if (m_count == SampleRows && m_expectedRows > SampleRows)
            m_cells.reserve(0, m_cells.textChars() * m_expectedRows / SampleRows);
        m_cells.appendRow();
        m_row = m_cells.rows() - 1;
        ++m_count;
        if (m_rowNumbers)
            m_cells.setText(m_row, 0, TextNumber::decimal(m_count, m_number));
    }
    void setText(int field, QStringView text) { m_cells.setText(m_row, field + m_first, text); }

    GridCells take() { return std::move(m_cells); }

private:
    // Room is made for a few more rows than expected: rows may be put in later.
    static constexpr int Headroom = 32;
    static constexpr int SampleRows = 256;

    GridCells m_cells;
    int m_first;
    bool m_rowNumbers;
    int m_expectedRows;
    int m_row = 0;
    qint64 m_count = 0;
    TextNumber::DecimalBuffer m_number{};
};

} // namespace

std::optional<bool> GridLoader::fillDirectly(QSqlQuery& query, Grid& grid, bool headerRow, bool rowNumbers,
                                             int expectedRows)
{
    // What only the driver knows how to run (named placeholders, several statements, values of other
    // kinds) is left to it.
    SqliteStatement statement(query.driver());
    if (!statement.prepare(query.lastQuery())) {
        // The driver failed to prepare it as well, and would only say that it has no statement.
        if (statement.sqlError().nativeErrorCode().isEmpty())
            return std::nullopt;
        m_error = statement.sqlError();
        return false;
    }
    if (!statement.isWholeText() || !statement.bind(query.boundValues()))
        return std::nullopt;

    // Until the statement has run and given its first row (or its end), the grid keeps what it shows.
    bool row = statement.next();
    if (statement.failed()) {
        m_error = statement.sqlError();
        return false;
    }
    const int fields = statement.columnCount();
    Grid::BulkUpdate bulk(grid);
    CellWriter cells(grid.takeCells(), fields, headerRow, rowNumbers, expectedRows);
    if (headerRow) {
        for (int i = 0; i < fields; ++i)
            cells.setName(i, statement.columnName(i).remove(u'"'));
    }
    for (; row; row = statement.next()) {
        cells.newRow();
        for (int i = 0; i < fields; ++i)
            cells.setText(i, statement.text(i));
    }
    if (statement.failed())
        return failWhileRead(grid, statement.sqlError());
    place(grid, cells.take(), headerRow);
    m_textColumns.assign(size_t(grid.columns()), false);
    for (int i = 0; i < fields; ++i)
        m_textColumns[size_t(i + (rowNumbers ? 1 : 0))] = statement.gaveOnlyTexts(i);
    statement.finish();
    return true;
}

bool GridLoader::failWhileRead(Grid& grid, const QSqlError& error)
{
    // What was read is only part of the result, and what the grid showed is gone.
    grid.replaceCells(GridCells());
    m_filledRows = 0;
    m_filledColumns = 0;
    m_textColumns.clear();
    m_error = error;
    return false;
}

void GridLoader::place(Grid& grid, GridCells cells, bool headerRow)
{
    Grid::BulkUpdate bulk(grid);
    if (headerRow)
        grid.setFixedRows(1);
    cells.squeeze();
    grid.replaceCells(std::move(cells));
    m_filledRows = grid.rows();
    m_filledColumns = grid.columns();
    m_textColumns.clear();
    m_error = QSqlError();
}

bool GridLoader::fill(QSqlQuery& query, Grid& grid, bool headerRow, bool rowNumbers, int expectedRows)
{
    // On SQLite the rows are read straight from it: a value never becomes a QVariant on its way.
    if (const std::optional<bool> direct = fillDirectly(query, grid, headerRow, rowNumbers, expectedRows))
        return *direct;

    // The result is read once from first to last row; caching it in the driver would only cost.
    if (!query.isActive())
        query.setForwardOnly(true);
    if (!query.exec()) {
        m_error = query.lastError();
        return false;
    }

    bool row = query.next();
    if (query.lastError().isValid()) {
        m_error = query.lastError();
        return false;
    }
    const QSqlRecord record = query.record();
    const int fields = record.count();
    Grid::BulkUpdate bulk(grid);
    CellWriter cells(grid.takeCells(), fields, headerRow, rowNumbers, expectedRows);
    if (headerRow) {
        for (int i = 0; i < fields; ++i)
            cells.setName(i, record.fieldName(i));
    }
    for (; row; row = query.next()) {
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
    if (query.lastError().isValid())
        return failWhileRead(grid, query.lastError());
    place(grid, cells.take(), headerRow);
    return true;
}
