/*
 * Builds a printable layout from a grid, the report settings and a template. build() picks the
 * columns, loads the template, fills title, subtitle and captions, appends the grid rows, then
 * settles widths, merges, page, borders and fonts. Rows 1 to 4 belong to the heading and the
 * caption block begins at row 5, so grid row g stands at report row g + 5; this needs a template
 * of five rows. Column 1 is kept at width 0 and the visible columns start at 2. On failure build()
 * returns nothing and keeps the reason for showRefusal().
 */
#include "output/ReportBuilder.h"

#include "platform/Grid.h"
#include "platform/Prompt.h"
#include "platform/TextNumber.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <cmath>

namespace {

constexpr double kGridPixelsToWidth = 3.15;
// In tenths of a millimetre, so 12 mm.
constexpr int kSerialWidth = 120;

// Rounds towards zero: 75.6 becomes 75 and -0.5 becomes 0.
int truncated(double value)
{
    return int(std::trunc(value));
}

// The paper sizes of 纸型组合框, in its order; the Chinese sizes as the print trade cuts them.
QPageSize paperOf(int index)
{
    // Index 1, and an index outside the list, falls to A4.
    switch (index) {
    case 0:
        return QPageSize(QPageSize::A3);
    case 2:
        return QPageSize(QPageSize::A5);
    case 3:
        return QPageSize(QPageSize::B4);
    case 4:
        return QPageSize(QPageSize::B5);
    case 5:
        return QPageSize(QSizeF(260, 368), QPageSize::Millimeter, QStringLiteral("四开"));
    case 6:
        return QPageSize(QSizeF(184, 260), QPageSize::Millimeter, QStringLiteral("十六开"));
    case 7:
        return QPageSize(QSizeF(130, 184), QPageSize::Millimeter, QStringLiteral("三十二开"));
    default:
        return QPageSize(QPageSize::A4);
    }
}

} // namespace

// The settings are copied into the builder but the grid is held by reference, so it must outlive
// the builder. Path and date are defaults that the setters can replace before build().
ReportBuilder::ReportBuilder(const Grid& grid, const ReportSettings& settings)
    : m_grid(grid), m_settings(settings), m_templatePath(ReportTemplate::defaultPath()),
      m_today(QDate::currentDate())
{
}

double ReportBuilder::numberIn(const QString& text)
{
    return TextNumber::value(text);
}

std::pair<QString, double> ReportBuilder::fontOf(const QString& text, const QString& fallbackName,
                                                 double fallbackSize)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {fallbackName, fallbackSize};
    // ",12" gives the fallback name with size 12, and "宋体" alone gives the fallback size, as does
    // a size that is zero or negative. Parts after a second comma are ignored.
    const QStringList parts = trimmed.split(u',');
    const QString name = parts[0].trimmed().isEmpty() ? fallbackName : parts[0].trimmed();
    const double size = parts.size() > 1 ? numberIn(parts[1]) : 0;
    return {name, size > 0 ? size : fallbackSize};
}

// Characters below 0x80 count 1 and others 2, so "录音A" counts 5.
int ReportBuilder::gbkLength(QStringView text)
{
    int length = 0;
    for (QChar ch : text)
        length += ch.unicode() < 0x80 ? 1 : 2;
    return length;
}

void ReportBuilder::showRefusal(QWidget* parent) const
{
    if (m_refusal == Refusal::NoColumns)
        Prompt::show(QStringLiteral("当前没有可打印的内容，请选择要打印的列。"), QStringLiteral("温馨提示"),
                     Prompt::Buttons::Ok, Prompt::Icon::None, parent);
    else if (m_refusal == Refusal::NoTemplate)
        Prompt::show(QStringLiteral("读取打印模板失败。"), QStringLiteral("失败"), Prompt::Buttons::Ok,
                     Prompt::Icon::Error, parent);
}

