#pragma once

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QString>

#include <vector>

// A laid-out report: a table of cells (rows and columns counted from 1) with their texts, fonts,
// alignment, fill and borders, merged ranges, row heights and column widths in tenths of a millimetre,
// the rows repeated at the top of every page, and the page settings. Built by ReportBuilder, painted by
// ReportPainter.
class ReportLayout
{
public:
    enum Edge : quint8
    {
        LeftEdge = 1,
        TopEdge = 2,
        RightEdge = 4,
        BottomEdge = 8
    };
    // Border values of a range, summed: the outline, the inner horizontal and the inner vertical lines.
    enum Borders
    {
        Outline = 15,
        InnerHorizontal = 16,
        InnerVertical = 32,
        AllBorders = 63
    };
    enum Alignment
    {
        AlignLeft = 4,
        AlignCentre = 5,
        AlignRight = 6
    };

    // Rows 1 … 4 are the title, the subtitle and their spacing; the table starts with the captions.
    static constexpr int CaptionRow = 5;

    struct Cell
    {
        QString text;
        QString fontName;
        double fontPoints = 9;
        bool bold = false;
        int alignment = AlignLeft;
        QColor background; // invalid: none
        quint8 edges = 0;
    };

    struct Page
    {
        QPageSize size{QPageSize::A4};
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        int left = 100, top = 100, right = 100, bottom = 100; // tenths of a millimetre
        int pageNumberPosition = 0;                           // 0 none, 1-3 top left/centre/right, 4-6 bottom
        int duplex = 0;      // 0 every page, 1 odd pages only, 2 even pages only
        int rowsPerPage = 0; // rows below the header block; 0: as many as fit
    };

    ReportLayout(int rows, int columns, const QString& fontName, double fontPoints);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    int appendRow(); // returns the new row's number
    void reserveRows(int rows);

    Cell& cell(int row, int column) { return m_cells[index(row, column)]; }
    const Cell& cell(int row, int column) const { return m_cells[index(row, column)]; }
    bool contains(int row, int column) const
    {
        return row >= 1 && column >= 1 && row <= m_rows && column <= m_columns;
    }
    void setText(int row, int column, const QString& text);
    QString text(int row, int column) const
    {
        return contains(row, column) ? cell(row, column).text : QString();
    }

    // Ranges are first row, first column, number of rows, number of columns; every range is cut to the
    // table, so nothing reaches outside it.
    void merge(int row, int column, int rows, int columns);
    const std::vector<QRect>& merges() const { return m_merges; } // x = column, y = row
    // The merged range holding the cell, or the cell itself.
    QRect rangeOf(int row, int column) const;
    template <typename Change> void forRange(int row, int column, int rows, int columns, Change change)
    {
        const QRect r = clipped(row, column, rows, columns);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                change(cell(y, x));
    }
    void setBorders(int row, int column, int rows, int columns, int borders);

    int rowHeight(int row) const { return m_rowHeights[size_t(row - 1)]; }
    void setRowHeight(int row, int height);
    int columnWidth(int column) const { return m_columnWidths[size_t(column - 1)]; }
    void setColumnWidth(int column, int width);
    int totalWidth() const;

    int headerRows() const { return m_headerRows; }
    void setHeaderRows(int rows) { m_headerRows = std::clamp(rows, 0, m_rows); }

    Page page;
    QString documentName;

private:
    size_t index(int row, int column) const
    {
        return size_t(row - 1) * size_t(m_columns) + size_t(column - 1);
    }
    QRect clipped(int row, int column, int rows, int columns) const;

    int m_rows;
    int m_columns;
    QString m_fontName;
    double m_fontPoints;
    std::vector<Cell> m_cells;
    std::vector<QRect> m_merges;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    int m_headerRows = 0;
};
