#pragma once

#include <QObject>

class Grid;
class QTableView;

// Shows a Grid in a QTableView of a form: Qt's own headers are hidden (the grid's row 0 is its header and
// column 0 its row numbers), cells do not wrap, and the column widths are the grid's. Owned by the view.
class GridView : public QObject
{
    Q_OBJECT

public:
    GridView(QTableView* view, Grid* grid);

    QTableView* view() const { return m_view; }
    Grid* grid() const { return m_grid; }

    void applyColumnWidths();
    void applyMerges();

private:
    void applyColumnWidth(int column);

    QTableView* m_view;
    Grid* m_grid;
};
