#pragma once

#include <QString>

// Where the item-template window puts a picked item: the contact form's two template fields, and the
// query page, which shows a call's changed notes again. The desk implements it.
class TemplatePickPort
{
public:
    virtual ~TemplatePickPort() = default;

    virtual void pickIntoDoctor(const QString& text) = 0;  // 组合框预约医生
    virtual void pickIntoDisease(const QString& text) = 0; // 组合框病种
    // The notes of a call were changed: the query page runs its query again.
    virtual void callNotesChanged() = 0;
};
