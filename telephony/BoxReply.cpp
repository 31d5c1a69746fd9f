/*
 * Reads the number at the start of a reply's text. toNumber measures a sign, digits and one
 * decimal point and converts that part, or gives 0 without a digit; toInt builds on it.
 */
#include "telephony/BoxReply.h"

#include <cmath>

double BoxReply::toNumber() const
{
    const QString s = m_text.trimmed();
    qsizetype end = 0;
    if (end < s.size() && (s[end] == QLatin1Char('-') || s[end] == QLatin1Char('+')))
        ++end;
    bool digits = false;
    while (end < s.size() && s[end].isDigit() && s[end].unicode() < 128) {
        ++end;
        digits = true;
    }
    if (end < s.size() && s[end] == QLatin1Char('.')) {
        ++end;
        while (end < s.size() && s[end].isDigit() && s[end].unicode() < 128) {
            ++end;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    bool ok = false;
    const double value = s.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

int BoxReply::toInt() const
{
    const double value = std::trunc(toNumber());
    // Clamped before the cast, since converting a double outside the int range is undefined:
    // "3000000000" gives 2147483647.
    if (value > 2147483647.0)
        return 2147483647;
    if (value < -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}
