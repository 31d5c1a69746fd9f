#pragma once

#include "database/CallRecord.h"
#include "database/CallStore.h"

#include <QSqlDatabase>

// Stores a finished call: one row in 电话通道表 and one in 电话录音表, in one transaction, so that a
// call row never stands without its recording row or the other way round, whatever stops the program
// between the two. Both use the one connection of the program; it is opened again only when SQLite had
// opened it read-only and the file can be written by now.
class CallRecordWriter
{
public:
    using Outcome = CallStore::Write;

    explicit CallRecordWriter(QSqlDatabase database);

    // Writes both rows of the call or neither. 记录情况 is stored empty: notes are added from the query
    // page. A failure is told in a message that does not wait for the operator: the line goes on while
    // it is shown.
    Outcome store(const CallRecord& call);

    QSqlDatabase database() const { return m_database; }

private:
    Outcome fail(Outcome outcome, const QString& text);

    QSqlDatabase m_database;
};
