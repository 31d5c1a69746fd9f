/*
 * Mirrors a growing log into a text box, first the text so far, then each part as it is signalled.
 */
#include "frontpage/OperationsLogBox.h"

#include "core/OperationsLog.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {

QString forDisplay(QString text)
{
    // Pairs go first; otherwise each would become two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

OperationsLogBox::OperationsLogBox(OperationsLog& log, QPlainTextEdit& box) : QObject(&box), m_box(box)
{
    m_box.setPlainText(forDisplay(log.text()));
    connect(&log, &OperationsLog::appended, this, &OperationsLogBox::append);
}

void OperationsLogBox::append(const QString& text)
{
    // A separate cursor inserts at the end without replacing text selected in the box.
    QTextCursor cursor(m_box.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(forDisplay(text));
    m_box.verticalScrollBar()->setValue(m_box.verticalScrollBar()->maximum());
}
