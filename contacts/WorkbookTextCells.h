#pragma once

#include <QString>

#include <optional>

// The lengths of the text cells of an Excel 97-2003 workbook's first worksheet, read straight from the
// file's records. FreeXL refuses a whole workbook when one of its texts is longer than it takes, and
// says nothing of where; this finds the cell so that the operator can be told which one to shorten.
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

} // namespace WorkbookTextCells
