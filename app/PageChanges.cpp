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
    // The steps each page runs before the device check, and those it runs only with a channel.
    std::vector<const std::function<void()>*> before;
    std::vector<const std::function<void()>*> after;
    switch (page) {
    case MainWindow::FrontPage:
        before = {};
        after = {&s.layoutTileScrollBars, &s.refreshCallLogGrid};
        break;
    case MainWindow::ContactsPage:
        before = {&s.clearContactForm, &s.enableAddButton};
        after = {&s.showAllContacts, &s.noteCurrentCall};
        break;
    case MainWindow::QueryPage:
        before = {&s.setDateBoxFormat};
        after = {&s.writeQueryGridHeader, &s.runRecordingQuery};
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
    if (!s.hasChannel || !s.hasChannel()) {
        run(s.showNoDeviceMessage);
        return;
    }
    for (const auto* step : after)
        run(*step);
}
