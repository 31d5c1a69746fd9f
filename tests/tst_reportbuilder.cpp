/*
 * Checks the printed grid report from the grid and settings up to the finished PDF. The builder
 * tests fill a Grid, turn it into a ReportLayout and compare texts, merged ranges, edges and
 * sizes, counting rows and columns from 1. The window tests go through PrintGridReport, work the
 * controls by their object names and read the resulting PDF back with the pdftotext and pdfinfo
 * command line tools. VOICEDESK_PRINT_PDF names the PDF file and is state of the whole process, so
 * it is set before the window is made and unset again afterwards. Long reports are also watched
 * while they are painted, to see that the event loop keeps turning and that cancelling leaves
 * nothing behind.
 */
#include "output/ReportBuilder.h"
#include "output/ReportPainter.h"
#include "output/ReportSettingsWindow.h"
#include "platform/FontSubstitutes.h"
#include "platform/Grid.h"

#include "support/Controls.h"
#include "support/PromptRecorder.h"
#include "support/TempProgramDir.h"
#include "support/TestData.h"
#include "support/TestFiles.h"

#include "platform/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

namespace {

// A query grid as the query page fills it: header, row numbers, the calls and the totals row.
void fillQueryGrid(Grid& grid, int calls)
{
    // The position in this list is the grid column, and the tests count on it: 4 is 对方号码, 6 is 挂断,
    // 10 is 时间. Column 0 has an empty caption because it holds the row numbers.
    const QStringList labels{u""_qs,         u"设备序列号"_qs, u"通道号"_qs, u"本地电话"_qs,
                             u"对方号码"_qs, u"呼叫"_qs,       u"挂断"_qs,   u"响铃"_qs,
                             u"类型"_qs,     u"时长"_qs,       u"时间"_qs,   u"记录情况"_qs};
    // One row for the captions and one for the totals come on top of the calls, so 3 calls give 5
    // rows, with the totals in row 4.
    grid.setSize(calls + 2, int(labels.size()));
    grid.setFixedRows(1);
    for (int c = 0; c < labels.size(); ++c)
        grid.setText(0, c, labels[c]);
    for (int r = 1; r <= calls; ++r) {
        grid.setText(r, 0, QString::number(r));
        // The row number is padded to four digits, which makes a number unique to its row and easy
        // to look for: row 3 gives 13800130003.
        grid.setText(r, 4, QStringLiteral("1380013%1").arg(r, 4, 10, QLatin1Char('0')));
        grid.setText(r, 5, u"呼入"_qs);
        grid.setText(r, 9, QString::number(r * 10));
        // The remainder keeps the day between 01 and 28, so the date stays valid for a grid of
        // thousands of calls: row 27 gives 28, row 28 starts again at 01.
        grid.setText(r, 10, QStringLiteral("2026-12-%1 10:00:00").arg(r % 28 + 1, 2, 10, QLatin1Char('0')));
    }
    grid.setText(calls + 1, 0, u"合  计"_qs);
}

// Settings that print the whole grid, with one caption and one flag per grid column; tests switch
// single columns off by index. Captions come from row 0 alone, also where the grid has two title
// rows.
ReportSettings allColumns(const Grid& grid)
{
    ReportSettings s;
    for (int c = 0; c < grid.columns(); ++c) {
        s.columnCaptions.append(grid.text(0, c));
        s.printedColumns.append(true);
    }
    s.captionBackground = QColor(Qt::lightGray);
    return s;
}

// Builds a layout that has to succeed. The date is fixed so that the expected date line does not
// depend on the day the test runs.
ReportLayout built(const Grid& grid, const ReportSettings& s, bool autoFit = true)
{
    ReportBuilder builder(grid, s);
    builder.setAutoFit(autoFit);
    builder.setToday(QDate(2026, 12, 26));
    std::optional<ReportLayout> layout = builder.build();
    // QVERIFY returns without a value and so cannot be used in a function that returns a layout;
    // qFatal ends the whole run instead.
    if (!layout)
        qFatal("no layout");
    return *layout;
}

// Text of a PDF file as pdftotext gives it. Page numbers start at 1, and 0 stands for the whole
// document, whose pages then end in form feeds. With `layout` the columns are kept apart by
// spaces, which can also fall between the characters of a word; callers strip them where that
// matters.
QString pdfText(const QString& pdf, int page = 0, bool layout = true)
{
    QStringList arguments;
    if (layout)
        arguments << u"-layout"_qs;
    // The first and the last page are the same number, which limits the output to that one page.
    if (page > 0)
        arguments << u"-f"_qs << QString::number(page) << u"-l"_qs << QString::number(page);
    // The dash as output name sends the text to standard output, where it can be read without a
    // second file.
    arguments << pdf << u"-"_qs;
    QProcess process;
    process.start(u"pdftotext"_qs, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Page count taken from the "Pages:" line of pdfinfo, whose label is the 6 characters cut off.
// Without such a line the result is -1, which matches no real count and so fails the comparison.
int pdfPages(const QString& pdf)
{
    QProcess process;
    process.start(u"pdfinfo"_qs, {pdf});
    process.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(u"Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Writes the edges of a cell as four characters in the fixed order left, top, right, bottom, with
// a dash for an edge that is not drawn. A cell with only its left and bottom edges reads "L--B",
// so a failed comparison shows at once which line differs.
QString edges(const ReportLayout& layout, int row, int column)
{
    const quint8 e = layout.cell(row, column).edges;
    QString text;
    text += (e & ReportLayout::LeftEdge) ? u'L' : u'-';
    text += (e & ReportLayout::TopEdge) ? u'T' : u'-';
    text += (e & ReportLayout::RightEdge) ? u'R' : u'-';
    text += (e & ReportLayout::BottomEdge) ? u'B' : u'-';
    return text;
}

// A report window over a query grid of so many calls, whose printing writes report.pdf in a folder of
// its own.
struct ReportToPdf
{
    // The members are initialised before this body runs, so `pdf` already holds its path when the
    // variable is set. The handler keeps `this`, so the object has to stay where it was made.
    explicit ReportToPdf(int calls, const QString& subtitle = {})
    {
        qputenv("VOICEDESK_PRINT_PDF", pdf.toUtf8());
        fillQueryGrid(grid, calls);
        window = PrintGridReport(nullptr, grid, u"wfre.dmo"_qs, u"录音记录表"_qs, {}, subtitle, 2, 1);
        QObject::connect(window.data(), &ReportSettingsWindow::printFinished,
                         [this](bool done) { printed = done; });
    }
    // Unset here so that the path does not reach later tests, also when a failed check leaves the
    // test early.
    ~ReportToPdf() { qunsetenv("VOICEDESK_PRINT_PDF"); }
    // Names of the plain files in the report's folder; a partial or temporary file left there
    // would show up beside report.pdf.
    QStringList filesLeft() const { return QDir(dir.path()).entryList(QDir::Files); }

    TempProgramDir home;
    // Has to stand before `pdf`, whose initialiser asks it for the path; members are initialised
    // in the order they are declared.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"report.pdf"_qs);
    Grid grid;
    // Turns null when the window is deleted, which is how the tests see that the window has closed
    // itself.
    QPointer<ReportSettingsWindow> window;
    // Empty until printFinished arrives, so that "not finished yet" can be told from "finished
    // without a report", which is false.
    std::optional<bool> printed;
};

// Counts the turns of the event loop and notes the progress dialog up meanwhile, which `onProgress`
// may act on.
class LoopWatch
{
public:
    LoopWatch()
    {
        // A timer with interval 0 fires whenever the event loop gets round to it. Painting that
        // held the loop for the whole report would leave `turns` standing still.
        m_beat.setInterval(0);
        QObject::connect(&m_beat, &QTimer::timeout, [this] {
            ++turns;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(widget);
                if (!progress || !progress->isVisible())
                    continue;
                // The texts are copied before the handler runs, since the handler may cancel and
                // so close the dialog. They stay readable after the dialog is gone, and the last
                // one seen wins.
                label = progress->labelText();
                if (auto* cancel = progress->findChild<QPushButton*>())
                    cancelText = cancel->text();
                // Called on each beat that finds the dialog visible, so a handler has to bear
                // being called more than once.
                if (onProgress)
                    onProgress(progress);
            }
        });
        m_beat.start();
    }

    int turns = 0;
    QString label;
    QString cancelText;
    // Optional; while it is empty the dialog is only observed.
    std::function<void(QProgressDialog*)> onProgress;

private:
    // Declared last and therefore destroyed first, so no beat can reach the other members after
    // they are gone.
    QTimer m_beat;
};

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row.
class TestReportBuilder : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other tests, and a failure here keeps them from running. pdfinfo
    // belongs to the same poppler-utils package, so one lookup serves for both tools.
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty(),
                 "pdftotext (poppler-utils) is needed");
        FontSubstitutes::install(); // as the desk does: the same printed lines under any locale
    }

    void queryGridGivesTitleCaptionsAndOneRowPerGridRow()
    {
        Grid grid;
        fillQueryGrid(grid, 3);
        ReportSettings s = allColumns(grid);
        s.title = u"  录音记录 "_qs;
        s.subtitle = u"日期时间:甲至乙"_qs;
        const ReportLayout layout = built(grid, s);
        // With the serial column on, grid column c is report column c + 3, so 对方号码 (4) is found in
        // column 7. With it off the shift is 2.
        QCOMPARE(layout.columns(), 1 + 13); // hidden column, serial, 12 grid columns
        // The last of the five template rows takes the captions, so grid row r is report row r +
        // 5: call 3 is in row 8 and the totals in row 9.
        QCOMPARE(layout.rows(), 5 + 4);     // five template rows, 3 calls and the totals
        QCOMPARE(layout.headerRows(), 5);
        // The blanks around the title in the settings are gone.
        QCOMPARE(layout.text(1, 2), u"录音记录"_qs);
        QVERIFY(layout.cell(1, 2).bold);
        QCOMPARE(layout.text(3, 2), u"日期时间:甲至乙    制表时间：2026-12-26"_qs);
        // Asked about a cell inside a merged range, rangeOf gives the whole range as column, row,
        // width and height. The title covers the 13 columns 2 to 14 and leaves out the hidden
        // first one.
        QCOMPARE(layout.rangeOf(1, 5), QRect(2, 1, 13, 1));
        QCOMPARE(layout.rangeOf(3, 14), QRect(2, 3, 13, 1));
        QCOMPARE(layout.text(5, 2), u"序号"_qs);
        QCOMPARE(layout.text(5, 7), u"对方号码"_qs);
        QCOMPARE(layout.text(8, 7), u"13800130003"_qs);
        QCOMPARE(layout.text(9, 3), u"合  计"_qs);
        QStringList serials;
        // The totals row is numbered like the calls, hence four serials for three calls.
        for (int r = 6; r <= 9; ++r)
            serials.append(layout.text(r, 2));
        QCOMPARE(serials, QStringList({u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}));
        QCOMPARE(layout.columnWidth(1), 0);
        QCOMPARE(layout.cell(5, 3).background, QColor(Qt::lightGray));
        // The caption background must not run on into the rows below, where the colour stays
        // unset.
        QVERIFY(!layout.cell(6, 3).background.isValid());
        QCOMPARE(layout.cell(7, 4).alignment, int(ReportLayout::AlignCentre));
        QCOMPARE(layout.cell(1, 2).alignment, int(ReportLayout::AlignCentre)); // 居中 by default
        QCOMPARE(layout.cell(3, 2).alignment, int(ReportLayout::AlignLeft));
        // Fitted widths: a column grows with its widest text.
        QVERIFY(layout.columnWidth(13) > layout.columnWidth(7));
    }

    // Heights and margins are typed with decimals and kept in tenths: "8.5" becomes 85 and "12.5"
    // becomes 125. An empty or unreadable row height falls back to 60, an unreadable margin to 0,
    // and an empty or unreadable row count to 0.
    void boxesBecomePageSettingsAndHeights_data()
    {
        QTest::addColumn<QString>("rowHeight");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("rowsPerPage");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("marginValue");
        QTest::addColumn<int>("rowsValue");
        QTest::newRow("defaults") << ""
                                  << "10"
                                  << "" << 60 << 100 << 0;
        QTest::newRow("eight and a half") << "8.5"
                                          << "12.5"
                                          << "30" << 85 << 125 << 30;
        QTest::newRow("not numbers") << "abc"
                                     << "x"
                                     << "y" << 60 << 0 << 0;
    }
    void boxesBecomePageSettingsAndHeights()
    {
        QFETCH(QString, rowHeight);
        QFETCH(QString, margin);
        QFETCH(QString, rowsPerPage);
        QFETCH(int, height);
        QFETCH(int, marginValue);
        QFETCH(int, rowsValue);
        Grid grid;
        fillQueryGrid(grid, 2);
        ReportSettings s = allColumns(grid);
        s.rowHeight = rowHeight;
        s.topMargin = s.bottomMargin = s.leftMargin = s.rightMargin = margin;
        s.rowsPerPage = rowsPerPage;
        // Paper and orientation are indexes: paper 0 has to come out as A3 and orientation 1 as
        // landscape.
        s.paper = 0;
        s.orientation = 1;
        const ReportLayout layout = built(grid, s);
        // Row 6 is the first row below the captions, so it takes the height from the box.
        QCOMPARE(layout.rowHeight(6), height);
        QCOMPARE(layout.page.left, marginValue);
        QCOMPARE(layout.page.bottom, marginValue);
        QCOMPARE(layout.page.rowsPerPage, rowsValue);
        QCOMPARE(layout.page.size.id(), QPageSize::A3);
        QCOMPARE(layout.page.orientation, QPageLayout::Landscape);
    }

    // The four expected strings belong to the cells the test picks: the leftmost caption, a
    // caption further in, a body cell and a cell of the last row. Under style 2, for example,
    // "LT-B" is a corner of the outline, "----" a body cell without lines and "---B" the closing
    // line at the bottom.
    void bordersFollowTheLineStyle_data()
    {
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<QStringList>(
            "expected"); // caption left cell, caption inner, body inner, last row inner
        QTest::newRow("1 every line") << 1 << 1 << QStringList{"LTRB", "LTRB", "LTRB", "LTRB"};
        QTest::newRow("2 outline, one caption row") << 2 << 1 << QStringList{"LT-B", "-T-B", "----", "---B"};
        QTest::newRow("3 rows") << 3 << 1 << QStringList{"LT-B", "-T-B", "-T-B", "-T-B"};
        QTest::newRow("4 columns") << 4 << 1 << QStringList{"LTRB", "LTRB", "L-R-", "L-RB"};
        QTest::newRow("5 none") << 5 << 1 << QStringList{"----", "----", "----", "----"};
    }
    void bordersFollowTheLineStyle()
    {
        QFETCH(int, lineStyle);
        QFETCH(int, fixedRows);
        QFETCH(QStringList, expected);
        Grid grid;
        fillQueryGrid(grid, 3);
        grid.setFixedRows(fixedRows);
        ReportSettings s = allColumns(grid);
        s.lineStyle = lineStyle;
        // Without serials, column 2 holds the first grid column and is the left edge of the table.
        s.serialColumn = false;
        const ReportLayout layout = built(grid, s);
        const int last = layout.rows();
        QCOMPARE(QStringList(
                     {edges(layout, 5, 2), edges(layout, 5, 5), edges(layout, 7, 5), edges(layout, last, 5)}),
                 expected);
        // The title lies outside the table and stays without lines under all five styles.
        QCOMPARE(edges(layout, 1, 2), u"----"_qs);
    }

    // Merged title cells of the grid are carried over to the report, moved by 3 columns and 4
    // rows, cut at the end of the caption block and narrowed to the printed columns.
    void captionRangesOfTheGridStayInsideTheCaptionBlock()
    {
        Grid grid;
        grid.setSize(5, 4);
        // Two title rows make the header one row longer: four template rows above them and the two
        // captions give 6.
        grid.setFixedRows(2);
        grid.setText(0, 1, u"号码"_qs);
        grid.setText(1, 1, u"本地"_qs);
        grid.setText(1, 2, u"对方"_qs);
        grid.mergeCells(0, 1, 1, 2); // over two captions
        grid.mergeCells(0, 3, 4, 1); // reaches below the title rows
        ReportSettings s = allColumns(grid);
        ReportLayout layout = built(grid, s);
        QCOMPARE(layout.headerRows(), 6);
        QCOMPARE(layout.rangeOf(5, 4), QRect(4, 5, 2, 1)); // grid columns 1-2 are report columns 4-5
        QCOMPARE(layout.rangeOf(6, 6), QRect(6, 5, 1, 2)); // cut to the two title rows
        QCOMPARE(layout.rangeOf(6, 2), QRect(2, 5, 1, 2)); // 序号 spans the caption block
        // The part of the merge that reached into the body is dropped, so this cell stands alone
        // again.
        QCOMPARE(layout.rangeOf(7, 6), QRect(6, 7, 1, 1));
        // Caption rows take their height from the grid, at 3.15 report units per pixel with the
        // fraction cut off.
        QCOMPARE(layout.rowHeight(5), int(grid.rowHeight() * 3.15));

        // Without the first of the merged columns the range covers only the chosen one that is left.
        s.printedColumns[1] = false;
        layout = built(grid, s);
        // With grid column 1 left out, grid column 2 moves up into report column 4 and the merged
        // range shrinks from two columns to one.
        QCOMPARE(layout.rangeOf(5, 4), QRect(4, 5, 1, 1));
        QCOMPARE(layout.text(5, 4), QString()); // the caption of grid column 2 is in its second row
        QCOMPARE(layout.text(6, 4), u"对方"_qs);
        for (const QRect& range : layout.merges())
            QVERIFY(QRect(1, 1, layout.columns(), layout.rows()).contains(range));
    }

    // Logical columns print √ for 真 and × for 假, and currency columns put ￥ before the amount.
    void columnKindsAndOtherEdges()
    {
        Grid grid;
        grid.setSize(3, 3);
        grid.setFixedRows(1);
        grid.setColumnKind(1, Grid::ColumnKind::Logical);
        grid.setColumnKind(2, Grid::ColumnKind::Currency);
        grid.setText(0, 1, u"真"_qs);
        grid.setText(0, 2, u"金额"_qs);
        grid.setText(1, 1, u"真"_qs);
        grid.setText(2, 1, u"假"_qs);
        grid.setText(1, 2, u"12.5"_qs);
        ReportSettings s = allColumns(grid);
        s.subtitle.clear();
        s.dateLine = false;
        s.serialColumn = false;
        const ReportLayout layout = built(grid, s);
        // The caption is the same word 真 as the value below it, which shows that only body cells
        // are converted.
        QCOMPARE(layout.text(5, 3), u"真"_qs);
        QCOMPARE(layout.text(6, 3), u"√"_qs);
        QCOMPARE(layout.text(7, 3), u"×"_qs);
        QCOMPARE(layout.text(6, 4), u"￥12.5"_qs);
        // An empty amount stays empty and gets no currency sign.
        QCOMPARE(layout.text(7, 4), QString());
        // With neither subtitle nor date line, row 3 is kept at height 0 instead of being removed,
        // so the row numbers below it do not move.
        QCOMPARE(layout.rowHeight(3), 0);

        // A grid of one row has nothing below its captions; building still succeeds and gives the
        // five template rows, all of them header.
        Grid header;
        header.setSize(1, 2);
        const ReportLayout only = built(header, allColumns(header));
        QCOMPARE(only.rows(), 5);
        QCOMPARE(only.headerRows(), 5);
    }

    void widthsFromTheGridWithoutFitting()
    {
        Grid grid;
        fillQueryGrid(grid, 1);
        grid.setColumnWidth(4, 100);
        grid.setColumnWidth(2, 5);
        ReportSettings s = allColumns(grid);
        s.serialColumn = false;
        const ReportLayout layout = built(grid, s, false);
        // Pixels are multiplied by 3.15, so 100 become 315.
        QCOMPARE(layout.columnWidth(6), 315); // 100 px
        // 通道号 is wider by its caption (6 bytes of 9 points) than by its 5 pixels.
        QCOMPARE(layout.columnWidth(4), int(9 * 5 * 6 / 1.805));
    }

    // A refused build returns no layout and shows nothing by itself; showRefusal then gives the
    // reason. Two refusals and exactly two recorded requests confirm this.
    void refusals()
    {
        PromptRecorder prompts;
        Grid grid;
        fillQueryGrid(grid, 1);
        ReportSettings s = allColumns(grid);
        s.printedColumns.fill(false);
        ReportBuilder none(grid, s);
        QVERIFY(!none.build());
        none.showRefusal(nullptr);

        QTemporaryDir dir;
        const QString broken = dir.filePath(u"broken.txt"_qs);
        // Four bytes are too little for a template, so reading it has to fail.
        QVERIFY(writeFileBytes(broken, "SDTW"));
        ReportBuilder noTemplate(grid, allColumns(grid));
        noTemplate.setTemplatePath(broken);
        QVERIFY(!noTemplate.build());
        noTemplate.showRefusal(nullptr);

        QCOMPARE(prompts.requests.size(), 2);
        QCOMPARE(prompts.requests[0].text, u"当前没有可打印的内容，请选择要打印的列。"_qs);
        QCOMPARE(prompts.requests[0].title, u"温馨提示"_qs);
        QCOMPARE(prompts.requests[1].text, u"读取打印模板失败。"_qs);
        QCOMPARE(prompts.requests[1].title, u"失败"_qs);
        QCOMPARE(prompts.requests[1].icon, Prompt::Icon::Error);
    }

    // Saving comes before the check for printable columns, so the choice is written even though
    // the preview is refused, and the window stays open for another try.
    void windowRefusesWithoutColumnsButSavesFirst()
    {
        TempProgramDir home;
        PromptRecorder prompts;
        Grid grid;
        fillQueryGrid(grid, 1);
        QPointer<ReportSettingsWindow> window =
            PrintGridReport(nullptr, grid, u"wfre.dmo"_qs, u"录音记录表"_qs, {}, {}, 2, 1);
        control<QCheckBox>(*window, "保存配置")->setChecked(true);
        control<QCheckBox>(*window, "全部选择框")->click(); // ticked: all stay ticked
        control<QCheckBox>(*window, "全部选择框")->click(); // unticked: none left
        control<QPushButton>(*window, "打印预览")->click();
        QCOMPARE(prompts.texts(), QStringList({u"当前没有可打印的内容，请选择要打印的列。"_qs}));
        QVERIFY(window && window->isVisible());
        // One digit per grid column; twelve zeros mean that none is chosen.
        QCOMPARE(IniFile(home.file(u"wfre.dmo"_qs)).read(u"高级表格打印"_qs, u"打印字段"_qs),
                 u"0,0,0,0,0,0,0,0,0,0,0,0"_qs);
        window->close();
    }

    void printedReportHoldsTitleRangeAndChosenColumns()
    {
        TempProgramDir home;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"report.pdf"_qs);
        qputenv("VOICEDESK_PRINT_PDF", pdf.toUtf8());
        Grid grid;
        // 120 calls fill several pages, which the checks of the first and the last page need.
        fillQueryGrid(grid, 120);
        QPointer<ReportSettingsWindow> window =
            PrintGridReport(nullptr, grid, u"wfre.dmo"_qs, u"录音记录表"_qs, {},
                            u"日期时间:2026-12-01 00:00:00至2026-12-26  23:59:59  制表人:会计"_qs, 2, 1);
        control<QLineEdit>(*window, "标题编辑框")->setText(u"通话清单"_qs);
        // List items stand in the order of the grid columns, so item 6 is the caption that must be
        // missing from the PDF.
        control<QListWidget>(*window, "选择列表框")->item(6)->setCheckState(Qt::Unchecked); // 挂断
        control<QPushButton>(*window, "立即打印按钮")->click();
        // Unset before the next check, because a failing QTRY_VERIFY leaves the function and the
        // variable would stay set for later tests.
        qunsetenv("VOICEDESK_PRINT_PDF");
        QTRY_VERIFY(window.isNull()); // closed once printed

        const int pages = pdfPages(pdf);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        const QString first = pdfText(pdf, 1);
        for (const QString& expected :
             {u"通话清单"_qs, u"2026-12-01 00:00:00"_qs, u"2026-12-26"_qs, u"23:59:59"_qs, u"序号"_qs,
              u"设备序列号"_qs, u"对方号码"_qs, u"时长"_qs, u"记录情况"_qs, u"13800130001"_qs})
            QVERIFY2(first.contains(expected), qPrintable(expected + u"\n"_qs + first));
        QVERIFY2(!first.contains(u"挂断"_qs), qPrintable(first));
        // The spaces put in by pdftotext can split the page number, so they are removed before the
        // search.
        QVERIFY(QString(first).remove(u' ').contains(u"第1页"_qs));
        // The header block is repeated on every page, the rows go on where the last page stopped.
        const QString last = pdfText(pdf, pages);
        QVERIFY(last.contains(u"通话清单"_qs) && last.contains(u"对方号码"_qs));
        QVERIFY(last.contains(u"合  计"_qs) || last.contains(u"合 计"_qs));
        QVERIFY(QString(last).remove(u' ').contains(QStringLiteral("第%1页").arg(pages)));
        // The first call belongs to page 1; finding it here would mean that the rows had started
        // over.
        QVERIFY(!last.contains(u"13800130001 "_qs));
    }

