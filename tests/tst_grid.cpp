/*
 * Checks the grid model and the view wired to it: cell texts and looks, resizing, bulk updates,
 * merged ranges, row changes and column fitting. Tests of the model alone build a bare Grid and
 * read it back through its getters or signal spies; tests about display build a ShownGrid, change
 * its grid and then ask the view what it ended up with. Fitted widths are compared with
 * measurements taken in the same run instead of literal pixels, so they hold for whatever font is
 * installed. Each test builds its own grid, so no cell state passes between tests.
 */
#include "platform/Grid.h"
#include "widgets/GridColumnFit.h"
#include "widgets/GridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

namespace {

// A view as the main window has one: fitted columns are judged by what this view needs.
struct ShownGrid
{
    ShownGrid()
    {
        view.resize(900, 500);
        gridView = new GridView(&view, &grid);
    }
    // The cast is needed because QTableView overrides this hint as protected while the base class
    // has it public. The call is virtual, so it still runs the table's own version.
    int viewNeeds(int column) const
    {
        // What Qt's own column sizing asks for: the delegate's hint for every cell plus the grid line.
        return static_cast<const QAbstractItemView&>(view).sizeHintForColumn(column);
    }
    // Declared before the view so that it is destroyed after it: members go in reverse order, and
    // the view must not outlive the grid it shows.
    Grid grid;
    QTableView view;
    GridView* gridView = nullptr;
};

// Starts from the application font, so only the point size differs from it.
QFont sized(int pointSize)
{
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    return font;
}

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. Naming one style keeps the margins in the size hints from
    // varying with the desktop's own style.
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    void cellsKeepTextAndLookSeparately()
    {
        Grid grid;
        grid.setSize(3, 4);
        grid.setText(1, 2, u"13800138000");
        grid.setText(2, 2, u"13800138000"); // repeated below: shares its characters
        grid.setText(2, 2, u"是");
        // The arguments are the row, the first column and the last column, and the last is
        // included: column 3 reads back red below.
        grid.setRowTextColor(1, 0, 3, QColor(255, 0, 0));
        grid.setBackground(2, 1, QColor(0x80, 0x80, 0x80));
        grid.setFont(2, 3, sized(20));

        QCOMPARE(grid.text(1, 2), QStringLiteral("13800138000"));
        QCOMPARE(grid.text(2, 2), QStringLiteral("是"));
        QCOMPARE(grid.text(0, 0), QString());
        QCOMPARE(grid.textColor(1, 3), QColor(255, 0, 0));
        QCOMPARE(grid.textColor(2, 3), grid.defaultTextColor());
        QCOMPARE(grid.background(2, 1), QColor(0x80, 0x80, 0x80));
        // An unset background reads as an invalid colour, whereas an unset text colour or font
        // reads as the grid's default.
        QVERIFY(!grid.background(1, 1).isValid());
        QCOMPARE(grid.font(2, 3).pointSize(), 20);
        QCOMPARE(grid.font(2, 2), grid.defaultFont());
        // The look of one cell does not leak into its neighbours' text colour.
        QCOMPARE(grid.textColor(2, 3), grid.defaultTextColor());

        // Outside the grid: empty reads, ignored writes.
        grid.setText(5, 0, u"x");
        QCOMPARE(grid.text(5, 0), QString());
        QCOMPARE(grid.text(-1, 0), QString());
    }

    void resizingKeepsTheCellsInsideBothSizes()
    {
        Grid grid;
        grid.setSize(2, 3);
        grid.setText(0, 0, u"a");
        grid.setText(1, 2, u"c");
        grid.setTextColor(1, 2, Qt::red);
        grid.setColumnWidth(0, 40);

        // Gains a row and loses column 2 in one call. Cell (1, 2) goes with its column, while cell
        // (0, 0) and the width of column 0 lie inside both sizes and must survive.
        grid.setSize(3, 2);
        QCOMPARE(grid.text(0, 0), QStringLiteral("a"));
        QCOMPARE(grid.text(1, 1), QString());
        QCOMPARE(grid.columnWidth(0), 40);

        grid.setSize(3, 3);
        QCOMPARE(grid.text(1, 2), QString()); // dropped with its column, not brought back
        QCOMPARE(grid.textColor(1, 2), grid.defaultTextColor());

        // The return value is the index of the new row: the grid had rows 0 to 2, so it is 3.
        QCOMPARE(grid.appendRow(), 3);
        QCOMPARE(grid.rows(), 4);
        QCOMPARE(grid.text(0, 0), QStringLiteral("a"));
    }

