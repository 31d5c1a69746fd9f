/*
 * Builds the whole workbook in memory as one byte array and then saves it in one go. The rows are
 * generated first, because each cell registers its style while it is written, yet the style block
 * stands ahead of the table in the document; so the rows wait in a buffer of their own until the
 * styles have been put out. The sheet is one row and one column larger than the grid, which shifts
 * grid column c to sheet column c + 2 in the format's count from 1. Several pieces open an element
 * that a later piece closes, so their order is fixed.
 */
#include "output/SpreadsheetXml.h"

#include "output/SpreadsheetStyles.h"
#include "output/SpreadsheetText.h"
#include "platform/Grid.h"

#include <QSaveFile>

#include <vector>

namespace {

// The spreadsheet namespace is declared twice, as the default and as ss:, because XML applies a
// default namespace to elements but not to attributes: elements go without a prefix, while their
// attributes need one.
const QByteArray kHeader = "<?xml version=\"1.0\"?>\r\n"
                           "<?mso-application progid=\"Excel.Sheet\"?>\r\n"
                           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
                           " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
                           " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\r\n"
                           " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
                           " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\r\n";

// Follows the closed table and ends the Worksheet and Workbook elements, so nothing may be
// appended after it.
const QByteArray kFooter = "  <WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">\r\n"
                           "   <Unsynced/>\r\n"
                           "   <Selected/>\r\n"
                           "   <DoNotDisplayGridlines/>\r\n"
                           "   <DoNotDisplayHeadings/>\r\n"
                           "   <ProtectObjects>False</ProtectObjects>\r\n"
                           "   <ProtectScenarios>False</ProtectScenarios>\r\n"
                           "  </WorksheetOptions>\r\n"
                           " </Worksheet>\r\n"
                           "</Workbook>\r\n";

// Opens the Styles element and leaves it open for the styles that follow; document() closes it.
// Font size 12 comes out as 9.5: 12 x 8 is 96 tenths of a point, and a last digit of 6 becomes a
// half.
QByteArray defaultStyle()
{
    return " <Styles>\r\n"
           "  <Style ss:ID=\"Default\" ss:Name=\"Normal\">\r\n"
           "   <Alignment ss:Vertical=\"Center\"/>\r\n"
           "   <Borders/>\r\n"
           "   <Font ss:FontName=\"" +
           QStringLiteral("宋体").toUtf8() + "\" x:CharSet=\"134\" ss:Size=\"" +
           SpreadsheetText::fontSizeToPoints(12) +
           "\"/>\r\n"
           "   <Interior/>\r\n"
           "   <NumberFormat/>\r\n"
           "   <Protection/>\r\n"
           "  </Style>\r\n";
}

// Used by the margin row and margin column alone. Its id is fixed, and the registered cell styles
// count on from s22, so the two cannot collide.
const QByteArray kMarginStyle = "  <Style ss:ID=\"s21\">\r\n"
                                "   <Borders/>\r\n"
                                "  </Style>\r\n";
const QByteArray kMarginCell = "    <Cell ss:StyleID=\"s21\"/>\r\n";

// The body already holds complete lines with their CR LF, so only the enclosing element is added
// here.
void appendStyles(QByteArray& out, const std::vector<SpreadsheetStyles::Entry>& entries)
{
    for (const SpreadsheetStyles::Entry& entry : entries)
        out += "  <Style ss:ID=\"" + entry.id + "\">\r\n" + entry.body + "  </Style>\r\n";
}

// The worksheet's rows; every cell is seen here, so the styles are known once it is done.
QByteArray worksheetRows(const Grid& grid, SpreadsheetStyles& styles)
{
    // The size reserved below is an estimate of 96 bytes a cell, to avoid repeated growth; a
    // longer result still fits, as the array grows. Converting rows first makes the product a
    // qsizetype instead of an int that could overflow.
    const int rows = grid.rows();
    const int columns = grid.columns();
    QByteArray out;
    out.reserve(qsizetype(rows) * columns * 96 + 4096);

    // The margin column has to come first, since Column elements without an index apply from left
    // to right.
    out += "   <Column ss:AutoFitWidth=\"0\" ss:Width=\"10\"/>\r\n";
    for (int c = 0; c < columns; ++c)
        out += "   <Column ss:AutoFitWidth=\"0\" ss:Width=\"" +
               SpreadsheetText::pixelsToPoints(grid.columnWidth(c)) + "\"/>\r\n";
    out += "   <Row ss:AutoFitHeight=\"0\" ss:Height=\"10\">\r\n";
    // Runs to columns inclusive, one cell more than the grid has, for the margin column: a grid of
    // 3 columns gets 4 margin cells.
    for (int c = 0; c <= columns; ++c)
        out += kMarginCell;
    out += "   </Row>\r\n";

    // Cells already written as part of a merged range.
    std::vector<bool> covered(size_t(rows) * size_t(columns), false);
    std::vector<QByteArray> cellStart(static_cast<size_t>(columns));
    // The start of a cell is the same in each row, so it is built once per column. The explicit
    // index is needed because covered cells are left out, and the cell after a merged range would
    // otherwise slide left into it. Column 0 gets index 2, behind the margin.
    for (int c = 0; c < columns; ++c)
        cellStart[size_t(c)] = "    <Cell ss:Index=\"" + QByteArray::number(c + 2) + "\"";
    // One string serves all rows, as the grid has a single row height; it includes the row's
    // margin cell.
    const QByteArray rowStart = "   <Row ss:AutoFitHeight=\"0\" ss:Height=\"" +
                                SpreadsheetText::pixelsToPoints(grid.rowHeight()) + "\">\r\n" + kMarginCell;
    // Without merged ranges the lookup for each cell is skipped, and every cell keeps a span of 1
    // by 1.
    const bool anyMerges = !grid.mergedRanges().empty();
    for (int r = 0; r < rows; ++r) {
        out += rowStart;
        for (int c = 0; c < columns; ++c) {
            int columnSpan = 1;
            int rowSpan = 1;
            if (anyMerges) {
                // Tested before the range is looked up: a covered cell must not be written, nor
                // register a style that no cell would use.
                if (covered[size_t(r) * size_t(columns) + size_t(c)])
                    continue;
                const QRect range = grid.mergedRange(r, c);
                // A range is written at its top left cell and covers the rest of it.
                if (range.topLeft() == QPoint(c, r)) {
                    // In the rectangle x is the column and y the row, so the width counts columns
                    // and the height rows.
                    columnSpan = range.width();
                    rowSpan = range.height();
                }
            }
            // A range of a single cell counts as plain, both for its style and for its ending.
            const bool merged = columnSpan > 1 || rowSpan > 1;
            const QStringView text = grid.textView(r, c);
            const SpreadsheetText::NumberShape shape = SpreadsheetText::numberShape(text);
            out += cellStart[size_t(c)];
            if (merged) {
                // Marks by row-major index, with the range expected to lie inside the grid. With 4
                // columns, a 2 by 2 range at row 1, column 2 marks 6, 7, 10 and 11. The origin is
                // marked too, which does no harm because the loop has already reached it.
                for (int i = 0; i < rowSpan; ++i)
                    for (int j = 0; j < columnSpan; ++j)
                        covered[size_t(r + i) * size_t(columns) + size_t(c + j)] = true;
                // The format counts the cells added to the origin, not the whole span: 3 columns
                // are written as 2.
                if (columnSpan > 1)
                    out += " ss:MergeAcross=\"" + QByteArray::number(columnSpan - 1) + "\"";
                if (rowSpan > 1)
                    out += " ss:MergeDown=\"" + QByteArray::number(rowSpan - 1) + "\"";
            }
            out += " ss:StyleID=\"";
            // The shape found above is handed on, so the text is not scanned again for its number
            // format. The attribute's quote is still open here, and each branch below closes it.
            out += styles.registerStyle(r, c, merged, shape);
            if (text.isEmpty()) {
                // A plain empty cell ends with a blank, a merged one without.
                out += merged ? "\"/>\r\n" : "\"/> \r\n";
                continue;
            }
            if (shape.number) {
                out += "\"><Data ss:Type=\"Number\">";
                SpreadsheetText::appendEscapedXml(out, text); // digits, "-" and "." only
            } else {
                out += "\"><Data ss:Type=\"String\">";
                SpreadsheetText::appendEscapedXml(out, text);
            }
            out += "</Data></Cell>\r\n";
        }
        out += "   </Row>\r\n";
    }
    // Closes the Table element that document() opens before it inserts these rows.
    out += "  </Table>\r\n";
    return out;
}

} // namespace

