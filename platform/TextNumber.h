#pragma once

#include <QString>
#include <QStringView>

#include <array>

// Texts read as numbers the way the desk's platform converts them: leading blanks are skipped, the
// longest number the text begins with counts ("12.7s" is 12.7, "4px" is 4), and a text that begins with
// no number is 0. Used for box replies, the hidden geometry boxes and the durations of the totals rows.
namespace TextNumber {

double value(QStringView text);
// The whole-number part of value(), kept within the range of int.
int toInt(QStringView text);
// The number with at most two decimals, without trailing zeros ("0.5", "512", never "-0").
QString twoDecimals(double number);
// A number's whole part, within the range of int.
int wholeInt(double number);

// Room for any qint64 written in decimal.
using DecimalBuffer = std::array<char16_t, 24>;
// `value` written in decimal into `buffer`, without a QString: for the row numbers and whole numbers of
// grids filled by the hundred thousand.
inline QStringView decimal(qint64 value, DecimalBuffer& buffer)
{
    auto end = buffer.end();
    auto begin = end;
    // The magnitude as unsigned, so that the smallest value has one too.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        *--begin = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0)
        *--begin = u'-';
    return QStringView(begin, end);
}

} // namespace TextNumber
