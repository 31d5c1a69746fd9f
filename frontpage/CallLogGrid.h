#pragma once

#include "database/CallStore.h"
#include "database/GridLoader.h"
#include "database/ReadFailureNotice.h"
#include "platform/Grid.h"
#include "platform/TextList.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class GridColumnFit;
class TableChanges;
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
        IdColumn = 15,
        ColumnCount = 16,
    };

    CallLogGrid(QSqlDatabase database, Selection& selection);
    ~CallLogGrid();

    Grid& grid() { return m_grid; }
    const Grid& grid() const { return m_grid; }
    // Columns are fitted to the fonts and style of this view; a read that fails is told over its window.
    void setMeasuringView(const QWidget* view) { m_measuringView = view; }

    // Brings the grid up to the table. The calls stored, changed or deleted on this connection since the
    // grid was last brought up to it are put in, replaced or taken out where the statement orders them,
    // the totals and the widths of the columns they touch follow, and nothing else is read again: the
    // grid is then what reading the whole table gives. A refresh that finds nothing changed does nothing.
    // The whole table is read the first time and whenever the changes cannot be told (another
    // connection wrote, the schema changed). When the statement fails false is returned, and the grid
    // stays as it was, unless the read failed after its first row (a damaged page): the rows already
    // read then took the memory of the grid, which is left empty. The operator is told of a failed read
    // once, and again only after a read has succeeded: the log is refreshed after every stored call.
    bool refresh();
    // The start-up check has told the operator that the call table is damaged: the log's own failed
    // reads say nothing more until one succeeds.
    void damageToldAtStart() { m_readFailure.toldElsewhere(); }
    // Reads the whole table again, whatever changed.
    bool reload();

    // The dialled and the callers' numbers of every call, empty ones left out, as the whole read that the
    // grid still shows gave them: so that the calls need not be read again for them. None when the grid
    // changed since, or a number was kept as something other than a text.
    std::optional<std::pair<TextList, TextList>> numbersOfWholeRead() const;

    // Rows 1 … callRows() are calls; row 0 is the header, the row after the calls the totals.
    int callRows() const { return m_callRows; }
    bool isCallRow(int row) const { return row >= 1 && row <= m_callRows; }

    // A cell of `row` was selected: the selection is that call, or none on the header and totals rows.
    void cellSelected(int row);
    // The right button went down on `row` (-1: on no row): it is selected, and 删除 will act on it.
    void rowPressed(int row);
    bool pressedRowDeletable() const { return !m_pressedLinkNumber.isEmpty(); }
    // 删除: deletes the call of the pressed row, says how it went and refreshes the grid. Returns true
    // when the statement ran; nothing happens when the pressed row was not a call.
    bool deletePressedRow();

private:
    bool applyChanges(const std::vector<qint64>& ids);
    int rowOfCall(qint64 id) const;
    void removeCall(int row);
    void insertCall(int row, const GridCells& calls, int call);
    void colourRow(int row);
    void writeTotal();
    // The cell's text is about to go: its column may have to narrow.
    void textLeaving(int row, int column);

    CallStore m_calls;
    Selection& m_selection;
    Grid m_grid;
    GridLoader m_loader;
    ReadFailureNotice m_readFailure{ReadFailureNotice::Repeat::OnceUntilRead};
    std::unique_ptr<TableChanges> m_changes;
    QPointer<const QWidget> m_measuringView; // the view may go first, as it does at close
    std::unique_ptr<GridColumnFit> m_fit;    // measures as the last whole read did

    bool m_loaded = false;
    bool m_asWholeRead = false; // nothing changed since the last whole read
    int m_callRows = 0;
    qint64 m_highestId = 0; // no call of a higher id is in the grid
    // The sum of the durations while it can be kept up call by call (GridTotals::wholePart).
    std::optional<qint64> m_total;
    std::vector<int> m_columnsToFit;
    QString m_pressedLinkNumber;
};
