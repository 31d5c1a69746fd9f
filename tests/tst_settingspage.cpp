/*
 * Drives the settings page over a scripted box and a settings file, and checks that boxes, stored
 * keys and side effects agree. The page tests build the fixture, write keys, call pageShown() to
 * fill the page, change a box and read the key back. Ticking the saved drive is a separate call
 * made after pageShown(), because each showing makes the drive boxes anew. Tests that may touch
 * start-at-login entries first point XDG_CONFIG_HOME at a temporary folder. The last two tests
 * build a whole Desk, to see the page filled through the main window.
 */
#include "Controls.h"
#include "DeskLogin.h"
#include "FakePhoneBox.h"
#include "OutsideText.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"
#include "TestFiles.h"

#include "app/Desk.h"
#include "app/MainWindow.h"
#include "app/SettingsPage.h"
#include "box/BoxLine.h"
#include "box/SimulatedPhoneBox.h"
#include "core/SettingsFile.h"
#include "core/StartupSettings.h"
#include "platform/StartAtLogin.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QtTest>

namespace {

// The settings page, never shown, over a scripted box whose drives are folders of a temporary directory.
struct PageFixture
{
    // Makes the folders first, because the scripted drive list is their paths joined by commas. A
    // lastDriveName replaces just the last default name: with 2 and "x" the folders are drive1 and
    // x. With a count of 0 the loop does not run and the box answers an empty list.
    explicit PageFixture(int driveCount, const QString& lastDriveName = QString())
    {
        for (int i = 1; i <= driveCount; ++i) {
            const QString name = i == driveCount && !lastDriveName.isEmpty()
                                     ? lastDriveName
                                     : QStringLiteral("drive%1").arg(i);
            const QString drive = home.file(name);
            QDir().mkpath(drive);
            drives.append(drive);
        }
        box.answer(BoxDisk::DriveList, drives.join(','));
        // These answers are scripted without naming a drive. 10240 / 1024 = 10 and 1536 / 1024 =
        // 1.5 give the "10G" and "1.5G" that the space lines are compared with.
        box.answer(BoxDisk::TotalMegabytes, "10240");
        box.answer(BoxDisk::FreeMegabytes, "1536");
        // Comes before any write of a test, so a key that the test leaves alone holds its default.
        settings.writeDefaultContent();
        page = std::make_unique<SettingsPage>();
        // The last argument is the program path that the start-at-login entry has to carry in its
        // Exec line.
        page->attach(settings, box, home.file("voicedesk"));
    }

    // The index counts from 1, like the saved key and the tag property, and must not exceed the
    // number of drives. The pointer is good only until the next pageShown(), which replaces the
    // boxes.
    QCheckBox* driveBox(int index) const { return page->driveBoxes().at(index - 1); }
    QLabel* driveList() const { return control<QLabel>(*page, "硬盘标签43"); }
    // The model for the drive boxes: they are made beside it under its name plus "_1", "_2" and so
    // on, and it stays hidden itself.
    QCheckBox* driveTemplate() const { return control<QCheckBox>(*page, "选择框7"); }
    // The boxes that exist whatever the number of drives. 选择框7 is left out because it is the model
    // for the drive boxes and stands for no setting of its own.
    QList<QCheckBox*> optionBoxes() const
    {
        QList<QCheckBox*> boxes;
        for (const char* name : {"选择框1", "选择框2", "选择框3", "选择框4", "选择框6"})
            boxes.append(control<QCheckBox>(*page, name));
        return boxes;
    }
    // Empty parts are dropped, so a line break after the last drive does not count as one more
    // drive.
    QStringList spaceLines() const
    {
        return control<QLabel>(*page, "硬盘空间标签43")->text().split("\r\n", Qt::SkipEmptyParts);
    }

    // Members are destroyed in reverse order: the page goes before the settings and the box it was
    // attached to, and the temporary directory goes last.
    TempProgramDir home;
    FakePhoneBox box;
    SettingsFile settings;
    QStringList drives;
    std::unique_ptr<SettingsPage> page;
};

// Keeps start-at-login entries of the tests in a temporary folder.
struct TempXdgConfig
{
    // The old value is taken in the initializer list, before the body overwrites the variable.
    TempXdgConfig() : previous(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    }
    // Runs before the folder's own destructor, so the variable no longer names the folder when
    // that is removed. A variable that was unset comes back empty, which the XDG rules treat in
    // the same way as unset.
    ~TempXdgConfig() { qputenv("XDG_CONFIG_HOME", previous); }
    QTemporaryDir dir;
    QByteArray previous;
};

} // namespace

