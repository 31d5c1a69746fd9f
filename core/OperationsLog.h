#pragma once

#include <QObject>
#include <QString>

// The operations log of the main window (操作记录编辑框1). Writers append texts that begin with "\r\n";
// the log keeps the whole text as written and announces only the new part, so the box that shows it
// adds just that part however long the log grows. Nothing empties it while the program runs.
class OperationsLog : public QObject
{
    Q_OBJECT

public:
    void append(const QString& text);
    const QString& text() const { return m_text; }

signals:
    void appended(const QString& text);

private:
    QString m_text;
};
