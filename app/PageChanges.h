#pragma once

#include <functional>

// What a change of the main tab's page prepares on the page now shown. Each step is a hook the desk
// fills; a hook left empty is skipped (its page's logic lives elsewhere). Without a channel of the
// telephone box every page change shows the device message and loads nothing more, except that the
// settings page fills its drive list first.
class PageChanges
{
public:
    struct Steps
    {
        std::function<bool()> hasChannel; // the box reported at least one channel
        std::function<void()> showNoDeviceMessage;

        // 前台面板
        std::function<void()> layoutTileScrollBars;
        std::function<void()> refreshCallLogGrid;
        // 信息记录 and 录音查询: each page readies itself; with false it does only what needs no box.
        std::function<void(bool hasChannel)> contactsPageShown;
        std::function<void(bool hasChannel)> queryPageShown;
        // 功能控制
        std::function<void()> showSettingsPage;
        std::function<void()> tickSavedDrive;
    };

    explicit PageChanges(Steps steps) : m_steps(std::move(steps)) {}

    void onPageChanged(int page);

private:
    Steps m_steps;
};
