#include "widgets/GridColumnFit.h"

#include "platform/Grid.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <array>
#include <cmath>

struct GridColumnFit::FontMeasure
{
    explicit FontMeasure(const QFont& f) : font(f), metrics(f)
    {
        for (char16_t u = 0x20; u < 0x80; ++u)
            ascii[u] = float(advance(u));
    }

    // The shaped width, as a view's delegate lays the text out (each line on its own).
    double exactWidth(QStringView text)
    {
        const QString key = text.toString();
        const auto found = exact.constFind(key);
        if (found != exact.constEnd())
            return *found;
        double widest = 0;
        for (QStringView line : text.tokenize(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
        exact.insert(key, widest);
        return widest;
    }

    // The sum of the characters' own advances: at least the shaped width, since shaping only draws
    // letters together (kerning, ligatures). Texts it cannot judge are shaped.
    double boundWidth(QStringView text)
    {
        // Printable ASCII first, two characters at a time and without a call that would keep the sums
        // out of registers; the rest one by one.
        const char16_t* chars = text.utf16();
        const qsizetype size = text.size();
        double even = 0;
        double odd = 0;
        qsizetype i = 0;
        for (; i + 1 < size; i += 2) {
            const char16_t a = chars[i];
            const char16_t b = chars[i + 1];
            if (!isPrintableAscii(a) || !isPrintableAscii(b))
                break;
            even += ascii[a];
            odd += ascii[b];
        }
        double sum = even + odd;
        for (; i < size; ++i) {
            const char16_t u = chars[i];
            if (isPrintableAscii(u)) {
                sum += ascii[u];
                continue;
            }
            if (u < 0x20 || QChar::isSurrogate(u))
                return exactWidth(text);
            sum += advance(u);
        }
        return sum;
    }

    static bool isPrintableAscii(char16_t u) { return u >= 0x20 && u < 0x80; }

    double advance(char16_t u)
    {
        auto& page = pages[u >> 8];
        if (!page) {
            page = std::make_unique<std::array<float, 256>>();
            page->fill(-1.0f);
        }
        float& a = (*page)[u & 0xff];
        if (a < 0)
            a = float(metrics.horizontalAdvance(QChar(u)));
        return a;
    }

    QFont font;
    QFontMetricsF metrics;
    std::array<std::unique_ptr<std::array<float, 256>>, 256> pages;
    QHash<QString, double> exact;
    // Printable ASCII, the characters of numbers, times and link numbers, from a flat table.
    std::array<float, 128> ascii{};
};

GridColumnFit::GridColumnFit(const QWidget* view)
    : m_baseFont(std::make_unique<QFont>(view ? view->font() : QApplication::font()))
{
    const QStyle* style = view ? view->style() : QApplication::style();
    // The item delegate keeps this much free on either side of a text, and a table draws its grid line
    // inside the cell.
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const auto* table = qobject_cast<const QTableView*>(view);
    const int gridLine = !table || table->showGrid() ? 1 : 0;
    m_cellMargin = 2 * textMargin + gridLine;
}

GridColumnFit::~GridColumnFit() = default;

GridColumnFit::FontMeasure& GridColumnFit::measureFor(const QFont& font)
{
    const QFont resolved = font.resolve(*m_baseFont);
    const QString key = resolved.key();
    auto& entry = m_measures[key];
    if (!entry)
        entry = std::make_shared<FontMeasure>(resolved);
    return *entry;
}

GridColumnFit::FontMeasure& GridColumnFit::measureForStyle(const Grid& grid, quint32 style)
{
    FontMeasure*& slot = m_byStyle[style];
    if (!slot) {
        const GridCellStyle& s = grid.cells().style(style);
        slot = &measureFor(s.hasFont ? s.font : grid.defaultFont());
    }
    return *slot;
}

double GridColumnFit::textWidth(const QFont& font, QStringView text)
{
    return measureFor(font).exactWidth(text);
}

void GridColumnFit::fitAll(Grid& grid)
{
    Grid::BulkUpdate bulk(grid);
    fitColumns(grid, 0, grid.rows() - 1, 0, grid.columns() - 1, Fit::Exactly);
}

int GridColumnFit::fitColumn(Grid& grid, int column)
{
    fitColumns(grid, 0, grid.rows() - 1, column, column, Fit::Exactly);
    return grid.columnWidth(column);
}

void GridColumnFit::widenToRows(Grid& grid, int firstRow, int lastRow)
{
    fitColumns(grid, std::max(firstRow, 0), std::min(lastRow, grid.rows() - 1), 0, grid.columns() - 1,
               Fit::WidenOnly);
}

bool GridColumnFit::mayBeWidest(const Grid& grid, int row, int column)
{
    const QStringView text = grid.textView(row, column);
    if (text.isEmpty())
        return false;
    m_byStyle.assign(grid.cells().styleCount(), nullptr);
    // The bound is never below the width the fit settled on for this text.
    return widthFor(measureForStyle(grid, grid.cells().styleIndex(row, column)).boundWidth(text)) >=
           grid.columnWidth(column);
}

int GridColumnFit::widthFor(double widest) const
{
    return widest > 0 ? int(std::ceil(widest)) + m_cellMargin : 0;
}

void GridColumnFit::fitColumns(Grid& grid, int firstRow, int lastRow, int firstColumn, int lastColumn,
                               Fit fit)
{
    const GridCells& cells = grid.cells();
    if (firstColumn > lastColumn)
        return;
    const auto count = size_t(lastColumn - firstColumn + 1);
    m_byStyle.assign(cells.styleCount(), nullptr);

    // First the bound of every text, row by row as the cells lie in memory, keeping each column's widest
    // (a text equal to the one above cannot widen it and is passed over). Then the exact width of the
    // widest, and only when shaping made it narrower than its bound, the texts whose bounds beat it (most
    // texts are never shaped).
    std::vector<double> widestBound(count, 0.0);
    std::vector<int> widestRow(count, -1);
    quint32 lastStyle = UINT32_MAX;
    FontMeasure* lastMeasure = nullptr;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const QStringView text = cells.text(r, c);
            if (text.isEmpty())
                continue;
            const quint32 style = cells.styleIndex(r, c);
            if (r > firstRow && cells.sharesTextWithAbove(r, c) && style == cells.styleIndex(r - 1, c))
                continue; // the same bound as the text above: not beyond the widest
            double& widest = widestBound[size_t(c - firstColumn)];
            if (style != lastStyle) {
                lastStyle = style;
                lastMeasure = &measureForStyle(grid, style);
            }
            const double bound = lastMeasure->boundWidth(text);
            if (bound > widest) {
                widest = bound;
                widestRow[size_t(c - firstColumn)] = r;
            }
        }
    }

