#include "frontpage/CallLogGrid.h"

#include "core/GridTotals.h"
#include "core/Selection.h"
#include "database/SqliteStatement.h"
#include "platform/Prompt.h"
#include "platform/TextNumber.h"
#include "widgets/GridColumnFit.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

namespace Text {
const QString Table = QStringLiteral("电话通道表");
const QString Statement = QStringLiteral("select * from 电话通道表 order by 时间 desc, id desc");
// A call's row as the statement reads it, after the number of calls it orders before it (through the
// index of 时间 and id) and whether its time is NULL.
const QString ChangedCall =
    QStringLiteral("select (select count(*) from 电话通道表 a where (a.时间, a.id) > (n.时间, n.id)), "
                   "n.时间 is null, n.* from 电话通道表 n where n.id = ?");
const QString CountAndHighestId = QStringLiteral("select count(*), max(id) from 电话通道表");
const QString Delete = QStringLiteral("delete from 电话通道表 where 关联编号 = ?");
const QString Totals = QStringLiteral("合  计");
const QString Recorded = QStringLiteral("是");
const QString DeleteFailed = QStringLiteral("删除电话通道表数据失败！。编号：");
const QString DeleteFailedTitle = QStringLiteral("失败");
const QString Deleted = QStringLiteral("删除电话通道表成功！编号：");
const QStringList HeaderLabels = {
    QStringLiteral("设备序列号"), QStringLiteral("通道号"),   QStringLiteral("本地电话"),
    QStringLiteral("对方号码"),   QStringLiteral("呼叫"),     QStringLiteral("挂断"),
    QStringLiteral("响铃"),       QStringLiteral("类型"),     QStringLiteral("通话时长"),
    QStringLiteral("时间"),       QStringLiteral("记录情况"), QStringLiteral("操作人"),
    QStringLiteral("是否录音"),   QStringLiteral("关联编号"), QStringLiteral("ID号"),
};
} // namespace Text

const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

} // namespace

CallLogGrid::CallLogGrid(QSqlDatabase database, Selection& selection)
    : m_database(std::move(database)), m_selection(selection), m_changes(m_database, Text::Table)
{
    m_readFailure.setWindow([this] { return m_measuringView ? m_measuringView->window() : nullptr; });
}

CallLogGrid::~CallLogGrid() = default;

bool CallLogGrid::refresh()
{
    const std::optional<std::vector<qint64>> changed =
        m_loaded ? m_changes.take() : std::optional<std::vector<qint64>>();
    if (!changed)
        return reload();
    if (changed->empty())
        return true;
    if (applyChanges(*changed))
        return true;
    // The changes are taken: only the whole table brings the grid up to it now.
    m_loaded = false;
    return reload();
}

bool CallLogGrid::reload()
{
    // Followed from before the read, so that nothing written after it is missed.
    const bool followed = m_changes.start();
    // Read after that start: a call another connection stores meanwhile makes the next refresh a whole
    // read again.
    SqliteStatement counted(m_database.driver());
    const bool countRead = counted.prepare(Text::CountAndHighestId) && counted.next();
    const qint64 calls = countRead ? counted.integer(0) : 0;
    const qint64 highestId = countRead ? counted.integer(1) : 0;
    counted.finish();

    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(Text::Statement);

    // One reset for the fill, the totals, the colours, the labels and the widths together.
    Grid::BulkUpdate bulk(m_grid);
    if (!m_loader.fill(query, m_grid, true, true, int(std::min<qint64>(calls, INT_MAX - 2)))) {
        m_loaded = false;
        m_asWholeRead = false;
        if (m_grid.rows() == 0) // failed while read: nothing is left
            m_callRows = 0;
        m_readFailure.readFailed(m_loader.sqlError());
        return false;
    }
    m_readFailure.readSucceeded();

    const int totalsRow = m_grid.appendRow();
    const int lastColumn = m_loader.filledColumns() - 1;
    std::vector<int> red;
    std::vector<int> black;
    black.reserve(size_t(totalsRow));
    qint64 total = 0;
    bool whole = true;
    for (int r = 1; r <= totalsRow; ++r) {
        (m_grid.textView(r, RecordedColumn) == Text::Recorded ? red : black).push_back(r);
        if (whole) {
            const std::optional<qint64> part = GridTotals::wholePart(m_grid.textView(r, DurationColumn));
            whole = part && (total += *part) < GridTotals::Exact;
        }
    }
    m_grid.setRowsTextColor(std::move(red), 0, lastColumn, Red);
    m_grid.setRowsTextColor(std::move(black), 0, lastColumn, Black);
    m_grid.setText(totalsRow, RowNumberColumn, Text::Totals);
    for (int i = 0; i < Text::HeaderLabels.size(); ++i)
        m_grid.setText(0, i + 1, Text::HeaderLabels[i]);
    m_callRows = totalsRow - 1;
    m_total = whole ? std::optional<qint64>(total) : std::nullopt;
    m_fit.reset();
    m_columnsToFit.clear();
    writeTotal();

    m_fit = std::make_unique<GridColumnFit>(m_measuringView.data());
    m_fit->fitAll(m_grid);

    m_highestId = highestId;
    m_loaded = followed && countRead && lastColumn == IdColumn;
    m_asWholeRead = true;
    return true;
}

