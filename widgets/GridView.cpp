/*
 * Keeps a QTableView's columns, default row height and spans in step with a Grid. The constructor
 * sets the grid as the model, connects its signals, then applies widths and merges once for what
 * the grid already holds. Later changes arrive through the signals, and a model reset applies both
 * again.
 */
#include "widgets/GridView.h"

#include "platform/Grid.h"

#include <QHeaderView>
#include <QTableView>

GridView::GridView(QTableView* view, Grid* grid) : QObject(view), m_view(view), m_grid(grid)
{
    view->setModel(grid);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    // A fitted column is exactly as wide as its text needs; an empty one may shrink to nothing.
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->setWordWrap(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // Connected after setModel, so that this runs after the header view has reset its sections.
    connect(grid, &QAbstractItemModel::modelReset, this, &GridView::applyColumnWidths);
    connect(grid, &QAbstractItemModel::columnsInserted, this, &GridView::applyColumnWidths);
    connect(grid, &Grid::columnWidthsChanged, this, &GridView::applyColumnWidths);
    connect(grid, &Grid::columnWidthChanged, this, &GridView::applyColumnWidth);
    connect(grid, &Grid::rowHeightChanged, view->verticalHeader(), &QHeaderView::setDefaultSectionSize);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setDefaultSectionSize(grid->rowHeight());
    connect(grid, &Grid::mergesChanged, this, &GridView::applyMerges);
    connect(grid, &QAbstractItemModel::modelReset, this, &GridView::applyMerges);
    applyColumnWidths();
    applyMerges();
}

void GridView::applyColumnWidths()
{
    for (int c = 0; c < m_grid->columns(); ++c)
        applyColumnWidth(c);
}

void GridView::applyColumnWidth(int column)
{
    const int width = m_grid->columnWidth(column);
    // A column going from 0 to 80 is shown first, then sized; at 0 it is only hidden.
    m_view->setColumnHidden(column, width == 0);
    if (width > 0)
        m_view->setColumnWidth(column, width);
}

void GridView::applyMerges()
{
    // Cleared first, or merges the grid has dropped would stay. In each QRect x is the column and
    // y the row: (2, 5, 3, 1) spans three columns from row 5, column 2.
    m_view->clearSpans();
    for (const QRect& range : m_grid->mergedRanges())
        m_view->setSpan(range.y(), range.x(), range.height(), range.width());
}
