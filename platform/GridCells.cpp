/*
 * Stores a table's texts and looks in flat row-major arrays: a cell's span points into one
 * character pool, and an optional parallel array gives its style number. Writing a text appends to
 * the pool or borrows the span of the equal text above; the characters given up stay behind and
 * are only counted, until enough of them make a later write rebuild the pool. Whatever changes the
 * number of cells must change the style array alike, unless that array is empty, which means every
 * cell is plain. Row and column arguments are mostly not checked here, so callers pass valid ones.
 */
#include "platform/GridCells.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <type_traits>

namespace {

// Room for `more` elements beyond the size. Rows put in one at a time into a large grid (a call stored
// into a long log) grow it by an eighth when it is full, not by doubling it: a grid is most of what the
// desk holds in memory.
template <typename T> void makeRoom(std::vector<T>& vector, size_t more)
{
    // With 1600 cells in a full vector and a row of 16 to add, the capacity becomes max(1616,
    // 1800) = 1800, so twelve such rows fit before the next reallocation.
    if (vector.size() + more > vector.capacity())
        vector.reserve(std::max(vector.size() + more, vector.capacity() + vector.capacity() / 8));
}

} // namespace

bool GridCellStyle::operator==(const GridCellStyle& other) const
{
    // Fonts count only when both styles have one; a font left behind with hasFont false makes no
    // difference.
    return textColor == other.textColor && background == other.background && hasFont == other.hasFont &&
           (!hasFont || font == other.font) && alignment == other.alignment;
}

size_t qHash(const GridCellStyle& style, size_t seed)
{
    // The 1 is added in 64 bits, so that a valid, fully transparent black (rgba 0) hashes
    // differently from an unset colour.
    const quint64 text = style.textColor.isValid() ? style.textColor.rgba() + 1ull : 0ull;
    const quint64 background = style.background.isValid() ? style.background.rgba() + 1ull : 0ull;
    return qHashMulti(seed, text, background, style.hasFont ? qHash(style.font) : size_t(0),
                      uint(style.alignment));
}

GridCells::GridCells(int rows, int columns)
    : m_rows(std::max(rows, 0)), m_columns(std::max(columns, 0)), m_cells(size_t(m_rows) * size_t(m_columns))
{
}

void GridCells::resize(int rows, int columns)
{
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    // With the column count unchanged, each kept cell stays at its index, so rows are added or cut
    // at the end without copying cell by cell.
    if (columns == m_columns) {
        m_cells.resize(size_t(rows) * size_t(columns));
        if (!m_styleOf.empty())
            m_styleOf.resize(m_cells.size(), 0);
        m_rows = rows;
        return;
    }
    std::vector<Span> cells(size_t(rows) * size_t(columns));
    std::vector<quint32> styleOf(m_styleOf.empty() ? 0 : cells.size(), 0);
    const int keepRows = std::min(rows, m_rows);
    const int keepColumns = std::min(columns, m_columns);
    for (int r = 0; r < keepRows; ++r) {
        for (int c = 0; c < keepColumns; ++c) {
            const size_t to = size_t(r) * size_t(columns) + size_t(c);
            cells[to] = m_cells[index(r, c)];
            if (!styleOf.empty())
                styleOf[to] = m_styleOf[index(r, c)];
        }
    }
    // The size members change last: index() in the loop above still needs the old column count to
    // find the source cells.
    m_cells = std::move(cells);
    m_styleOf = std::move(styleOf);
    m_rows = rows;
    m_columns = columns;
}

void GridCells::appendRow()
{
    resize(m_rows + 1, m_columns);
}

void GridCells::insertRows(int row, int count)
{
    if (row < 0 || row > m_rows || count <= 0)
        return;
    // A position rather than an iterator, because makeRoom may reallocate. A row equal to m_rows
    // appends.
    const auto at = std::ptrdiff_t(index(row, 0));
    const size_t cells = size_t(count) * size_t(m_columns);
    makeRoom(m_cells, cells);
    m_cells.insert(m_cells.begin() + at, cells, Span{});
    if (!m_styleOf.empty()) {
        makeRoom(m_styleOf, cells);
        m_styleOf.insert(m_styleOf.begin() + at, cells, 0);
    }
    m_rows += count;
}

void GridCells::removeRows(int row, int count)
{
    count = std::min(count, m_rows - row);
    if (row < 0 || count <= 0)
        return;
    const auto first = m_cells.begin() + std::ptrdiff_t(index(row, 0));
    const auto last = m_cells.begin() + std::ptrdiff_t(index(row + count, 0));
    // Counted in full even when another cell shares the characters, so the total can exceed what
    // is really unused.
    for (auto cell = first; cell != last; ++cell)
        m_wastedChars += cell->length;
    m_cells.erase(first, last);
    if (!m_styleOf.empty())
        m_styleOf.erase(m_styleOf.begin() + std::ptrdiff_t(index(row, 0)),
                        m_styleOf.begin() + std::ptrdiff_t(index(row + count, 0)));
    m_rows -= count;
}

