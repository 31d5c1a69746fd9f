#include "platform/TextNumber.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

namespace TextNumber {

double value(QStringView text)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < size && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    // Loses exactness on long digit runs, but is returned only for up to 15 digits, which stay
    // below 2^53.
    double whole = 0;
    while (i < size && isAsciiDigit(text[i])) {
        whole = whole * 10 + (text[i].unicode() - u'0');
        ++i;
        ++digits;
    }
    const bool plainWhole =
        digits > 0 && digits <= 15 && (i == size || (text[i] != u'.' && text[i] != u'e' && text[i] != u'E'));
    // A whole number of up to 15 digits is exact in a double as summed here (a duration of the call
    // log, say), so it needs no locale's conversion.
    if (plainWhole)
        return text[start] == u'-' ? -whole : whole;
    if (i < size && text[i] == u'.') {
        ++i;
        while (i < size && isAsciiDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or point, as in "-" or ".", is no number.
    if (digits == 0)
        return 0;
    // The exponent counts only if a digit follows: "2e3" is 2000, while "4em" stops before the "e"
    // and is 4.
    if (i < size && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < size && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype exponentStart = j;
        while (j < size && isAsciiDigit(text[j]))
            ++j;
        if (j > exponentStart)
            i = j;
    }
    bool ok = false;
    const double number = QLocale::c().toDouble(text.mid(start, i - start), &ok);
    // A number too large for a double, such as "1e999", gives 0.
    return ok && std::isfinite(number) ? number : 0;
}

int toInt(QStringView text)
{
    return wholeInt(value(text));
}

QString twoDecimals(double number)
{
    QString text = QString::number(std::round(number * 100) / 100, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

int wholeInt(double number)
{
    return int(std::clamp(std::trunc(number), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

} // namespace TextNumber