// QtTest runs the private slots in the order declared. A slot whose name ends in _data only fills
// a table, and its partner then runs once for each row.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void driveBoxesAreMadeAfreshAtEachShowing();
    void driveNamedLikeMarkupIsShownAsText();
    void savedDrive_data();
    void savedDrive();
    void tickingADriveChoosesItAndUntickingForgetsTheIndex();
    void aDriveThatCannotHoldRecordingsIsRefused();
    void aDriveWhosePathTheSettingsCannotHoldIsRefused();
    void gigabytes_data();
    void gigabytes();
    void optionBoxesWriteTheirKeys_data();
    void optionBoxesWriteTheirKeys();
    void optionBoxesShowTheFilesValues();
    void aBoxShownAgainShowsWhatWasSaved_data();
    void aBoxShownAgainShowsWhatWasSaved();
    void everyWayOfChangingABoxWritesItsKey_data();
    void everyWayOfChangingABoxWritesItsKey();
    void fillingThePageWritesNothing();
    void startWithTheComputer();
    void startWithTheComputerThatCannotBeRegistered();
    void deskListsThisMachinesDrives();
    void deskShowsTheSavedValueAndKeepsItsOwn();
};

// The second pass matters most: it must find three boxes again, not six, and the same texts and
// positions.
void TestSettingsPage::driveBoxesAreMadeAfreshAtEachShowing()
{
    PageFixture f(3);
    for (int showing = 1; showing <= 2; ++showing) {
        f.page->pageShown();
        QCOMPARE(f.driveList()->text(), "共有硬盘分区：  " + f.drives.join(','));
        QCOMPARE(f.spaceLines().size(), 3);
        QCOMPARE(f.spaceLines().at(1), f.drives.at(1) + " 盘：10G     剩余空间：1.5G   ");
        QCOMPARE(f.page->driveBoxCountText(), QStringLiteral("3"));
        // Looks only at direct children of the template's parent. A box of the first showing that
        // was merely waiting for deleteLater() would still be found here, since no event loop runs
        // between the showings.
        const QList<QCheckBox*> made = f.driveTemplate()->parentWidget()->findChildren<QCheckBox*>(
            QRegularExpression("^选择框7_"), Qt::FindDirectChildrenOnly);
        QCOMPARE(made.size(), 3);
        for (int i = 1; i <= 3; ++i) {
            QCheckBox* box = f.driveBox(i);
            // Row i starts at 24 + 24 * i, so the rows are at 48, 72 and 96; with a height of 24
            // they touch without overlapping.
            QCOMPARE(box->pos(), QPoint(488, 24 + 24 * i));
            QCOMPARE(box->height(), 24);
            QVERIFY(box->width() >= 280);
            QCOMPARE(box->property("tag").toString(), QString::number(i));
            QCOMPARE(box->text(), f.drives.at(i - 1) + "/：【请选择录音文件要保存的硬盘；请打勾】");
            QVERIFY(!box->isHidden());
        }
    }
    // Sizes are asked for each drive by its root.
    QVERIFY(f.box.calls.contains("13(4,0," + f.drives.at(2) + "/,,0,0)"));
    QVERIFY(f.box.calls.contains("13(5,0," + f.drives.at(0) + "/,,0,0)"));
    QVERIFY(f.driveTemplate()->isHidden());
}

void TestSettingsPage::driveNamedLikeMarkupIsShownAsText()
{
    // The name has to be a valid folder name too, so its markup has no closing tag: a slash would
    // make mkpath() create two nested folders.
    PageFixture f(2, QStringLiteral("<b>录音盘<img src=x.png width=1200 height=800>"));
    f.page->pageShown();
    OutsideText::verifyShownAsText(f.driveList(), "共有硬盘分区：  " + f.drives.join(','));
    QCOMPARE(control<QLabel>(*f.page, "硬盘空间标签43")->textFormat(), Qt::PlainText);
    QCOMPARE(f.spaceLines().at(1), f.drives.at(1) + " 盘：10G     剩余空间：1.5G   ");
    // Qt decides from the content whether a tool tip is rich text, so the tip needs other
    // treatment than a label with a plain text format. What the operator sees must equal the
    // caption.
    QCOMPARE(OutsideText::tipAsShown(f.driveBox(2)->toolTip()), f.driveBox(2)->text());
}