std::optional<std::pair<TextList, TextList>> CallLogGrid::numbersOfWholeRead() const
{
    if (!m_asWholeRead || !m_loader.columnHeldOnlyTexts(DialledNumberColumn) ||
        !m_loader.columnHeldOnlyTexts(CallerNumberColumn))
        return std::nullopt;
    std::pair<TextList, TextList> numbers;
    for (int r = 1; r <= m_callRows; ++r) {
        if (const QStringView dialled = m_grid.textView(r, DialledNumberColumn); !dialled.isEmpty())
            numbers.first.append(dialled);
        if (const QStringView caller = m_grid.textView(r, CallerNumberColumn); !caller.isEmpty())
            numbers.second.append(caller);
    }
    return numbers;
}

// First the rows of the changed calls as the whole read gives them and the places it gives them; then
// the grid loses the calls' old rows and gains the new ones in the order of their places, so that each
// goes where the statement puts it among the calls already there.
bool CallLogGrid::applyChanges(const std::vector<qint64>& ids)
{
    // Beyond this many, one whole read costs less than finding every row.
    constexpr size_t MaxChanges = 256;
    constexpr int FirstField = 2; // after the place and whether the time is NULL
    if (ids.size() > MaxChanges)
        return false;

    GridCells calls(0, IdColumn + 1);
    std::vector<std::pair<qint64, int>> places; // the place among the calls, the row in `calls`
    for (const qint64 id : ids) {
        SqliteStatement changed(m_database.driver());
        if (!changed.prepare(Text::ChangedCall) || changed.columnCount() != FirstField + IdColumn ||
            !changed.bind({id}))
            return false;
        if (changed.next()) {
            // A call without a time sorts after all the others, which the count does not tell.
            if (changed.integer(1) != 0)
                return false;
            calls.appendRow();
            const int row = calls.rows() - 1;
            for (int f = FirstField; f < FirstField + IdColumn; ++f)
                calls.setText(row, f - FirstField + 1, changed.text(f));
            places.emplace_back(changed.integer(0), row);
        }
        if (changed.failed())
            return false;
    }

    m_asWholeRead = false;
    for (const qint64 id : ids) {
        if (const int row = id <= m_highestId ? rowOfCall(id) : -1; row > 0)
            removeCall(row);
    }
    std::sort(places.begin(), places.end());
    for (const auto& [place, row] : places) {
        insertCall(int(place) + 1, calls, row);
        m_highestId = std::max(m_highestId, calls.text(row, IdColumn).toLongLong());
    }
    writeTotal();

    for (const int column : std::exchange(m_columnsToFit, {}))
        m_fit->fitColumn(m_grid, column);
    return true;
}

int CallLogGrid::rowOfCall(qint64 id) const
{
    TextNumber::DecimalBuffer buffer;
    const QStringView text = TextNumber::decimal(id, buffer);
    for (int r = 1; r <= m_callRows; ++r) {
        if (m_grid.textView(r, IdColumn) == text)
            return r;
    }
    return -1;
}

