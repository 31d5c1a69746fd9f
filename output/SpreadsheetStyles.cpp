/*
 * Turns the look of grid cells into the styles of an XML spreadsheet and hands out their ids. A
 * look is first packed into a number, so a repeated one costs a comparison or a hash lookup; for a
 * new number bodyOf() writes the XML, and registerIn() lets equal texts share an id. Plain and
 * merged cells have separate lists. The grid's line settings and fixed fill are not part of the
 * number, so they must not change while ids are being handed out.
 */
#include "output/SpreadsheetStyles.h"

#include "output/SpreadsheetText.h"
#include "platform/Grid.h"

namespace {

const QByteArray kCrLf = "\r\n";

// The grid speaks of font sizes in pixels of a 96 dpi screen, as the desk's grids always did (12 for
// the 9-point default).
int fontSizeOf(const QFont& font)
{
    // pixelSize() is -1 for a font set in points; 10.5 points then give 14 pixels.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return qRound(font.pointSizeF() * 96.0 / 72.0);
}

} // namespace

SpreadsheetStyles::SpreadsheetStyles(const Grid& grid) : m_grid(grid) {}

// The index maps a body to its position in entries, which holds as long as entries are appended
// and not removed or reordered. For a known body the id passed in is dropped, so the numbering has
// no gaps.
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
    return registerStyle(row, column, false, SpreadsheetText::numberShape(m_grid.textView(row, column)));
}

QByteArray SpreadsheetStyles::registerMergedCellStyle(int row, int column)
{
    return registerStyle(row, column, true, SpreadsheetText::numberShape(m_grid.textView(row, column)));
}

QByteArray SpreadsheetStyles::registerStyle(int row, int column, bool mergedOrigin,
                                            const SpreadsheetText::NumberShape& shape)
{
    const bool fixed = row < m_grid.fixedRows() || column < m_grid.fixedColumns();
    const bool currency = m_grid.columnKind(column) == Grid::ColumnKind::Currency;
    const unsigned borders = bordersKey(row, column, fixed, mergedOrigin);
    // Number format: 0 none, 1 currency, 2 + decimals.
    const quint64 format = !shape.number    ? 0
                           : currency       ? 1
                           : shape.shortest ? 0
                                            : 2 + quint64(shape.decimals);
    // The style index starts at bit 32 and the number format at bit 8, with borders, fixed and
    // merged below. Style 3 with two decimals (format 4) in a plain cell without side borders
    // gives 3 * 2^32 + 4 * 256 = 12884902912. The format distinguishes the same cases as
    // numberFormatXml(); change both together, or cells with different bodies would share a key.
    const quint64 key = quint64(m_grid.cells().styleIndex(row, column)) << 32 | format << 8 |
                        quint64(borders) << 2 | quint64(fixed) << 1 | quint64(mergedOrigin);
    // A format of 2^24 or more would run into the style index, so such cells bypass the caches and
    // are matched by their text.
    const bool cacheable = format < (1u << 24);
    // An empty id means that nothing is remembered yet, whatever m_lastKey holds.
    if (cacheable && key == m_lastKey && !m_lastId.isEmpty())
        return m_lastId;
    if (cacheable) {
        const auto known = m_known.constFind(key);
        if (known != m_known.constEnd()) {
            m_lastKey = key;
            m_lastId = *known;
            return m_lastId;
        }
    }

    QByteArray body = bodyOf(row, column, fixed, mergedOrigin, borders, shape, currency);
    // The registry's entries 1 and 2 are Default and s21, so the n-th own style is s(n + 21).
    const QByteArray id =
        mergedOrigin ? registerIn(m_mergedStyles, m_mergedIndex, std::move(body),
                                  "m" + QByteArray::number(60444964 + 10 * qsizetype(m_mergedStyles.size())))
                     : registerIn(m_cellStyles, m_cellIndex, std::move(body),
                                  "s" + QByteArray::number(qsizetype(m_cellStyles.size()) + 22));
    if (cacheable)
        m_known.insert(key, id);
    return id;
}

// Returns 0 where bodyOf() picks the borders by itself: for fixed and merged cells, and for inner
// cells, which take the grid's general lines.
unsigned SpreadsheetStyles::bordersKey(int row, int column, bool fixed, bool mergedOrigin) const
{
    if (fixed || mergedOrigin)
        return 0;
    // The table's outer frame is closed where the grid draws lines in one direction only; a later rule
    // wins over an earlier one.
    const int lines = m_grid.gridLines();
    unsigned sides = 0;
    // Horizontal lines alone leave the sides open, so the first column gets a left side and the
    // last a right one. A fixed first column has returned above.
    if (lines == 1 && column == 0)
        sides = Bottom | Left | Top;
    if (lines == 1 && column == m_grid.columns() - 1)
        sides = Bottom | Right | Top;
    if (lines == 2 && row == 0)
        sides = Left | Right | Top;
    if (lines == 2 && row == m_grid.rows() - 1)
        sides = Bottom | Left | Right;
    return sides;
}

// The text identifies the style as well as describing it, so even different spacing makes another
// style. Fixed cells get a full box unless the grid has no lines; merged ones get it even then.
QByteArray SpreadsheetStyles::bodyOf(int row, int column, bool fixed, bool mergedOrigin, unsigned borders,
                                     const SpreadsheetText::NumberShape& shape, bool currency) const
{
    const int lines = m_grid.gridLines();
    QByteArray body = alignmentXml(row, column);
    if (fixed)
        body += bordersXml(lines == 0 ? 0 : 3);
    else if (mergedOrigin)
        body += bordersXml(3);
    else
        body += borders ? sidesXml(borders) : bordersXml(lines);
    body += fontXml(row, column);
    const QColor fill = fixed ? m_grid.fixedBackground() : m_grid.background(row, column);
    // A cell without a fill of its own shows the view's white.
    body += "   <Interior ss:Color=\"" +
            SpreadsheetText::colorToWebSafeHex(fill.isValid() ? fill : QColor(Qt::white)) +
            "\" ss:Pattern=\"Solid\"/>" + kCrLf;
    body += numberFormatXml(shape, currency);
    return body;
}

QByteArray SpreadsheetStyles::alignmentXml(int row, int column) const
{
    // The flags are tested in this order and the first match wins. The grid's vertical alignment
    // is not used, and without a horizontal flag no element is written.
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
    // One fixed order gives equal text for equal sides, which registerIn() needs to recognise a
    // style.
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

QByteArray SpreadsheetStyles::numberFormatXml(const SpreadsheetText::NumberShape& shape, bool currency)
{
    if (!shape.number)
        return {};
    // Two sections, for positive and negative amounts: 12.5 shows as ￥12.50 after a blank, -12.5
    // as ￥-12.50. Tested before shortest, so currency keeps this format for such numbers too.
    if (currency)
        return QByteArray("<NumberFormat ss:Format=\" &quot;") + QStringLiteral("￥").toUtf8() +
               "&quot;###0.00;&quot;" + QStringLiteral("￥").toUtf8() + "&quot;\\-###0.00\"/>" + kCrLf;
    if (shape.shortest)
        return {};
    // Three decimals give the format 0.000.
    return "   <NumberFormat ss:Format=\"0." + QByteArray(shape.decimals, '0') + "\"/>" + kCrLf;
}
