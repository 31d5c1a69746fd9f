#pragma once

#include "database/CallStore.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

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
// day, so start-up stays quick however many recordings there are.
class OrphanRecordingRecovery
{
public:
    OrphanRecordingRecovery(QSqlDatabase database, CallRecordWriter& writer, const StartupSettings& settings,
                            OperationsLog& log);

    // How many calls were stored.
    int run();

    static const QString kLogLabel;

private:
    // Nothing when the rows cannot be read.
    std::optional<bool> isReferredByPath(const QString& path, const QDate& day) const;
    // The stored rows whose recordings hold the same bytes as the file: the file may be one of theirs.
    // Nothing when the file or the rows cannot be read.
    std::optional<QList<CallStore::RecordingOwner>> rowsOfTheSameBytes(const QString& path,
                                                                       const QDate& day) const;

    QSqlDatabase m_database;
    CallRecordWriter& m_writer;
    const StartupSettings& m_settings;
    OperationsLog& m_log;
};
