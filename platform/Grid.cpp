/*
 * Presents a GridCells store to Qt views as a flat table and adds what the store does not carry:
 * column widths and kinds, merged ranges, title rows and default looks. Setters of cell contents
 * check or clamp their range, call beforeChange(), alter m_cells and then signal only if that call
 * returned true. Between beginBulkUpdate() and endBulkUpdate() it returns false and opens one
 * model reset instead, which the outermost end closes. Merged ranges are QRects with columns as x
 * and rows as y.
 */
#include "platform/Grid.h"

#include <QBrush>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <utility>

// Members are initialised in the order of their declaration, so m_defaultFont must stay declared
// ahead of m_rowHeight, which measures it.
Grid::Grid(QObject* parent)
    : QAbstractTableModel(parent), m_defaultFont(QGuiApplication::font()),
      // One line of the default font with a little air, about what the desk's grids always showed.
      m_rowHeight(QFontMetrics(m_defaultFont).height() + 8)
{
}

// A valid parent is a cell, and cells of a flat table have no children; answering rows() there
// would make tree-minded views descend without end.
int Grid::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows();
}

int Grid::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns();
}

QVariant Grid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validCell(index.row(), index.column()))
        return {};
    const int r = index.row();
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_cells.text(r, c).toString();
    case Qt::ForegroundRole:
        return QBrush(textColor(r, c));
    case Qt::FontRole:
        return font(r, c);
    case Qt::BackgroundRole: {
        const QColor own = background(r, c);
        if (own.isValid())
            return QBrush(own);
        // Title rows look like a header although they are cells.
        if (r < m_fixedRows)
            return QBrush(fixedBackground());
        return {};
    }
    // Only the horizontal part is stored, so vertical centring is added here. A cell without an
    // alignment gives an empty variant, which leaves the choice to the view.
    case Qt::TextAlignmentRole: {
        const Qt::Alignment horizontal = m_cells.styleAt(r, c).alignment;
        return horizontal ? QVariant::fromValue(horizontal | Qt::AlignVCenter) : QVariant();
    }
    default:
        return {};
    }
}

Qt::ItemFlags Grid::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool Grid::validCell(int row, int column) const
{
    return row >= 0 && column >= 0 && row < rows() && column < columns();
}

// True tells the caller to emit its own signals. In a bulk update the first change opens the
// reset, and later ones find it open. It has to run before the data is touched, because
// beginResetModel() must come while views can still read the old state.
bool Grid::beforeChange()
{
    if (m_bulkDepth == 0)
        return true;
    if (!m_resetOpen) {
        beginResetModel();
        m_resetOpen = true;
    }
    return false;
}

void Grid::cellsChanged(int row, int firstColumn, int lastColumn, bool signal)
{
    if (signal)
        emit dataChanged(index(row, firstColumn), index(row, lastColumn));
}

// Resizing keeps the widths of columns that remain, cuts those past the end and gives new columns
// the default. A column dropped and added again therefore starts at DefaultColumnWidth.
void Grid::fitWidthsToColumns()
{
    m_columnWidths.resize(size_t(columns()), DefaultColumnWidth);
}

void Grid::setSize(int rows, int columns)
{
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    // An unchanged size returns before beforeChange(), so it neither signals nor opens a reset in
    // a bulk update.
    if (rows == this->rows() && columns == this->columns())
        return;
    const bool signal = beforeChange();
    if (signal)
        beginResetModel();
    m_cells.resize(rows, columns);
    fitWidthsToColumns();
    if (signal)
        endResetModel();
}

int Grid::appendRow()
{
    const int row = rows();
    const bool signal = beforeChange();
    if (signal)
        beginInsertRows({}, row, row);
    m_cells.appendRow();
    if (signal)
        endInsertRows();
    return row;
}

bool Grid::insertRows(int row, int count, const QModelIndex& parent)
{
    // row == rows() is allowed and inserts at the end.
    if (parent.isValid() || row < 0 || row > rows() || count <= 0)
        return false;
    const bool signal = beforeChange();
    if (signal)
        beginInsertRows({}, row, row + count - 1);
    m_cells.insertRows(row, count);
    moveMerges(row, count);
    if (signal)
        endInsertRows();
    return true;
}

