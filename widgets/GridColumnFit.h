#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class Grid;
class QFont;
class QStyle;
class QWidget;

// Fits the columns of a grid to their widest text: every cell is measured in its own font, and a column
// gets what the view needs to draw that text unclipped (the style's text margins and the grid line); a
// column whose cells are all empty gets width 0. One object measures one fitting run and caches what it
// measured. Measuring is made fast for long grids by summing cached character advances, which is never
// less than the shaped width; only texts that could still be the widest are shaped exactly.
class GridColumnFit
{
public:
    // Measures as `view` draws: its font fills in what a cell's font leaves unset, its style gives the
    // margins. Without a view, the application's font and style.
    explicit GridColumnFit(const QWidget* view = nullptr);
    ~GridColumnFit();
    GridColumnFit(const GridColumnFit&) = delete;
    GridColumnFit& operator=(const GridColumnFit&) = delete;

    void fitAll(Grid& grid);
    int fitColumn(Grid& grid, int column);
    // Widens each column that a text of rows first … last does not fit in, as a fit over all rows would;
    // narrows none. For rows that came or changed, without measuring the others again.
    void widenToRows(Grid& grid, int firstRow, int lastRow);
    // True when the cell's text may be what its column's width was fitted to, so that the column may
    // narrow once the text is gone (never false for the widest).
    bool mayBeWidest(const Grid& grid, int row, int column);

    // What a column needs beyond the width of its widest text.
    int cellMargin() const { return m_cellMargin; }
    // The width a text needs in `font` (unresolved parts taken from the view's font), no margin.
    double textWidth(const QFont& font, QStringView text);

private:
    struct FontMeasure;
    FontMeasure& measureFor(const QFont& font);
    FontMeasure& measureForStyle(const Grid& grid, quint32 style);
    enum class Fit
    {
        Exactly,
        WidenOnly,
    };
    void fitColumns(Grid& grid, int firstRow, int lastRow, int firstColumn, int lastColumn, Fit fit);
    double narrowedWidest(const Grid& grid, int firstRow, int lastRow, int column, double widest,
                          double bound);
    int widthFor(double widest) const;

    QString m_baseFontKey;
    std::unique_ptr<QFont> m_baseFont;
    int m_cellMargin = 0;
    QHash<QString, std::shared_ptr<FontMeasure>> m_measures;
    std::vector<FontMeasure*> m_byStyle;
};

// Fits every column of `grid` as shown in `view`.
void autoFitGridColumns(Grid& grid, const QWidget* view = nullptr);
