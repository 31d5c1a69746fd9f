/*
 * Divides a laid-out table into pages and paints them one by one on a paged device. The PageRun
 * constructor works out scales, column positions and page breaks without painting, so the page
 * count is known beforehand. Each paintNext() then draws the header block, that page's rows and
 * the page number, with paintRows() doing the table part for both blocks. Scales, page lists, the
 * open painter and the font cache live in State for the whole run, and end() closes the painter.
 */
#include "output/ReportPainter.h"

#include "output/ReportLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPrinter>

#include <vector>

namespace ReportPainter {

namespace {

constexpr int kPageNumberBand = 60; // tenths of a millimetre kept for the page number

// Layout measures become device units through scale, and those of the table also through
// tableScale. The list x has one entry more than there are columns: the last is the table's right
// edge, needed by ranges that end in the last column.
struct Geometry
{
    double scale = 1;      // device units per tenth of a millimetre
    double tableScale = 1; // below 1 when the table is wider than the paper
    QRectF paintRect;      // device units
    std::vector<double> x; // left edge of each column, in tenths of a millimetre from the table's left
};

// Pages count from 1. A duplex value other than 0, 1 or 2 matches no page.
bool onPage(int page, int duplex)
{
    return duplex == 0 || (duplex == 1 && page % 2 == 1) || (duplex == 2 && page % 2 == 0);
}

// Fonts and their metrics are made once per look, not once per cell.
class FontCache
{
public:
    // Returns a copy, so paintRows() can shrink the font for one long text without changing the
    // cached one.
    QFont font(const QString& name, double points, bool bold)
    {
        const Key key = keyOf(name, points, bold);
        auto found = m_fonts.constFind(key);
        if (found == m_fonts.constEnd()) {
            QFont font(name);
            font.setPointSizeF(std::max(points, 1.0));
            font.setBold(bold);
            found = m_fonts.insert(key, font);
        }
        return *found;
    }
    // The device counts only when a look is first measured and isn't part of the key, so one cache
    // must serve one device, as it does within a PageRun.
    double width(const QFont& font, const QString& text, QPaintDevice* device)
    {
        const Key key = keyOf(font.family(), font.pointSizeF(), font.bold());
        auto found = m_metrics.find(key);
        if (found == m_metrics.end())
            found = m_metrics.insert(key, QFontMetricsF(font, device));
        return found->horizontalAdvance(text);
    }

private:
    // 黑体 at 14 points in bold gives "黑体|14|b". Twelve significant digits keep apart the fractional
    // sizes that table scaling produces.
    static QString keyOf(const QString& name, double points, bool bold)
    {
        return name + u'|' + QString::number(points, 'g', 12) +
               (bold ? QStringLiteral("|b") : QStringLiteral("|"));
    }
    using Key = QString; // name, size and weight in one text
    QHash<Key, QFont> m_fonts;
    QHash<Key, QFontMetricsF> m_metrics;
};

// Stacks the rows downwards from top, given in device units. lastRow must not be less than
// firstRow, which paintNext() checks before each call. Header and body come in separate calls, so
// a range that crosses from one to the other is cut at that border.
void paintRows(QPainter& painter, const ReportLayout& layout, const Geometry& g, FontCache& fonts,
               int firstRow, int lastRow, double top)
{
    const double k = g.scale * g.tableScale;
    // Running offsets with one entry past the last row: heights 60, 0 and 80 give 0, 60, 60, 140.
    // That makes rowTop(lastRow + 1) valid as the bottom of the block.
    std::vector<double> y(size_t(lastRow - firstRow + 2), 0);
    for (int r = firstRow; r <= lastRow; ++r)
        y[size_t(r - firstRow + 1)] = y[size_t(r - firstRow)] + layout.rowHeight(r);
    auto rowTop = [&](int r) { return top + y[size_t(r - firstRow)] * k; };
    auto colLeft = [&](int c) { return g.paintRect.left() + g.x[size_t(c - 1)] * k; };

    auto boxOf = [&](int r, int c) {
        return QRectF(colLeft(c), rowTop(r), layout.columnWidth(c) * k, layout.rowHeight(r) * k);
    };
    auto visible = [&](int r, int c) { return layout.rowHeight(r) > 0 && layout.columnWidth(c) > 0; };

    // Fills first, then texts, then lines, so that no cell's fill covers a merged range's text.
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 1; c <= layout.columns(); ++c)
            if (visible(r, c) && layout.cell(r, c).background.isValid())
                painter.fillRect(boxOf(r, c), layout.cell(r, c).background);

    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 1; c <= layout.columns(); ++c) {
            const ReportLayout::Cell& cell = layout.cell(r, c);
            // The text comes from the range's first cell alone; texts in its other cells are not
            // drawn, and a page that continues the range doesn't repeat it.
            const QRect range = layout.rangeOf(r, c);
            // A range's text is drawn once, over the part of it that is on this page.
            if (cell.text.isEmpty() || range.topLeft() != QPoint(c, r) || layout.columnWidth(c) == 0)
                continue;
            // A range over rows 8 to 12 on a page ending at row 10 gets a box down to rowTop(11).
            // Without this limit the lookup would run past the end of y.
            const int lastInRange = std::min(range.bottom(), lastRow);
            const QRectF box = boxOf(r, c);
            QRectF area(box.left(), box.top(), colLeft(range.right() + 1) - box.left(),
                        rowTop(lastInRange + 1) - box.top());
            // Height is tested on the whole area, not on the first row: a range whose first row
            // has height 0 still shows its text if later rows give it room.
            if (area.height() <= 0)
                continue;
            const bool title = r < ReportLayout::CaptionRow;
            // Text shrinks with the columns: 14 points at a table scale of 0.5 are drawn at 7.
            QFont font = fonts.font(cell.fontName, cell.fontPoints * g.tableScale, cell.bold);
            const double needed = fonts.width(font, cell.text, painter.device());
            // Title and subtitle stand above the table: one wider than the table may reach the paper's edge.
            if (title && needed > area.width())
                area.setRight(std::max(area.right(), g.paintRect.right()));
            Qt::Alignment align = Qt::AlignVCenter;
            align |= cell.alignment == ReportLayout::AlignCentre  ? Qt::AlignHCenter
                     : cell.alignment == ReportLayout::AlignRight ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
            const double pad = 4 * k;
            // Measured at full size, a 9 point text that needs 300 units where 200 are free is
            // drawn at 6 points, and no text goes below 1 point.
            const QRectF inner = area.adjusted(pad, 0, -pad, 0);
            // A text wider than its cell is drawn smaller rather than cut off.
            if (!title && needed > inner.width() && inner.width() > 0)
                font.setPointSizeF(std::max(font.pointSizeF() * inner.width() / needed, 1.0));
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(inner, int(align) | Qt::TextSingleLine, cell.text);
        }
    }

    QPen pen(Qt::black);
    // The floor of one device unit keeps lines from thinning away when a wide table is scaled
    // down.
    pen.setWidthF(std::max(2.0 * k, 1.0)); // about 0.2 mm
    painter.setPen(pen);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 1; c <= layout.columns(); ++c) {
            if (!visible(r, c))
                continue;
            const ReportLayout::Cell& cell = layout.cell(r, c);
            const QRect range = layout.rangeOf(r, c);
            const QRectF box = boxOf(r, c);
            // Lines inside a merged range are not drawn.
            if ((cell.edges & ReportLayout::LeftEdge) && c == range.left())
                painter.drawLine(box.topLeft(), box.bottomLeft());
            // A line the neighbour draws as its own left or top line is drawn once.
            const bool rightDrawn = c < layout.columns() &&
                                    (layout.cell(r, c + 1).edges & ReportLayout::LeftEdge) &&
                                    layout.rangeOf(r, c + 1).left() == c + 1 && layout.columnWidth(c + 1) > 0;
            // Only a row painted in this same call can draw the shared line, so the block's last
            // row draws its own bottom edge.
            const bool belowDrawn = r < lastRow && (layout.cell(r + 1, c).edges & ReportLayout::TopEdge) &&
                                    layout.rangeOf(r + 1, c).top() == r + 1 && layout.rowHeight(r + 1) > 0;
            if ((cell.edges & ReportLayout::RightEdge) && c == range.right() && !rightDrawn)
                painter.drawLine(box.topRight(), box.bottomRight());
            // A range cut by a page break also takes a top line at the block's first row and,
            // below, a bottom line at its last, where those cells carry the edge. Its box is thus
            // closed on each page.
            if ((cell.edges & ReportLayout::TopEdge) && (r == range.top() || r == firstRow))
                painter.drawLine(box.topLeft(), box.topRight());
            if ((cell.edges & ReportLayout::BottomEdge) && (r == range.bottom() || r == lastRow) &&
                !belowDrawn)
                painter.drawLine(box.bottomLeft(), box.bottomRight());
        }
    }
}