    void overwritingCellsDoesNotGrowWithoutBound()
    {
        Grid grid;
        grid.setSize(1, 2);
        const QString long_(1000, u'x');
        // Even values of i go to column 0 and odd ones to column 1, so the last texts end in 998
        // and 999. About a million characters are written in all, while the two remaining texts
        // have 1003 each; the limit of 200000 below leaves no room for keeping every replaced
        // text.
        for (int i = 0; i < 1000; ++i)
            grid.setText(0, i % 2, long_ + QString::number(i));
        QCOMPARE(grid.text(0, 0), long_ + QStringLiteral("998"));
        QCOMPARE(grid.text(0, 1), long_ + QStringLiteral("999"));
        QVERIFY(grid.cells().textChars() < 200000);

        // A text read from the grid itself, written back while the pool moves and compacts.
        for (int i = 0; i < 1000; ++i) {
            // Column 1 takes what column 0 held from the previous pass, and only then is column 0
            // rewritten. In the last pass, i = 999, column 0 still holds the text ending in 998,
            // so that is what column 1 keeps.
            grid.setText(0, 1, grid.textView(0, 0));
            grid.setText(0, 0, long_ + QString::number(i));
        }
        QCOMPARE(grid.text(0, 1), long_ + QStringLiteral("998"));
    }

    void bulkUpdateSendsOneResetAndNoCellSignals()
    {
        Grid grid;
        grid.setSize(2, 2);
        QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&grid, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&grid, &QAbstractItemModel::rowsInserted);
        QSignalSpy widths(&grid, &Grid::columnWidthChanged);
        {
            Grid::BulkUpdate outer(grid);
            {
                Grid::BulkUpdate inner(grid);
                grid.setText(0, 0, u"x");
            }
            // The inner update has ended after a change, but the outer one is still open, so
            // nothing may have been sent yet. The one reset comes when the outermost ends.
            QCOMPARE(resets.count(), 0);
            grid.appendRow();
            // Row 2 exists only because of the appendRow just before: the grid started with rows 0
            // and 1.
            grid.setRowTextColor(2, 0, 1, Qt::red);
            grid.setColumnWidth(1, 77);
        }
        QCOMPARE(resets.count(), 1);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(inserts.count(), 0);
        QCOMPARE(widths.count(), 0);
        QCOMPARE(grid.rows(), 3);

        // Nothing changed: nothing to tell the view.
        resets.clear();
        {
            Grid::BulkUpdate idle(grid);
        }
        QCOMPARE(resets.count(), 0);

