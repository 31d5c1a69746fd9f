#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>

struct CallState;

// Link numbers: YYMMDD followed by a four-digit sequence that restarts at 0001 each day. A new number
// follows the highest of the day's numbers in 电话通道表 and 电话录音表 together and the one made last
// in this run, so neither a deleted call row (its recording row stays) nor the clock set back can
// bring a number round again.
class LinkNumbers
{
public:
    static constexpr int LastSequence = 9999;

    LinkNumbers(QSqlDatabase database, CallState& state, std::function<QDate()> today = &QDate::currentDate);

    // NewLinkNumber: sets CurrentLinkNumber to the next number and returns true. When the day's
    // sequence is used up it says so, empties CurrentLinkNumber and returns false; the recording then
    // still runs to its file, and the writer refuses to store a call without a link number.
    bool newLinkNumber();

    static QString datePrefix(const QDate& date);

private:
    // Highest sequence of the day among the stored numbers, or 0; nothing is read from a database
    // that cannot answer.
    int highestStoredSequence(const QString& prefix) const;

    QSqlDatabase m_database;
    CallState& m_state;
    std::function<QDate()> m_today;
    QString m_lastMade;
};