    // The pages the window prints, against the text of the same report as the desk printed it when the
    // whole report was painted in one go.
    void printedPagesKeepTheirText_data()
    {
        QTest::addColumn<QString>("rowsPerPage");
        QTest::addColumn<int>("duplex");
        QTest::addColumn<int>("pageNumbers");
        QTest::addColumn<QString>("fixture");
        QTest::newRow("rows fitted, every page, numbers bottom centre")
            << QString() << 0 << 5 << u"report-pages-fitted.txt"_qs;
        QTest::newRow("7 rows, odd pages, numbers top right")
            << u"7"_qs << 1 << 3 << u"report-pages-odd.txt"_qs;
    }

    // Text is taken without -layout, so the comparison follows the order of the text and not the
    // spacing between columns.
    void printedPagesKeepTheirText()
    {
        QFETCH(QString, rowsPerPage);
        QFETCH(int, duplex);
        QFETCH(int, pageNumbers);
        QFETCH(QString, fixture);
        ReportToPdf report(300, u"日期时间:2026-12-01 00:00:00至2026-12-26  23:59:59"_qs);
        ReportSettingsWindow& window = *report.window;
        // The date of the day would differ from the fixture's.
        control<QCheckBox>(window, "制表日期")->setChecked(false);
        control<QLineEdit>(window, "行数编辑框")->setText(rowsPerPage);
        // Index 0 prints every page, 1 the odd pages and 2 the even ones.
        control<QComboBox>(window, "双面打印组合框")->setCurrentIndex(duplex);
        control<QComboBox>(window, "页号位置组合框")->setCurrentIndex(pageNumbers);
        control<QPushButton>(window, "立即打印按钮")->click();
        QTRY_VERIFY_WITH_TIMEOUT(report.window.isNull(), 30000);
        // An empty result counts as failure too, so a window that closed without reporting does
        // not pass.
        QVERIFY(report.printed.value_or(false));

        // A form feed ends each page, so splitting leaves one empty piece after the last page, in
        // the output as in the fixture.
        const QStringList printed = pdfText(report.pdf, 0, false).split(u'\f');
        QFile file(testDataFile(fixture));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\f');
        // Comparing the counts first also keeps the index into `printed` within bounds in the loop
        // below.
        QCOMPARE(printed.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(
                printed[i] == expected[i],
                qPrintable(
                    QStringLiteral("page %1:\n%2\nexpected:\n%3").arg(i + 1).arg(printed[i], expected[i])));
    }

    // A long report is painted a few pages at a time: the event loop turns meanwhile, under a progress
    // dialog, and every page reaches the PDF file, also when the preview's own print button prints it.
    void longReportPaintsBetweenEvents_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("label");
        QTest::newRow("立即打印") << false << u"正在打印…"_qs;
        QTest::newRow("打印预览") << true << u"正在生成打印预览…"_qs;
    }

