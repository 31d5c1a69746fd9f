#pragma once

#include "platform/GridCells.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QRect>

#include <algorithm>
#include <vector>

// The result grid: a table of text cells, each with a text colour, a background and a font. Row 0 is the
// header and column 0 the row numbers when a fill writes them; both are ordinary cells, so the column
// numbers the program uses (the call log's 关联编号 is column 14) are the model's own. A view shows it
// without Qt's headers (GridView); the export and the report read the same cells.
//
// Changes made between beginBulkUpdate() and endBulkUpdate() send no per-cell signals: the first change
// opens one model reset and the end closes it, so a view relays out once however many cells were written.
class Grid : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int DefaultColumnWidth = 64;

    explicit Grid(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int rows() const { return m_cells.rows(); }
    int columns() const { return m_cells.columns(); }
    // Keeps the cells inside both sizes (and the widths of the columns kept).
    void setSize(int rows, int columns);
    // Appends one empty row and returns its index.
    int appendRow();
    // Empty, plain rows before `row`, and rows taken out, signalled as such (a view keeps its place and
    // relays out only what moved). Merged ranges below move with their rows; one the change cuts through
    // is dropped.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    // Puts in place a whole new set of cells (a fill); column widths of columns still there are kept.
    void replaceCells(GridCells cells);
    // Hands the cells to a fill, which reuses their memory, and leaves the grid empty until
    // replaceCells; column widths stay as they are. Meant inside a bulk update.
    GridCells takeCells();
    const GridCells& cells() const { return m_cells; }

    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);

    // Cells outside the grid read as empty and ignore writes.
    QString text(int row, int column) const { return textView(row, column).toString(); }
    // Valid until the next change of the grid.
    QStringView textView(int row, int column) const
    {
        return validCell(row, column) ? m_cells.text(row, column) : QStringView();
    }
    void setText(int row, int column, QStringView text);
    // Each cell of `column` in rows first … last takes the text the cell `offset` rows further down
    // (up, when negative) held before; the looks stay. A column numbering its rows keeps its numbers in
    // place this way when rows come or go, without writing any text again.
    void shiftTexts(int column, int firstRow, int lastRow, int offset);

    // The colour the cell's text is drawn in: its own, else the grid's default.
    QColor textColor(int row, int column) const;
    void setTextColor(int row, int column, const QColor& color);
    void setRowTextColor(int row, int firstColumn, int lastColumn, const QColor& color);
    // The same for many rows (rows outside the grid are left out).
    void setRowsTextColor(std::vector<int> rows, int firstColumn, int lastColumn, const QColor& color);
    // The cell's own background; invalid when it has none.
    QColor background(int row, int column) const;
    void setBackground(int row, int column, const QColor& color);
    void setRowBackground(int row, int firstColumn, int lastColumn, const QColor& color);
    void setRowsBackground(std::vector<int> rows, int firstColumn, int lastColumn, const QColor& color);
    // The font the cell is drawn and measured in: its own, else the grid's default.
    QFont font(int row, int column) const;
    void setFont(int row, int column, const QFont& font);

    QColor defaultTextColor() const { return m_defaultTextColor; }
    void setDefaultTextColor(const QColor& color);
    QFont defaultFont() const { return m_defaultFont; }
    void setDefaultFont(const QFont& font);

    // Every row is this high; the view takes it, the report and the export read it.
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);

    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);

    void beginBulkUpdate();
    void endBulkUpdate();
    bool inBulkUpdate() const { return m_bulkDepth > 0; }

    // Scoped bulk update.
    class BulkUpdate
    {
    public:
        explicit BulkUpdate(Grid& grid) : m_grid(grid) { m_grid.beginBulkUpdate(); }
        ~BulkUpdate() { m_grid.endBulkUpdate(); }
        BulkUpdate(const BulkUpdate&) = delete;
        BulkUpdate& operator=(const BulkUpdate&) = delete;

    private:
        Grid& m_grid;
    };

    // What the workbook export and the report read besides the cells: the lines the grid draws, the
    // columns of a kind of their own, merged ranges, the title columns and the title rows' fill.
    enum GridLines
    {
        NoLines = 0,
        RowLines = 1,    // lines between rows only
        ColumnLines = 2, // lines between columns only
        AllLines = 3
    };
    enum class ColumnKind
    {
        Text,
        Logical,  // "真" / "假"
        Currency, // amounts
    };

    Qt::Alignment alignment(int row, int column) const;
    void setAlignment(int row, int column, Qt::Alignment horizontal);

    GridLines gridLines() const { return m_gridLines; }
    void setGridLines(GridLines lines) { m_gridLines = lines; }
    QColor gridLineColor() const { return m_gridLineColor; }
    void setGridLineColor(const QColor& color) { m_gridLineColor = color; }
    int gridLineWidth() const { return m_gridLineWidth; }
    void setGridLineWidth(int width) { m_gridLineWidth = std::max(width, 0); }

    int fixedColumns() const { return m_fixedColumns; }
    void setFixedColumns(int columns) { m_fixedColumns = std::max(columns, 0); }
    // The fill of the title rows: the one set, else the palette's button colour.
    QColor fixedBackground() const;
    void setFixedBackground(const QColor& color);

    ColumnKind columnKind(int column) const;
    void setColumnKind(int column, ColumnKind kind);

    // Merges the range of cells (kept inside the grid); ranges it overlaps are dropped. A 1 x 1 range
    // unmerges. A new fill (replaceCells) drops every range.
    void mergeCells(int row, int column, int rows, int columns);
    // The range holding the cell (x = column, y = row), inside the grid's present size; a cell outside
    // every range is its own 1 x 1 range.
    QRect mergedRange(int row, int column) const;
    const std::vector<QRect>& mergedRanges() const { return m_merges; }

signals:
    void mergesChanged();
    // A model reset implies both: a view then takes every width and restyles every row.
    void columnWidthChanged(int column);
    void columnWidthsChanged(); // several, set in a bulk update that changed nothing else
    void fixedRowsChanged(int rows);
    void rowHeightChanged(int height);

private:
    // Before a change: true when the change is to be signalled cell by cell.
    bool beforeChange();
    void cellsChanged(int row, int firstColumn, int lastColumn, bool signal);
    template <typename Change>
    void restyleRows(std::vector<int> rows, int firstColumn, int lastColumn, Change change);
    void fitWidthsToColumns();
    void moveMerges(int row, int count);
    bool validCell(int row, int column) const;

    GridCells m_cells;
    std::vector<int> m_columnWidths;
    int m_fixedRows = 0;
    QColor m_defaultTextColor{Qt::black};
    QFont m_defaultFont;
    int m_rowHeight = 0;
    int m_bulkDepth = 0;
    bool m_resetOpen = false;
    bool m_widthsPending = false;

    // Export and report looks.
    GridLines m_gridLines = AllLines;
    QColor m_gridLineColor{192, 192, 192};
    int m_gridLineWidth = 1;
    int m_fixedColumns = 0;
    QColor m_fixedBackground;
    std::vector<ColumnKind> m_columnKinds;
    std::vector<QRect> m_merges;
};