void CallLogGrid::textLeaving(int row, int column)
{
    if (m_fit->mayBeWidest(m_grid, row, column) &&
        std::find(m_columnsToFit.begin(), m_columnsToFit.end(), column) == m_columnsToFit.end())
        m_columnsToFit.push_back(column);
}

// The row numbers stay where they are: the last goes, and the rows below the call move theirs up to it.
void CallLogGrid::removeCall(int row)
{
    const int last = m_callRows;
    for (int c = RowNumberColumn + 1; c <= IdColumn; ++c)
        textLeaving(row, c);
    textLeaving(last, RowNumberColumn);
    if (m_total) {
        const std::optional<qint64> part = GridTotals::wholePart(m_grid.textView(row, DurationColumn));
        m_total = part ? std::optional<qint64>(*m_total - *part) : std::nullopt;
    }
    m_grid.removeRows(row, 1);
    --m_callRows;
    if (row <= m_callRows) {
        m_grid.shiftTexts(RowNumberColumn, row + 1, m_callRows, -1);
        m_grid.setText(row, RowNumberColumn, QString::number(row));
    }
}

// Row `call` of `calls` becomes grid row `row`; the rows below keep their numbers, and the last call
// gets a new one.
void CallLogGrid::insertCall(int row, const GridCells& calls, int call)
{
    const int last = m_callRows;
    m_grid.insertRows(row, 1);
    for (int c = RowNumberColumn + 1; c <= IdColumn; ++c)
        m_grid.setText(row, c, calls.text(call, c));
    m_grid.shiftTexts(RowNumberColumn, row, last, 1);
    ++m_callRows;
    m_grid.setText(m_callRows, RowNumberColumn, QString::number(m_callRows));
    colourRow(row);
    if (m_total) {
        const std::optional<qint64> part = GridTotals::wholePart(m_grid.textView(row, DurationColumn));
        const bool whole = part && *m_total + *part < GridTotals::Exact;
        m_total = whole ? std::optional<qint64>(*m_total + *part) : std::nullopt;
    }
    m_fit->widenToRows(m_grid, row, row);
    m_fit->widenToRows(m_grid, m_callRows, m_callRows);
}

void CallLogGrid::colourRow(int row)
{
    m_grid.setRowTextColor(row, RowNumberColumn, IdColumn,
                           m_grid.textView(row, RecordedColumn) == Text::Recorded ? Red : Black);
}

void CallLogGrid::writeTotal()
{
    const int totalsRow = m_callRows + 1;
    const qint64 total = m_total ? *m_total : GridTotals::sumColumn(m_grid, DurationColumn, 1, m_callRows);
    const QString text = QString::number(total);
    const QString before = m_grid.text(totalsRow, DurationColumn);
    if (before == text)
        return;
    // A total that grows keeps its column as wide; only a narrower one may let it narrow.
    if (m_fit) {
        const QFont font = m_grid.font(totalsRow, DurationColumn);
        if (m_fit->textWidth(font, text) < m_fit->textWidth(font, before))
            textLeaving(totalsRow, DurationColumn);
    }
    m_grid.setText(totalsRow, DurationColumn, text);
    if (m_fit)
        m_fit->widenToRows(m_grid, totalsRow, totalsRow);
}

void CallLogGrid::cellSelected(int row)
{
    m_selection.linkNumber.clear();
    if (isCallRow(row))
        m_selection.linkNumber = m_grid.text(row, LinkNumberColumn);
}

void CallLogGrid::rowPressed(int row)
{
    cellSelected(row);
    // Kept as a link number, not a row: a refresh may come before the menu item is chosen.
    m_pressedLinkNumber = isCallRow(row) ? m_grid.text(row, LinkNumberColumn) : QString();
}

bool CallLogGrid::deletePressedRow()
{
    const QString linkNumber = std::exchange(m_pressedLinkNumber, QString());
    if (linkNumber.isEmpty())
        return false;

    QSqlQuery query(m_database);
    query.prepare(Text::Delete);
    query.addBindValue(linkNumber);
    if (!query.exec()) {
        Prompt::show(Text::DeleteFailed + linkNumber + QStringLiteral("  ") + query.lastError().text(),
                     Text::DeleteFailedTitle);
        return false;
    }
    Prompt::show(Text::Deleted + linkNumber + QStringLiteral("  "));
    refresh();
    return true;
}