std::optional<ReportLayout> ReportBuilder::build()
{
    // Cleared first, so a builder used again does not report the refusal of an earlier run.
    m_refusal = Refusal::None;
    const ReportSettings& s = m_settings;
    // For a grid without rows the upper bound of the clamp below is raised to 1, since std::clamp
    // needs bounds in order.
    const int gridRows = m_grid.rows();
    // A grid without a title row still has its first row as captions.
    const int fixedRows = std::clamp(m_grid.fixedRows(), 1, std::max(gridRows, 1));
    // An empty box, or one that gives no height, means 6 mm: rows of no height would hide the report.
    const int typedHeight = truncated(numberIn(s.rowHeight) * 10);
    // A typed 8 gives 80. Anything under 0.1 truncates to 0 and takes the default as well.
    const int rowHeight = typedHeight > 0 ? typedHeight : 60;

    std::vector<int> chosen;
    QStringList captions;
    // chosen[k] is the grid column and captions[k] its caption; the two lists must grow together.
    // A column without a caption in the settings gets an empty one, which keeps them in step.
    for (qsizetype i = 0; i < s.printedColumns.size() && i < m_grid.columns(); ++i) {
        if (!s.printedColumns[i])
            continue;
        chosen.push_back(int(i));
        captions.append(i < s.columnCaptions.size() ? s.columnCaptions[i] : QString());
    }
    if (chosen.empty()) {
        m_refusal = Refusal::NoColumns;
        return std::nullopt;
    }
    const QString title = s.title.trimmed();
    const auto [titleFont, titleSize] = fontOf(s.titleFont, QStringLiteral("黑体"), 14);
    const auto [subtitleFont, subtitleSize] = fontOf(s.subtitleFont, QStringLiteral("宋体"), 9);
    const QString dateLine =
        s.dateLine ? QStringLiteral("    制表时间：") + m_today.toString(QStringLiteral("yyyy-MM-dd"))
                   : QString();

    ReportTemplate base;
    if (!base.load(m_templatePath)) {
        m_refusal = Refusal::NoTemplate;
        return std::nullopt;
    }

    const bool serial = s.serialColumn;
    // n counts the visible columns: four chosen ones plus the serial column make 5, and the layout
    // gets 6 with the hidden first.
    const int n = int(chosen.size()) + (serial ? 1 : 0);
    ReportLayout layout(int(base.rowHeights.size()), n + 1, base.fontName, base.fontPoints);
    layout.documentName = m_documentName;
    for (int r = 1; r <= layout.rows(); ++r)
        layout.setRowHeight(r, base.rowHeights[size_t(r - 1)]);

    // Title and subtitle each span the visible columns, from 2 to n + 1.
    layout.merge(1, 2, 1, n);
    layout.merge(3, 2, 1, n);
    layout.setText(1, 2, title);
    const QString subtitleLine = s.subtitle.trimmed() + dateLine;
    layout.setText(3, 2, subtitleLine);
    layout.cell(1, 2).bold = true;
    layout.forRange(1, 2, 1, n,
                    [&](ReportLayout::Cell& c) { c.alignment = ReportLayout::AlignLeft + s.titleAlignment; });
    layout.forRange(3, 2, 1, n, [&](ReportLayout::Cell& c) {
        c.alignment = ReportLayout::AlignLeft + s.subtitleAlignment;
    });

    const int firstData = serial ? 3 : 2;
    if (serial) {
        layout.setText(5, 2, QStringLiteral("序号"));
        layout.setColumnWidth(2, kSerialWidth);
    }
    // The first caption row comes from the settings, not from the grid; that is why the loop over
    // the grid below starts at row 1.
    for (int k = 0; k < int(chosen.size()); ++k)
        layout.setText(5, firstData + k, captions[k]);
    layout.setRowHeight(5, rowHeight);

    const double bodyPoints = layout.cell(5, 2).fontPoints;
    layout.reserveRows(layout.rows() + std::max(gridRows - 1, 0));
    for (int g = 1; g < gridRows; ++g) {
        const int t = layout.appendRow();
        layout.setRowHeight(t, rowHeight);
        // With two title rows, grid row 2 gets number 1. Grid row 1 gets 0, but that cell lies in
        // the caption range merged further down.
        if (serial)
            layout.setText(t, 2, QString::number(g - fixedRows + 1));
        for (int k = 0; k < int(chosen.size()); ++k) {
            const int c = chosen[size_t(k)];
            const int d = firstData + k;
            QString text = m_grid.text(g, c);
            // Further title rows are copied as they are; ticks, crosses and currency signs are for
            // data rows. An empty amount gets no sign.
            if (g >= fixedRows) {
                const Grid::ColumnKind kind = m_grid.columnKind(c);
                if (kind == Grid::ColumnKind::Logical && text == u"真")
                    text = QStringLiteral("√");
                else if (kind == Grid::ColumnKind::Logical && text == u"假")
                    text = QStringLiteral("×");
                else if (kind == Grid::ColumnKind::Currency && !text.isEmpty())
                    text.prepend(QStringLiteral("￥"));
            }
            layout.setText(t, d, text);
        }
    }
    if (!m_autoFit) {
        for (int k = 0; k < int(chosen.size()); ++k) {
            const int d = firstData + k;
            // Estimates the caption's width from its byte length: at 9 points a caption of 4 bytes
            // gives 9 * 5 * 4 / 1.805, cut to 99. The wider of this and the grid's own width wins;
            // 90 grid pixels give 283.
            const int byCaption = truncated(bodyPoints * 5 * gbkLength(layout.text(5, d)) / 1.805);
            layout.setColumnWidth(d, std::max(byCaption, truncated(m_grid.columnWidth(chosen[size_t(k)]) *
                                                                   kGridPixelsToWidth)));
        }
    } else {
        fitColumnsToTexts(layout);
    }

    // Must follow the row height set for row 5 above, because it replaces the heights of the
    // caption rows.
    mergeCaptionRanges(layout, chosen, firstData, fixedRows);
    if (serial)
        layout.merge(5, 2, fixedRows, 1);
    // The subtitle row is folded away when neither a subtitle nor a date line is there.
    if (subtitleLine.isEmpty())
        layout.setRowHeight(3, 0);
    // Fitting gives every column at least 10, the first one included, so its width is put back to
    // 0 here and again after the second fitting.
    layout.setColumnWidth(1, 0);

    ReportLayout::Page& page = layout.page;
    page.size = paperOf(s.paper);
    page.orientation = s.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    // A typed 12.5 becomes 125, and a negative margin becomes 0.
    page.left = std::max(truncated(numberIn(s.leftMargin) * 10), 0);
    page.top = std::max(truncated(numberIn(s.topMargin) * 10), 0);
    page.right = std::max(truncated(numberIn(s.rightMargin) * 10), 0);
    page.bottom = std::max(truncated(numberIn(s.bottomMargin) * 10), 0);
    page.pageNumberPosition = s.pageNumberPosition;
    page.duplex = s.duplex;
    // A blank box leaves the layout's own default in place.
    if (!s.rowsPerPage.trimmed().isEmpty())
        page.rowsPerPage = std::max(truncated(numberIn(s.rowsPerPage)), 0);

    // The four heading rows count as well: two title rows make 6 header rows.
    layout.setHeaderRows(fixedRows + 4);
    layout.forRange(5, 2, fixedRows, n, [&](ReportLayout::Cell& c) { c.background = s.captionBackground; });

    // Counts from row 5 to the end, captions included.
    const int bodyRows = layout.rows() - 4;
    // Style 1 rules every cell, 2 frames the body and rules a caption block of several rows, 3
    // draws horizontal lines inside a frame, 4 draws vertical ones below the first caption row.
    // Other values draw no lines.
    switch (s.lineStyle) {
    case 1:
        layout.setBorders(5, 2, bodyRows, n, ReportLayout::AllBorders);
        break;
    case 2:
        layout.setBorders(5, 2, fixedRows, n,
                          fixedRows > 1 ? ReportLayout::AllBorders : ReportLayout::Outline);
        layout.setBorders(5, 2, bodyRows, n, ReportLayout::Outline);
        break;
    case 3:
        if (fixedRows > 1)
            layout.setBorders(5, 2, fixedRows, n, ReportLayout::AllBorders);
        layout.setBorders(5, 2, bodyRows, n, ReportLayout::Outline | ReportLayout::InnerHorizontal);
        break;
    case 4:
        layout.setBorders(5, 2, fixedRows, n, ReportLayout::AllBorders);
        layout.setBorders(6, 2, gridRows - 1, n, ReportLayout::Outline | ReportLayout::InnerVertical);
        break;
    default:
        break;
    }

    layout.forRange(1, 1, 1, n + 1, [&](ReportLayout::Cell& c) {
        c.fontName = titleFont;
        c.fontPoints = titleSize;
    });
    layout.forRange(3, 1, 1, n + 1, [&](ReportLayout::Cell& c) {
        c.fontName = subtitleFont;
        c.fontPoints = subtitleSize;
    });
    // A blank box, or a size that is not positive, keeps the template's font size.
    const double bodySize = s.fontSize.trimmed().isEmpty() ? 0 : numberIn(s.fontSize);
    layout.forRange(5, 1, gridRows, n + 1, [&](ReportLayout::Cell& c) {
        if (bodySize > 0)
            c.fontPoints = bodySize;
        c.alignment = ReportLayout::AlignCentre;
    });
    // The first fitting measured the template's font size, so the widths no longer match once
    // another size is set.
    if (bodySize > 0 && m_autoFit)
        fitColumnsToTexts(layout); // the texts grew or shrank with their font
    layout.setColumnWidth(1, 0);
    return layout;
}

