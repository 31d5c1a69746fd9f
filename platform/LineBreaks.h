#pragma once

#include <QString>

// The forms a text's line breaks take. A line break is CR/LF, a lone LF or a lone CR; Unicode's line and
// paragraph separators count too where a text is to stay on one line.
namespace LineBreaks {

// Every line break as CR/LF: the form notes are stored in.
QString toCrLf(const QString& text);
// Every line break as LF: the form a text box holds.
QString toLf(const QString& text);
// Every line break as one blank: a text shown on one line.
QString toBlanks(const QString& text);

} // namespace LineBreaks
