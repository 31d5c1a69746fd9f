#pragma once

#include <QString>

// The text another program has selected. On X11 the PRIMARY selection holds it as soon as the operator
// marks it, so nothing has to be copied first; where there is no PRIMARY selection, or it is empty,
// the clipboard's text is taken instead.
namespace SelectionReader {

QString selectedText();

} // namespace SelectionReader
