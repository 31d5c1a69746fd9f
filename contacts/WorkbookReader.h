#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reads an Excel 97-2003 workbook (.xls) with FreeXL. Every cell is read as text: numbers as
// numberText() writes them, dates as yyyy-MM-dd (with the time where the cell has one), empty cells
// empty.
class WorkbookReader
{
public:
    struct Sheet
    {
        QString name;
        QList<QStringList> rows; // every row of the sheet's used range, each as wide as that range
    };

    // The first worksheet of the workbook, header row included. False, with `error` saying why, when the
    // file is no workbook FreeXL can open (also a password-protected one), holds a text cell too long for
    // FreeXL (named, also where FreeXL would open the workbook and give another text), holds no sheet, or a
    // cell of the sheet cannot be read.
    static bool readFirstSheet(const QString& path, Sheet& sheet, QString& error);

    // A number cell's text, exact: a whole number in full, any other number in the fewest decimals that
    // give it back; never an exponent (1234567890123456 stays those digits, 0.1 stays 0.1).
    static QString numberText(double value);
};
