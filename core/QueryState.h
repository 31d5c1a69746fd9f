#pragma once

#include <QString>

// The query page's filters between queries and the range of the last query. The filter boxes change
// the filters when their selection changes; the query only reads them. The report's subtitle shows the
// last range, so the two range texts keep the form the query wrote them in.
struct QueryState
{
    // 组合框3方向: "ALL", "拔出", "来电"
    enum class Direction
    {
        All,
        Dialled,
        Incoming
    };
    // 组合框4类型: "ALL", "呼入", "呼出"
    enum class CallType
    {
        All,
        Incoming,
        Outgoing
    };

    QString queryStartTime; // "yyyy-MM-dd 00:00:00" of the start box
    QString queryEndTime;   // "yyyy-MM-dd  23:59:59" of the end box (two blanks)
    QString phoneFilter;    // "%" for ALL, otherwise the number box's text; empty at start, matching all
    Direction direction = Direction::All;
    CallType callType = CallType::All;
    QString contactRecordingsQueryFlag; // "1": the next query lists the calls of the contact's link number
};
