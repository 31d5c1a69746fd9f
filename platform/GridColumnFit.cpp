#include "platform/GridColumnFit.h"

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
    explicit FontMeasure(const QFont& f) : font(f), metrics(f) {}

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
        double sum = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < 0x20 || ch.isSurrogate())
                return exactWidth(text);
            sum += advance(u);
        }
        return sum;
    }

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
    for (int c = 0; c < grid.columns(); ++c)
        fitColumn(grid, c);
}

int GridColumnFit::fitColumn(Grid& grid, int column)
{
    const GridCells& cells = grid.cells();
    const int rows = cells.rows();
    m_byStyle.assign(cells.styleCount(), nullptr);
    m_scratch.assign(size_t(rows), 0.0);

    // First the bound of every text, then the exact width of each text whose bound beats the widest
    // exact width found so far (most texts are never shaped).
    double widestBound = 0;
    int widestRow = -1;
    for (int r = 0; r < rows; ++r) {
        const QStringView text = cells.text(r, column);
        if (text.isEmpty())
            continue;
        const quint32 style = cells.styleIndex(r, column);
        if (cells.sharesTextWithAbove(r, column) && style == cells.styleIndex(r - 1, column)) {
            m_scratch[size_t(r)] = m_scratch[size_t(r) - 1];
            continue;
        }
        const double bound = measureForStyle(grid, style).boundWidth(text);
        m_scratch[size_t(r)] = bound;
        if (bound > widestBound) {
            widestBound = bound;
            widestRow = r;
        }
    }
    double widest = 0;
    if (widestRow >= 0) {
        widest = measureForStyle(grid, cells.styleIndex(widestRow, column))
                     .exactWidth(cells.text(widestRow, column));
        // Texts that shaping narrows a lot could make this scan long; then the bound stands.
        int shaped = 0;
        constexpr int MaxShaped = 256;
        // Sums and shaping round differently in the last bits.
        constexpr double Slack = 1.0 / 128;
        for (int r = 0; r < rows && widest + Slack < widestBound; ++r) {
            if (m_scratch[size_t(r)] <= widest + Slack)
                continue;
            if (++shaped > MaxShaped) {
                widest = widestBound;
                break;
            }
            widest = std::max(
                widest, measureForStyle(grid, cells.styleIndex(r, column)).exactWidth(cells.text(r, column)));
        }
    }
    const int width = widest > 0 ? int(std::ceil(widest)) + m_cellMargin : 0;
    grid.setColumnWidth(column, width);
    return width;
}

void autoFitGridColumns(Grid& grid, const QWidget* view)
{
    GridColumnFit fit(view);
    fit.fitAll(grid);
}
