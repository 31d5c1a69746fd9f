/*
 * Runs the hooks that belong to the page now shown, in three stages: steps that need no channel,
 * the device check, then steps that need one.
 */
#include "app/PageChanges.h"

#include "app/MainWindow.h"

#include <vector>

namespace {

void run(const std::function<void()>& step)
{
    if (step)
        step();
}

} // namespace

void PageChanges::onPageChanged(int page)
{
    const Steps& s = m_steps;
    // A missing hasChannel hook counts as no channel.
    const bool channel = s.hasChannel && s.hasChannel();
    // The steps each page runs before the device check, and those it runs only with a channel.
    std::vector<const std::function<void()>*> before;
    std::vector<const std::function<void()>*> after;
    switch (page) {
    case MainWindow::FrontPage:
        before = {};
        after = {&s.layoutTileScrollBars, &s.refreshCallLogGrid};
        break;
    case MainWindow::ContactsPage:
    // These two pages get the answer as an argument and run before the check, so without a channel
    // they are called with false and the message follows.
    case MainWindow::QueryPage:
        if (const auto& shown = page == MainWindow::ContactsPage ? s.contactsPageShown : s.queryPageShown)
            shown(channel);
        break;
    case MainWindow::SettingsPage:
        before = {&s.showSettingsPage};
        after = {&s.tickSavedDrive};
        break;
    default:
        return;
    }
    for (const auto* step : before)
        run(*step);
    if (!channel) {
        run(s.showNoDeviceMessage);
        return;
    }
    for (const auto* step : after)
        run(*step);
}
