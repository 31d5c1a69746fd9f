/*
 * Turns cells that hold text into numbers and adds them up. sumColumn walks the rows and hands
 * each non-empty text to leadingNumber, which measures how far the number reaches and has the C
 * locale convert just that stretch, so regional settings do not change a total.
 */
#include "records/GridTotals.h"

#include "platform/Grid.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace GridTotals {

double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < size && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < size && text[i].isDigit() && text[i].unicode() < 0x80) {
        ++i;
        ++digits;
    }
    if (i < size && text[i] == u'.') {
        ++i;
        while (i < size && text[i].isDigit() && text[i].unicode() < 0x80) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // The exponent is taken only when a digit follows it: "5e2" is 500, while "5em" stays 5
    // because i remains before the e.
    if (i < size && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < size && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype exponentStart = j;
        while (j < size && text[j].isDigit() && text[j].unicode() < 0x80)
            ++j;
        if (j > exponentStart)
            i = j;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text.mid(start, i - start), &ok);
    return ok && std::isfinite(value) ? value : 0;
}

qint64 sumColumn(const Grid& grid, int column, int firstRow, int lastRow)
{
    // Below the qint64 maximum of about 9.22e18, so the closing cast stays in range.
    constexpr double Limit = 9.0e18;
    double total = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        const QStringView text = grid.textView(r, column);
        if (!text.isEmpty())
            total = std::clamp(std::trunc(total + leadingNumber(text)), -Limit, Limit);
    }
    return qint64(total);
}

} // namespace GridTotals
