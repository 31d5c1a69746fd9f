#pragma once

#include <memory>

class QPagedPaintDevice;
class QPrinter;
class ReportLayout;

// Paints a laid-out report page by page: the header block at the top of every page, then as many rows as
// fit (or the rows per page asked for), the page numbers where the settings put them. A table wider than
// the paper is scaled down to its width, so no column is cut off.
namespace ReportPainter {

// Applies the layout's paper, orientation, margins and document name to the printer.
void preparePrinter(const ReportLayout& layout, QPrinter& printer);
// Paints every page (odd or even pages only when the layout's duplex choice asks for it). Returns the
// number of pages painted.
int paint(const ReportLayout& layout, QPagedPaintDevice& device);

// The rows of each page after the header block: first and last row of the table, counted from 1.
struct PageRows
{
    int first;
    int last;
};

// The same painting one page at a time, for a caller that paints a long report between events. The
// layout and the device must outlive the run; the painting ends at end() or with the run.
class PageRun
{
public:
    PageRun(const ReportLayout& layout, QPagedPaintDevice& device);
    ~PageRun();
    PageRun(const PageRun&) = delete;
    PageRun& operator=(const PageRun&) = delete;

    // The pages to paint (odd or even pages only when the duplex choice asks for it) and those painted.
    int pageCount() const;
    int painted() const;
    // True once every page is painted or the device refused to be painted on.
    bool atEnd() const;
    // Paints the next page; false when none is left or the device refused.
    bool paintNext();
    // Ends the painting; false when nothing was painted or the device could not finish.
    bool end();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace ReportPainter