// In tenths of a millimetre; gives 0 when last is before first, as with no header rows.
int height(const ReportLayout& layout, int first, int last)
{
    int total = 0;
    for (int r = first; r <= last; ++r)
        total += layout.rowHeight(r);
    return total;
}

} // namespace

// Call this before a PageRun is made for the printer, since the run measures the device's page
// layout in its constructor and paint() doesn't apply these settings itself. A margin of 100
// becomes 10 mm.
void preparePrinter(const ReportLayout& layout, QPrinter& printer)
{
    const ReportLayout::Page& page = layout.page;
    printer.setPageLayout(
        QPageLayout(page.size, page.orientation,
                    QMarginsF(page.left / 10.0, page.top / 10.0, page.right / 10.0, page.bottom / 10.0),
                    QPageLayout::Millimeter));
    printer.setDocName(layout.documentName);
}

struct PageRun::State
{
    State(const ReportLayout& layout, QPagedPaintDevice& device) : layout(layout), device(device) {}

    const ReportLayout& layout;
    QPagedPaintDevice& device;
    Geometry g;
    // Holds the pages that duplex leaves out too, so a page number minus 1 is its index here.
    std::vector<PageRows> pages;
    std::vector<int> numbers; // the page numbers painted, in their order
    bool numberTop = false;
    bool numberBottom = false;
    double band = 0;
    double headerHeight = 0;
    QPainter painter;
    FontCache fonts;
    size_t next = 0; // index into numbers
    bool refused = false;
};