void TestSettingsPage::savedDrive_data()
{
    QTest::addColumn<int>("drives");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("ticked"); // 0: none

    // 3 lies beyond the two drives made here, so no box may be ticked. The rows below cover the
    // other values that name no drive: a word, an empty value, a path, zero and a negative number.
    QTest::newRow("default 3 with two drives") << 2 << "3" << 0;
    QTest::newRow("2 of three") << 3 << "2" << 2;
    QTest::newRow("1") << 2 << "1" << 1;
    QTest::newRow("否") << 2 << "否" << 0;
    QTest::newRow("empty") << 2 << "" << 0;
    QTest::newRow("no number") << 2 << "E:\\" << 0;
    QTest::newRow("0") << 2 << "0" << 0;
    QTest::newRow("negative") << 2 << "-1" << 0;
    // Here the comparing loop has nothing to do; the row is about tickSavedDrive() coping with a
    // saved index when there are no boxes.
    QTest::newRow("no drives") << 0 << "1" << 0;
}

void TestSettingsPage::savedDrive()
{
    QFETCH(int, drives);
    QFETCH(QString, saved);
    QFETCH(int, ticked);
    PageFixture f(drives);
    f.settings.write("yppmqh", saved);
    f.page->pageShown();
    // Every box is then compared, so a row fails for a wrong extra tick as well as for a missing
    // one. An expected 0 matches no box, because the loop starts at 1.
    f.page->tickSavedDrive();
    for (int i = 1; i <= drives; ++i)
        QCOMPARE(f.driveBox(i)->isChecked(), i == ticked);
}

// Choosing a drive writes two keys: the index under yppmqh and the drive's root under pfpmqh, here
// "2" and the second folder plus "/". Unticking it replaces only the index, with 否.
void TestSettingsPage::tickingADriveChoosesItAndUntickingForgetsTheIndex()
{
    PageFixture f(3);
    f.settings.write("yppmqh", "1");
    f.page->pageShown();
    f.page->tickSavedDrive();

    f.driveBox(2)->click();
    // The same click takes the tick from box 1. If that untick were handled like one made by the
    // operator, its 否 could end up here in place of "2".
    QCOMPARE(f.settings.read("yppmqh"), QStringLiteral("2"));
    QCOMPARE(f.settings.read("pfpmqh"), f.drives.at(1) + "/");
    // Nothing in this test makes the wave folder, so its presence shows that choosing the drive
    // made it.
    QVERIFY(QFileInfo(f.drives.at(1) + "/wave").isDir());
    QCOMPARE(f.page->selectedDriveIndex(), 2);
    QVERIFY(!f.driveBox(1)->isChecked());
    QVERIFY(f.driveBox(2)->isChecked());
    QVERIFY(!f.driveBox(3)->isChecked());

    f.driveBox(2)->click();
    QCOMPARE(f.settings.read("yppmqh"), QStringLiteral("否"));
    QCOMPARE(f.settings.read("pfpmqh"), f.drives.at(1) + "/"); // kept
}

void TestSettingsPage::aDriveThatCannotHoldRecordingsIsRefused()
{
    PageFixture f(2);
    // A file where the wave directory would go: no recording could ever be written there.
    QVERIFY(writeFileBytes(f.drives.at(1) + "/wave", "x"));
    f.page->pageShown();
    f.driveBox(1)->click();
    // Made after the accepted click on drive 1, so the single text expected below has to come from
    // the refused click on drive 2.
    PromptRecorder prompts;

    f.driveBox(2)->click();
    QCOMPARE(prompts.texts(), QStringList{SettingsPage::unusableDriveMessage()});
    // A refusal restores the whole former state: the tick returns to box 1 and both keys still
    // describe drive 1.
    QVERIFY(!f.driveBox(2)->isChecked());
    QVERIFY(f.driveBox(1)->isChecked());
    QCOMPARE(f.settings.read("yppmqh"), QStringLiteral("1"));
    QCOMPARE(f.settings.read("pfpmqh"), f.drives.at(0) + "/");
}