// Gives each column the width of its widest text from row 5 down; title and subtitle are left out,
// as they span the columns. A text is estimated, not measured: with an "A" 20 wide, 11 digits need
// 20 * 11 * 0.85 + 10 = 197.
void ReportBuilder::fitColumnsToTexts(ReportLayout& layout) const
{
    // Measured at 254 dots per inch, one dot is a tenth of a millimetre, the report's unit.
    QImage board(1, 1, QImage::Format_RGB32);
    board.setDotsPerMeterX(10000);
    board.setDotsPerMeterY(10000);
    // Remembers the width of "A" for each font and size, so that a font is built and measured once
    // and not for every cell.
    QHash<QPair<QString, double>, double> widthOfA;
    // Row by row, as the cells lie in memory; most cells share the font of the cell before them.
    const QString* lastName = nullptr;
    double lastPoints = 0;
    double lastWidthOfA = 0;
    // Report columns count from 1, so slot 0 stays unused.
    std::vector<int> widest(size_t(layout.columns()) + 1, 0);
    for (int r = 5; r <= layout.rows(); ++r) {
        for (int d = 1; d <= layout.columns(); ++d) {
            const ReportLayout::Cell& cell = layout.cell(r, d);
            int width = 10;
            if (!cell.text.isEmpty()) {
                if (!lastName || cell.fontPoints != lastPoints || cell.fontName != *lastName) {
                    const QPair<QString, double> key{cell.fontName, cell.fontPoints};
                    auto found = widthOfA.constFind(key);
                    if (found == widthOfA.constEnd()) {
                        QFont font(cell.fontName);
                        font.setPointSizeF(cell.fontPoints);
                        found = widthOfA.insert(key, QFontMetricsF(font, &board).horizontalAdvance(u'A'));
                    }
                    // Points into the layout's own cell, which is valid because nothing is added
                    // to the layout during the loop.
                    lastName = &cell.fontName;
                    lastPoints = cell.fontPoints;
                    lastWidthOfA = *found;
                }
                width = truncated(lastWidthOfA * gbkLength(cell.text) * 0.85 + 10);
            }
            widest[size_t(d)] = std::max(widest[size_t(d)], width);
        }
    }
    for (int d = 1; d <= layout.columns(); ++d)
        layout.setColumnWidth(d, widest[size_t(d)]);
}