    void longReportPaintsBetweenEvents()
    {
        QFETCH(bool, preview);
        QFETCH(QString, label);
        ReportToPdf report(2000);
        QPointer<QPrintPreviewDialog> dialog;
        connect(report.window.data(), &ReportSettingsWindow::previewOpened, this,
                [&](QWidget* opened) { dialog = qobject_cast<QPrintPreviewDialog*>(opened); });

        // Has to exist before the printing starts, or its turns and its dialog would be missed.
        LoopWatch watch;
        if (preview) {
            // Comes back once the preview is painted and open, so the checks below need no waiting
            // for it.
            QVERIFY(report.window->previewNow());
        } else {
            control<QPushButton>(*report.window, "立即打印按钮")->click();
            QTRY_VERIFY_WITH_TIMEOUT(report.printed.has_value(), 60000);
            QVERIFY(*report.printed);
        }
        QVERIFY2(watch.turns > 5, qPrintable(QString::number(watch.turns)));
        QCOMPARE(watch.label, label);
        if (preview) {
            QVERIFY(dialog && dialog->isVisible());
            auto* pages = dialog->findChild<QPrintPreviewWidget*>();
            QVERIFY(pages);
            // The preview's own printer is pointed at the PDF file here, since this print does not
            // pass through the window's print button.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(report.pdf);
            // Counting starts again so that the turns made while the preview was generated do not
            // count. print() is called directly, with no waiting around it, so the turns that
            // follow come from inside the printing.
            watch.turns = 0;
            pages->print();
            QVERIFY2(watch.turns > 5, qPrintable(QString::number(watch.turns)));
            QCOMPARE(watch.label, u"正在打印…"_qs);
            QCOMPARE(pdfPages(report.pdf), pages->pageCount());
            dialog->reject();
        }
        QTRY_VERIFY(report.window.isNull());
        QVERIFY2(pdfPages(report.pdf) > 20, qPrintable(QString::number(pdfPages(report.pdf))));
        // Nothing but the finished report may remain in its folder.
        QCOMPARE(report.filesLeft(), QStringList{u"report.pdf"_qs});
    }

