#pragma once

#include "database/CallStore.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

struct CallState;

// Link numbers: YYMMDD followed by a four-digit sequence that restarts at 0001 each day. A new number
// follows the highest of the day's numbers in 电话通道表 and 电话录音表 together and the one made last
// in this run, so neither a deleted call row (its recording row stays) nor the clock set back can
// bring a number round again. A look-up that fails never counts as "none today".
class LinkNumbers
{
public:
    static constexpr int LastSequence = 9999;

    LinkNumbers(QSqlDatabase database, CallState& state, std::function<QDate()> today = &QDate::currentDate);

    // Sets the call state's currentLinkNumber to the next number and returns true. When the day's
    // sequence is used up, or no table can be read and this run has made no number today (so that any
    // number may be taken), it says so, empties currentLinkNumber and returns false; the recording then
    // still runs to its file, the call is not stored (this is the one message about it), and the file
    // is stored once a number can be made.
    // With the path of the recording the number is for, the number also follows those in the journal
    // beside it (calls not stored yet keep theirs), and is written there.
    bool newLinkNumber(const QString& recordingPath = QString());

    // Refusals are not told: for calls stored afterwards, whose operator was told when they ended.
    void keepRefusalsQuiet() { m_tellsRefusals = false; }
    // The next number follows the stored and journaled ones only, as the first number of a run does;
    // the journal is not read again for it.
    void forgetNumberMade() { m_lastMade.clear(); }

    static QString datePrefix(const QDate& date);

private:
    // Highest sequence of the day among the stored numbers (0 for none), from the tables that could be
    // read; nothing when neither could.
    std::optional<int> highestStoredSequence(const QString& prefix) const;
    // locked: the read failed on a lock another connection still holds.
    std::optional<int> highestSequenceIn(CallStore::Table table, const QString& prefix, bool& locked) const;
    // Highest sequence of the day in the journal of the directory; read once a day, and kept up with the
    // numbers this run writes there.
    int highestJournaledSequence(const QString& directory, const QString& prefix);

    QSqlDatabase m_database;
    CallState& m_state;
    std::function<QDate()> m_today;
    QString m_lastMade;
    bool m_tellsRefusals = true;
    QString m_journalRead; // directory and prefix of the journal read last
    int m_journalHighest = 0;
};
