#pragma once

#include "database/GridLoader.h"
#include "platform/Grid.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QString>

struct Selection;
#include <QWidget>

// The call log of the front page: every row of 电话通道表, newest first, numbered, a totals row of the
// durations, and the calls that were recorded in red. The grid's columns are those of the table after the
// row number, so column 9 is the duration, 13 是否录音 and 14 关联编号. The right button marks the row
// under the mouse for 删除; only a call row can be deleted.
class CallLogGrid
{
public:
    enum Column
    {
        RowNumberColumn = 0,
        DialledNumberColumn = 3,
        CallerNumberColumn = 4,
        DurationColumn = 9,
        RecordedColumn = 13,
        LinkNumberColumn = 14,
        ColumnCount = 16,
    };

    CallLogGrid(QSqlDatabase database, Selection& selection);

    Grid& grid() { return m_grid; }
    const Grid& grid() const { return m_grid; }
    // Columns are fitted to the fonts and style of this view.
    void setMeasuringView(const QWidget* view) { m_measuringView = view; }

    // Rebuilds the grid from the table. When the statement fails the grid stays as it was and false is
    // returned.
    bool refresh();

    // Rows 1 … callRows() are calls; row 0 is the header, the row after the calls the totals.
    int callRows() const { return m_callRows; }
    bool isCallRow(int row) const { return row >= 1 && row <= m_callRows; }

    // A cell of `row` was selected: the selection is that call, or none on the header and totals rows.
    void cellSelected(int row);
    // The right button went down on `row` (-1: on no row): it is selected, and 删除 will act on it.
    void rowPressed(int row);
    bool pressedRowDeletable() const { return !m_pressedLinkNumber.isEmpty(); }
    // 删除: deletes the call of the pressed row, says how it went and rebuilds the grid. Returns true when
    // the statement ran; nothing happens when the pressed row was not a call.
    bool deletePressedRow();

private:
    QSqlDatabase m_database;
    Selection& m_selection;
    Grid m_grid;
    GridLoader m_loader;
    QPointer<const QWidget> m_measuringView; // the view may go first, as it does at close

    int m_callRows = 0;
    QString m_pressedLinkNumber;
};
