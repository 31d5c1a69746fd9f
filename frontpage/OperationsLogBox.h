#pragma once

#include <QObject>

class OperationsLog;
class QPlainTextEdit;

// Shows the operations log in the front page's text box: the whole text once, then each appended part,
// with the log's "\r\n" line breaks as the box's own and the view kept at the last line.
class OperationsLogBox : public QObject
{
    Q_OBJECT

public:
    OperationsLogBox(OperationsLog& log, QPlainTextEdit& box);

private:
    void append(const QString& text);

    QPlainTextEdit& m_box;
};
