/*
 * Checks the export of a Grid to a spreadsheet XML workbook, from single conversions up to the
 * file on disk. Low-level tests call SpreadsheetText and SpreadsheetStyles directly; the middle
 * ones build a small Grid, pass it to SpreadsheetXml::document and inspect the returned bytes; the
 * last two go through WorkbookExport and look at both the directory and the recorded prompts.
 * Grids are built locally in the tests that need them, mostly through makePlain, so no look or
 * text carries over from one test to the next. The helpers keep the carriage return at the end of
 * a line, so expected strings have to spell it out.
 */
#include "output/SpreadsheetStyles.h"
#include "output/SpreadsheetText.h"
#include "output/SpreadsheetXml.h"
#include "output/WorkbookExport.h"
#include "platform/Grid.h"

#include "support/PromptRecorder.h"
#include "support/TestData.h"
#include "support/TestFiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// The size is set in pixels, not points, so the requested value does not depend on the resolution
// of the screen the tests run on.
QFont songti(bool bold = false)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    font.setBold(bold);
    return font;
}

// A grid with one plain look everywhere, so that a test sees only what it changes.
void makePlain(Grid& grid, int rows, int columns, int fixedRows = 0)
{
    grid.setSize(rows, columns);
    grid.setFixedRows(fixedRows);
    grid.setDefaultFont(songti());
    grid.setFixedBackground(QColor(0x80, 0x80, 0x80));
    grid.setRowHeight(17);
}

// The sides named in a style body's Border lines, in file order.
QStringList sidesOf(const QByteArray& body)
{
    QStringList sides;
    // Static, so the pattern is compiled once and shared by the data rows. The capture holds only
    // the word between the quotes, and nothing is sorted: the expected lists depend on the order
    // in which the body names its sides.
    static const QRegularExpression side(QStringLiteral("ss:Position=\"(\\w+)\""));
    for (const QRegularExpressionMatch& m : side.globalMatch(QString::fromUtf8(body)))
        sides.append(m.captured(1));
    return sides;
}

// Looks an id up in the cell styles first, then in the merged ones. An id found in neither gives
// an empty body, which sidesOf reads as "no sides", so a test that expects no sides must also
// check that the body has content.
QByteArray bodyOf(const SpreadsheetStyles& styles, const QByteArray& id)
{
    for (const auto& entry : styles.cellStyles())
        if (entry.id == id)
            return entry.body;
    for (const auto& entry : styles.mergedStyles())
        if (entry.id == id)
            return entry.body;
    return {};
}

// Splits at the line feed only, so a carriage return stays on its line and each line found ends in
// \r\n again when the document uses that ending. No match gives an empty result.
QByteArray linesContaining(const QByteArray& document, const QByteArray& part)
{
    QByteArray found;
    for (const QByteArray& line : document.split('\n'))
        if (line.contains(part))
            found += line + '\n';
    return found;
}

