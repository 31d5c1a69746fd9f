#pragma once

#include <QList>
#include <QString>

#include <functional>

// The line-state texts the channel table and the tiles are made from, handed in by the desk from the
// call state and the box facts at the moment of a rebuild.
struct LineTexts
{
    QString lineStatus;    // "空闲", "摘机", "来电", "去电", "软摘机"
    QString callDirection; // "呼入", "呼出", "未接" or empty
    QString usbModuleText; // e.g. "1号"
    QString tileTimeText;  // "MM-DD HH:MM:SS" of the current call
    QString tileNumberText;
    int channelCount = 0; // 0 or less: the box reported no channel
};

// One row per channel; every row of one rebuild holds the same texts (only the first channel is handled).
struct ChannelRow
{
    QString status;
    QString direction;
    QString module;
    QString time;
    QString station;
    QString number;
};

// The channel table behind the status tiles, and the number of tiles (tileCount). It changes only while the
// front page is shown, so the tiles built on other pages keep showing the texts of the last front-page
// rebuild.
class ChannelTable
{
public:
    static constexpr int FrontPage = 0;

    explicit ChannelTable(std::function<int()> currentPage);

    // Copies the line texts into one row per channel and sets tileCount; does
    // nothing while another page of the main tab is shown.
    void rebuild(const LineTexts& line);

    int rowCount() const { return int(m_rows.size()); }
    // Rows are numbered from 1; a number outside the table gives an empty row.
    ChannelRow row(int number) const;
    int tileCount() const { return m_tileCount; }

    static QString stationText();

private:
    std::function<int()> m_currentPage;
    QList<ChannelRow> m_rows;
    int m_tileCount = 0;
};
