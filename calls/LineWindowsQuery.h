#pragma once

#include <QString>

// What the device event dispatcher asks of the windows of the line before it decides a step: whether
// the dial panel is open, and the number in it. What it tells them goes out as its signals.
class LineWindowsQuery
{
public:
    virtual ~LineWindowsQuery() = default;

    virtual bool isDialPanelOpen() const = 0;
    virtual QString dialPanelNumber() const = 0; // 号码编辑框; empty while the panel is closed
};

// A line without windows: none is ever open.
class NoLineWindows final : public LineWindowsQuery
{
public:
    bool isDialPanelOpen() const override { return false; }
    QString dialPanelNumber() const override { return {}; }
};
