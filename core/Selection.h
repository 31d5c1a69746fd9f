#pragma once

#include <QString>

// The call selected last in the call-log grid or the query grid; deleting, note editing and the contact
// buttons act on it.
struct Selection
{
    QString linkNumber;
};