    // 取消 in the progress dialog stops the painting: no report is claimed, no partial file takes the
    // report's name (an older file of that name stays as it was), and no preview of some pages stays.
    void cancelStopsTheReport_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::newRow("立即打印") << false;
        QTest::newRow("打印预览") << true;
    }

    void cancelStopsTheReport()
    {
        QFETCH(bool, preview);
        ReportToPdf report(2000);
        // The older file makes an overwritten report visible: its bytes have to be the same after
        // the cancelling.
        QVERIFY(writeFileBytes(report.pdf, "an older report"));
        LoopWatch watch;
        // Clicks 取消 as soon as a beat finds the dialog up, which is while the 2000 rows are still
        // being painted.
        watch.onProgress = [](QProgressDialog* progress) {
            if (QPushButton* cancel = progress->findChild<QPushButton*>())
                cancel->click();
        };
        if (preview) {
            QVERIFY(!report.window->previewNow());
        } else {
            control<QPushButton>(*report.window, "立即打印按钮")->click();
            QTRY_VERIFY_WITH_TIMEOUT(report.printed.has_value(), 60000);
            // Cancelling still sends printFinished, with false, so a listener is not left waiting.
            QVERIFY(!*report.printed);
        }
        // This text is filled in only when a visible dialog with a button was seen, so it also
        // proves that the click had its target.
        QCOMPARE(watch.cancelText, u"取消"_qs);
        QTRY_VERIFY(report.window.isNull());
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QPrintPreviewDialog*>(widget) || !widget->isVisible());
        QCOMPARE(readFileBytes(report.pdf), QByteArray("an older report"));
        QCOMPARE(report.filesLeft(), QStringList{u"report.pdf"_qs});
    }

    // Ten rows at 3 per page make pages of 3, 3, 3 and 1, so 4 in all. paint returns the number of
    // pages it really painted, which is 2 when only the even ones are asked for.
    void rowsPerPageAndOddPages()
    {
        QTemporaryDir dir;
        Grid grid;
        fillQueryGrid(grid, 9); // 10 rows after the captions
        ReportSettings s = allColumns(grid);
        s.rowsPerPage = u"3"_qs;
        ReportLayout layout = built(grid, s);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(u"all.pdf"_qs));
        ReportPainter::preparePrinter(layout, printer);
        QCOMPARE(ReportPainter::paint(layout, printer), 4);
        // The file is read while the printer object still exists, so paint has to have ended the
        // document by the time it returns.
        QCOMPARE(pdfPages(dir.filePath(u"all.pdf"_qs)), 4);

        layout.page.duplex = 2; // even pages only
        QPrinter even(QPrinter::HighResolution);
        even.setOutputFormat(QPrinter::PdfFormat);
        even.setOutputFileName(dir.filePath(u"even.pdf"_qs));
        ReportPainter::preparePrinter(layout, even);
        QCOMPARE(ReportPainter::paint(layout, even), 2);
        // Skipped pages still count: the two printed pages keep the numbers 2 and 4 and are not
        // renumbered.
        const QString text = pdfText(dir.filePath(u"even.pdf"_qs)).remove(u' ');
        QVERIFY2(text.contains(u"第2页"_qs) && text.contains(u"第4页"_qs) && !text.contains(u"第1页"_qs),
                 qPrintable(text));
    }

    // The settings window hides while the preview is up and is deleted once the preview is
    // dismissed, so the caller has nothing to clean up.
    void previewOpensAndTheWindowGoesWithIt()
    {
        TempProgramDir home;
        Grid grid;
        fillQueryGrid(grid, 3);
        QPointer<ReportSettingsWindow> window =
            PrintGridReport(nullptr, grid, u"wfre.dmo"_qs, u"录音记录表"_qs, {}, {}, 3, 1);
        QPointer<QWidget> preview;
        connect(window.data(), &ReportSettingsWindow::previewOpened, this, [&](QWidget* w) { preview = w; });
        QVERIFY(window->previewNow());
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(preview->windowTitle(), u"打印预览"_qs);
        QVERIFY(!window->isVisible());
        // The signal hands the preview over as a plain QWidget, but reject belongs to QDialog,
        // hence the cast.
        static_cast<QDialog*>(preview.data())->reject();
        // The deletion comes through the event loop, so the check has to wait for it.
        QTRY_VERIFY(window.isNull());
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestReportBuilder)
#include "tst_reportbuilder.moc"
