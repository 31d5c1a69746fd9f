#include "output/SpreadsheetText.h"

#include <cstdlib>
#include <cstring>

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

NumberShape numberShape(QStringView text)
{
    NumberShape shape;
    if (!isNumericText(text))
        return shape;
    const bool negative = text.front() == u'-';
    const QStringView digits = negative ? text.mid(1) : text;
    qsizetype point = -1;
    qsizetype significant = 0;
    bool leading = true;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QChar ch = digits[i];
        if (ch == u'.') {
            if (point >= 0)
                return shape; // two points
            point = i;
            continue;
        }
        if (leading && ch == u'0')
            continue;
        leading = false;
        ++significant;
    }
    const qsizetype wholeDigits = point < 0 ? digits.size() : point;
    const qsizetype fractionDigits = point < 0 ? 0 : digits.size() - point - 1;
    // A lone minus, a point without digits on both sides, a zero in front of a further whole digit
    // (a telephone number 0571… would lose it), more digits than a double holds and whole numbers of ten
    // digits or more (telephone and link numbers, which a sheet would show as 1.38E+10) stay texts.
    if (wholeDigits == 0 || (point >= 0 && fractionDigits == 0) ||
        (wholeDigits > 1 && digits.front() == u'0') || significant > 15 || (point < 0 && wholeDigits >= 10))
        return shape;
    shape.number = true;
    shape.decimals = int(fractionDigits);
    shape.shortest = !(fractionDigits > 0 && digits.back() == u'0') && !(negative && significant == 0);
    return shape;
}

bool isWorkbookNumber(QStringView text)
{
    return numberShape(text).number;
}

void appendEscapedXml(QByteArray& out, QStringView text)
{
    // Written straight into the buffer: an entity is at most six bytes, a character at most three (four
    // for a pair of surrogates).
    const qsizetype start = out.size();
    out.resize(start + text.size() * 6);
    char* p = out.data() + start;
    const char16_t* chars = text.utf16();
    const qsizetype size = text.size();
    auto put = [&p](const char* entity, int length) {
        std::memcpy(p, entity, size_t(length));
        p += length;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t ch = chars[i];
        if (ch < 0x80) {
            switch (ch) {
            case u'&':
                put("&amp;", 5);
                break;
            case u'<':
                put("&lt;", 4);
                break;
            case u'>':
                put("&gt;", 4);
                break;
            case u'"':
                put("&quot;", 6);
                break;
            default:
                if (isXmlChar(ch))
                    *p++ = char(ch);
            }
            continue;
        }
        char32_t code = ch;
        if (QChar::isHighSurrogate(ch)) {
            if (i + 1 >= size || !QChar::isLowSurrogate(chars[i + 1]))
                continue; // a lone surrogate
            code = QChar::surrogateToUcs4(ch, chars[++i]);
        } else if (!isXmlChar(code)) {
            continue;
        }
        if (code < 0x800) {
            *p++ = char(0xC0 | (code >> 6));
        } else if (code < 0x10000) {
            *p++ = char(0xE0 | (code >> 12));
            *p++ = char(0x80 | ((code >> 6) & 0x3F));
        } else {
            *p++ = char(0xF0 | (code >> 18));
            *p++ = char(0x80 | ((code >> 12) & 0x3F));
            *p++ = char(0x80 | ((code >> 6) & 0x3F));
        }
        *p++ = char(0x80 | (code & 0x3F));
    }
    out.resize(p - out.constData());
}

QByteArray escapedXml(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() * 3);
    appendEscapedXml(out, text);
    return out;
}

TypedValue dataTypeAndValue(QStringView text)
{
    if (isWorkbookNumber(text))
        return {"Number", text.toUtf8()};
    return {"String", escapedXml(text)};
}

} // namespace SpreadsheetText
