/*
 * Adds a grid column's texts as whole numbers and tells which single texts may be added or taken
 * out separately.
 */
#include "core/GridTotals.h"

#include "platform/Grid.h"
#include "platform/TextNumber.h"

#include <algorithm>
#include <cmath>

namespace GridTotals {

qint64 sumColumn(const Grid& grid, int column, int firstRow, int lastRow)
{
    constexpr double Limit = 9.0e18;
    double total = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        const QStringView text = grid.textView(r, column);
        // The limit lies inside the qint64 range, so the final conversion cannot overflow.
        if (!text.isEmpty())
            total = std::clamp(std::trunc(total + TextNumber::value(text)), -Limit, Limit);
    }
    return qint64(total);
}

std::optional<qint64> wholePart(QStringView text)
{
    if (text.isEmpty())
        return 0;
    const double value = TextNumber::value(text);
    // Written as a negation so that NaN is rejected too; "3.5" and "-1" give nothing.
    if (!(value >= 0 && value < double(Exact)) || value != std::trunc(value))
        return std::nullopt;
    return qint64(value);
}

} // namespace GridTotals
