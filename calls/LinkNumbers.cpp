#include "calls/LinkNumbers.h"

#include "calls/LinkNumberJournal.h"
#include "core/CallState.h"
#include "platform/Prompt.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString kExhausted = QStringLiteral("今天的关联编号已用完，本次通话无法保存！");
const QString kExhaustedTitle = QStringLiteral("提示");
const QString kUnreadable = QStringLiteral(
    "无法读取数据库中的关联编号，本次通话暂时无法保存；录音文件已保留，数据库可用后自动补存！");

// The sequence of a link number of the given day, or 0 when the text is not one.
int sequenceOf(const QString& linkNumber, const QString& prefix)
{
    if (linkNumber.size() != prefix.size() + 4 || !linkNumber.startsWith(prefix))
        return 0;
    int value = 0;
    for (qsizetype i = prefix.size(); i < linkNumber.size(); ++i) {
        const char16_t c = linkNumber[i].unicode();
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

LinkNumbers::LinkNumbers(QSqlDatabase database, CallState& state, std::function<QDate()> today)
    : m_database(std::move(database)), m_state(state), m_today(std::move(today))
{
}

QString LinkNumbers::datePrefix(const QDate& date)
{
    return date.toString(QStringLiteral("yyMMdd"));
}

bool LinkNumbers::newLinkNumber(const QString& recordingPath)
{
    const QString prefix = datePrefix(m_today());
    const std::optional<int> stored = highestStoredSequence(prefix);
    const int madeInThisRun = sequenceOf(m_lastMade, prefix);
    const QString journalDirectory =
        recordingPath.isEmpty() ? QString() : QFileInfo(recordingPath).path() + u'/';
    if (!stored && madeInThisRun == 0) {
        // Any number may be taken: none is made, and the recording's file waits for the next start.
        m_state.currentLinkNumber.clear();
        if (m_tellsRefusals)
            Prompt::tell(kUnreadable, kExhaustedTitle, Prompt::Icon::Warning);
        return false;
    }
    // The journal only adds to what is known: numbers of other runs that were never stored.
    const int journaled = journalDirectory.isEmpty() ? 0 : highestJournaledSequence(journalDirectory, prefix);
    const int highest = std::max({stored.value_or(0), madeInThisRun, journaled});
    if (highest >= LastSequence) {
        m_state.currentLinkNumber.clear();
        if (m_tellsRefusals)
            Prompt::tell(kExhausted, kExhaustedTitle, Prompt::Icon::Warning);
        return false;
    }
    m_state.currentLinkNumber = prefix + QStringLiteral("%1").arg(highest + 1, 4, 10, QLatin1Char('0'));
    m_lastMade = m_state.currentLinkNumber;
    if (!recordingPath.isEmpty() && LinkNumberJournal::record(recordingPath, m_lastMade))
        m_journalHighest = highest + 1;
    return true;
}

int LinkNumbers::highestJournaledSequence(const QString& directory, const QString& prefix)
{
    const QString key = directory + u'\n' + prefix;
    if (key != m_journalRead) {
        m_journalRead = key;
        m_journalHighest = 0;
        for (const QString& linkNumber : LinkNumberJournal::read(directory))
            m_journalHighest = std::max(m_journalHighest, sequenceOf(linkNumber, prefix));
    }
    return m_journalHighest;
}

std::optional<int> LinkNumbers::highestStoredSequence(const QString& prefix) const
{
    if (!m_database.isOpen())
        return std::nullopt;
    // Each table on its own, so that one that is missing or cannot be read does not hide the other. A
    // lock that outlasted the wait holds the whole file: the other table is not waited for again.
    std::optional<int> highest;
    for (const CallStore::Table table : {CallStore::Table::Calls, CallStore::Table::Recordings}) {
        bool locked = false;
        if (const std::optional<int> inTable = highestSequenceIn(table, prefix, locked))
            highest = std::max(highest.value_or(0), *inTable);
        if (locked)
            break;
    }
    return highest;
}

std::optional<int> LinkNumbers::highestSequenceIn(CallStore::Table table, const QString& prefix,
                                                  bool& locked) const
{
    // The day's numbers sort as texts; the bounds keep out other days without a pattern to escape.
    const std::optional<QString> highest =
        CallStore(m_database)
            .highestLinkNumber(
                table, {prefix + QStringLiteral("0000"), prefix + QStringLiteral("9999")},
                [&prefix](const QString& linkNumber) { return sequenceOf(linkNumber, prefix) > 0; }, locked);
    if (!highest)
        return std::nullopt;
    return sequenceOf(*highest, prefix);
}