void TestSettingsPage::aDriveWhosePathTheSettingsCannotHoldIsRefused()
{
    // GBK has no emoji: the path could only be stored without it, naming another directory.
    PageFixture f(2, QStringLiteral("disk\U0001F600x"));
    f.page->pageShown();
    f.driveBox(1)->click();
    PromptRecorder prompts;

    // Nothing blocks a wave folder on this drive, unlike in the test before. The refusal has to
    // come from the path not surviving the encoding of the settings file.
    f.driveBox(2)->click();
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY(!f.driveBox(2)->isChecked());
    QVERIFY(f.driveBox(1)->isChecked());
    QCOMPARE(f.settings.read("yppmqh"), QStringLiteral("1"));
    QCOMPARE(f.settings.read("pfpmqh"), f.drives.at(0) + "/");
}

// The text is megabytes / 1024, rounded to two decimals with trailing zeros dropped: 1000 / 1024 =
// 0.9766 gives "0.98", and 1023 / 1024 = 0.9990 gives "1.00" and so "1".
void TestSettingsPage::gigabytes_data()
{
    QTest::addColumn<double>("megabytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("half") << 1536.0 << "1.5";
    QTest::newRow("whole") << 10240.0 << "10";
    QTest::newRow("rounded to two decimals") << 1000.0 << "0.98";
    QTest::newRow("rounds up") << 1023.0 << "1";
    // 5 / 1024 = 0.0049 rounds to 0.00, so a very small size reads like no space at all.
    QTest::newRow("too small to show") << 5.0 << "0";
    QTest::newRow("nothing") << 0.0 << "0";
    // 1907729 / 1024 = 1863.0166. The text has no thousands separator and no exponent.
    QTest::newRow("large disk") << 1907729.0 << "1863.02";
}

void TestSettingsPage::gigabytes()
{
    QFETCH(double, megabytes);
    QTEST(SettingsPage::gigabytesText(megabytes), "text");
}

void TestSettingsPage::optionBoxesWriteTheirKeys_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("whenTicked");
    QTest::addColumn<QString>("whenUnticked");

    // 选择框1 is missing from this table because ticking it also writes a start-at-login entry;
    // startWithTheComputer() covers it under a temporary configuration folder.
    QTest::newRow("incoming pop-up") << "选择框2"
                                     << "ldpmqh"
                                     << "是"
                                     << "否";
    QTest::newRow("off-hook dial panel") << "选择框3"
                                         << "sjpmqh"
                                         << "是"
                                         << "否";
    QTest::newRow("screen pickup") << "选择框4"
                                   << "pmqh"
                                   << "是"
                                   << "否";
    // Ticked means what the caption says: the audio into the database.
    QTest::newRow("audio into the database") << "选择框6"
                                             << "bcpmqh"
                                             << "否"
                                             << "是";
}

void TestSettingsPage::optionBoxesWriteTheirKeys()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    PageFixture f(0);
    auto* check = f.page->findChild<QCheckBox*>(box);
    f.page->pageShown();
    // Gives a known start whatever the default content ticked, so the first click is certain to
    // tick and the second to untick.
    check->setChecked(false);
    check->click();
    QTEST(f.settings.read(key), "whenTicked");
    check->click();
    QTEST(f.settings.read(key), "whenUnticked");
}

void TestSettingsPage::optionBoxesShowTheFilesValues()
{
    PageFixture f(0);
    // The direct keys alternate between 是 and 否, so a page that ticked all of its boxes or none of
    // them would fail.
    f.settings.write("kjpmqh", "是");
    f.settings.write("ldpmqh", "否");
    f.settings.write("sjpmqh", "是");
    f.settings.write("bcpmqh", "是"); // only the path stored: not into the database
    f.settings.write("pmqh", "否");
    f.page->pageShown();
    QCOMPARE(control<QCheckBox>(*f.page, "选择框1")->isChecked(), true);
    QCOMPARE(control<QCheckBox>(*f.page, "选择框2")->isChecked(), false);
    QCOMPARE(control<QCheckBox>(*f.page, "选择框3")->isChecked(), true);
    QCOMPARE(control<QCheckBox>(*f.page, "选择框4")->isChecked(), false);
    QCOMPARE(control<QCheckBox>(*f.page, "选择框6")->isChecked(), false);

    // With the default 否 (and with no value, or any but exactly 是) the writer stores the audio, so the
    // box shows ticked.
    for (const QString& stored : {QStringLiteral("否"), QString(), QStringLiteral("是 ")}) {
        f.settings.write("bcpmqh", stored);
        // The file is read at a showing, so each stored value needs one of its own.
        f.page->pageShown();
        QVERIFY(control<QCheckBox>(*f.page, "选择框6")->isChecked());
    }
}