QByteArray SpreadsheetXml::document(const Grid& grid, const QString& sheetName)
{
    SpreadsheetStyles styles(grid);
    const QByteArray rows = worksheetRows(grid, styles);

    QByteArray out = kHeader;
    out += defaultStyle();
    appendStyles(out, styles.mergedStyles());
    out += kMarginStyle;
    appendStyles(out, styles.cellStyles());
    out += " </Styles>\r\n";
    out += " <Worksheet ss:Name=\"" + SpreadsheetText::escapedXml(sheetName) + "\">\r\n";
    // Both counts include the margin and must agree with what worksheetRows() wrote: a grid of 5
    // rows and 3 columns is declared as 6 rows and 4 columns.
    out += "  <Table ss:ExpandedColumnCount=\"" + QByteArray::number(grid.columns() + 1) +
           "\" ss:ExpandedRowCount=\"" + QByteArray::number(grid.rows() + 1) + "\" x:FullColumns=\"1\"\r\n";
    out += "   x:FullRows=\"1\" ss:DefaultColumnWidth=\"" +
           SpreadsheetText::pixelsToPoints(Grid::DefaultColumnWidth) + "\" ss:DefaultRowHeight=\"" +
           SpreadsheetText::pixelsToPoints(grid.rowHeight()) + "\">\r\n";
    out += rows;
    out += kFooter;
    return out;
}

bool SpreadsheetXml::write(const Grid& grid, const QString& sheetName, const QString& fileName,
                           QString* error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Built only after the file could be opened, so an unwritable path fails before the costly
    // part.
    const QByteArray bytes = document(grid, sheetName);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        // The reason is copied before cancelWriting(), which can set an error text of its own.
        // Cancelling keeps a partly written temporary file from replacing the target.
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
