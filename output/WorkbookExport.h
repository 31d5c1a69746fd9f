#pragma once

#include <QString>

#include <functional>
#include <optional>

class Grid;
class QWidget;

// The button 清单: the operator picks a file and a sheet name, the grid is written as a workbook and
// a message says whether it worked. The two questions are members so that tests answer them.
class WorkbookExport
{
public:
    WorkbookExport();

    // The save dialog with the filter "表格文件(*.xls)"; empty when it was cancelled.
    std::function<QString(QWidget* parent)> chooseFile;
    // The sheet-name box; nothing when it was cancelled.
    std::function<std::optional<QString>(QWidget* parent)> askSheetName;

    // The whole click: dialog, sheet name (Cancel stops the export), ".xls" added unless the name ends
    // in it (in any case), export. False when nothing was written.
    bool run(QWidget* parent, const Grid& grid);

    // Writes the workbook and tells the operator how it went; true when it was written.
    static bool exportGridToExcelXml(const QString& fileName, const Grid& grid, const QString& sheetName,
                                     QWidget* parent = nullptr);

    static QString withWorkbookExtension(const QString& fileName);
};

// 清单 of the query page.
bool exportGridToWorkbook(QWidget* parent, const Grid& grid);
