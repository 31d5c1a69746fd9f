#pragma once

#include <QStringView>

#include <optional>

class Grid;

// The totals rows of the result grids add up a column of texts as numbers.
namespace GridTotals {

// The sum of the numbers (TextNumber::value) of `column` over rows first … last, dropping the fraction after
// every addition (12.7 and 3.6 make 15).
qint64 sumColumn(const Grid& grid, int column, int firstRow, int lastRow);

// A text's part in a sum that can be kept up as rows come and go: its number, when that is a whole
// number from 0 up. While every part is one and the total stays below Exact, adding and taking parts in
// any order gives what sumColumn gives; otherwise there is none and only sumColumn tells the sum.
std::optional<qint64> wholePart(QStringView text);
// Below this a double counts every unit, so sumColumn's additions are exact.
constexpr qint64 Exact = qint64(1) << 53;

} // namespace GridTotals
