#include "output/SpreadsheetText.h"

#include <cstdlib>

namespace SpreadsheetText {

namespace {

// tenths = the value in tenths of a point, already rounded to one decimal.
QByteArray halfPoints(long long tenths)
{
    const bool negative = tenths < 0;
    const long long magnitude = std::llabs(tenths);
    const long long whole = magnitude / 10;
    const long long digit = magnitude % 10;
    QByteArray text = negative ? QByteArray("-") : QByteArray();
    if (digit <= 2)
        text += QByteArray::number(whole);
    else if (digit <= 7)
        text += QByteArray::number(whole) + ".5";
    else
        text += QByteArray::number(whole + 1);
    return text == "-0" ? QByteArray("0") : text;
}

bool isDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

bool isXmlChar(char32_t code)
{
    if (code < 0x20)
        return code == 0x09 || code == 0x0A || code == 0x0D;
    if (code >= 0xD800 && code <= 0xDFFF)
        return false;
    return code != 0xFFFE && code != 0xFFFF;
}

} // namespace

QByteArray pixelsToPoints(int pixels)
{
    // pixels x 0.75 in tenths is pixels x 7.5: exact in integers, a half (19 px = 14.25) rounded up.
    const long long twice = 15LL * pixels;
    const long long tenths = twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2);
    return halfPoints(tenths);
}

QByteArray fontSizeToPoints(int size)
{
    return halfPoints(8LL * size);
}

QByteArray webSafeHexByte(int value)
{
    if (value < 33)
        return "00";
    if (value < 84)
        return "33";
    if (value < 135)
        return "66";
    if (value < 186)
        return "99";
    if (value < 237)
        return "CC";
    return "FF";
}

QByteArray colorToWebSafeHex(const QColor& color)
{
    return "#" + webSafeHexByte(color.red()) + webSafeHexByte(color.green()) + webSafeHexByte(color.blue());
}

bool isNumericText(QStringView text)
{
    if (text.isEmpty() || !(isDigit(text.front()) || text.front() == u'-'))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (!isDigit(text[i]) && text[i] != u'.')
            return false;
    }
    return true;
}

bool isWorkbookNumber(QStringView text)
{
    if (!isNumericText(text))
        return false;
    QStringView digits = text.front() == u'-' ? text.mid(1) : text;
    const qsizetype point = digits.indexOf(u'.');
    const QStringView whole = point < 0 ? digits : digits.left(point);
    const QStringView fraction = point < 0 ? QStringView() : digits.mid(point + 1);
    if (whole.isEmpty() || (point >= 0 && (fraction.isEmpty() || fraction.contains(u'.'))))
        return false;
    if (whole.size() > 1 && whole.front() == u'0')
        return false;
    qsizetype significant = 0;
    bool leading = true;
    for (QChar ch : digits) {
        if (ch == u'.' || (leading && ch == u'0'))
            continue;
        leading = false;
        ++significant;
    }
    return significant <= 15;
}

QString canonicalNumber(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    QStringView digits = negative ? text.mid(1) : text;
    const qsizetype point = digits.indexOf(u'.');
    QStringView whole = point < 0 ? digits : digits.left(point);
    QStringView fraction = point < 0 ? QStringView() : digits.mid(point + 1);
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    if (whole.isEmpty())
        whole = u"0";
    QString result = whole.toString();
    if (!fraction.isEmpty())
        result += u'.' + fraction.toString();
    if (negative && result != u"0")
        result.prepend(u'-');
    return result;
}

QByteArray escapedXml(QStringView text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe += ch;
            safe += text[++i];
            continue;
        }
        switch (ch.unicode()) {
        case u'&':
            safe += u"&amp;";
            break;
        case u'<':
            safe += u"&lt;";
            break;
        case u'>':
            safe += u"&gt;";
            break;
        case u'"':
            safe += u"&quot;";
            break;
        default:
            if (isXmlChar(ch.unicode()))
                safe += ch;
        }
    }
    return safe.toUtf8();
}

TypedValue dataTypeAndValue(QStringView text)
{
    if (isWorkbookNumber(text))
        return {"Number", text.toUtf8()};
    return {"String", escapedXml(text)};
}

} // namespace SpreadsheetText
