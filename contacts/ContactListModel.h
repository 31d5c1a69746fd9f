#pragma once

#include "platform/GridCells.h"

#include <QAbstractTableModel>

#include <array>

// The rows of the contact list 超级列表框1: 17 text columns under their titles, in the order the
// database returned them. A fill puts a whole new set of rows in place at once (one model reset), so a
// view lays out once however many contacts there are.
class ContactListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn = 0,
        MobileColumn = 8,
        IdColumn = 12,
        LocationColumn = 14,
        IdCardColumn = 15,
        LinkNumberColumn = 16,
        ColumnCount = 17,
    };

    struct ListColumn
    {
        const char16_t* title;
        int width;              // pixels
        const char16_t* column; // the column of 人员信息 shown
    };
    static const std::array<ListColumn, ColumnCount>& listColumns();

    explicit ContactListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int rows() const { return m_cells.rows(); }
    // Empty outside the rows.
    QString text(int row, int column) const;
    const GridCells& cells() const { return m_cells; }
    void replaceRows(GridCells cells);

private:
    GridCells m_cells{0, ColumnCount};
};
