// Exporting a query grid of 10 000 rows x 12 columns as a workbook, against writing the same cell texts to
// a plain CSV file; and building the report of the same grid and painting it to PDF.
#include "BenchFigures.h"
#include "output/ReportBuilder.h"
#include "output/ReportPainter.h"
#include "output/SpreadsheetXml.h"
#include "platform/Grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rows = 10000;
constexpr int Columns = 12;
constexpr int Runs = 5;

void fillGrid(Grid& grid)
{
    // One label for each of the twelve columns, the first empty. The heading loop indexes this
    // list up to Columns, so the two must agree.
    const QStringList labels{u""_qs,         u"设备序列号"_qs, u"通道号"_qs,   u"本地电话"_qs,
                             u"对方号码"_qs, u"呼叫"_qs,       u"挂断"_qs,     u"类型"_qs,
                             u"时长"_qs,     u"时间"_qs,       u"记录情况"_qs, u"关联编号"_qs};
    // Lives until the function returns, so it spans all the writes below.
    Grid::BulkUpdate bulk(grid);
    // Row 0 is the heading, rows 1 to 10 000 are the calls and row 10 001 is the total. Columns 3
    // and 7 get a heading but no call texts.
    grid.setSize(Rows + 2, Columns);
    grid.setFixedRows(1);
    for (int c = 0; c < Columns; ++c)
        grid.setText(0, c, labels[c]);
    for (int r = 1; r <= Rows; ++r) {
        grid.setText(r, 0, QString::number(r));
        grid.setText(r, 1, u"QN0012345"_qs);
        grid.setText(r, 2, u"1号"_qs);
        // Padded to eight digits, so row 42 gives 13800000042.
        grid.setText(r, 4, QStringLiteral("138%1").arg(r, 8, 10, QLatin1Char('0')));
        grid.setText(r, 5, r % 3 ? u"呼入"_qs : u"呼出"_qs);
        grid.setText(r, 6, u"空闲"_qs);
        grid.setText(r, 8, QString::number(r % 600));
        // Row 61 gives 2026-12-06 10:01:00: 61 % 28 + 1 is 6 and 61 % 60 is 1.
        grid.setText(r, 9,
                     QStringLiteral("2026-12-%1 10:%2:00")
                         .arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
                         .arg(r % 60, 2, 10, QLatin1Char('0')));
        // Each seventh row has a note. Its ampersand has to be escaped in XML, while the CSV
        // writes it as it is.
        grid.setText(r, 10, r % 7 ? QString() : u"回电 & 备注"_qs);
        grid.setText(r, 11, QStringLiteral("261226%1").arg(r % 10000, 4, 10, QLatin1Char('0')));
        // Colours 2000 of the rows, which the CSV has no place for.
        if (r % 5 == 0)
            grid.setRowTextColor(r, 0, Columns - 1, QColor(Qt::red));
    }
    grid.setText(Rows + 1, 0, u"合  计"_qs);
}

// Builds the whole file in memory and writes it in one go. The texts go out unquoted, which suits
// these cells, as none holds a comma, a quote or a line break.
bool writeCsv(const Grid& grid, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (c)
                out += ',';
            out += grid.textView(r, c).toUtf8();
        }
        out += "\r\n";
    }
    // QSaveFile puts the file in place only on commit, so a short write leaves an earlier file
    // untouched.
    return file.write(out) == out.size() && file.commit();
}

// The fastest of the runs, in milliseconds, since disturbances can only add time. What `work`
// destroys on its way out is timed too.
template <typename Work> double bestOf(Work work)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    Grid grid;
    fillGrid(grid);
    QTemporaryDir dir;

    const double csv = bestOf([&] { writeCsv(grid, dir.filePath(u"cells.csv"_qs)); });
    const double workbook =
        bestOf([&] { SpreadsheetXml::write(grid, u"录音记录表"_qs, dir.filePath(u"cells.xls"_qs)); });
    // Takes no path, so the gap to the figure before it is roughly the cost of the file.
    const double inMemory = bestOf([&] { SpreadsheetXml::document(grid, u"录音记录表"_qs); });
    std::printf("workbook built in memory: %.1f ms\n", inMemory);
    std::printf("grid %d x %d: workbook %.1f ms (%lld bytes), plain CSV %.1f ms, ratio %.2f\n", grid.rows(),
                grid.columns(), workbook, QFile(dir.filePath(u"cells.xls"_qs)).size(), csv, workbook / csv);

    // Captions and print flags are parallel lists indexed by column, so each column needs an entry
    // in both.
    ReportSettings settings;
    for (int c = 0; c < grid.columns(); ++c) {
        settings.columnCaptions.append(grid.text(0, c));
        settings.printedColumns.append(true);
    }
    // Filled inside the timed work and read after it: painting uses the layout of the last build,
    // so at least one run must have taken place.
    std::optional<ReportLayout> layout;
    const double build = bestOf([&] {
        ReportBuilder builder(grid, settings);
        layout = builder.build();
    });
    int pages = 0;
    const double paint = bestOf([&] {
        // A new printer for each run, so setting it up and closing the PDF are part of the time.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(u"report.pdf"_qs));
        // Has to come before paint, because a printer's page setup belongs before painting starts.
        ReportPainter::preparePrinter(*layout, printer);
        pages = ReportPainter::paint(*layout, printer);
    });
    std::printf("report: build %.1f ms, paint %d pages to PDF %.1f ms\n", build, pages, paint);
    return 0;
}