// Raises the process's file size limit back when the test ends.
struct FileSizeLimit
{
    // A write past the limit raises SIGXFSZ, whose default action ends the process. Ignoring the
    // signal makes the write fail with an error instead, which is what a caller would see on a
    // full disk.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limit = m_before;
        // Only the soft limit is lowered. An unprivileged process may raise that again up to the
        // hard limit, but could not restore a hard limit once lowered, and the destructor would
        // then fail.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }
    rlimit m_before{};
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot named with the ending _data fills
// the table for the slot of the same name, which then runs once per row.
class TestSpreadsheetXml : public QObject
{
    Q_OBJECT

private slots:
    void smallGridGivesTheExactWorkbook()
    {
        Grid grid;
        makePlain(grid, 3, 3, 1);
        grid.setColumnWidth(0, 64);
        grid.setColumnWidth(1, 18);
        grid.setColumnWidth(2, 19); // a half in the second decimal: rounded up to 14.5
        grid.setText(0, 0, u"序号");
        grid.setText(0, 1, u"A&B<1>");
        grid.setFont(0, 1, songti(true));
        grid.setText(0, 2, u"covered");
        // The arguments are row, column, row count and column count, so this range takes in
        // columns 1 and 2 of row 0 and hides the text "covered" set just above.
        grid.mergeCells(0, 1, 1, 2);
        grid.setText(1, 0, u"12.50");
        grid.setText(1, 1, u"呼入");
        grid.setTextColor(1, 1, QColor(255, 0, 0));
        grid.setBackground(1, 1, QColor(255, 255, 204));
        grid.setAlignment(1, 1, Qt::AlignHCenter);
        grid.setText(2, 0, u"-3");
        grid.setText(2, 1, u"合  计");
        // U+0001 may not appear in XML 1.0, not even as a character reference, so this cell tests
        // what the writer does with text that cannot be written as it stands.
        grid.setText(2, 2, u"x\u0001y");

        // The sheet name holds a double quote, which would end the attribute early if it were
        // written unescaped.
        const QByteArray written = SpreadsheetXml::document(grid, QStringLiteral("录音\"表"));
        const QByteArray expected = readFileBytes(testDataFile(QStringLiteral("workbook-small.xls")));
        // Stops here if the reference workbook yields no bytes, rather than reporting a confusing
        // difference in the first line.
        QVERIFY(!expected.isEmpty());
        const QList<QByteArray> writtenLines = written.split('\n');
        const QList<QByteArray> expectedLines = expected.split('\n');
        // Comparing line by line first makes a failure name the first differing line instead of
        // two whole documents. The shorter length bounds the index; the full comparison afterwards
        // catches surplus lines and byte differences that decoding from UTF-8 could hide.
        for (qsizetype i = 0; i < std::min(writtenLines.size(), expectedLines.size()); ++i)
            QCOMPARE(QString::fromUtf8(writtenLines[i]), QString::fromUtf8(expectedLines[i]));
        QCOMPARE(written, expected);
    }

    void equalLooksShareOneStyle()
    {
        Grid grid;
        makePlain(grid, 4, 2);
        grid.setText(0, 0, u"2.00");
        grid.setText(0, 1, u"2.00");
        grid.setText(1, 0, u"2.000");
        grid.setText(1, 1, u"甲");
        grid.setText(2, 0, u"乙");
        grid.setRowBackground(3, 0, 1, QColor(Qt::yellow));
        // With c = 0 this merges columns 0 and 1 of row 2, and with c = 1 the same columns of row
        // 3, the row with the yellow background.
        for (int c = 0; c < 2; ++c) // three merged origins, each of its own look
            grid.mergeCells(2 + (c == 1 ? 1 : 0), 0, 1, 2);
        SpreadsheetStyles styles(grid);
        QCOMPARE(styles.registerCellStyle(0, 0), QByteArray("s22"));
        QCOMPARE(styles.registerCellStyle(0, 1), QByteArray("s22"));
        QCOMPARE(styles.registerCellStyle(1, 0), QByteArray("s23")); // 2.000: another number format
        QCOMPARE(styles.registerCellStyle(1, 1), QByteArray("s24"));
        QCOMPARE(styles.registerCellStyle(0, 0), QByteArray("s22")); // asked again: nothing added
        // Five requests leave three entries: "2.00" twice and its repeat share s22, "2.000" has
        // s23 and the plain text has s24. Different text alone does not make a new style, but a
        // different count of decimals does.
        QCOMPARE(styles.cellStyles().size(), size_t(3));

        grid.setTextColor(1, 0, QColor(Qt::blue));
        // Merged styles are numbered apart from the cell styles, in steps of ten, so cell (0, 0)
        // gets a first id here although it already has s22. The call takes a cell that is not the
        // origin of a merge as well: (0, 0), (1, 0) and (0, 1) lie outside the merged rows. The
        // last request matches the first look and gets its id back.
        QCOMPARE(styles.registerMergedCellStyle(0, 0), QByteArray("m60444964"));
        QCOMPARE(styles.registerMergedCellStyle(1, 0), QByteArray("m60444974"));
        QCOMPARE(styles.registerMergedCellStyle(3, 0), QByteArray("m60444984"));
        QCOMPARE(styles.registerMergedCellStyle(0, 1), QByteArray("m60444964"));

        // Two exports of one grid: the registries start empty each time.
        QCOMPARE(SpreadsheetXml::document(grid, u"a"_qs), SpreadsheetXml::document(grid, u"a"_qs));
    }

