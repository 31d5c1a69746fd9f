#pragma once

#include <QString>

// What the item-template window remembers between its openings.
struct TemplatePicks
{
    // The form field the last pick button chose: "1" 预约医生, "2" 病种, empty before either was used.
    QString pickerMode;
    // The text of the item selected last in the window's tree.
    QString pickedText;
};
