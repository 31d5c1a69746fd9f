#pragma once

#include <QString>

// One item of the unit tree as 单位 stores it. The rows, in the order of their id, are the items in
// depth-first order; parentIndex is the number of the parent item in that order, -1 at the top level.
// dwid is the unit's id, the value a contact keeps in its column 单位.
struct UnitRow
{
    QString text;         // 目录
    int parentIndex = -1; // 单位索引
    QString dwid;
    qint64 id = 0; // the row's own id; 0 for an item not stored yet

    bool operator==(const UnitRow&) const = default;
};