void TestSettingsPage::aBoxShownAgainShowsWhatWasSaved_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("saved");   // in the file when the page is first shown
    QTest::addColumn<QString>("changed"); // in the file after the operator's change

    // Each box has two rows, one starting ticked and one unticked. "changed" is what a single
    // click makes of "saved"; for bcpmqh the two values are swapped, since a ticked box stores 否.
    QTest::newRow("计算机启动时自动运行, unticked") << "选择框1"
                                                    << "kjpmqh"
                                                    << "是"
                                                    << "否";
    QTest::newRow("计算机启动时自动运行, ticked") << "选择框1"
                                                  << "kjpmqh"
                                                  << "否"
                                                  << "是";
    QTest::newRow("启动来电弹屏, unticked") << "选择框2"
                                            << "ldpmqh"
                                            << "是"
                                            << "否";
    QTest::newRow("启动来电弹屏, ticked") << "选择框2"
                                          << "ldpmqh"
                                          << "否"
                                          << "是";
    QTest::newRow("摘机自动弹出主界面, unticked") << "选择框3"
                                                  << "sjpmqh"
                                                  << "是"
                                                  << "否";
    QTest::newRow("摘机自动弹出主界面, ticked") << "选择框3"
                                                << "sjpmqh"
                                                << "否"
                                                << "是";
    QTest::newRow("启动屏幕取号, unticked") << "选择框4"
                                            << "pmqh"
                                            << "是"
                                            << "否";
    QTest::newRow("启动屏幕取号, ticked") << "选择框4"
                                          << "pmqh"
                                          << "否"
                                          << "是";
    QTest::newRow("是否保存音频文件到数据库, unticked") << "选择框6"
                                                        << "bcpmqh"
                                                        << "否"
                                                        << "是";
    QTest::newRow("是否保存音频文件到数据库, ticked") << "选择框6"
                                                      << "bcpmqh"
                                                      << "是"
                                                      << "否";
    // The name is the template's plus the drive's number from 1, so this is the second of the two
    // drives in the fixture.
    QTest::newRow("drive, unticked") << "选择框7_2"
                                     << "yppmqh"
                                     << "2"
                                     << "否";
    QTest::newRow("drive, ticked") << "选择框7_2"
                                   << "yppmqh"
                                   << "否"
                                   << "2";
}

void TestSettingsPage::aBoxShownAgainShowsWhatWasSaved()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    QFETCH(QString, saved);
    QFETCH(QString, changed);
    // The rows for 选择框1 register or remove a start-at-login entry, which must not land in the
    // user's own configuration.
    TempXdgConfig xdg;
    PageFixture f(2);
    f.settings.write(key, saved);
    // Stands for entering the page. Callers have to take the returned pointer each time, because
    // the one from an earlier showing dangles when the box belongs to a drive.
    const auto show = [&] {
        f.page->pageShown();
        f.page->tickSavedDrive();
        return f.page->findChild<QCheckBox*>(box); // the drive boxes are made afresh
    };

    QCheckBox* shown = show();
    QVERIFY(shown);
    const bool ticked = shown->isChecked();
    shown->click();
    QCOMPARE(f.settings.read(key), changed);

    // Another page, then this one again.
    shown = show();
    QCOMPARE(shown->isChecked(), !ticked);
    // Filling the page again must leave the operator's change in the file as it was.
    QCOMPARE(f.settings.read(key), changed);
}

void TestSettingsPage::everyWayOfChangingABoxWritesItsKey_data()
{
    QTest::addColumn<QString>("means");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("whenTicked");
    QTest::addColumn<QString>("whenUnticked");

    // The row names are formatted in printf style. The same words pick the branch in the test's
    // change(), where anything it does not recognise falls through to setChecked().
    for (const char* means : {"screen reader toggle", "screen reader press", "space key", "setChecked"})
        QTest::addRow("incoming pop-up, %s", means) << means << "选择框2"
                                                    << "ldpmqh"
                                                    << "是"
                                                    << "否";
    QTest::newRow("audio into the database, screen reader toggle") << "screen reader toggle"
                                                                   << "选择框6"
                                                                   << "bcpmqh"
                                                                   << "否"
                                                                   << "是";
    QTest::newRow("drive, screen reader toggle") << "screen reader toggle"
                                                 << "选择框7_1"
                                                 << "yppmqh"
                                                 << "1"
                                                 << "否";
    QTest::newRow("drive, space key") << "space key"
                                      << "选择框7_1"
                                      << "yppmqh"
                                      << "1"
                                      << "否";
}