// Carries the merged title cells of the grid over to the report, then sets the caption row heights
// from the grid's row height.
void ReportBuilder::mergeCaptionRanges(ReportLayout& layout, const std::vector<int>& chosen, int firstColumn,
                                       int fixedRows) const
{
    const int rows = std::min(fixedRows, m_grid.rows());
    // A range of the grid's title rows becomes the range of the report columns of its chosen columns
    // (they stand side by side), cut to the title rows: nothing reaches outside the caption block.
    for (const QRect& range : m_grid.mergedRanges()) {
        if (range.top() >= rows)
            continue;
        int first = -1;
        int last = -1;
        // chosen is in ascending order, so the hits are neighbours. With columns 1, 2 and 4
        // chosen, a range over 2 to 4 finds first = 1 and last = 2, two report columns wide.
        for (int k = 0; k < int(chosen.size()); ++k) {
            if (chosen[size_t(k)] >= range.left() && chosen[size_t(k)] <= range.right()) {
                if (first < 0)
                    first = k;
                last = k;
            }
        }
        // None of the range's columns is printed.
        if (first < 0)
            continue;
        // QRect's bottom is inclusive. A range from row 0 to 3 over two title rows gives min(3, 1)
        // - 0 + 1 = 2.
        const int height = std::min(range.bottom(), rows - 1) - range.top() + 1;
        layout.merge(5 + range.top(), firstColumn + first, height, last - first + 1);
    }
    // A grid row height of 24 becomes 75; the typed row height therefore applies to the data rows.
    for (int r = 0; r < rows; ++r)
        layout.setRowHeight(5 + r, truncated(m_grid.rowHeight() * kGridPixelsToWidth));
}
