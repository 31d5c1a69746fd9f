/*
 * Asks Qt's clipboard afresh on each call, the selection before the clipboard proper, and answers
 * an empty string when there is no clipboard object.
 */
#include "widgets/SelectionReader.h"

#include <QClipboard>
#include <QGuiApplication>

namespace SelectionReader {

QString selectedText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return {};
    if (clipboard->supportsSelection()) {
        const QString primary = clipboard->text(QClipboard::Selection);
        if (!primary.isEmpty())
            return primary;
    }
    return clipboard->text(QClipboard::Clipboard);
}

} // namespace SelectionReader
