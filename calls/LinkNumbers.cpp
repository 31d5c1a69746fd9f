#include "calls/LinkNumbers.h"

#include "core/CallState.h"
#include "platform/Prompt.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

const QString kExhausted = QStringLiteral("今天的关联编号已用完，本次通话无法保存！");
const QString kExhaustedTitle = QStringLiteral("提示");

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

bool LinkNumbers::newLinkNumber()
{
    const QString prefix = datePrefix(m_today());
    const int highest = std::max(highestStoredSequence(prefix), sequenceOf(m_lastMade, prefix));
    if (highest >= LastSequence) {
        m_state.currentLinkNumber.clear();
        Prompt::show(kExhausted, kExhaustedTitle, Prompt::Buttons::Ok, Prompt::Icon::Warning);
        return false;
    }
    m_state.currentLinkNumber = prefix + QStringLiteral("%1").arg(highest + 1, 4, 10, QLatin1Char('0'));
    m_lastMade = m_state.currentLinkNumber;
    return true;
}

int LinkNumbers::highestStoredSequence(const QString& prefix) const
{
    if (!m_database.isOpen())
        return 0;
    // The day's numbers sort as texts; the bounds keep out other days without a pattern to escape.
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("select 关联编号 from 电话通道表 where 关联编号 between ? and ? "
                                 "union select 关联编号 from 电话录音表 where 关联编号 between ? and ? "
                                 "order by 1 desc"));
    const QString low = prefix + QStringLiteral("0000");
    const QString high = prefix + QStringLiteral("9999");
    query.addBindValue(low);
    query.addBindValue(high);
    query.addBindValue(low);
    query.addBindValue(high);
    if (!query.exec())
        return 0;
    int highest = 0;
    while (query.next()) {
        highest = std::max(highest, sequenceOf(query.value(0).toString(), prefix));
        if (highest > 0)
            break; // sorted descending: the first well-formed number is the highest
    }
    return highest;
}
