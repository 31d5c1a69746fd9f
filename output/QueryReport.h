#pragma once

#include <QString>

class Grid;
class QWidget;
class ReportSettingsWindow;
struct QueryState;

// The query page's 打印: the report window for the query grid, with the settings file wfre.dmo, the
// report name 录音记录表 and the date range of the last query as its subtitle.
namespace QueryReport {

QString subtitle(const QueryState& query);
ReportSettingsWindow* open(QWidget* parent, const Grid& grid, const QueryState& query);

} // namespace QueryReport
