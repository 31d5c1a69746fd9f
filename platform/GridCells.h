#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QStringView>

#include <cstdint>
#include <span>
#include <vector>

// The look a cell may override; an unset part falls back to the grid's default.
struct GridCellStyle
{
    QColor textColor;  // invalid: the grid's default text colour
    QColor background; // invalid: no fill of its own
    QFont font;
    bool hasFont = false;
    Qt::Alignment alignment; // horizontal only; none: the view's and the workbook's general alignment

    bool operator==(const GridCellStyle& other) const;
};
size_t qHash(const GridCellStyle& style, size_t seed = 0);

// The cells of a grid, stored for size: a call log of 100 000 rows of 16 columns is 1.6 million cells, so
// a cell is an offset and a length into one shared text pool, and its look an index into a table of
// distinct styles (allocated only once some cell has a look of its own). A text equal to the one above it
// in the same column shares its characters, which folds the many repeated values of a log.
class GridCells
{
public:
    GridCells() = default;
    GridCells(int rows, int columns);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

    // Keeps every cell that lies inside both the old and the new size; new cells are empty and plain.
    void resize(int rows, int columns);
    void appendRow();
    // Empty, plain rows before `row` (0 … rows()), and rows taken out; the cells below move with their
    // texts and looks.
    void insertRows(int row, int count);
    void removeRows(int row, int count);
    // Room for a fill that is about to write so many rows and characters.
    void reserve(int rows, qsizetype textChars);
    // No rows left, `columns` columns; the memory stays for a refill of about the same size.
    void clear(int columns);
    // Gives back what the cells hold beyond twice what they use (a refill much smaller than the content
    // before it), keeping a little room for more.
    void squeeze();

    // Valid until the next change of the cells.
    QStringView text(int row, int column) const
    {
        const Span& s = m_cells[index(row, column)];
        return QStringView(m_pool.data() + s.offset, qsizetype(s.length));
    }
    void setText(int row, int column, QStringView text);
    // The cell takes the very characters of another cell's text, without copying them. Not counted as
    // overwritten: texts are shared to move them along a column, where the text a cell gives up lives on
    // in another.
    void shareText(int row, int column, int fromRow, int fromColumn)
    {
        m_cells[index(row, column)] = m_cells[index(fromRow, fromColumn)];
    }
    // True when the cell holds the very characters of the cell above it (a repeated value).
    bool sharesTextWithAbove(int row, int column) const
    {
        if (row == 0)
            return false;
        const Span& s = m_cells[index(row, column)];
        const Span& above = m_cells[index(row - 1, column)];
        return s.length != 0 && s.offset == above.offset && s.length == above.length;
    }
    qsizetype textChars() const { return qsizetype(m_pool.size()); }
    // What the cells take in memory, roughly.
    size_t memoryBytes() const
    {
        return m_cells.capacity() * sizeof(Span) + m_pool.capacity() * sizeof(char16_t) +
               m_styleOf.capacity() * sizeof(quint32) + m_styles.capacity() * sizeof(GridCellStyle);
    }

    quint32 styleIndex(int row, int column) const
    {
        return m_styleOf.empty() ? 0 : m_styleOf[index(row, column)];
    }
    const GridCellStyle& style(quint32 index) const { return m_styles[index]; }
    quint32 styleCount() const { return quint32(m_styles.size()); }
    const GridCellStyle& styleAt(int row, int column) const { return m_styles[styleIndex(row, column)]; }
    // Gives the cells (row, firstColumn … lastColumn) the style that `change` makes of each one's style.
    template <typename Change> void restyleRow(int row, int firstColumn, int lastColumn, Change change)
    {
        restyleRows(std::span<const int>(&row, 1), firstColumn, lastColumn, change);
    }
    // The same for many rows at once: each distinct style is changed and looked up once, not per cell.
    template <typename Change>
    void restyleRows(std::span<const int> rows, int firstColumn, int lastColumn, Change change);

private:
    struct Span
    {
        quint32 offset = 0;
        quint32 length = 0;
    };

    size_t index(int row, int column) const { return size_t(row) * size_t(m_columns) + size_t(column); }
    quint32 intern(const GridCellStyle& style);
    void compactPool();

    int m_rows = 0;
    int m_columns = 0;
    std::vector<Span> m_cells;
    std::vector<char16_t> m_pool;
    qsizetype m_wastedChars = 0; // overwritten texts still in the pool (roughly: some are shared)
    std::vector<quint32> m_styleOf;
    std::vector<GridCellStyle> m_styles{GridCellStyle{}}; // index 0: the plain cell
    QHash<GridCellStyle, quint32> m_styleIndex;
};

template <typename Change>
void GridCells::restyleRows(std::span<const int> rows, int firstColumn, int lastColumn, Change change)
{
    if (rows.empty())
        return;
    if (m_styleOf.empty())
        m_styleOf.assign(m_cells.size(), 0);
    // What each style met becomes.
    std::vector<quint32> becomes(m_styles.size(), UINT32_MAX);
    for (const int row : rows) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            quint32& current = m_styleOf[index(row, c)];
            if (current >= becomes.size()) // a row given twice meets a style made here
                becomes.resize(m_styles.size(), UINT32_MAX);
            quint32& to = becomes[current];
            if (to == UINT32_MAX) {
                GridCellStyle changed = m_styles[current];
                change(changed);
                to = intern(changed);
            }
            current = to;
        }
    }
}
