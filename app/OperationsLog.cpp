/*
 * Keeps the log's raw text and mirrors it, with line ends converted, into a box that may be absent
 * or set later.
 */
#include "app/OperationsLog.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {

QString forDisplay(QString text)
{
    // Pairs go first: replacing single "\r" before them would turn "\r\n" into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

OperationsLog::OperationsLog(QPlainTextEdit* box)
{
    setBox(box);
}

void OperationsLog::setBox(QPlainTextEdit* box)
{
    m_box = box;
    if (m_box)
        m_box->setPlainText(forDisplay(m_text));
}

void OperationsLog::append(const QString& text)
{
    m_text += text;
    if (!m_box)
        return;
    QTextCursor cursor(m_box->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(forDisplay(text));
    m_box->verticalScrollBar()->setValue(m_box->verticalScrollBar()->maximum());
}