bool Grid::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rows())
        return false;
    const bool signal = beforeChange();
    if (signal)
        beginRemoveRows({}, row, row + count - 1);
    m_cells.removeRows(row, count);
    moveMerges(row, -count);
    if (signal)
        endRemoveRows();
    return true;
}

// Rows came (count > 0) or went (count < 0) at `row`.
void Grid::moveMerges(int row, int count)
{
    // Removing 2 rows at row 3 passes count -2, so changedEnd is 3 + 2 = 5: a merge starting at
    // row 5 moves up to 3, one touching row 3 or 4 is dropped. Inserting at row 3 gives changedEnd
    // 3: a merge over rows 2 to 4 is dropped, one starting at 3 moves down.
    const int changedEnd = count > 0 ? row : row - count; // rows from here on move
    bool changed = false;
    std::erase_if(m_merges, [&](QRect& range) {
        // QRect::bottom() is the last row inside the range, so a merge ending just above the
        // change stays as it is.
        if (range.bottom() < row)
            return false;
        changed = true;
        if (range.top() < changedEnd)
            return true; // cut through, or holding rows that went
        range.translate(0, count);
        return false;
    });
    if (changed)
        emit mergesChanged();
}

void Grid::replaceCells(GridCells cells)
{
    const bool signal = beforeChange();
    if (signal)
        beginResetModel();
    m_cells = std::move(cells);
    fitWidthsToColumns();
    // Noted before the clearing, so that mergesChanged() can wait until the reset has ended and
    // its listeners see the new cells.
    const bool hadMerges = !m_merges.empty();
    m_merges.clear();
    if (signal)
        endResetModel();
    if (hadMerges)
        emit mergesChanged();
}

GridCells Grid::takeCells()
{
    const bool signal = beforeChange();
    if (signal)
        beginResetModel();
    // Exchanging with a fresh GridCells leaves a properly empty store behind, not a moved-from one
    // whose state nobody should rely on.
    GridCells cells = std::exchange(m_cells, GridCells());
    if (signal)
        endResetModel();
    return cells;
}

void Grid::setFixedRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_fixedRows)
        return;
    const bool signal = beforeChange();
    const int before = m_fixedRows;
    m_fixedRows = rows;
    if (signal) {
        // Covers rows that gain or lose the title look, cut to the rows that exist: going from 1
        // to 3 title rows in a grid of 2 gives min(3, 2) - 1 = 1. An empty grid gives -1 and no
        // dataChanged().
        const int last = std::min(std::max(before, rows), this->rows()) - 1;
        if (last >= 0 && columns() > 0)
            emit dataChanged(index(0, 0), index(last, columns() - 1), {Qt::BackgroundRole});
        emit fixedRowsChanged(rows);
    }
}

void Grid::setText(int row, int column, QStringView text)
{
    if (!validCell(row, column))
        return;
    const bool signal = beforeChange();
    m_cells.setText(row, column, text);
    cellsChanged(row, column, column, signal);
}

void Grid::shiftTexts(int column, int firstRow, int lastRow, int offset)
{
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, rows() - 1);
    // Checked after the clamping, and a shift with a target outside the grid is refused whole: in
    // 10 rows, moving rows 8 to 9 by 1 would reach row 10, so nothing moves.
    if (column < 0 || column >= columns() || firstRow > lastRow || offset == 0 || firstRow + offset < 0 ||
        lastRow + offset >= rows())
        return;
    const bool signal = beforeChange();
    // In the order that reads every source before it is written over.
    if (offset > 0) {
        for (int r = firstRow; r <= lastRow; ++r)
            m_cells.shareText(r, column, r + offset, column);
    } else {
        for (int r = lastRow; r >= firstRow; --r)
            m_cells.shareText(r, column, r + offset, column);
    }
    if (signal)
        emit dataChanged(index(firstRow, column), index(lastRow, column), {Qt::DisplayRole});
}

