#pragma once

#include <QStringView>

class Grid;

// The totals rows of the result grids add up a column of texts as numbers.
namespace GridTotals {

// The sum of the numbers (TextNumber::value) of `column` over rows first … last, dropping the fraction after
// every addition (12.7 and 3.6 make 15).
qint64 sumColumn(const Grid& grid, int column, int firstRow, int lastRow);

} // namespace GridTotals
