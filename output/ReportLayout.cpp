/*
 * Keeps the report's table as one row-major vector of cells, with row heights, column widths and
 * merged ranges beside it. Callers size the table first, or grow it a row at a time, then fill in
 * texts, merges, borders and measures. Merges and borders pass through the same clipping step, and
 * the setters ignore rows and columns outside the table.
 */
#include "output/ReportLayout.h"

#include <algorithm>

ReportLayout::ReportLayout(int rows, int columns, const QString& fontName, double fontPoints)
    : m_rows(std::max(rows, 0)), m_columns(std::max(columns, 0)), m_fontName(fontName),
      m_fontPoints(fontPoints)
{
    Cell plain;
    plain.fontName = fontName;
    plain.fontPoints = fontPoints;
    // Negative counts were raised to 0 in the initialisers, so these sizes can't wrap; a table
    // without columns holds no cells but still has its rows.
    m_cells.assign(size_t(m_rows) * size_t(m_columns), plain);
    m_rowHeights.assign(size_t(m_rows), 0);
    m_columnWidths.assign(size_t(m_columns), 0);
}

int ReportLayout::appendRow()
{
    Cell plain;
    plain.fontName = m_fontName;
    plain.fontPoints = m_fontPoints;
    // Cells lie row by row, so a new row is simply m_columns cells added at the end. Growing the
    // vector may move it, so references from cell() must not be kept across this call.
    m_cells.resize(m_cells.size() + size_t(m_columns), plain);
    m_rowHeights.push_back(0);
    return ++m_rows;
}

void ReportLayout::reserveRows(int rows)
{
    m_cells.reserve(size_t(std::max(rows, 0)) * size_t(m_columns));
    m_rowHeights.reserve(size_t(std::max(rows, 0)));
}

void ReportLayout::setText(int row, int column, const QString& text)
{
    if (contains(row, column))
        cell(row, column).text = text;
}

QRect ReportLayout::clipped(int row, int column, int rows, int columns) const
{
    // QRect takes x before y, so column and row change places. In a table of 5 rows and 3 columns,
    // a range from row 4, column 2 with 4 rows and 5 columns becomes rows 4 to 5, columns 2 to 3.
    return QRect(column, row, columns, rows).intersected(QRect(1, 1, m_columns, m_rows));
}

void ReportLayout::merge(int row, int column, int rows, int columns)
{
    const QRect range = clipped(row, column, rows, columns);
    if (range.isEmpty() || (range.width() == 1 && range.height() == 1))
        return;
    // The newest merge replaces those it overlaps, which keeps the stored ranges disjoint;
    // rangeOf() can therefore stop at its first hit.
    std::erase_if(m_merges, [&](const QRect& other) { return other.intersects(range); });
    m_merges.push_back(range);
}

QRect ReportLayout::rangeOf(int row, int column) const
{
    for (const QRect& range : m_merges)
        if (range.contains(column, row))
            return range;
    return QRect(column, row, 1, 1);
}

void ReportLayout::setBorders(int row, int column, int rows, int columns, int borders)
{
    const QRect r = clipped(row, column, rows, columns);
    if (r.isEmpty())
        return;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            // Bits are only added, so borders set by earlier calls stay. An inner line is recorded
            // in both cells that share it, and the painter chooses which one draws it.
            quint8& edges = cell(y, x).edges;
            if (borders & Outline) {
                if (x == r.left())
                    edges |= LeftEdge;
                if (x == r.right())
                    edges |= RightEdge;
                if (y == r.top())
                    edges |= TopEdge;
                if (y == r.bottom())
                    edges |= BottomEdge;
            }
            if (borders & InnerHorizontal) {
                if (y > r.top())
                    edges |= TopEdge;
                if (y < r.bottom())
                    edges |= BottomEdge;
            }
            if (borders & InnerVertical) {
                if (x > r.left())
                    edges |= LeftEdge;
                if (x < r.right())
                    edges |= RightEdge;
            }
        }
    }
}

void ReportLayout::setRowHeight(int row, int height)
{
    if (row >= 1 && row <= m_rows)
        m_rowHeights[size_t(row - 1)] = std::max(height, 0);
}

void ReportLayout::setColumnWidth(int column, int width)
{
    if (column >= 1 && column <= m_columns)
        m_columnWidths[size_t(column - 1)] = std::max(width, 0);
}

int ReportLayout::totalWidth() const
{
    int total = 0;
    for (int w : m_columnWidths)
        total += w;
    return total;
}
