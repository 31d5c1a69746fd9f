/*
 * Tests which steps a change to a page sets off and in which order, with and without a channel on
 * the box. PageChanges gets its work as hooks; recordingSteps fills them with functions that
 * append a name to one list, and that list is compared with the expected steps after
 * onPageChanged(). Where a page runs a step of its own without a channel, the device message comes
 * after it.
 */
#include "app/MainWindow.h"
#include "app/PageChanges.h"

#include <QtTest>

class TestPageChanges : public QObject
{
    Q_OBJECT

private slots:
    void stepsOfEachPage_data();
    void stepsOfEachPage();
    void missingHooksAreSkipped();
};

namespace {

// Every step records its name, so a page change reads as the list of what it did.
PageChanges::Steps recordingSteps(QStringList& done, bool channel)
{
    // The hooks hold a reference to done, so the list has to outlive the PageChanges that runs
    // them.
    PageChanges::Steps s;
    s.hasChannel = [channel] { return channel; };
    // The name is kept as a pointer, which works for the string literals passed here but would
    // dangle for a temporary buffer.
    auto step = [&done](const char* name) {
        return [&done, name] { done.append(QString::fromLatin1(name)); };
    };
    s.showNoDeviceMessage = step("device message");
    s.layoutTileScrollBars = step("layout tiles");
    s.refreshCallLogGrid = step("call log");
    // Hooks of this kind are told whether there is a channel; false shows up in the list as the
    // suffix " without box".
    auto pageShown = [&done](const char* name) {
        return [&done, name](bool channel) {
            done.append(QString::fromLatin1(name) + (channel ? QString() : QStringLiteral(" without box")));
        };
    };
    s.contactsPageShown = pageShown("contacts page");
    s.queryPageShown = pageShown("query page");
    s.showSettingsPage = step("settings and drives");
    s.tickSavedDrive = step("tick drive");
    return s;
}

} // namespace

void TestPageChanges::stepsOfEachPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("channel");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("front page") << int(MainWindow::FrontPage) << true
                                << QStringList{"layout tiles", "call log"};
    QTest::newRow("front page, no box")
        << int(MainWindow::FrontPage) << false << QStringList{"device message"};
    QTest::newRow("contacts") << int(MainWindow::ContactsPage) << true << QStringList{"contacts page"};
    QTest::newRow("contacts, no box") << int(MainWindow::ContactsPage) << false
                                      << QStringList{"contacts page without box", "device message"};
    QTest::newRow("query") << int(MainWindow::QueryPage) << true << QStringList{"query page"};
    QTest::newRow("query, no box") << int(MainWindow::QueryPage) << false
                                   << QStringList{"query page without box", "device message"};
    QTest::newRow("settings") << int(MainWindow::SettingsPage) << true
                              << QStringList{"settings and drives", "tick drive"};
    QTest::newRow("settings, no box: drives listed, none ticked")
        << int(MainWindow::SettingsPage) << false << QStringList{"settings and drives", "device message"};
    // An unknown page runs nothing, not even the device message, though there is no channel.
    QTest::newRow("no such page") << 7 << false << QStringList{};
}

void TestPageChanges::stepsOfEachPage()
{
    QFETCH(int, page);
    QFETCH(bool, channel);
    QStringList done;
    PageChanges changes(recordingSteps(done, channel));
    changes.onPageChanged(page);
    QTEST(done, "expected");
}

void TestPageChanges::missingHooksAreSkipped()
{
    // A page without its own step still gets the device message when the box reported no channel.
    QStringList done;
    PageChanges::Steps steps = recordingSteps(done, false);
    steps.contactsPageShown = nullptr;
    steps.layoutTileScrollBars = nullptr;
    PageChanges changes(std::move(steps));
    changes.onPageChanged(MainWindow::ContactsPage);
    changes.onPageChanged(MainWindow::SettingsPage);
    QCOMPARE(done, (QStringList{"device message", "settings and drives", "device message"}));
}

// No GUI application is created, so the test needs no display; MainWindow is used only for its
// page values.
QTEST_GUILESS_MAIN(TestPageChanges)
#include "tst_pagechanges.moc"
