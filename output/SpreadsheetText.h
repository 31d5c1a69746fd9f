#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringView>

// The small conversions of the workbook export: grid pixels and font sizes into the half points a sheet
// takes, colours into the web-safe #RRGGBB of the sheet's palette, a cell's text into a typed value, and
// texts made safe for XML.
namespace SpreadsheetText {

// Whole or half points: pixels x 0.75, written with one decimal (a half rounded up), then the tenths
// .0-.2 dropped, .3-.7 made .5 and .8-.9 carried to the next whole point.
QByteArray pixelsToPoints(int pixels);
// The same for font sizes, by 0.8.
QByteArray fontSizeToPoints(int size);

QByteArray webSafeHexByte(int value);
QByteArray colorToWebSafeHex(const QColor& color);

// Digits, "-" and "." only, led by a digit or "-".
bool isNumericText(QStringView text);
// What the workbook writes as a Number: a numeric text that really is one number (one optional minus,
// digits, at most one point with digits on both sides) and that a spreadsheet shows as the grid does: no
// zero in front of a further whole digit (a telephone number 0571… would lose it), no more digits than a
// double holds, and no whole number of ten digits or more (telephone and link numbers). Everything else
// is written as String, so every cell shows the grid's text.
bool isWorkbookNumber(QStringView text);
// What the export needs to know of a text, found in one pass: whether it is written as a Number, and
// then whether it is already in its shortest form (2.00 is not: that is 2) and how many digits follow
// its point.
struct NumberShape
{
    bool number = false;
    bool shortest = true;
    int decimals = 0;
};
NumberShape numberShape(QStringView text);

// "&", "<", ">" and the double quote as entities; characters XML 1.0 does not allow (control characters
// other than tab, line feed and carriage return, lone surrogates, U+FFFE and U+FFFF) are dropped, so the
// file always parses. The result is UTF-8.
QByteArray escapedXml(QStringView text);
void appendEscapedXml(QByteArray& out, QStringView text);

struct TypedValue
{
    QByteArray type; // "Number" or "String"
    QByteArray content;
};
TypedValue dataTypeAndValue(QStringView text);

} // namespace SpreadsheetText
