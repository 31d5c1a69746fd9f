#include "frontpage/CallLogGrid.h"

#include "core/GridTotals.h"
#include "core/Selection.h"
#include "widgets/GridColumnFit.h"
#include "platform/Prompt.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

namespace Text {
const QString Statement = QStringLiteral("select * from 电话通道表 order by 时间 desc, id desc");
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
    : m_database(std::move(database)), m_selection(selection)
{
}

bool CallLogGrid::refresh()
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(Text::Statement);

    // One reset for the fill, the totals, the colours, the labels and the widths together.
    Grid::BulkUpdate bulk(m_grid);
    if (!m_loader.fill(query, m_grid, true, true))
        return false;

    const int totalsRow = m_grid.appendRow();
    const int lastColumn = m_loader.filledColumns() - 1;
    const qint64 total = GridTotals::sumColumn(m_grid, DurationColumn, 1, totalsRow);
    std::vector<int> red;
    std::vector<int> black;
    black.reserve(size_t(totalsRow));
    for (int r = 1; r <= totalsRow; ++r)
        (m_grid.textView(r, RecordedColumn) == Text::Recorded ? red : black).push_back(r);
    m_grid.setRowsTextColor(std::move(red), 0, lastColumn, Red);
    m_grid.setRowsTextColor(std::move(black), 0, lastColumn, Black);
    m_grid.setText(totalsRow, DurationColumn, QString::number(total));
    m_grid.setText(totalsRow, RowNumberColumn, Text::Totals);
    for (int i = 0; i < Text::HeaderLabels.size(); ++i)
        m_grid.setText(0, i + 1, Text::HeaderLabels[i]);
    m_callRows = totalsRow - 1;

    autoFitGridColumns(m_grid, m_measuringView.data());
    return true;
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
