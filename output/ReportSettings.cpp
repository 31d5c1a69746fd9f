/*
 * Moves the report's print settings between a ReportSettings and one section of an INI file.
 * Loading puts a default in place of values that are empty or out of range; saving writes the full
 * set only when the user's save choice is on, and otherwise just that choice. Which columns are
 * printed is kept as a list of flags that is matched to columns by position, so the caller must
 * size printedColumns before loading. Both directions must use the same key names and the same
 * words for yes and no.
 */
#include "output/ReportSettings.h"

#include "platform/IniFile.h"
#include "platform/TextNumber.h"

namespace ReportSettingsStore {

namespace {

// Loading compares with this exact word, so any other stored text counts as no.
const QString kTrue = QStringLiteral("真");
const QString kFalse = QStringLiteral("假");

QString readOr(const IniFile& file, const QString& key, const QString& fallback)
{
    // Only a missing key gives the default: a key stored empty (rows per page) stays empty.
    const QString value = file.read(section(), key);
    // An empty reading gives the fallback if there is one: 行高 becomes 6, while 行数 has an empty
    // fallback and stays empty.
    return value.isEmpty() && !fallback.isEmpty() ? fallback : value;
}

// An index outside its list keeps the default, so every list always shows a choice.
int readIndex(const IniFile& file, const QString& key, const QString& fallback, int count)
{
    // With a count of 3 the valid values are 0 to 2, so 7 gives the fallback. The fallback itself
    // isn't checked against count, so callers must pass one inside the list.
    const int value = TextNumber::toInt(readOr(file, key, fallback));
    return value >= 0 && value < count ? value : TextNumber::toInt(fallback);
}

QString yesNo(bool value)
{
    return value ? kTrue : kFalse;
}

} // namespace

QString section()
{
    return QStringLiteral("高级表格打印");
}

// Assigns every setting it reads, whatever s held before; only printedColumns may keep its earlier
// contents.
void load(const IniFile& file, ReportSettings& s)
{
    s.title = readOr(file, QStringLiteral("主标题"), QStringLiteral("素鸢高级表格报表"));
    s.titleFont = readOr(file, QStringLiteral("主字体"), QStringLiteral("黑体,14"));
    s.titleAlignment = readIndex(file, QStringLiteral("主对齐"), QStringLiteral("1"), 3);
    s.subtitle = readOr(file, QStringLiteral("副标题"), QStringLiteral("制表人：霍霁舟"));
    s.subtitleFont = readOr(file, QStringLiteral("副字体"), QStringLiteral("宋体,9"));
    s.subtitleAlignment = readIndex(file, QStringLiteral("副对齐"), QStringLiteral("0"), 3);
    s.topMargin = readOr(file, QStringLiteral("上边距"), QStringLiteral("10"));
    s.bottomMargin = readOr(file, QStringLiteral("下边距"), QStringLiteral("10"));
    s.leftMargin = readOr(file, QStringLiteral("左边距"), QStringLiteral("10"));
    s.rightMargin = readOr(file, QStringLiteral("右边距"), QStringLiteral("10"));
    s.paper = readIndex(file, QStringLiteral("纸型"), QStringLiteral(" 1"), 8);
    s.orientation = readIndex(file, QStringLiteral("打印方向"), QStringLiteral("0"), 2);
    s.rowsPerPage = readOr(file, QStringLiteral("行数"), QString());
    s.rowHeight = readOr(file, QStringLiteral("行高"), QStringLiteral("6"));
    const QString line = readOr(file, QStringLiteral("线型"), QStringLiteral("1"));
    // Takes the style from a single character: "3" gives 3. A longer text such as "12" gives 0,
    // and a letter lands outside 1 to 5, so both end as style 1 on the next line.
    const int lineStyle = line.size() == 1 ? line.front().unicode() - u'0' : 0;
    s.lineStyle = lineStyle >= 1 && lineStyle <= 5 ? lineStyle : 1;
    s.duplex = readIndex(file, QStringLiteral("双面打印"), QStringLiteral(" 0"), 3);
    s.pageNumberPosition = readIndex(file, QStringLiteral("页号位置"), QStringLiteral(" 5"), 7);
    s.fontSize = readOr(file, QStringLiteral("字体大小"), QString());
    s.serialColumn = readOr(file, QStringLiteral("是否序号"), kTrue) == kTrue;
    s.saveSettings = readOr(file, QStringLiteral("保存配置"), kFalse) == kTrue;
    s.dateLine = readOr(file, QStringLiteral("打印制表日期"), kTrue) == kTrue;
    s.selectAll = readOr(file, QStringLiteral("全选"), kFalse) == kTrue;
    // Read without a fallback, because an empty list means the caller's column choice is to stay
    // as it is.
    applyPrintFieldList(file.read(section(), QStringLiteral("打印字段")), s.printedColumns);
}

// Returns false if any write was refused, though values written before or after the refusal are
// not taken back. error may be null and is left untouched on success.
bool save(IniFile& file, const ReportSettings& s, QString* error)
{
    const QString sec = section();
    bool ok = true;
    // Every value is tried; the first refusal is the one reported.
    const auto put = [&](const QString& key, const QString& value) {
        if (file.write(sec, key, value))
            return;
        if (ok && error)
            *error = file.lastError();
        ok = false;
    };
    // Only the switch is written; the other keys keep what an earlier save stored, and load() will
    // still read them.
    if (!s.saveSettings) {
        put(QStringLiteral("保存配置"), kFalse);
        return ok;
    }
    put(QStringLiteral("主标题"), s.title.trimmed());
    put(QStringLiteral("打印字段"), printFieldList(s.printedColumns));
    put(QStringLiteral("主字体"), s.titleFont.trimmed());
    put(QStringLiteral("主对齐"), QString::number(s.titleAlignment));
    put(QStringLiteral("副标题"), s.subtitle.trimmed());
    put(QStringLiteral("副字体"), s.subtitleFont.trimmed());
    put(QStringLiteral("副对齐"), QString::number(s.subtitleAlignment));
    put(QStringLiteral("上边距"), s.topMargin.trimmed());
    put(QStringLiteral("下边距"), s.bottomMargin.trimmed());
    put(QStringLiteral("左边距"), s.leftMargin.trimmed());
    put(QStringLiteral("右边距"), s.rightMargin.trimmed());
    put(QStringLiteral("纸型"), QString::number(s.paper));
    put(QStringLiteral("打印方向"), QString::number(s.orientation));
    put(QStringLiteral("行数"), s.rowsPerPage.trimmed());
    put(QStringLiteral("行高"), s.rowHeight.trimmed());
    // Written as one digit for styles 1 to 5, the only form load() accepts.
    put(QStringLiteral("线型"), QString::number(s.lineStyle));
    put(QStringLiteral("双面打印"), QString::number(s.duplex));
    put(QStringLiteral("页号位置"), QString::number(s.pageNumberPosition));
    put(QStringLiteral("字体大小"), s.fontSize.trimmed());
    put(QStringLiteral("是否序号"), yesNo(s.serialColumn));
    put(QStringLiteral("打印制表日期"), yesNo(s.dateLine));
    put(QStringLiteral("保存配置"), kTrue);
    put(QStringLiteral("全选"), yesNo(s.selectAll));
    return ok;
}

// Flags follow column order: yes, no, yes becomes "1,0,1". An empty list gives an empty text,
// which applyPrintFieldList() ignores.
QString printFieldList(const QList<bool>& printed)
{
    QStringList parts;
    for (bool p : printed)
        parts.append(p ? QStringLiteral("1") : QStringLiteral("0"));
    return parts.join(u',');
}

void applyPrintFieldList(const QString& stored, QList<bool>& printed)
{
    if (stored.isEmpty())
        return;
    const QStringList parts = stored.split(u',');
    // The flags carry no column names, so a list of another length can't be matched: "1,0,1"
    // against four columns changes nothing.
    if (parts.size() != printed.size())
        return;
    // Only an exact "0" switches a column off; any other part, even an empty one, leaves it
    // printed.
    for (qsizetype i = 0; i < parts.size(); ++i)
        printed[i] = parts[i] != u"0";
}

} // namespace ReportSettingsStore