        // Outside a bulk update a cell change is its own signal.
        grid.setText(1, 1, u"y");
        QCOMPARE(changes.count(), 1);
    }

    // The headers stay hidden because the grid's own fixed row serves as the heading. Widths set
    // on the grid must reach the view both one at a time and through a reset.
    void viewShowsRowZeroAsCellsWithTheGridsWidths()
    {
        ShownGrid shown;
        shown.grid.setSize(3, 3);
        shown.grid.setFixedRows(1);
        shown.grid.setText(0, 1, u"设备序列号");
        shown.grid.setColumnWidth(1, 123);
        QVERIFY(shown.view.horizontalHeader()->isHidden());
        QVERIFY(shown.view.verticalHeader()->isHidden());
        QCOMPARE(shown.view.columnWidth(1), 123);
        QCOMPARE(shown.view.model()->data(shown.view.model()->index(0, 1)).toString(),
                 QStringLiteral("设备序列号"));
        // No background was set on either cell: the fixed row gets one from the model, an ordinary
        // row does not.
        QVERIFY(shown.view.model()->data(shown.view.model()->index(0, 1), Qt::BackgroundRole).isValid());
        QVERIFY(!shown.view.model()->data(shown.view.model()->index(1, 1), Qt::BackgroundRole).isValid());

        // A reset (every fill) must not give the view its default widths back.
        {
            Grid::BulkUpdate bulk(shown.grid);
            shown.grid.setSize(5, 3);
            // Inside a bulk update no width signal is sent, so the view has to pick up the 45 from
            // the grid when the reset arrives, and keep the 123 of column 1 as well.
            shown.grid.setColumnWidth(2, 45);
        }
        QCOMPARE(shown.view.columnWidth(1), 123);
        QCOMPARE(shown.view.columnWidth(2), 45);
    }

    void fittedColumnShowsItsWidestTextUnclipped_data()
    {
        QTest::addColumn<QStringList>("texts");
        // 0 leaves the cells in the grid's default font.
        QTest::addColumn<int>("pointSize");
        // Both texts have the same length but different digits, so counting characters can't tell
        // which is wider.
        QTest::newRow("times") << QStringList{QStringLiteral("2024-05-01 08:00:00"),
                                              QStringLiteral("2024-05-01 18:11:11")}
                               << 0;
        QTest::newRow("chinese") << QStringList{QStringLiteral("合  计"),
                                                QStringLiteral("投诉：候诊时间过长"), QStringLiteral("是")}
                                 << 0;
        // Kerning and ligatures can make a text's width differ from the sum of its single
        // characters.
        QTest::newRow("kerned latin")
            << QStringList{QStringLiteral("AVAVAVAV To Wa"), QStringLiteral("office ffi")} << 0;
        // The widest text comes last, so a fit that stopped early would be too narrow.
        QTest::newRow("digits widest last")
            << QStringList{QStringLiteral("1"), QStringLiteral("22"), QStringLiteral("99999")} << 0;
        QTest::newRow("large font") << QStringList{QStringLiteral("13800138000"), QStringLiteral("呼入")}
                                    << 22;
        // Each emoji takes two UTF-16 units, which have to be measured together as one character.
        QTest::newRow("emoji") << QStringList{QStringLiteral("备注😀😀"), QStringLiteral("x")} << 0;
    }
    void fittedColumnShowsItsWidestTextUnclipped()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, pointSize);
        ShownGrid shown;
        shown.grid.setSize(int(texts.size()), 2);
        for (int r = 0; r < texts.size(); ++r) {
            shown.grid.setText(r, 1, texts[r]);
            if (pointSize > 0)
                shown.grid.setFont(r, 1, sized(pointSize));
        }
        autoFitGridColumns(shown.grid, &shown.view);
        // Equality rules out both clipping and spare room. The next check shows that the fitted
        // width also reached the view.
        QCOMPARE(shown.grid.columnWidth(1), shown.viewNeeds(1));
        QCOMPARE(shown.view.columnWidth(1), shown.grid.columnWidth(1));
    }

    void fittingMeasuresEachCellInItsOwnFont()
    {
        ShownGrid shown;
        shown.grid.setSize(3, 4);
        for (int c = 1; c < 4; ++c) {
            shown.grid.setText(0, c, u"通话时长"); // header wider than the values
            shown.grid.setText(1, c, u"12");
            shown.grid.setText(2, c, u"600");
        }
        // Column 3 holds only empty cells besides its header; column 0 holds nothing at all.
        shown.grid.setText(0, 3, u"");
        shown.grid.setText(1, 3, u"");
        shown.grid.setText(2, 3, u"");
        // The short value in the large font now needs more room than the longer header in the
        // default font, so column 2 must come out wider than column 1.
        shown.grid.setFont(2, 2, sized(30));
        autoFitGridColumns(shown.grid, &shown.view);

        const int plain = shown.grid.columnWidth(1);
        GridColumnFit fit(&shown.view);
        // Text widths can be fractional, so the width is rounded up before the margin is added;
        // rounding down could cut the last pixel.
        const int headerOnly =
            int(std::ceil(fit.textWidth(shown.grid.font(0, 1), u"通话时长"))) + fit.cellMargin();
        QCOMPARE(plain, headerOnly);
        QVERIFY(shown.grid.columnWidth(2) > plain);
        QCOMPARE(shown.grid.columnWidth(2), shown.viewNeeds(2));
        QCOMPARE(shown.grid.columnWidth(0), 0);
        // All three cells hold empty text, which counts the same as never having been filled: the
        // width is 0, as for column 0.
        QCOMPARE(shown.grid.columnWidth(3), 0);
        // A column of width 0 is hidden in the view.
        QVERIFY(shown.view.isColumnHidden(0));
        QVERIFY(!shown.view.isColumnHidden(1));

        // Refitting after the values change shrinks what has become narrower.
        shown.grid.setFont(2, 2, shown.grid.defaultFont());
        autoFitGridColumns(shown.grid, &shown.view);
        QCOMPARE(shown.grid.columnWidth(2), plain);
    }

    // mergeCells takes row, column, row count, column count, but ranges come back as QRect, with
    // the column as x and the row as y. Merging (0, 1, 1, 2) therefore reads back as QRect(1, 0,
    // 2, 1).
    void mergedRangesStayInsideAndDoNotOverlap()
    {
        ShownGrid shown;
        Grid& grid = shown.grid;
        grid.setSize(4, 4);
        grid.mergeCells(0, 1, 1, 2);
        grid.mergeCells(2, 2, 5, 5); // clipped to the grid
        QCOMPARE(grid.mergedRange(0, 2), QRect(1, 0, 2, 1));
        QCOMPARE(grid.mergedRange(3, 3), QRect(2, 2, 2, 2));
        // A cell in no range answers with itself as a 1 by 1 range.
        QCOMPARE(grid.mergedRange(1, 1), QRect(1, 1, 1, 1));
        QCOMPARE(shown.view.columnSpan(0, 1), 2);
        QCOMPARE(shown.view.rowSpan(2, 2), 2);

        // The new range covers rows 0-1 and columns 0-1 and meets the first at cell (0, 1). The
        // first is dropped whole, not trimmed, so cell (0, 2) stands alone again; the range at (2,
        // 2) is untouched, which makes two.
        grid.mergeCells(0, 0, 2, 2); // overlaps the first range, which goes
        QCOMPARE(grid.mergedRanges().size(), size_t(2));
        QCOMPARE(grid.mergedRange(0, 2), QRect(2, 0, 1, 1));
        QCOMPARE(shown.view.rowSpan(0, 0), 2);
        QCOMPARE(shown.view.columnSpan(0, 2), 1);

        grid.setSize(3, 3); // a range of a shrunk grid ends at its edge
        QCOMPARE(grid.mergedRange(2, 2), QRect(2, 2, 1, 1));
        grid.replaceCells(GridCells(2, 2)); // a new fill has no ranges
        QVERIFY(grid.mergedRanges().empty());
        QCOMPARE(shown.view.rowSpan(0, 0), 1);
    }

    // Rows that come or go take their texts and looks along; a merged range below moves with its rows, one
    // the change cuts through goes.
    void rowsComeAndGoWithTheirCellsAndRanges_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("column"); // column 0 afterwards
        // Each rectangle is column, row, column count, row count, in the order in which the grid
        // lists its ranges.
        QTest::addColumn<QList<QRect>>("ranges");
        // Rows a … e; ranges over rows 0-1 and 3-4 of column 1.
        QTest::newRow("inserted between the ranges") << true << 2 << QStringList{"a", "b", "", "c", "d", "e"}
                                                     << QList<QRect>{{1, 0, 1, 2}, {1, 4, 1, 2}};
        // Row 1 is the second row of the first range, so inserting there splits that range and it
        // goes. The second range moves from row 3 to row 4.
        QTest::newRow("inserted into a range")
            << true << 1 << QStringList{"a", "", "b", "c", "d", "e"} << QList<QRect>{{1, 4, 1, 2}};
        QTest::newRow("removed above a range")
            << false << 2 << QStringList{"a", "b", "d", "e"} << QList<QRect>{{1, 0, 1, 2}, {1, 2, 1, 2}};
        // Row 3 is the first row of the second range, so that range goes although its other row,
        // e, stays.
        QTest::newRow("removed from a range")
            << false << 3 << QStringList{"a", "b", "c", "e"} << QList<QRect>{{1, 0, 1, 2}};
    }
    void rowsComeAndGoWithTheirCellsAndRanges()
    {
        QFETCH(bool, insert);
        QFETCH(int, row);
        QFETCH(QStringList, column);
        QFETCH(QList<QRect>, ranges);
        ShownGrid shown;
        Grid& grid = shown.grid;
        grid.setSize(5, 2);
        for (int r = 0; r < 5; ++r)
            grid.setText(r, 0, QString(QChar(u'a' + r)));
        // Only row e is red. No case removes it and it stays last, so the colour checks below can
        // look at the last two rows whatever the case.
        grid.setRowTextColor(4, 0, 1, Qt::red);
        grid.mergeCells(0, 1, 2, 1);
        grid.mergeCells(3, 1, 2, 1);
        QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);

        QVERIFY(insert ? grid.insertRows(row, 1) : grid.removeRows(row, 1));
        QStringList texts;
        for (int r = 0; r < grid.rows(); ++r)
            texts.append(grid.text(r, 0));
        QCOMPARE(texts, column);
        QCOMPARE(grid.textColor(grid.rows() - 1, 0), QColor(Qt::red));
        QCOMPARE(grid.textColor(grid.rows() - 2, 0), grid.defaultTextColor());
        QCOMPARE(QList<QRect>(grid.mergedRanges().begin(), grid.mergedRanges().end()), ranges);
        QCOMPARE(shown.view.model()->rowCount(), grid.rows());
        // The view is told of the rows themselves; a full reset would have been counted here.
        QCOMPARE(resets.count(), 0);
    }

    // Texts move along a column as numbers do when rows come and go; the looks stay with their rows.
    void shiftedTextsLeaveTheLooks()
    {
        Grid grid;
        grid.setSize(5, 1);
        for (int r = 0; r < 5; ++r)
            grid.setText(r, 0, QString::number(r));
        grid.setTextColor(1, 0, Qt::red);
        // Column 0, rows 1 to 3, each taking the text one row below: 0 1 2 3 4 becomes 0 2 3 4 4.
        // Row 4 is only read, and the red of row 1 stays where it was.
        grid.shiftTexts(0, 1, 3, 1);
        QCOMPARE(grid.text(1, 0), QStringLiteral("2"));
        QCOMPARE(grid.text(3, 0), QStringLiteral("4"));
        QCOMPARE(grid.textColor(1, 0), QColor(Qt::red));
        // Rows 2 to 4 each take the text one row above, so 0 2 3 4 4 becomes 0 2 2 3 4. The
        // copying has to run from the bottom up here; from the top down, the 2 of row 1 would be
        // repeated all the way down.
        grid.shiftTexts(0, 2, 4, -1);
        QStringList texts;
        for (int r = 0; r < 5; ++r)
            texts.append(grid.text(r, 0));
        QCOMPARE(texts, (QStringList{"0", "2", "2", "3", "4"}));
    }

    void alignmentIsPartOfTheCellsLook()
    {
        Grid grid;
        grid.setSize(1, 2);
        grid.setAlignment(0, 1, Qt::AlignRight | Qt::AlignTop); // only the horizontal part is kept
        QCOMPARE(grid.alignment(0, 1), Qt::Alignment(Qt::AlignRight));
        // The model adds vertical centring to the stored horizontal part. A cell with no alignment
        // gives an invalid value, which leaves the choice to the delegate.
        QCOMPARE(grid.data(grid.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        QVERIFY(!grid.data(grid.index(0, 0), Qt::TextAlignmentRole).isValid());
        QVERIFY(grid.cells().styleIndex(0, 0) != grid.cells().styleIndex(0, 1));
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
