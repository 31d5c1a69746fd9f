#pragma once

#include <QSqlError>
#include <QString>

#include <optional>
#include <vector>

class Grid;
class GridCells;
class QSqlQuery;

// Fills a result grid from one statement: a header row of the result's column names, a column of row
// numbers from 1, and every value as a text cell (NULL reads as empty). The result is read into the
// memory of the grid's cells and put in place at once, so the grid is sized once, a view relays out once
// and memory never holds the old result beside the new. A statement that fails to run or to give its
// first row leaves the grid exactly as it was; one that fails after that (a damaged file) leaves it
// empty rather than showing part of a result.
class GridLoader
{
public:
    // Runs `query`, which the caller has prepared with its values bound, and writes the result into
    // `grid`. With the header row, row 0 holds the bare column names and becomes the grid's fixed row;
    // with row numbers, column 0 numbers the result rows. A caller that knows about how many rows the
    // result has says so in `expectedRows`, and room for them is made at once. Returns false when the
    // statement failed.
    bool fill(QSqlQuery& query, Grid& grid, bool headerRow, bool rowNumbers, int expectedRows = 0);

    // The grid's row count (header included) and column count (row numbers included) after the last
    // successful fill; 0 before any. A fill that failed before its first row keeps them.
    int filledRows() const { return m_filledRows; }
    int filledColumns() const { return m_filledColumns; }
    // Why the last fill failed; as an error with SQLite's result code, for Database::readProblem.
    QString lastError() const { return m_error.text(); }
    QSqlError sqlError() const { return m_error; }
    // True when every value the last successful fill put in grid column `column` was a text or NULL as
    // SQLite keeps it (not a number or bytes written as text). False where that cannot be told: a
    // statement run by the driver, the row numbers.
    bool columnHeldOnlyTexts(int column) const
    {
        return column >= 0 && size_t(column) < m_textColumns.size() && m_textColumns[size_t(column)];
    }

private:
    // The fill straight from SQLite; nothing when the statement is one only the driver can run.
    std::optional<bool> fillDirectly(QSqlQuery& query, Grid& grid, bool headerRow, bool rowNumbers,
                                     int expectedRows);
    void place(Grid& grid, GridCells cells, bool headerRow);
    bool failWhileRead(Grid& grid, const QSqlError& error);

    int m_filledRows = 0;
    int m_filledColumns = 0;
    std::vector<bool> m_textColumns;
    QSqlError m_error;
};
