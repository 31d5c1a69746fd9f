#pragma once

#include <QString>

class QPlainTextEdit;

// The operations log of the main window (操作记录编辑框1). Writers append texts that begin with "\r\n";
// the log keeps the whole text as written and adds only the new part to the box, so appending stays
// cheap however long the log grows. Nothing empties it while the program runs.
class OperationsLog
{
public:
    explicit OperationsLog(QPlainTextEdit* box = nullptr);

    void setBox(QPlainTextEdit* box);
    void append(const QString& text);
    const QString& text() const { return m_text; }

private:
    QPlainTextEdit* m_box = nullptr;
    QString m_text;
};