void TestSettingsPage::everyWayOfChangingABoxWritesItsKey()
{
    QFETCH(QString, means);
    QFETCH(QString, box);
    QFETCH(QString, key);
    QFETCH(QString, whenUnticked);
    PageFixture f(1);
    f.settings.write(key, whenUnticked); // each change then writes another value
    f.page->pageShown();
    auto* check = f.page->findChild<QCheckBox*>(box);
    QVERIFY(check);
    QVERIFY(!check->isChecked());
    const auto change = [&] {
        // Assistive programs act through this interface without any mouse or key event, so a page
        // that listened only for those would miss the change.
        QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(check)->actionInterface();
        if (means == "screen reader toggle")
            actions->doAction(QAccessibleActionInterface::toggleAction());
        else if (means == "screen reader press")
            actions->doAction(QAccessibleActionInterface::pressAction());
        else if (means == "space key")
            QTest::keyClick(check, Qt::Key_Space);
        else
            check->setChecked(!check->isChecked());
    };

    change();
    QTRY_VERIFY(check->isChecked()); // a press clicks a moment later, as a mouse would
    QTEST(f.settings.read(key), "whenTicked");
    change();
    QTRY_VERIFY(!check->isChecked());
    QTEST(f.settings.read(key), "whenUnticked");
}

// Ticking a box from code emits the same toggled signal as a click. The page has to tell the two
// apart, or merely opening it would store values, register the program or raise prompts.
void TestSettingsPage::fillingThePageWritesNothing()
{
    TempXdgConfig xdg;
    PageFixture f(2);
    // Every box starts unticked and the page ticks each from what the file holds.
    f.settings.write("kjpmqh", "是");
    f.settings.write("ldpmqh", "是");
    f.settings.write("sjpmqh", "是");
    f.settings.write("bcpmqh", "否");
    f.settings.write("yppmqh", "2");
    f.settings.write("pmqh", "是");
    // Comparing the whole file byte for byte catches a write to any key, not just to the ones set
    // above.
    const QByteArray before = readFileBytes(f.settings.path());
    PromptRecorder prompts;

    for (int showing = 1; showing <= 2; ++showing) {
        f.page->pageShown();
        f.page->tickSavedDrive();
        const QList<QCheckBox*> options = f.optionBoxes();
        for (QCheckBox* box : options + QList<QCheckBox*>{f.driveBox(2)})
            QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
        QCOMPARE(readFileBytes(f.settings.path()), before);
        QVERIFY(prompts.texts().isEmpty());
        QVERIFY(!QFile::exists(xdg.dir.path() + "/autostart/zovovuvi.desktop"));
        // Stays 0 although box 2 is ticked: a tick restored from the file does not count as a
        // choice of the operator.
        QCOMPARE(f.page->selectedDriveIndex(), 0);
        // Unticked behind the page's back, so that the next showing ticks them again.
        for (QCheckBox* box : options) {
            // With signals blocked the page does not store the untick. The drive box needs no such
            // step, because the next showing makes it anew.
            const QSignalBlocker asIfNeverTicked(box);
            box->setChecked(false);
        }
    }
}

void TestSettingsPage::startWithTheComputer()
{
    TempXdgConfig xdg;
    PageFixture f(0);
    QCheckBox* box = control<QCheckBox>(*f.page, "选择框1");
    const QString entry = xdg.dir.path() + "/autostart/zovovuvi.desktop";
    f.page->pageShown();

    box->click();
    QCOMPARE(f.settings.read("kjpmqh"), QStringLiteral("是"));
    const QByteArray text = readFileBytes(entry);
    // The line breaks on both sides make this a match of the whole line, so it also checks the
    // quotes and that no argument follows the program.
    QVERIFY(text.contains("\nExec=\"" + f.home.file("voicedesk").toUtf8() + "\"\n"));
    // Path is the working directory the program is started in, here the folder that holds it.
    QVERIFY(text.contains("\nPath=" + f.home.path().toUtf8() + "\n"));

    box->click();
    QCOMPARE(f.settings.read("kjpmqh"), QStringLiteral("否"));
    // Unticking has to remove the entry file; changing the key alone would leave the program
    // starting at login.
    QVERIFY(!QFile::exists(entry));
}