void GridCells::clear(int columns)
{
    m_rows = 0;
    m_columns = std::max(columns, 0);
    m_cells.clear();
    m_pool.clear();
    m_wastedChars = 0;
    m_styleOf.clear();
    // Style 0, the plain cell, must survive; the lookup is emptied too, as its numbers would point
    // at styles dropped here.
    m_styles.resize(1);
    m_styleIndex.clear();
}

void GridCells::squeeze()
{
    // Room a fill left unwritten costs no resident memory; what an earlier, larger content wrote does.
    const auto squeezed = [](auto& vector) {
        // Capacity 1000 with 320 elements is over 640, so the content moves to a vector with room
        // for 330. An empty vector gives up all its memory.
        if (vector.capacity() <= 2 * vector.size())
            return;
        std::remove_reference_t<decltype(vector)> fitted;
        fitted.reserve(vector.size() + vector.size() / 32);
        fitted.assign(vector.begin(), vector.end());
        vector.swap(fitted);
    };
    squeezed(m_cells);
    squeezed(m_pool);
    squeezed(m_styleOf);
}

void GridCells::reserve(int rows, qsizetype textChars)
{
    // Uses the present column count, so set that first.
    m_cells.reserve(size_t(std::max(rows, 0)) * size_t(m_columns));
    m_pool.reserve(size_t(std::max<qsizetype>(textChars, 0)));
}

void GridCells::setText(int row, int column, QStringView text)
{
    // A text read from this grid lives in the pool, which the write may move.
    const char16_t* chars = text.utf16();
    // std::less orders pointers into unrelated arrays, which a plain < does not guarantee. The
    // copy lies outside the pool, so the call below recurses just once.
    const std::less<const char16_t*> before;
    if (!text.isEmpty() && !before(chars, m_pool.data()) && before(chars, m_pool.data() + m_pool.size())) {
        const QString copy = text.toString();
        setText(row, column, copy);
        return;
    }
    Span& cell = m_cells[index(row, column)];
    m_wastedChars += cell.length;
    const auto length = size_t(text.size());
    if (length == 0) {
        cell = Span{};
        return;
    }
    if (row > 0) {
        const Span& above = m_cells[index(row - 1, column)];
        if (above.length == length &&
            std::memcmp(m_pool.data() + above.offset, text.utf16(), length * sizeof(char16_t)) == 0) {
            cell = above;
            return;
        }
    }
    // Compaction moves texts, so it has to come before the new offset is taken from the pool's
    // size. The cell reference stays good, since only the pool is replaced.
    if (m_wastedChars > qsizetype(m_pool.size() / 2) && m_pool.size() > 65536)
        compactPool();
    // Offsets are 32-bit. On the throw the cell still holds its former text.
    if (m_pool.size() + length > UINT32_MAX)
        throw std::length_error("grid text pool full");
    cell.offset = quint32(m_pool.size());
    cell.length = quint32(length);
    m_pool.insert(m_pool.end(), chars, chars + length);
}

void GridCells::compactPool()
{
    std::vector<char16_t> pool;
    // The wasted count may exceed the pool's size, hence the min; the result is only an estimate
    // of the room needed.
    pool.reserve(m_pool.size() - size_t(std::min<qsizetype>(m_wastedChars, qsizetype(m_pool.size()))));
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            Span& cell = m_cells[index(r, c)];
            if (cell.length == 0)
                continue;
            // Going down the rows, the span above already refers to the new pool and this one
            // still to the old. A column of "ab", "ab", "c" ends with offsets 0, 0 and 2 if it is
            // the only one. Texts shared between cells that are not neighbours in a column may
            // each get their own copy.
            const Span* above = r > 0 ? &m_cells[index(r - 1, c)] : nullptr;
            // The cell above has already moved; sharing is kept where it was.
            if (above && above->length == cell.length &&
                std::memcmp(pool.data() + above->offset, m_pool.data() + cell.offset,
                            cell.length * sizeof(char16_t)) == 0) {
                cell.offset = above->offset;
                continue;
            }
            const auto from = m_pool.begin() + cell.offset;
            cell.offset = quint32(pool.size());
            pool.insert(pool.end(), from, from + cell.length);
        }
    }
    m_pool = std::move(pool);
    m_wastedChars = 0;
}

quint32 GridCells::intern(const GridCellStyle& style)
{
    // The plain style is never in the lookup, so it is tested apart.
    if (style == m_styles.front())
        return 0;
    const auto found = m_styleIndex.constFind(style);
    if (found != m_styleIndex.constEnd())
        return *found;
    const auto index = quint32(m_styles.size());
    // `style` must not refer to an element of m_styles: push_back may reallocate, and it is read
    // again for the lookup.
    m_styles.push_back(style);
    m_styleIndex.insert(style, index);
    return index;
}
