#pragma once

#include <QStringView>

// Texts read as numbers the way the desk's platform converts them: leading blanks are skipped, the
// longest number the text begins with counts ("12.7s" is 12.7, "4px" is 4), and a text that begins with
// no number is 0. Used for box replies, the hidden geometry boxes and the durations of the totals rows.
namespace TextNumber {

double value(QStringView text);
// The whole-number part of value(), kept within the range of int.
int toInt(QStringView text);

} // namespace TextNumber