    for (int c = firstColumn; c <= lastColumn; ++c) {
        const double bound = widestBound[size_t(c - firstColumn)];
        const int row = widestRow[size_t(c - firstColumn)];
        double widest = 0;
        if (row >= 0) {
            widest = measureForStyle(grid, cells.styleIndex(row, c)).exactWidth(cells.text(row, c));
            widest = narrowedWidest(grid, firstRow, lastRow, c, widest, bound);
        }
        const int width = widthFor(widest);
        if (fit == Fit::Exactly || width > grid.columnWidth(c))
            grid.setColumnWidth(c, width);
    }
}

// The widest text of `column` (in rows first … last) when shaping made the one with the widest bound
// narrower than `bound`: every text whose bound beats the exact width found so far is shaped.
double GridColumnFit::narrowedWidest(const Grid& grid, int firstRow, int lastRow, int column, double widest,
                                     double bound)
{
    // Sums and shaping round differently in the last bits.
    constexpr double Slack = 1.0 / 128;
    // Texts that shaping narrows a lot could make this scan long; then the bound stands.
    constexpr int MaxShaped = 256;
    const GridCells& cells = grid.cells();
    int shaped = 0;
    for (int r = firstRow; r <= lastRow && widest + Slack < bound; ++r) {
        const QStringView text = cells.text(r, column);
        if (text.isEmpty())
            continue;
        FontMeasure& measure = measureForStyle(grid, cells.styleIndex(r, column));
        if (measure.boundWidth(text) <= widest + Slack)
            continue;
        if (++shaped > MaxShaped)
            return bound;
        widest = std::max(widest, measure.exactWidth(text));
    }
    return widest;
}

void autoFitGridColumns(Grid& grid, const QWidget* view)
{
    GridColumnFit fit(view);
    fit.fitAll(grid);
}
