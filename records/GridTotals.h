#pragma once

#include <QStringView>

class Grid;

// The totals rows of the result grids add up a column of texts as numbers.
namespace GridTotals {

// The value of the number a text begins with ("12.7s" is 12.7; leading blanks are skipped); a text that
// begins with no number counts 0.
double leadingNumber(QStringView text);

// The sum of the leading numbers of `column` over rows first … last, dropping the fraction after every
// addition (12.7 and 3.6 make 15).
qint64 sumColumn(const Grid& grid, int column, int firstRow, int lastRow);

} // namespace GridTotals
