#include "database/GridLoader.h"

#include "platform/Grid.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>

namespace {

// Row numbers written without a QString per row.
QStringView decimal(qint64 value, std::array<char16_t, 24>& buffer)
{
    auto end = buffer.end();
    auto begin = end;
    do {
        *--begin = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    return QStringView(begin, end);
}

} // namespace

bool GridLoader::fill(QSqlQuery& query, Grid& grid, bool headerRow, bool rowNumbers)
{
    // The result is read once from first to last row; caching it in the driver would only cost.
    if (!query.isActive())
        query.setForwardOnly(true);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }

    const int h = headerRow ? 1 : 0;
    const int n = rowNumbers ? 1 : 0;
    const QSqlRecord record = query.record();
    const int fields = record.count();

    GridCells cells(h, fields + n);
    // A refill of the same grid is about the size of what it shows now.
    cells.reserve(grid.rows() + 1, grid.cells().textChars());
    if (headerRow) {
        for (int i = 0; i < fields; ++i) {
            const QString name = record.fieldName(i);
            cells.setText(0, i + n, QStringView(name).mid(name.lastIndexOf(u'.') + 1));
        }
    }

    std::array<char16_t, 24> number{};
    qint64 k = 0;
    while (query.next()) {
        cells.appendRow();
        const int r = cells.rows() - 1;
        ++k;
        if (rowNumbers)
            cells.setText(r, 0, decimal(k, number));
        for (int i = 0; i < fields; ++i) {
            const QVariant value = query.value(i);
            if (value.isNull())
                continue;
            if (value.metaType().id() == QMetaType::QString)
                cells.setText(r, i + n, *static_cast<const QString*>(value.constData()));
            else
                cells.setText(r, i + n, value.toString());
        }
    }
    if (query.lastError().isValid()) {
        m_lastError = query.lastError().text();
        return false;
    }

    Grid::BulkUpdate bulk(grid);
    if (headerRow)
        grid.setFixedRows(1);
    grid.replaceCells(std::move(cells));
    m_filledRows = grid.rows();
    m_filledColumns = grid.columns();
    m_lastError.clear();
    return true;
}