void TestSettingsPage::startWithTheComputerThatCannotBeRegistered()
{
    TempXdgConfig xdg;
    // A file where the autostart folder would go.
    QVERIFY(writeFileBytes(xdg.dir.path() + "/autostart", "x"));
    PageFixture f(0);
    // Makes the box start unticked, so the click below is an attempt to register.
    f.settings.write("kjpmqh", "否");
    QCheckBox* box = control<QCheckBox>(*f.page, "选择框1");
    f.page->pageShown();
    PromptRecorder prompts;

    box->click();
    QCOMPARE(prompts.texts(), QStringList{SettingsPage::autoStartFailedMessage()});
    // The tick is taken back and the key keeps 否, so the page does not claim a registration that
    // failed.
    QVERIFY(!box->isChecked());
    QCOMPARE(f.settings.read("kjpmqh"), QStringLiteral("否"));
}

void TestSettingsPage::deskListsThisMachinesDrives()
{
    // Set before the Desk is built. The process number in the name keeps test programs running
    // side by side from meeting on one socket.
    qputenv("VOICEDESK_BOX_SOCKET",
            "voicedesk-box-tst-settingspage-" + QByteArray::number(QCoreApplication::applicationPid()));
    TempXdgConfig xdg;
    TempProgramDir home;
    PromptRecorder prompts;
    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    QCOMPARE(control<QLabel>(desk.settingsPage(), "更新标签2")->text(), QStringLiteral("1.2"));
    QCOMPARE(control<QLabel>(desk.settingsPage(), "更新标签4")->text(), QString());

    desk.mainWindow().showPage(MainWindow::SettingsPage);
    const QStringList drives = BoxLine(desk.phoneBox()).drives();
    QVERIFY(!drives.isEmpty()); // the root file system at least
    // The expected text comes from asking the desk's own box, so the test holds on a machine with
    // any number of drives.
    QCOMPARE(control<QLabel>(desk.settingsPage(), "硬盘标签43")->text(),
             "共有硬盘分区：  " + drives.join(','));
    QCOMPARE(desk.settingsPage().driveBoxes().size(), drives.size());
    // A total of 0 megabytes would be shown as "0G". The space after it keeps a total such as 0.5G
    // from matching.
    QVERIFY(!control<QLabel>(desk.settingsPage(), "硬盘空间标签43")->text().contains(" 盘：0G "));
}

// The operator unticks 启动来电弹屏, goes to another page and comes back: the box shows what the file
// holds, while the desk keeps to what it read at start-up until the next start.
void TestSettingsPage::deskShowsTheSavedValueAndKeepsItsOwn()
{
    qputenv("VOICEDESK_BOX_SOCKET",
            "voicedesk-box-tst-settingspage-" + QByteArray::number(QCoreApplication::applicationPid()));
    TempXdgConfig xdg;
    TempProgramDir home;
    PromptRecorder prompts;
    // Written before the Desk exists, because the desk takes its start-up settings from the file
    // once. The default content goes first and the tested key after it.
    SettingsFile file(home.file("ovtq.ini"));
    QVERIFY(file.writeDefaultContent() && file.write("ldpmqh", "是"));
    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    desk.mainWindow().showPage(MainWindow::SettingsPage);
    QCheckBox* box = control<QCheckBox>(desk.settingsPage(), "选择框2");
    QVERIFY(box->isChecked());

    box->click();
    desk.mainWindow().showPage(MainWindow::FrontPage);
    desk.mainWindow().showPage(MainWindow::SettingsPage);
    // The pointer from before is still good: option boxes stay through a new showing, unlike drive
    // boxes.
    QVERIFY(!box->isChecked());
    QCOMPARE(desk.settingsFile().read("ldpmqh"), QStringLiteral("否"));
    QVERIFY(desk.startupSettings().incomingPopup);
}

// Widgets need a QApplication, which this macro creates in its main(). The moc output is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
