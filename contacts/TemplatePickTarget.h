#pragma once

// What "选择并退出" does with the selected item in one opening of the item-template window.
enum class TemplatePickTarget
{
    None,     // opened for editing only: the button does nothing
    Doctor,   // into the contact form's 组合框预约医生
    Disease,  // into the contact form's 组合框病种
    CallNotes // into 记录情况 of the call selected on the query page
};
