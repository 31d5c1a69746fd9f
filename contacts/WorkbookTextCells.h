#pragma once

#include <QString>

#include <optional>

// The text cells of an Excel 97-2003 workbook's first worksheet, read straight from the file's records.
// FreeXL 1.0.6 cannot read a shared text whose characters go on past the record after the one the text
// starts in (records hold 8 224 bytes; a character takes one byte, or two in a text with any character
// beyond Latin-1): it then refuses the whole workbook and says nothing of where, or reads beyond the
// record and gives another text. This finds the cell so that the operator can be told which one to shorten.
namespace WorkbookTextCells {

struct Cell
{
    int row = 0;    // from 0
    int column = 0; // from 0
    int length = 0; // characters
};

// The first text cell, by row and then column, of more than `maxLength` characters; nothing when there
// is none, or when the file is not a workbook this can read.
std::optional<Cell> firstLongerThan(const QString& path, int maxLength);

// The first text cell, by row and then column, that FreeXL cannot read; nothing when there is none, or
// when the file is not a workbook this can read.
std::optional<Cell> firstUnreadable(const QString& path);

} // namespace WorkbookTextCells
