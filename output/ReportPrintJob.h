#pragma once

#include "output/ReportPainter.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

#include <memory>

class QPrinter;
class QWidget;
class ReportLayout;

// Paints a report onto a printer a few pages per turn of the event loop, so that the desk goes on
// answering while a long report prints, and shows how far it is in a progress dialog whose 取消 stops it.
// A PDF file is written beside its name and put in its place only once every page is in it: a job that
// was cancelled or failed leaves no partial report under that name, and an older file of the name stays.
class ReportPrintJob : public QObject
{
    Q_OBJECT

public:
    enum class Purpose
    {
        Print,
        Preview,
    };

    // The layout and the printer must outlive the job.
    ReportPrintJob(const ReportLayout& layout, QPrinter& printer, Purpose purpose, QWidget* dialogParent);
    // A job still running is cancelled, without finished().
    ~ReportPrintJob() override;

    // Begins at the next turn of the event loop; finished() tells how it ended.
    void start();
    // Starts and waits in an event loop of its own until the job has ended, for a caller that must have
    // every page painted before it returns (a preview's paint request). True when every page was painted.
    bool exec();

signals:
    // completed: every page painted and the output finished (the PDF file in its place).
    void finished(bool completed);

private:
    void paintSlice();
    void showProgress();
    void finish(bool completed, bool tell);
    bool settleFile(bool completed);

    QPrinter& m_printer;
    Purpose m_purpose;
    QPointer<QWidget> m_dialogParent;
    ReportPainter::PageRun m_run;
    QTimer m_slices;
    QPointer<QProgressDialog> m_progress;
    QString m_target; // the PDF file asked for; empty when printing to a printer
    bool m_running = false;
    bool m_cancelRequested = false;
};
