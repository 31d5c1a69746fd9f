#include "output/SpreadsheetStyles.h"

#include "output/SpreadsheetText.h"
#include "platform/Grid.h"

namespace {

const QByteArray kCrLf = "\r\n";

// The grid speaks of font sizes in pixels of a 96 dpi screen, as the desk's grids always did (12 for
// the 9-point default).
int fontSizeOf(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return qRound(font.pointSizeF() * 96.0 / 72.0);
}

} // namespace

SpreadsheetStyles::SpreadsheetStyles(const Grid& grid) : m_grid(grid) {}

QByteArray SpreadsheetStyles::registerIn(std::vector<Entry>& entries, QHash<QByteArray, qsizetype>& index,
                                         QByteArray body, QByteArray id)
{
    const auto found = index.constFind(body);
    if (found != index.constEnd())
        return entries[size_t(*found)].id;
    index.insert(body, qsizetype(entries.size()));
    entries.push_back({id, std::move(body)});
    return entries.back().id;
}

QByteArray SpreadsheetStyles::registerCellStyle(int row, int column)
{
    // The registry's entries 1 and 2 are Default and s21, so the n-th own style is s(n + 21).
    return registerIn(m_cellStyles, m_cellIndex, bodyOf(row, column, false),
                      "s" + QByteArray::number(qsizetype(m_cellStyles.size()) + 22));
}

QByteArray SpreadsheetStyles::registerMergedCellStyle(int row, int column)
{
    return registerIn(m_mergedStyles, m_mergedIndex, bodyOf(row, column, true),
                      "m" + QByteArray::number(60444964 + 10 * qsizetype(m_mergedStyles.size())));
}

QByteArray SpreadsheetStyles::bodyOf(int row, int column, bool mergedOrigin) const
{
    const int rows = m_grid.rows();
    const int columns = m_grid.columns();
    const int lines = m_grid.gridLines();
    const bool fixed = row < m_grid.fixedRows() || column < m_grid.fixedColumns();

    QByteArray body = alignmentXml(row, column);
    if (fixed) {
        body += bordersXml(lines == 0 ? 0 : 3);
    } else if (mergedOrigin) {
        body += bordersXml(3);
    } else {
        // The table's outer frame is closed where the grid draws lines in one direction only.
        unsigned sides = 0;
        if (lines == 1 && column == 0)
            sides = Bottom | Left | Top;
        if (lines == 1 && column == columns - 1)
            sides = Bottom | Right | Top;
        if (lines == 2 && row == 0)
            sides = Left | Right | Top;
        if (lines == 2 && row == rows - 1)
            sides = Bottom | Left | Right;
        body += sides ? sidesXml(sides) : bordersXml(lines);
    }
    body += fontXml(row, column);
    const QColor fill = fixed ? m_grid.fixedBackground() : m_grid.background(row, column);
    // A cell without a fill of its own shows the view's white.
    body += "   <Interior ss:Color=\"" +
            SpreadsheetText::colorToWebSafeHex(fill.isValid() ? fill : QColor(Qt::white)) +
            "\" ss:Pattern=\"Solid\"/>" + kCrLf;
    body += numberFormatXml(column, row);
    return body;
}

QByteArray SpreadsheetStyles::alignmentXml(int row, int column) const
{
    const Qt::Alignment a = m_grid.alignment(row, column);
    QByteArray horizontal;
    if (a & Qt::AlignHCenter)
        horizontal = "Center";
    else if (a & Qt::AlignRight)
        horizontal = "Right";
    else if (a & Qt::AlignLeft)
        horizontal = "Left";
    else if (a & Qt::AlignJustify)
        return "   <Alignment ss:Vertical=\"Center\" ss:ShrinkToFit=\"1\"/>" + kCrLf;
    else
        return {};
    return "   <Alignment ss:Horizontal=\"" + horizontal +
           "\" ss:Vertical=\"Center\" ss:ShrinkToFit=\"1\"/>" + kCrLf;
}

QByteArray SpreadsheetStyles::bordersXml(int lineType) const
{
    switch (lineType) {
    case 1:
        return sidesXml(Bottom | Top);
    case 2:
        return sidesXml(Left | Right);
    case 3:
        return sidesXml(Bottom | Left | Right | Top);
    default:
        return "  <Borders/>" + kCrLf;
    }
}

QByteArray SpreadsheetStyles::sidesXml(unsigned sides) const
{
    static const struct
    {
        Side side;
        const char* name;
    } order[] = {{Bottom, "Bottom"}, {Left, "Left"}, {Right, "Right"}, {Top, "Top"}};
    const QByteArray width = QByteArray::number(m_grid.gridLineWidth());
    const QByteArray colour = SpreadsheetText::colorToWebSafeHex(m_grid.gridLineColor());
    QByteArray xml = "   <Borders>" + kCrLf;
    for (const auto& entry : order) {
        if (!(sides & entry.side))
            continue;
        xml += "    <Border ss:Position=\"" + QByteArray(entry.name) +
               "\" ss:LineStyle=\"Continuous\" ss:Weight=\"" + width + "\"" + kCrLf;
        xml += "     ss:Color=\"" + colour + "\"/>" + kCrLf;
    }
    xml += "   </Borders>" + kCrLf;
    return xml;
}

QByteArray SpreadsheetStyles::fontXml(int row, int column) const
{
    const QFont font = m_grid.font(row, column);
    QByteArray xml = "   <Font ss:FontName=\"" + SpreadsheetText::escapedXml(font.family()) +
                     "\" x:CharSet=\"134\" ss:Size=\"" + SpreadsheetText::fontSizeToPoints(fontSizeOf(font)) +
                     "\" ss:Color=\"" + SpreadsheetText::colorToWebSafeHex(m_grid.textColor(row, column)) +
                     "\"";
    QByteArray styles;
    if (font.bold())
        styles += " ss:Bold=\"1\"";
    if (font.italic())
        styles += " ss:Italic=\"1\"";
    if (font.underline())
        styles += " ss:Underline=\"Single\"";
    if (font.strikeOut())
        styles += " ss:StrikeThrough=\"1\"";
    if (styles.isEmpty())
        return xml + "/>" + kCrLf;
    return xml + kCrLf + "   " + styles + "/>" + kCrLf;
}

QByteArray SpreadsheetStyles::numberFormatXml(int column, int row) const
{
    const QStringView text = m_grid.textView(row, column);
    if (!SpreadsheetText::isWorkbookNumber(text))
        return {};
    if (m_grid.columnKind(column) == Grid::ColumnKind::Currency)
        return QByteArray("<NumberFormat ss:Format=\" &quot;") + QStringLiteral("￥").toUtf8() +
               "&quot;###0.00;&quot;" + QStringLiteral("￥").toUtf8() + "&quot;\\-###0.00\"/>" + kCrLf;
    if (SpreadsheetText::canonicalNumber(text) == text)
        return {};
    const qsizetype point = text.indexOf(u'.');
    const qsizetype decimals = point < 0 ? 0 : text.size() - point - 1;
    return "   <NumberFormat ss:Format=\"0." + QByteArray(decimals, '0') + "\"/>" + kCrLf;
}
