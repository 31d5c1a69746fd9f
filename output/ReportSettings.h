#pragma once

#include <QColor>
#include <QList>
#include <QString>

class IniFile;

// What the report window lets the operator choose, as the window shows it: texts as typed, lists by the
// index of their selected item. Stored in the report settings file (wfre.dmo) under 高级表格打印.
struct ReportSettings
{
    QString title = QStringLiteral("素鸢高级表格报表");
    QStringList columnCaptions; // one per grid column
    QList<bool> printedColumns; // ticked columns, one per caption
    QString titleFont = QStringLiteral("黑体,14");
    int titleAlignment = 1; // 0 left, 1 centred, 2 right
    QString subtitle = QStringLiteral("制表人：霍霁舟");
    QString subtitleFont = QStringLiteral("宋体,9");
    int subtitleAlignment = 0;
    QString topMargin = QStringLiteral("10");
    QString bottomMargin = QStringLiteral("10");
    QString leftMargin = QStringLiteral("10");
    QString rightMargin = QStringLiteral("10");
    int paper = 1;                           // A3, A4, A5, B4, B5, 四开, 十六开, 三十二开
    int orientation = 0;                     // portrait, landscape
    QString rowsPerPage;                     // empty: as many as fit
    QString rowHeight = QStringLiteral("6"); // millimetres
    int lineStyle = 1;                       // 1 … 5, 5 without borders
    int duplex = 0;                          // every page, odd pages, even pages
    int pageNumberPosition = 5;              // none, top left/centre/right, bottom left/centre/right
    QString fontSize;                        // empty: the template's
    bool serialColumn = true;
    bool dateLine = true;
    bool saveSettings = false;
    bool selectAll = false;
    QColor captionBackground; // not stored
};

// Reads and writes ReportSettings in the settings file; a missing file or key gives the defaults.
namespace ReportSettingsStore {

QString section();

// Fills everything but the captions, the ticks and the background from the file; the ticks come from
// 打印字段 only when it has one part per caption.
void load(const IniFile& file, ReportSettings& settings);
// With 保存配置 unticked only 保存配置 = "假" is written, so the file keeps the last saved settings.
// False when a value could not be written (a text the file cannot hold); the others are written and
// error, when given, says why the first was refused.
bool save(IniFile& file, const ReportSettings& settings, QString* error = nullptr);

// "1,0,1" for the ticks; empty without columns.
QString printFieldList(const QList<bool>& printed);
// Applies a stored list: ignored when empty or when its parts do not match the columns; "0" unticks.
void applyPrintFieldList(const QString& stored, QList<bool>& printed);

} // namespace ReportSettingsStore
