/*
 * Serves a block of text cells to the contact list's view, with titles, widths and database
 * columns described in one static table. replaceRows swaps the whole block, and data and
 * headerData answer the view from the block and the table. The cells are read through text, which
 * checks the bounds, so a stale position gives an empty text.
 */
#include "contacts/ContactListModel.h"

#include "platform/LineBreaks.h"
#include "platform/PlainText.h"

// A row's place in this table is its column number, so it has to agree with the Column enum: 手机号码
// stands at 8 and id at 12. Moving an entry means changing the enum too.
const std::array<ContactListModel::ListColumn, ContactListModel::ColumnCount>& ContactListModel::listColumns()
{
    static const std::array<ListColumn, ColumnCount> columns{{
        {u"姓名", 70, u"姓名"},
        {u"性别", 60, u"性别"},
        {u"挂号号", 60, u"挂号号"},
        {u"预约医生", 70, u"预约医生"},
        {u"病种", 70, u"病种"},
        {u"工作证号", 50, u"工作证号"},
        {u"预约日期", 100, u"预约日期"},
        {u"就诊医生", 70, u"就诊医生"},
        {u"手机号码", 110, u"手机号码"},
        {u"电话号码", 90, u"电话号码"},
        {u"行政职务", 80, u"行政职务"},
        {u"QQ号码", 80, u"QQ号码"},
        {u"id", 50, u"id"},
        {u"备注", 130, u"备注"},
        {u"手机归属", 50, u"手机归属"},
        {u"身份证", 120, u"身份证号"},
        {u"编号", 80, u"编号"},
    }};
    return columns;
}

ContactListModel::ContactListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ContactListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a contact, and a contact has no children, which a tree
    // view asks about.
    return parent.isValid() ? 0 : m_cells.rows();
}

int ContactListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const QString shown = text(index.row(), index.column());
    // Notes hold line breaks; a row of the list stays one line high, and its tip shows them.
    return role == Qt::DisplayRole ? LineBreaks::toBlanks(shown) : PlainText::tip(shown);
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf16(listColumns()[size_t(section)].title);
}

QString ContactListModel::text(int row, int column) const
{
    if (row < 0 || row >= m_cells.rows() || column < 0 || column >= ColumnCount)
        return {};
    return m_cells.text(row, column).toString();
}

void ContactListModel::replaceRows(GridCells cells)
{
    // The swap has to stay between the two reset calls so that the view drops its old indexes. The
    // new cells need ColumnCount columns, since text checks a column against that constant.
    beginResetModel();
    m_cells = std::move(cells);
    endResetModel();
}
