#pragma once

#include <QSqlDatabase>
#include <QString>

class CallRecordWriter;
class OperationsLog;
struct StartupSettings;

// At start-up, before the box records anything: a WAV file in wave/ that no recording row refers to
// (by its path, or by holding its bytes) and whose call is not stored either (its recording deleted
// on the query page) is a call the desk never stored, cut off by a crash, a full database or a look-up
// that found nothing readable. Each is stored as a call with the kind and number its name gives, the
// seconds it holds and the time it ended (its start in the name and those seconds), under the link
// number the journal kept for it while no row holds that number, else under a free one of its own day,
// and the operations log says so. The journal then keeps only the files still waiting. Only files
// written since a day before the newest stored call are looked at, each against the rows of its own
// day. The rows of those days are read once, without their recordings; a file's bytes and a row's
// recording are compared (by digest) only among files of one size whose calls are not all stored
// already. So a start costs about a listing of wave/ when every call is stored, and grows with the files
// looked at, never with the square of the files that hold the same bytes.
class OrphanRecordingRecovery
{
public:
    OrphanRecordingRecovery(QSqlDatabase database, CallRecordWriter& writer, const StartupSettings& settings,
                            OperationsLog& log);

    // How many calls were stored.
    int run();

    static const QString kLogLabel;

private:
    QSqlDatabase m_database;
    CallRecordWriter& m_writer;
    const StartupSettings& m_settings;
    OperationsLog& m_log;
};
