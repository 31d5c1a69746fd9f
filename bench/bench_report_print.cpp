// Printing and previewing the report of the query page's grid of 10 000 calls from the report window, as
// 立即打印 and 打印预览 do: the longest stretch the window thread spends away from its event loop (the
// largest gap between two turns of a zero-time timer), against painting every page in one go as the
// desk did before, which is one stretch as long as the whole painting. The layout, built in one go
// before the painting starts, also at 100 000 calls.
#include "BenchFigures.h"
#include "output/ReportBuilder.h"
#include "output/ReportPainter.h"
#include "output/ReportSettingsWindow.h"
#include "platform/Grid.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int CallCount = 10000;
constexpr int LargeCount = 100000;

// The query page's grid: header, row numbers, the calls and the totals row.
void fillQueryGrid(Grid& grid, int calls)
{
    const QStringList labels{u""_qs,         u"设备序列号"_qs, u"通道号"_qs,   u"拨出号码"_qs,
                             u"来电号码"_qs, u"用户名"_qs,     u"开始时间"_qs, u"时长"_qs,
                             u"类型"_qs,     u"录音音频"_qs,   u"关联编号"_qs, u"记录情况"_qs};
    Grid::BulkUpdate bulk(grid);
    grid.setSize(calls + 2, int(labels.size()));
    grid.setFixedRows(1);
    for (int c = 0; c < labels.size(); ++c)
        grid.setText(0, c, labels[c]);
    for (int r = 1; r <= calls; ++r) {
        const QString number = QStringLiteral("138%1").arg(r, 8, 10, QLatin1Char('0'));
        const QString time = QStringLiteral("2026-12-%1 10:%2:00")
                                 .arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(r % 60, 2, 10, QLatin1Char('0'));
        grid.setText(r, 0, QString::number(r));
        grid.setText(r, 1, u"SIM0001"_qs);
        grid.setText(r, 2, u"1"_qs);
        grid.setText(r, 4, number);
        grid.setText(r, 6, time);
        grid.setText(r, 7, QString::number(r % 600));
        grid.setText(r, 8, r % 3 ? u"呼入"_qs : u"呼出"_qs);
        grid.setText(r, 9,
                     QStringLiteral("/srv/voicedesk/wave/SIM0001 1号 %1 来电 %2.wav").arg(time, number));
        grid.setText(r, 10, QStringLiteral("2612%1").arg(r, 6, 10, QLatin1Char('0')));
        grid.setText(r, 11, r % 7 ? QString() : u"预约复诊"_qs);
    }
    grid.setText(calls + 1, 0, u"合  计"_qs);
}

// The largest gap between two turns of the event loop while `work` runs and until `done` is true.
struct Gaps
{
    double longestMs = 0;
    double totalMs = 0;
};

template <typename Work, typename Done> Gaps measure(Work work, Done done)
{
    Gaps gaps;
    QElapsedTimer clock;
    QElapsedTimer since;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        gaps.longestMs = std::max(gaps.longestMs, double(since.nsecsElapsed()) / 1e6);
        since.restart();
    });
    clock.start();
    since.start();
    beat.start();
    // Started from the event loop, as a click is.
    QTimer::singleShot(0, work);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    // The work's last stretch ends at the next turn.
    QCoreApplication::processEvents();
    gaps.longestMs = std::max(gaps.longestMs, double(since.nsecsElapsed()) / 1e6);
    gaps.totalMs = double(clock.nsecsElapsed()) / 1e6;
    return gaps;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VOICEDESK_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    Grid grid;
    fillQueryGrid(grid, CallCount);

    // Before: the layout built and every page painted in one go.
    ReportSettings settings;
    for (int c = 0; c < grid.columns(); ++c) {
        settings.columnCaptions.append(grid.text(0, c));
        settings.printedColumns.append(true);
    }
    QElapsedTimer timer;
    timer.start();
    ReportBuilder builder(grid, settings);
    const std::optional<ReportLayout> layout = builder.build();
    const double buildMs = double(timer.nsecsElapsed()) / 1e6;
    int pages = 0;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(home.filePath(u"one-go.pdf"_qs));
        ReportPainter::preparePrinter(*layout, printer);
        timer.restart();
        pages = ReportPainter::paint(*layout, printer);
    }
    const double oneGoMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%d calls, %d pages: build %.1f ms, paint in one go %.1f ms (one stretch of %.1f ms)\n",
                CallCount, pages, buildMs, oneGoMs, buildMs + oneGoMs);

    // 立即打印 to a PDF file.
    qputenv("VOICEDESK_PRINT_PDF", home.filePath(u"sliced.pdf"_qs).toUtf8());
    QPointer<ReportSettingsWindow> window;
    bool printed = false;
    bool ended = false;
    const Gaps print = measure(
        [&] {
            window = PrintGridReport(nullptr, grid, u"wfre.dmo"_qs, u"录音记录表"_qs, {}, {}, 2, 1);
            QObject::connect(window.data(), &ReportSettingsWindow::printFinished, [&](bool done) {
                printed = done;
                ended = true;
            });
            window->findChild<QPushButton*>(QStringLiteral("立即打印按钮"))->click();
        },
        [&] { return ended; });
    std::printf("立即打印: %s in %.0f ms, longest stretch away from the event loop %.1f ms "
                "(one go / sliced %.1f)\n",
                printed ? "printed" : "NOT PRINTED", print.totalMs, print.longestMs,
                (buildMs + oneGoMs) / print.longestMs);

    // 打印预览 until the preview has shown its first pages.
    QPointer<QWidget> preview;
    QElapsedTimer sinceOpened;
    const Gaps shown = measure(
        [&] {
            window = PrintGridReport(nullptr, grid, u"wfre.dmo"_qs, u"录音记录表"_qs, {}, {}, 2, 1);
            QObject::connect(window.data(), &ReportSettingsWindow::previewOpened, [&](QWidget* opened) {
                preview = opened;
                sinceOpened.start();
            });
            window->findChild<QPushButton*>(QStringLiteral("打印预览"))->click();
        },
        [&] { return preview && sinceOpened.elapsed() > 500; });
    std::printf("打印预览: opened in %.0f ms, longest stretch away from the event loop %.1f ms\n",
                shown.totalMs, shown.longestMs);
    if (preview)
        static_cast<QDialog*>(preview.data())->reject();

    Grid large;
    fillQueryGrid(large, LargeCount);
    timer.restart();
    ReportBuilder largeBuilder(large, settings);
    const bool largeBuilt = largeBuilder.build().has_value();
    const double largeMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("layout of %d calls: %.1f ms, of %d calls: %.1f ms (ratio %.1f)\n", CallCount, buildMs,
                LargeCount, largeMs, largeMs / buildMs);
    return printed && shown.longestMs > 0 && largeBuilt ? 0 : 1;
}
