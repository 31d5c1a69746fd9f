/*
 * Asks for a file and then a sheet name, passes both with the grid to SpreadsheetXml::write and
 * reports the result in a message box. Cancelling either question ends the run silently, before
 * any file is touched. The constructor fills both questions with Qt dialogs, and a caller can
 * replace them before calling run().
 */
#include "output/WorkbookExport.h"

#include "output/SpreadsheetXml.h"
#include "platform/Prompt.h"

#include <QFileDialog>
#include <QInputDialog>

namespace {
const QString kSuccess = QStringLiteral("保存Excel文件成功!");
const QString kFailure = QStringLiteral("创建Excel文件失败!\r\n该文件正在使用！");
} // namespace

WorkbookExport::WorkbookExport()
{
    chooseFile = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral("表格文件(*.xls)"));
    };
    askSheetName = [](QWidget* parent) -> std::optional<QString> {
        bool ok = false;
        const QString name =
            QInputDialog::getText(parent, QStringLiteral("工作表名"), QStringLiteral("请输入工作表名"),
                                  QLineEdit::Normal, QStringLiteral("录音记录表"), &ok);
        // The flag tells Cancel from an empty name that was confirmed; the latter goes on to the
        // export.
        if (!ok)
            return std::nullopt;
        return name;
    };
}

// "list" becomes "list.xls" and "LIST.XLS" stays, while "list.xlsx" becomes "list.xlsx.xls".
QString WorkbookExport::withWorkbookExtension(const QString& fileName)
{
    return fileName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive) ? fileName
                                                                          : fileName + QStringLiteral(".xls");
}

bool WorkbookExport::run(QWidget* parent, const Grid& grid)
{
    const QString chosen = chooseFile(parent);
    if (chosen.isEmpty())
        return false;
    const std::optional<QString> sheetName = askSheetName(parent);
    if (!sheetName)
        return false;
    return exportGridToExcelXml(withWorkbookExtension(chosen), grid, *sheetName, parent);
}

bool WorkbookExport::exportGridToExcelXml(const QString& fileName, const Grid& grid, const QString& sheetName,
                                          QWidget* parent)
{
    QString error;
    if (SpreadsheetXml::write(grid, sheetName, fileName, &error)) {
        Prompt::show(kSuccess, QString(), Prompt::Buttons::Ok, Prompt::Icon::Information, parent);
        return true;
    }
    // The operator sees one fixed text for every failure, so the actual reason is kept in the log.
    qWarning("workbook %s not written: %s", qPrintable(fileName), qPrintable(error));
    Prompt::show(kFailure, QString(), Prompt::Buttons::Ok, Prompt::Icon::Error, parent);
    return false;
}

bool exportGridToWorkbook(QWidget* parent, const Grid& grid)
{
    return WorkbookExport().run(parent, grid);
}