PageRun::PageRun(const ReportLayout& layout, QPagedPaintDevice& device)
    : m_state(std::make_unique<State>(layout, device))
{
    Geometry& g = m_state->g;
    // An inch is 254 tenths of a millimetre, so 508 dpi gives 2 units for each tenth. The same
    // factor serves both directions.
    g.scale = device.logicalDpiX() / 254.0;
    const QRectF paper = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // Only the size is kept, because painting coordinates start at the corner inside the margins.
    g.paintRect = QRectF(0, 0, paper.width(), paper.height());
    g.x.assign(size_t(layout.columns()) + 1, 0);
    for (int c = 1; c <= layout.columns(); ++c)
        g.x[size_t(c)] = g.x[size_t(c - 1)] + layout.columnWidth(c);
    // A4 upright with margins of 100 leaves about 1900 tenths, so a table 2375 wide gets a scale
    // of 0.8. Narrower tables keep 1 and are not enlarged.
    const double available = g.paintRect.width() / g.scale;
    if (layout.totalWidth() > available && layout.totalWidth() > 0)
        g.tableScale = available / layout.totalWidth();
    const double k = g.scale * g.tableScale;

    const ReportLayout::Page& page = layout.page;
    m_state->numberTop = page.pageNumberPosition >= 1 && page.pageNumberPosition <= 3;
    m_state->numberBottom = page.pageNumberPosition >= 4 && page.pageNumberPosition <= 6;
    // The band keeps its 6 mm whatever the table's scale.
    m_state->band = (m_state->numberTop || m_state->numberBottom) ? kPageNumberBand * g.scale : 0;
    const int headerRows = layout.headerRows();
    m_state->headerHeight = height(layout, 1, headerRows) * k;
    // Page number and header block take their room from every page, so rows are fitted into what
    // is left.
    const double bodySpace = g.paintRect.height() - m_state->band - m_state->headerHeight;

    // Split the rows after the header block into pages.
    std::vector<PageRows>& pages = m_state->pages;
    int row = headerRows + 1;
    // The body runs at least once, so a table with nothing below its header still gets a page.
    // With 5 rows, all of them header, that page is {6, 5}, an empty range that paintNext()
    // recognises.
    do {
        PageRows rows{row, row - 1};
        double used = 0;
        while (row <= layout.rows()) {
            const double h = layout.rowHeight(row) * k;
            // Whichever limit comes first ends the page: with 1000 units free, rows of 300 break
            // after the third, or after the second if rowsPerPage is 2. Rows of height 0 count
            // towards rowsPerPage as well.
            const bool full = page.rowsPerPage > 0 && rows.last - rows.first + 1 >= page.rowsPerPage;
            // Every page takes at least one row, however tall.
            if (rows.last >= rows.first && (full || used + h > bodySpace))
                break;
            used += h;
            rows.last = row++;
        }
        pages.push_back(rows);
    } while (row <= layout.rows());
    // Pages keep their numbers from the full sequence: five pages with duplex 2 give 2 and 4, and
    // those numbers are printed.
    for (size_t i = 0; i < pages.size(); ++i)
        if (onPage(int(i) + 1, page.duplex))
            m_state->numbers.push_back(int(i) + 1);
}

