#pragma once

#include <QSqlDatabase>

struct BoxFacts;
struct CallState;

// Stores a finished call: one row in 电话通道表, then one in 电话录音表, from the call state. Both use
// the one connection of the program; the connection is not opened again here.
class CallRecordWriter
{
public:
    enum class Outcome
    {
        Stored,
        CallRowFailed,
        RecordingRowFailed
    };

    CallRecordWriter(QSqlDatabase database, CallState& state, const BoxFacts& facts);

    // InsertCallAndRecording: marks the call closed in the call state whatever happens, then writes the
    // rows. A failed call row writes no recording row; a failed recording row keeps the call row. Each
    // failure is told in a message box. 记录情况 is stored empty: notes are added from the query page.
    Outcome insertCallAndRecording();

private:
    QSqlDatabase m_database;
    CallState& m_state;
    const BoxFacts& m_facts;
};