    // The kind column selects the function under test, so one table serves four conversions. The
    // column types must match the QFETCH types in the test, or the fetch fails at run time.
    void pointsAndColours_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("64 px") << "px" << 64 << QByteArray("48");
        QTest::newRow("18 px") << "px" << 18 << QByteArray("13.5");
        QTest::newRow("17 px") << "px" << 17 << QByteArray("13");
        QTest::newRow("10 px") << "px" << 10 << QByteArray("7.5");
        // Three quarters of the pixel count, taken up to the next half point: 19 gives 14.25 and
        // so 14.5, 17 gives 12.75 and so 13, while 18 gives exactly 13.5 and stays.
        QTest::newRow("19 px half") << "px" << 19 << QByteArray("14.5");
        QTest::newRow("22 px carries") << "px" << 22 << QByteArray("16.5");
        QTest::newRow("0 px") << "px" << 0 << QByteArray("0");
        // Font sizes follow a different rule from pixel lengths: 12 becomes 9.5 here, where three
        // quarters would be 9. The two functions are not interchangeable.
        QTest::newRow("size 12") << "size" << 12 << QByteArray("9.5");
        QTest::newRow("size 9") << "size" << 9 << QByteArray("7");
        QTest::newRow("size 11") << "size" << 11 << QByteArray("9");
        QTest::newRow("size 15") << "size" << 15 << QByteArray("12");
        // Channels snap to the steps 00, 33, 66, 99, CC and FF, but not to the nearest one: 128
        // lies closer to 0x99 (153) than to 0x66 (102) and still gives 66. The pairs 32/33 and
        // 236/237 pin the lowest and highest thresholds from both sides.
        QTest::newRow("channel 32") << "byte" << 32 << QByteArray("00");
        QTest::newRow("channel 33") << "byte" << 33 << QByteArray("33");
        QTest::newRow("channel 128") << "byte" << 128 << QByteArray("66");
        QTest::newRow("channel 236") << "byte" << 236 << QByteArray("CC");
        QTest::newRow("channel 237") << "byte" << 237 << QByteArray("FF");
        // Colour values are written as 0xRRGGBB without an alpha byte. QColor::fromRgb ignores
        // alpha, so they are still opaque.
        QTest::newRow("grey 192") << "colour" << 0xC0C0C0 << QByteArray("#CCCCCC");
        QTest::newRow("red") << "colour" << 0xFF0000 << QByteArray("#FF0000");
        QTest::newRow("blue") << "colour" << 0x0000FF << QByteArray("#0000FF");
    }
    void pointsAndColours()
    {
        QFETCH(QString, kind);
        QFETCH(int, value);
        QFETCH(QByteArray, expected);
        // A kind other than the first three falls through to the colour conversion, so a misspelt
        // kind in the table would be tested as a colour.
        if (kind == u"px")
            QCOMPARE(SpreadsheetText::pixelsToPoints(value), expected);
        else if (kind == u"size")
            QCOMPARE(SpreadsheetText::fontSizeToPoints(value), expected);
        else if (kind == u"byte")
            QCOMPARE(SpreadsheetText::webSafeHexByte(value), expected);
        else
            QCOMPARE(SpreadsheetText::colorToWebSafeHex(QColor::fromRgb(QRgb(value))), expected);
    }