// An invalid colour in the style means the cell has none of its own, so passing QColor() to
// setTextColor() returns the cell to the default.
QColor Grid::textColor(int row, int column) const
{
    if (!validCell(row, column))
        return m_defaultTextColor;
    const QColor& own = m_cells.styleAt(row, column).textColor;
    return own.isValid() ? own : m_defaultTextColor;
}

void Grid::setTextColor(int row, int column, const QColor& color)
{
    setRowTextColor(row, column, column, color);
}

void Grid::setRowTextColor(int row, int firstColumn, int lastColumn, const QColor& color)
{
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, columns() - 1);
    if (row < 0 || row >= rows() || firstColumn > lastColumn)
        return;
    const bool signal = beforeChange();
    m_cells.restyleRow(row, firstColumn, lastColumn, [&](GridCellStyle& s) { s.textColor = color; });
    cellsChanged(row, firstColumn, lastColumn, signal);
}

// Takes the row list by value because it strikes out rows beyond the grid before handing it on.
// The column range is clamped once for the whole list, and dataChanged() goes out row by row,
// since the rows need not be neighbours.
template <typename Change>
void Grid::restyleRows(std::vector<int> rows, int firstColumn, int lastColumn, Change change)
{
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, columns() - 1);
    std::erase_if(rows, [this](int row) { return row < 0 || row >= this->rows(); });
    if (rows.empty() || firstColumn > lastColumn)
        return;
    const bool signal = beforeChange();
    m_cells.restyleRows(rows, firstColumn, lastColumn, change);
    for (const int row : rows)
        cellsChanged(row, firstColumn, lastColumn, signal);
}

void Grid::setRowsTextColor(std::vector<int> rows, int firstColumn, int lastColumn, const QColor& color)
{
    restyleRows(std::move(rows), firstColumn, lastColumn, [&](GridCellStyle& s) { s.textColor = color; });
}

QColor Grid::background(int row, int column) const
{
    return validCell(row, column) ? m_cells.styleAt(row, column).background : QColor();
}

void Grid::setBackground(int row, int column, const QColor& color)
{
    setRowBackground(row, column, column, color);
}

void Grid::setRowBackground(int row, int firstColumn, int lastColumn, const QColor& color)
{
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, columns() - 1);
    if (row < 0 || row >= rows() || firstColumn > lastColumn)
        return;
    const bool signal = beforeChange();
    m_cells.restyleRow(row, firstColumn, lastColumn, [&](GridCellStyle& s) { s.background = color; });
    cellsChanged(row, firstColumn, lastColumn, signal);
}

void Grid::setRowsBackground(std::vector<int> rows, int firstColumn, int lastColumn, const QColor& color)
{
    restyleRows(std::move(rows), firstColumn, lastColumn, [&](GridCellStyle& s) { s.background = color; });
}

QFont Grid::font(int row, int column) const
{
    if (!validCell(row, column))
        return m_defaultFont;
    const GridCellStyle& style = m_cells.styleAt(row, column);
    return style.hasFont ? style.font : m_defaultFont;
}

void Grid::setFont(int row, int column, const QFont& font)
{
    if (!validCell(row, column))
        return;
    const bool signal = beforeChange();
    m_cells.restyleRow(row, column, column, [&](GridCellStyle& s) {
        s.font = font;
        // QFont has no invalid value to mean "none", as QColor has, so this flag is what makes
        // font() prefer the cell's own font.
        s.hasFont = true;
    });
    cellsChanged(row, column, column, signal);
}

void Grid::setDefaultTextColor(const QColor& color)
{
    const bool signal = beforeChange();
    m_defaultTextColor = color;
    if (signal && rows() > 0 && columns() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, columns() - 1), {Qt::ForegroundRole});
}

// The row height is not measured again; a caller choosing a larger font must also call
// setRowHeight().
void Grid::setDefaultFont(const QFont& font)
{
    const bool signal = beforeChange();
    m_defaultFont = font;
    if (signal && rows() > 0 && columns() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, columns() - 1), {Qt::FontRole});
}

void Grid::setRowHeight(int height)
{
    height = std::max(height, 1);
    if (height == m_rowHeight)
        return;
    m_rowHeight = height;
    emit rowHeightChanged(height);
}

