/*
 * Copies one set of line texts into identical rows, one per channel, and hands them out by number.
 */
#include "frontpage/ChannelTable.h"

#include <utility>

ChannelTable::ChannelTable(std::function<int()> currentPage) : m_currentPage(std::move(currentPage)) {}

QString ChannelTable::stationText()
{
    return QStringLiteral("前台");
}

void ChannelTable::rebuild(const LineTexts& line)
{
    // A missing callback counts as another page, so the table then stays empty.
    if (!m_currentPage || m_currentPage() != FrontPage)
        return;
    m_tileCount = 0;
    m_rows.clear();
    for (int i = 1; i <= line.channelCount; ++i)
        m_rows.append(ChannelRow{line.lineStatus, line.callDirection, line.usbModuleText, line.tileTimeText,
                                 stationText(), line.tileNumberText});
    // A negative count adds no rows above, so 0 keeps this equal to rowCount().
    m_tileCount = line.channelCount > 0 ? line.channelCount : 0;
}

ChannelRow ChannelTable::row(int number) const
{
    if (number < 1 || number > m_rows.size())
        return {};
    return m_rows.at(number - 1);
}