    void cellValuesAndNumberFormats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("currency");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("format"); // the NumberFormat line's Format, empty: no line
        // A number format is expected where the text ends in zeros that a plain number would not
        // show: 12.50 needs 0.00 and 2.0 needs 0.0, while 0.5 and -3 read the same without one.
        QTest::newRow("trailing zeros") << "12.50" << false << QByteArray("Number") << QByteArray("0.00");
        QTest::newRow("one decimal") << "2.0" << false << QByteArray("Number") << QByteArray("0.0");
        QTest::newRow("negative whole") << "-3" << false << QByteArray("Number") << QByteArray();
        QTest::newRow("shortest already") << "0.5" << false << QByteArray("Number") << QByteArray();
        // Currency brings its own format even though 12.5 has no trailing zero. The semicolon
        // separates the positive from the negative pattern, and the quotes are expected in escaped
        // form because the format sits in an attribute.
        QTest::newRow("currency") << "12.5" << true << QByteArray("Number")
                                  << QByteArray(" &quot;￥&quot;###0.00;&quot;￥&quot;\\-###0.00");
        QTest::newRow("leading zero kept") << "057" << false << QByteArray("String") << QByteArray();
        QTest::newRow("area code") << "02087654321" << false << QByteArray("String") << QByteArray();
        // Nine digits are still a number, while the ten of 2612260001 are text. The limit concerns
        // whole numbers: 1234567890.5 has ten digits before its point and stays a number. A
        // leading zero makes text at lengths as short as 057, since a number would lose it.
        QTest::newRow("nine digits") << "123456789" << false << QByteArray("Number") << QByteArray();
        QTest::newRow("mobile number") << "13800138000" << false << QByteArray("String") << QByteArray();
        QTest::newRow("link number") << "2612260001" << false << QByteArray("String") << QByteArray();
        QTest::newRow("long amount") << "1234567890.5" << false << QByteArray("Number") << QByteArray();
        QTest::newRow("identity card")
            << "110101199003071234" << false << QByteArray("String") << QByteArray();
        QTest::newRow("thousands comma") << "1,000" << false << QByteArray("String") << QByteArray();
        QTest::newRow("time") << "12:30" << false << QByteArray("String") << QByteArray();
        QTest::newRow("leading point") << ".5" << false << QByteArray("String") << QByteArray();
        QTest::newRow("lone minus") << "-" << false << QByteArray("String") << QByteArray();
        QTest::newRow("ends in a point") << "12." << false << QByteArray("String") << QByteArray();
        QTest::newRow("two points") << "1.2.3" << false << QByteArray("String") << QByteArray();
        QTest::newRow("totals") << "合  计" << false << QByteArray("String") << QByteArray();
    }
    void cellValuesAndNumberFormats()
    {
        QFETCH(QString, text);
        QFETCH(bool, currency);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, format);
        Grid grid;
        makePlain(grid, 1, 1);
        grid.setText(0, 0, text);
        if (currency)
            grid.setColumnKind(0, Grid::ColumnKind::Currency);
        const QByteArray document = SpreadsheetXml::document(grid, u"s"_qs);
        // The cell text is searched for unescaped, which works because none of the rows contains a
        // character that XML escapes. Data must carry the text as typed, 12.50 and not 12.5, even
        // when the type is Number.
        QVERIFY2(document.contains("<Data ss:Type=\"" + type + "\">" + text.toUtf8() + "</Data>"), document);
        const QByteArray formatLine = linesContaining(document, "<NumberFormat ss:Format");
        // The grid has a single cell, so at most one such line is expected; a second one would
        // break the comparison. The indentation is part of the check: three blanks before an
        // ordinary format, none before the currency format.
        if (format.isEmpty())
            QVERIFY2(formatLine.isEmpty(), formatLine);
        else
            QCOMPARE(formatLine, QByteArray((currency ? "" : "   ") +
                                            ("<NumberFormat ss:Format=\"" + format + "\"/>\r\n")));
    }

    // The lines column is cast to Grid::GridLines: 0 is no lines, 1 rows and 2 columns, as the row
    // names say. The grid has three rows in each case, so row 2 is the last.
    void bordersFollowTheGridLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("sides");
        // With row lines each data cell has Bottom and Top, and the outer columns add the side
        // that closes the table. In a grid of one column, column 0 is both first and last, and
        // only Right is expected.
        QTest::newRow("rows, first column") << 1 << 0 << 3 << 1 << 0 << "Bottom,Left,Top";
        QTest::newRow("rows, last column") << 1 << 0 << 3 << 1 << 2 << "Bottom,Right,Top";
        QTest::newRow("rows, inside") << 1 << 0 << 3 << 1 << 1 << "Bottom,Top";
        QTest::newRow("rows, one column") << 1 << 0 << 1 << 1 << 0 << "Bottom,Right,Top";
        // With column lines each data cell has Left and Right; the first row adds Top and the last
        // adds Bottom. Below a header, the first data row gets no Top, as the header's own Bottom
        // already draws that edge.
        QTest::newRow("columns, first row") << 2 << 0 << 3 << 0 << 1 << "Left,Right,Top";
        QTest::newRow("columns, last row") << 2 << 0 << 3 << 2 << 1 << "Bottom,Left,Right";
        QTest::newRow("columns, inside") << 2 << 0 << 3 << 1 << 1 << "Left,Right";
        QTest::newRow("columns, header") << 2 << 1 << 3 << 0 << 1 << "Bottom,Left,Right,Top";
        QTest::newRow("columns, first data row") << 2 << 1 << 3 << 1 << 1 << "Left,Right";
        // A header cell has all four sides as soon as there are lines of either kind, and none
        // when lines are off.
        QTest::newRow("rows, header") << 1 << 1 << 3 << 0 << 1 << "Bottom,Left,Right,Top";
        QTest::newRow("none, header") << 0 << 1 << 3 << 0 << 1 << "";
        QTest::newRow("none, data") << 0 << 1 << 3 << 1 << 1 << "";
    }
    void bordersFollowTheGridLines()
    {
        QFETCH(int, lines);
        QFETCH(int, fixedRows);
        QFETCH(int, columns);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, sides);
        Grid grid;
        makePlain(grid, 3, columns, fixedRows);
        grid.setGridLines(Grid::GridLines(lines));
        SpreadsheetStyles styles(grid);
        // The cell must be registered before its body can be found. The id is an argument of
        // bodyOf, so registration has finished by the time the lookup begins.
        const QByteArray body = bodyOf(styles, styles.registerCellStyle(row, column));
        QCOMPARE(sidesOf(body).join(u','), sides);
        // An empty list of sides would also come from an id that was not found, so the empty
        // Borders element itself has to be there, either at the start of the body or further down.
        if (sides.isEmpty())
            QVERIFY2(body.contains("\r\n  <Borders/>\r\n") || body.startsWith("  <Borders/>\r\n"), body);
    }

    void mergedRangesAndEmptyCells()
    {
        Grid grid;
        makePlain(grid, 5, 5);
        grid.setGridLines(Grid::NoLines);
        // The range in row 3 is merged before the one in row 0, yet the lines are expected in grid
        // order, so output must not follow the order of the merge calls.
        grid.mergeCells(3, 2, 1, 2); // two cells of row 3 from column 2
        grid.mergeCells(0, 1, 2, 3); // 2 rows x 3 columns, empty
        grid.setText(3, 2, u"合并");
        grid.setText(3, 3, u"hidden");
        grid.setText(1, 2, u"hidden too");
        const QByteArray document = SpreadsheetXml::document(grid, u"s"_qs);
        QVERIFY(!document.contains("hidden"));
        // Index is the grid column plus two: counting starts at one and an extra column comes
        // first, so column 1 becomes 3. MergeAcross and MergeDown count the cells added to the
        // origin: three columns give 2, two rows give 1, and a range of one row has no MergeDown.
        // Both ranges look alike, so they share an id although only one has text.
        QCOMPARE(linesContaining(document, "MergeAcross"),
                 QByteArray("    <Cell ss:Index=\"3\" ss:MergeAcross=\"2\" ss:MergeDown=\"1\" "
                            "ss:StyleID=\"m60444964\"/>\r\n"
                            "    <Cell ss:Index=\"4\" ss:MergeAcross=\"1\" ss:StyleID=\"m60444964\"><Data "
                            "ss:Type=\"String\">合并</Data></Cell>\r\n"));
        // Row 1 of the grid keeps only its cells outside the range; row 3 has no line for column 3.
        const QList<QByteArray> lines = document.split('\n');
        // The height is the 17 pixels of makePlain as 13 points. indexOf gives -1 when no line
        // matches, and the check after it returns from the test before that could be used as an
        // index.
        const qsizetype firstGridRow = lines.indexOf("   <Row ss:AutoFitHeight=\"0\" ss:Height=\"13\">\r");
        QVERIFY(firstGridRow > 0);
        // Within row 0, column 0 comes out as index 2, then the merged origin as index 3, then
        // column 4 as index 6. Columns 2 and 3 are covered and leave no line, so the index has to
        // jump.
        QCOMPARE(lines[firstGridRow + 2], QByteArray("    <Cell ss:Index=\"2\" ss:StyleID=\"s22\"/> \r"));
        QCOMPARE(lines[firstGridRow + 3].left(47),
                 QByteArray("    <Cell ss:Index=\"3\" ss:MergeAcross=\"2\" ss:Me"));
        QCOMPARE(lines[firstGridRow + 4], QByteArray("    <Cell ss:Index=\"6\" ss:StyleID=\"s22\"/> \r"));
        // A merged origin in the data area has all four sides even without grid lines.
        SpreadsheetStyles styles(grid);
        QCOMPARE(sidesOf(bodyOf(styles, styles.registerMergedCellStyle(3, 2))).size(), 4);
    }

    void emptyGridIsAWorkbook()
    {
        Grid grid;
        grid.setSize(0, 3);
        const QByteArray document = SpreadsheetXml::document(grid, u"空"_qs);
        // The document is read to its end just to prove it well formed. atEnd is also true after
        // an error, so the loop stops either way and hasError tells the two cases apart.
        QXmlStreamReader reader(document);
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        // The workbook has one row and one column more than the grid: 0 rows and 3 columns become
        // 1 and 4, and the single row holds four cells in style s21.
        QVERIFY(document.contains("ss:ExpandedColumnCount=\"4\" ss:ExpandedRowCount=\"1\""));
        QCOMPARE(document.count("<Cell ss:StyleID=\"s21\"/>"), 4);
        QCOMPARE(document.count("<Row "), 1);
    }

    void controlCharactersNeverBreakTheFile()
    {
        Grid grid;
        makePlain(grid, 2, 2);
        // Only the control characters go, not what follows them: the escape character is dropped
        // but its "[0m" stays as ordinary text.
        grid.setText(0, 0, u"备注\u0001\u001B[0m\u0007");
        grid.setText(0, 1, u"a\tb\r\nc"_qs + QChar(0xD800)); // kept whitespace, a lone surrogate
        grid.setText(1, 0, u"<&>\"");
        QFont odd = songti();
        // The font name and the sheet name also end up in the XML. For these two only
        // well-formedness is checked, not the resulting text.
        odd.setFamily(QStringLiteral("A&B\u0002"));
        grid.setFont(1, 1, odd);
        const QByteArray document = SpreadsheetXml::document(grid, QStringLiteral("表\u0003"));
        QXmlStreamReader reader(document);
        QStringList texts;
        while (!reader.atEnd()) {
            // readElementText moves the reader on to the closing tag, so the next readNext
            // continues behind it.
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"Data")
                texts.append(reader.readElementText());
        }
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        // Cell (1, 1) has no text and adds no entry. The expected line break is a bare line feed
        // because XML readers turn a literal \r\n into \n, and the lone surrogate is gone since it
        // has no valid UTF-8 form.
        QCOMPARE(texts, QStringList({u"备注[0m"_qs, u"a\tb\nc"_qs, u"<&>\""_qs}));
    }

    void failedWritesAreReportedAndHarmNothing()
    {
        QTemporaryDir dir;
        PromptRecorder prompts;
        Grid grid;
        makePlain(grid, 2, 2);
        grid.setText(1, 1, u"x");

        // A directory that vanished.
        const QString missing = dir.filePath(u"gone/calls.xls"_qs);
        QVERIFY(!WorkbookExport::exportGridToExcelXml(missing, grid, u"s"_qs));
        QVERIFY(!QFile::exists(missing));

        // A disk that fills up while the workbook is written: the existing file keeps its bytes.
        const QString existing = dir.filePath(u"calls.xls"_qs);
        QVERIFY(writeFileBytes(existing, "old workbook"));
        Grid large;
        // Large enough to pass the 64 KiB limit for certain: a row's opening line takes about 46
        // bytes, so 2000 of them need some 92,000 bytes against 65,536, before any cell is
        // written.
        makePlain(large, 2000, 10);
        for (int r = 0; r < large.rows(); ++r)
            large.setText(r, 3, u"13800138000");
        {
            // The limit applies to the whole process, so the block is kept as short as possible:
            // the old file is written before it, and the limit is lifted again before the results
            // are examined.
            FileSizeLimit limit(64 * 1024);
            QVERIFY(!WorkbookExport::exportGridToExcelXml(existing, large, u"s"_qs));
        }
        QCOMPARE(readFileBytes(existing), QByteArray("old workbook"));
        // The old file must also be the only one, so a partly written temporary file left in the
        // directory would fail here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({u"calls.xls"_qs}));

        // One prompt per failed export. Checking the count first keeps the loop from passing on an
        // empty list; both causes are expected to give the same message.
        QCOMPARE(prompts.requests.size(), 2);
        for (const Prompt::Request& request : prompts.requests) {
            QCOMPARE(request.text, u"创建Excel文件失败!\r\n该文件正在使用！"_qs);
            QCOMPARE(request.icon, Prompt::Icon::Error);
            QVERIFY(request.title.isEmpty());
        }
    }

    void exportButton_data()
    {
        QTest::addColumn<QString>("chosen"); // empty: the save dialog was cancelled
        QTest::addColumn<bool>("sheetCancelled");
        QTest::addColumn<QString>("written"); // empty: nothing written
        // The extension is compared without regard to case, so calls.XLS is kept as typed.
        // calls.xlsx does not end in .xls and gets it appended.
        QTest::newRow("extension added") << "calls" << false << "calls.xls";
        QTest::newRow("extension kept") << "calls.XLS" << false << "calls.XLS";
        QTest::newRow("other extension") << "calls.xlsx" << false << "calls.xlsx.xls";
        QTest::newRow("dialog cancelled") << "" << false << "";
        QTest::newRow("sheet name cancelled") << "calls" << true << "";
    }
    void exportButton()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, sheetCancelled);
        QFETCH(QString, written);
        QTemporaryDir dir;
        PromptRecorder prompts;
        Grid grid;
        makePlain(grid, 2, 2);
        grid.setText(0, 1, u"时间"_qs);

        WorkbookExport exporter;
        // Both questions are replaced by functions, so no dialog opens. Cancelling returns an
        // empty string explicitly, because dir.filePath of an empty name would give a path to the
        // directory itself.
        exporter.chooseFile = [&](QWidget*) { return chosen.isEmpty() ? QString() : dir.filePath(chosen); };
        // The return type is spelt out because the two return statements have different types. An
        // empty optional means cancelled, which keeps that case apart from an empty sheet name.
        exporter.askSheetName = [&](QWidget*) -> std::optional<QString> {
            if (sheetCancelled)
                return std::nullopt;
            return u"一月"_qs;
        };
        // run reports true only when a file was written. Cancelling at either question is not an
        // error: it returns false and leaves neither a file nor a prompt.
        QCOMPARE(exporter.run(nullptr, grid), !written.isEmpty());
        if (written.isEmpty()) {
            QVERIFY(QDir(dir.path()).isEmpty());
            QVERIFY(prompts.requests.isEmpty());
            return;
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({written}));
        QVERIFY(readFileBytes(dir.filePath(written)).contains("<Worksheet ss:Name=\"一月\">"));
        QCOMPARE(prompts.requests.size(), 1);
        QCOMPARE(prompts.requests[0].text, u"保存Excel文件成功!"_qs);
        QCOMPARE(prompts.requests[0].icon, Prompt::Icon::Information);
    }
};

// Supplies main together with the application object that fonts need. The class is declared in a
// source file, so the moc output has to be included after it or its meta-object would be missing
// at link time.
QTEST_MAIN(TestSpreadsheetXml)
#include "tst_spreadsheetxml.moc"
