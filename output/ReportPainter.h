#pragma once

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

} // namespace ReportPainter
