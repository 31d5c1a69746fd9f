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
    PageChanges::Steps s;
    s.hasChannel = [channel] { return channel; };
    auto step = [&done](const char* name) {
        return [&done, name] { done.append(QString::fromLatin1(name)); };
    };
    s.showNoDeviceMessage = step("device message");
    s.layoutTileScrollBars = step("layout tiles");
    s.refreshCallLogGrid = step("call log");
    s.clearContactForm = step("clear form");
    s.enableAddButton = step("enable add");
    s.showAllContacts = step("all contacts");
    s.noteCurrentCall = step("note call");
    s.setDateBoxFormat = step("date format");
    s.writeQueryGridHeader = step("query header");
    s.runRecordingQuery = step("query");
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
    QTest::newRow("contacts") << int(MainWindow::ContactsPage) << true
                              << QStringList{"clear form", "enable add", "all contacts", "note call"};
    QTest::newRow("contacts, no box") << int(MainWindow::ContactsPage) << false
                                      << QStringList{"clear form", "enable add", "device message"};
    QTest::newRow("query") << int(MainWindow::QueryPage) << true
                           << QStringList{"date format", "query header", "query"};
    QTest::newRow("query, no box") << int(MainWindow::QueryPage) << false
                                   << QStringList{"date format", "device message"};
    QTest::newRow("settings") << int(MainWindow::SettingsPage) << true
                              << QStringList{"settings and drives", "tick drive"};
    QTest::newRow("settings, no box: drives listed, none ticked")
        << int(MainWindow::SettingsPage) << false << QStringList{"settings and drives", "device message"};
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
    // The contacts page's own steps come from another part of the desk; until they are wired, the page
    // change does the rest.
    QStringList done;
    PageChanges::Steps steps = recordingSteps(done, true);
    steps.clearContactForm = nullptr;
    steps.showAllContacts = nullptr;
    PageChanges changes(std::move(steps));
    changes.onPageChanged(MainWindow::ContactsPage);
    QCOMPARE(done, (QStringList{"enable add", "note call"}));
}

QTEST_GUILESS_MAIN(TestPageChanges)
#include "tst_pagechanges.moc"
