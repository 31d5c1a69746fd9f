/*
 * Opens the report window for the query grid, composing the subtitle from the start and end times
 * held in the query state, which are inserted as they stand.
 */
#include "output/QueryReport.h"

#include "core/QueryState.h"
#include "output/ReportSettingsWindow.h"

namespace QueryReport {

QString subtitle(const QueryState& query)
{
    return QStringLiteral("日期时间:") + query.queryStartTime + QStringLiteral("至") + query.queryEndTime +
           QStringLiteral("  制表人:会计");
}

ReportSettingsWindow* open(QWidget* parent, const Grid& grid, const QueryState& query)
{
    return PrintGridReport(parent, grid, QStringLiteral("wfre.dmo"), QStringLiteral("录音记录表"), QString(),
                           subtitle(query), 2, 1);
}

} // namespace QueryReport