PageRun::~PageRun()
{
    // Does nothing if end() was called before; otherwise the device must still exist here.
    end();
}

int PageRun::pageCount() const
{
    return int(m_state->numbers.size());
}

int PageRun::painted() const
{
    return int(m_state->next);
}

bool PageRun::atEnd() const
{
    // Also true from the start when duplex leaves no page, such as even pages of a one-page
    // report; the device is then never opened.
    return m_state->refused || m_state->next >= m_state->numbers.size();
}

bool PageRun::paintNext()
{
    if (atEnd())
        return false;
    QPainter& painter = m_state->painter;
    // Opening the painter already supplies the first page, so newPage() comes only before later
    // ones; calling it here too would leave a blank sheet. If the device refuses, next stays 0 and
    // painted() reports no pages.
    if (m_state->next == 0) {
        if (!painter.begin(&m_state->device)) {
            m_state->refused = true;
            return false;
        }
    } else {
        m_state->device.newPage();
    }
    const int number = m_state->numbers[m_state->next++];
    const ReportLayout& layout = m_state->layout;
    const Geometry& g = m_state->g;
    const PageRows& rows = m_state->pages[size_t(number - 1)];
    const int headerRows = layout.headerRows();
    // A number at the top pushes the table down by the band. One at the bottom needs no shift, as
    // the constructor already kept its room free.
    const double top = g.paintRect.top() + (m_state->numberTop ? m_state->band : 0);
    if (headerRows > 0)
        paintRows(painter, layout, g, m_state->fonts, 1, headerRows, top);
    if (rows.last >= rows.first)
        paintRows(painter, layout, g, m_state->fonts, rows.first, rows.last, top + m_state->headerHeight);
    if (m_state->numberTop || m_state->numberBottom) {
        QFont font(QStringLiteral("宋体"));
        font.setPointSizeF(9);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const double band = m_state->band;
        const QRectF area = m_state->numberTop
                                ? QRectF(0, 0, g.paintRect.width(), band)
                                : QRectF(0, g.paintRect.height() - band, g.paintRect.width(), band);
        // Positions 1 to 3 and 4 to 6 both map to left, centre and right: 5 gives (5 - 1) % 3 = 1,
        // the centre.
        const int position = (layout.page.pageNumberPosition - 1) % 3;
        const Qt::Alignment align = position == 0   ? Qt::AlignLeft
                                    : position == 1 ? Qt::AlignHCenter
                                                    : Qt::AlignRight;
        painter.drawText(area, int(align | Qt::AlignVCenter), QStringLiteral("第 %1 页").arg(number));
    }
    return true;
}

bool PageRun::end()
{
    // Only the call that closes the painter can return true, so its result must be taken then; a
    // later call returns false.
    if (!m_state->painter.isActive())
        return false;
    return m_state->painter.end();
}

int paint(const ReportLayout& layout, QPagedPaintDevice& device)
{
    PageRun run(layout, device);
    while (run.paintNext()) {
    }
    // Closes the output before the run is destroyed. The count returned is of pages painted and
    // doesn't tell whether closing succeeded.
    run.end();
    return run.painted();
}

} // namespace ReportPainter
