#include "contacts/WorkbookReader.h"

#include "contacts/WorkbookTextCells.h"

#include <QFile>

#include <charconv>

#include <freexl.h>

namespace {

// FreeXL's handle, closed however the read ends (FreeXL wants a close even after a failed open).
class OpenWorkbook
{
public:
    explicit OpenWorkbook(const QString& path)
    {
        m_status = freexl_open(QFile::encodeName(path).constData(), &m_handle);
    }
    ~OpenWorkbook()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    OpenWorkbook(const OpenWorkbook&) = delete;
    OpenWorkbook& operator=(const OpenWorkbook&) = delete;

    int status() const { return m_status; }
    const void* handle() const { return m_handle; }

private:
    const void* m_handle = nullptr;
    int m_status = FREEXL_OK;
};

QString failure(int status)
{
    switch (status) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("文件不存在或不能读取");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("文件不是 Excel 97-2003 工作簿（.xls）");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足");
    default:
        return QStringLiteral("工作簿已损坏或格式不受支持（错误 %1）").arg(status);
    }
}

// "D3" for row 2, column 3 (both from 0).
QString cellName(int row, int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// A text FreeXL cannot read. 4 000 and 8 000 characters always fit, wherever the text starts: the record
// after the one it starts in holds 8 223 bytes of characters, two a character in a text with any character
// beyond Latin-1 (a Chinese one among them), else one.
QString unreadableCell(const WorkbookTextCells::Cell& cell)
{
    return QStringLiteral("第%1行第%2列（%3）的单元格有%4个字符，太长了，不能读取；"
                          "请缩短到4000个字符以内（只有英文字母、数字和半角符号时可到8000个字符）")
        .arg(cell.row + 1)
        .arg(cell.column + 1)
        .arg(cellName(cell.row, cell.column))
        .arg(cell.length);
}

QString cellText(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return WorkbookReader::numberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    default:
        return {};
    }
}

} // namespace

QString WorkbookReader::numberText(double value)
{
    if (value == 0) // also -0
        return QStringLiteral("0");
    // Fixed notation, shortest digits that give the value back: whole numbers in full, never an exponent.
    // The longest such text (the smallest subnormal number) has 327 characters.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QString::number(value, 'g', 17);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

bool WorkbookReader::readFirstSheet(const QString& path, Sheet& sheet, QString& error)
{
    sheet = Sheet();
    // Before FreeXL sees the file: it would refuse the workbook without a word of where, or read past
    // the text's record and give another text.
    if (const auto cell = WorkbookTextCells::firstUnreadable(path)) {
        error = unreadableCell(*cell);
        return false;
    }
    OpenWorkbook workbook(path);
    // FreeXL can answer "done" and give no workbook: it is then as unreadable as with an error.
    if (workbook.status() != FREEXL_OK || !workbook.handle()) {
        error = failure(workbook.status());
        return false;
    }
    const void* handle = workbook.handle();
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        error = QStringLiteral("工作簿有密码保护");
        return false;
    }
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0) {
        error = QStringLiteral("工作簿中没有工作表");
        return false;
    }
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, 0, &name) == FREEXL_OK && name)
        sheet.name = QString::fromUtf8(name);

    unsigned int rows = 0;
    unsigned short columns = 0;
    int status = freexl_select_active_worksheet(handle, 0);
    if (status == FREEXL_OK)
        status = freexl_worksheet_dimensions(handle, &rows, &columns);
    if (status != FREEXL_OK) {
        error = QStringLiteral("工作表“%1”不能读取：%2").arg(sheet.name, failure(status));
        return false;
    }
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        row.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            status = freexl_get_cell_value(handle, r, c, &cell);
            if (status != FREEXL_OK) {
                error = QStringLiteral("工作表“%1”不能读取：%2").arg(sheet.name, failure(status));
                sheet.rows.clear();
                return false;
            }
            row.append(cellText(cell));
        }
        sheet.rows.append(row);
    }
    return true;
}
