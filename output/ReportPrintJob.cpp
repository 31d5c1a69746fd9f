#include "output/ReportPrintJob.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPrinter>

namespace {

// Time given to painting in one turn of the event loop: a page takes about a tenth of it, so a slice
// paints a few pages and the window is never kept long from its events. Between slices the event loop
// waits a little, so that it sleeps rather than spins from one slice to the next: events that come
// meanwhile are handled at once either way, and the machine's other work gets its share.
constexpr qint64 SliceMs = 20;
constexpr int PauseMs = 2;
// Before the first slice and after the progress dialog first shows: what the report window covered, or
// the dialog, is drawn first, in a turn of its own.
constexpr int FirstPauseMs = 30;

const QString PrintingLabel = QStringLiteral("正在打印…");
const QString PreviewLabel = QStringLiteral("正在生成打印预览…");
const QString CancelText = QStringLiteral("取消");
const QString PartSuffix = QStringLiteral(".part");

} // namespace

ReportPrintJob::ReportPrintJob(const ReportLayout& layout, QPrinter& printer, Purpose purpose,
                               QWidget* dialogParent)
    : m_printer(printer), m_purpose(purpose), m_dialogParent(dialogParent), m_run(layout, printer)
{
    m_slices.setSingleShot(true);
    m_slices.setTimerType(Qt::PreciseTimer);
    connect(&m_slices, &QTimer::timeout, this, &ReportPrintJob::paintSlice);
}

ReportPrintJob::~ReportPrintJob()
{
    if (m_running)
        finish(false, false);
    delete m_progress.data();
}

void ReportPrintJob::start()
{
    if (m_running)
        return;
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty()) {
        m_target = m_printer.outputFileName();
        m_printer.setOutputFileName(m_target + PartSuffix);
    }
    m_running = true;
    m_slices.start(FirstPauseMs);
}

bool ReportPrintJob::exec()
{
    QEventLoop loop;
    bool completed = false;
    connect(this, &ReportPrintJob::finished, &loop, [&](bool done) {
        completed = done;
        loop.quit();
    });
    start();
    loop.exec();
    // The loop also ends when the application quits: the pages are then left unpainted.
    if (m_running)
        finish(false, false);
    return completed;
}

void ReportPrintJob::paintSlice()
{
    if (m_cancelRequested) {
        finish(false, true);
        return;
    }
    QElapsedTimer slice;
    slice.start();
    while (m_run.paintNext() && slice.elapsed() < SliceMs) {
    }
    if (m_run.atEnd()) {
        finish(m_run.painted() > 0 && m_run.painted() == m_run.pageCount(), true);
        return;
    }
    showProgress();
}

void ReportPrintJob::showProgress()
{
    if (m_progress) {
        // A modal progress dialog handles the events that came meanwhile as its value changes.
        m_progress->setValue(m_run.painted());
        m_slices.start(PauseMs);
        return;
    }
    m_progress = new QProgressDialog(m_purpose == Purpose::Print ? PrintingLabel : PreviewLabel, CancelText,
                                     0, m_run.pageCount(), m_dialogParent);
    m_progress->setWindowTitle(m_purpose == Purpose::Print ? QStringLiteral("打印")
                                                           : QStringLiteral("打印预览"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setAutoReset(false);
    m_progress->setAutoClose(false);
    m_progress->setMinimumDuration(0);
    // Only noted here: the job ends at its next slice, never inside the dialog's own handling.
    connect(m_progress, &QProgressDialog::canceled, this, [this] { m_cancelRequested = true; });
    // At its least value the dialog shows at the next turn; the painting goes on once it has been drawn.
    m_progress->setValue(0);
    m_slices.start(FirstPauseMs);
}

void ReportPrintJob::finish(bool completed, bool tell)
{
    m_slices.stop();
    m_running = false;
    // Pages not yet sent are withdrawn where the printer can do that; a PDF file is dropped below.
    if (!completed && m_purpose == Purpose::Print && m_run.painted() > 0)
        m_printer.abort();
    completed = m_run.end() && completed;
    if (!m_target.isEmpty())
        completed = settleFile(completed);
    if (m_progress)
        m_progress->hide();
    if (tell)
        emit finished(completed);
}

bool ReportPrintJob::settleFile(bool completed)
{
    const QString part = m_target + PartSuffix;
    m_printer.setOutputFileName(m_target);
    if (completed && QFile::exists(m_target) && !QFile::remove(m_target))
        completed = false;
    if (completed && !QFile::rename(part, m_target))
        completed = false;
    if (!completed)
        QFile::remove(part);
    return completed;
}
