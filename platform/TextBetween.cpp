/*
 * Finds both markers in turn and copies what lies between them.
 */
#include "platform/TextBetween.h"

QByteArray textBetween(const QByteArray& source, const QByteArray& left, const QByteArray& right)
{
    const qsizetype p = source.indexOf(left);
    if (p < 0)
        return {};
    const qsizetype start = p + left.size();
    // Searching from behind the left marker lets both markers be equal: "|a|" with "|" twice gives
    // "a".
    const qsizetype q = source.indexOf(right, start);
    if (q < 0)
        return {};
    return source.mid(start, q - start);
}
