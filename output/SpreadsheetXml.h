#pragma once

#include <QByteArray>
#include <QString>

class Grid;

// Writes a grid as an XML Spreadsheet 2003 workbook (saved as ".xls"): every row and column with its
// height and width, every cell's text with its look, the merged ranges, behind an empty margin row and
// margin column. UTF-8, CR LF, no byte-order mark.
class SpreadsheetXml
{
public:
    // The whole document.
    static QByteArray document(const Grid& grid, const QString& sheetName);

    // Writes the document to a temporary file beside `fileName` and puts it in place only when all of it
    // was written, so a failed export never leaves half a workbook or harms a file of that name. False
    // (with the reason in `error`) when the file could not be written.
    static bool write(const Grid& grid, const QString& sheetName, const QString& fileName,
                      QString* error = nullptr);
};
