#pragma once

#include <QString>

class QLabel;

// Showing text the desk did not write itself (a server's answer, a stored contact, a caller's number,
// a file's name) as its characters: Qt takes a text that looks like markup for rich text, and would draw
// its pictures, fonts and line breaks.
namespace PlainText {

// The label shows the text as it is, on one line: each line break becomes a blank.
void setOneLine(QLabel* label, const QString& text);
// A tool tip or balloon text that shows as its characters, line breaks kept.
QString tip(const QString& text);

} // namespace PlainText