int Grid::columnWidth(int column) const
{
    return column >= 0 && column < columns() ? m_columnWidths[size_t(column)] : 0;
}

void Grid::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= columns())
        return;
    width = std::max(width, 0);
    if (m_columnWidths[size_t(column)] == width)
        return;
    m_columnWidths[size_t(column)] = width;
    // Widths are not model data and open no reset. In a bulk update they are only marked, and
    // endBulkUpdate() reports them together.
    if (m_bulkDepth == 0)
        emit columnWidthChanged(column);
    else
        m_widthsPending = true;
}

void Grid::beginBulkUpdate()
{
    ++m_bulkDepth;
}

void Grid::endBulkUpdate()
{
    // Calls nest: after two begins the first end only lowers the depth to 1. An end without a
    // begin is ignored.
    if (m_bulkDepth == 0 || --m_bulkDepth > 0)
        return;
    const bool widths = m_widthsPending;
    m_widthsPending = false;
    // The flags are cleared before the signals go out, so a slot that starts another bulk update
    // finds a clean state. When a reset was open it stands for the width changes too, and
    // columnWidthsChanged() is not sent.
    if (m_resetOpen) {
        m_resetOpen = false;
        endResetModel();
    } else if (widths) {
        emit columnWidthsChanged();
    }
}

Qt::Alignment Grid::alignment(int row, int column) const
{
    return validCell(row, column) ? m_cells.styleAt(row, column).alignment : Qt::Alignment();
}

void Grid::setAlignment(int row, int column, Qt::Alignment horizontal)
{
    if (!validCell(row, column))
        return;
    const bool signal = beforeChange();
    // Vertical flags are stripped, since data() adds its own vertical centring to whatever is
    // stored.
    horizontal &= Qt::AlignHorizontal_Mask;
    m_cells.restyleRow(row, column, column, [&](GridCellStyle& s) { s.alignment = horizontal; });
    cellsChanged(row, column, column, signal);
}

QColor Grid::fixedBackground() const
{
    return m_fixedBackground.isValid() ? m_fixedBackground
                                       : QGuiApplication::palette().color(QPalette::Button);
}

void Grid::setFixedBackground(const QColor& color)
{
    m_fixedBackground = color;
    if (m_fixedRows > 0 && columns() > 0 && !inBulkUpdate())
        emit dataChanged(index(0, 0), index(std::min(m_fixedRows, rows()) - 1, columns() - 1),
                         {Qt::BackgroundRole});
}

Grid::ColumnKind Grid::columnKind(int column) const
{
    return column >= 0 && size_t(column) < m_columnKinds.size() ? m_columnKinds[size_t(column)]
                                                                : ColumnKind::Text;
}

void Grid::setColumnKind(int column, ColumnKind kind)
{
    if (column < 0)
        return;
    // The list grows on demand, so a kind may be set before its column exists: setting column 5
    // first makes six entries, with 0 to 4 as Text.
    if (size_t(column) >= m_columnKinds.size())
        m_columnKinds.resize(size_t(column) + 1, ColumnKind::Text);
    m_columnKinds[size_t(column)] = kind;
}

void Grid::mergeCells(int row, int column, int rows, int columns)
{
    const QRect range =
        QRect(column, row, columns, rows).intersected(QRect(0, 0, this->columns(), this->rows()));
    if (range.isEmpty())
        return;
    // Merges never overlap, because older ones touching the new range go first. A range of one
    // cell is not stored, so merging 1 x 1 inside an existing merge undoes that merge.
    std::erase_if(m_merges, [&](const QRect& other) { return other.intersects(range); });
    if (range.width() > 1 || range.height() > 1)
        m_merges.push_back(range);
    emit mergesChanged();
}

QRect Grid::mergedRange(int row, int column) const
{
    const QRect inside(0, 0, columns(), rows());
    for (const QRect& range : m_merges) {
        // Clipped to the current size, because setSize() leaves the stored ranges alone and one
        // may reach past the edge of a grid that shrank.
        if (range.contains(column, row))
            return range.intersected(inside);
    }
    return QRect(column, row, 1, 1);
}
