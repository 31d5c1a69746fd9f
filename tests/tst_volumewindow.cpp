#include "Controls.h"
#include "LineWindowsFixture.h"

#include "box/BoxLine.h"
#include "box/SimulatedPhoneBox.h"
#include "line/DialPanel.h"
#include "line/VolumeWindow.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

struct Volume : LineWindowsFixture
{
    Volume() : LineWindowsFixture(box) {}

    VolumeWindow* open()
    {
        windows->openVolumeWindow();
        return windows->volumeWindow();
    }
    // Waits for the window to go, since its closing may need the event loop. The macro returns
    // from this helper without a value, so the function has to stay void.
    void closeWindow()
    {
        windows->closeVolumeWindowOnPress();
        QTRY_VERIFY(!windows->volumeWindow());
    }
    QString key(const char* name) const { return settings.read(QString::fromLatin1(name)); }
    // Joins both status fields with a bar, so that one data column can hold the expected text of
    // the two.
    QString status(const VolumeWindow* window) const
    {
        return control<QLabel>(window, "状态条1分栏0")->text() + QLatin1Char('|') +
               control<QLabel>(window, "状态条1分栏1")->text();
    }

    SimulatedPhoneBox box;
};

} // namespace

class TestVolumeWindow : public QObject
{
    Q_OBJECT

private slots:
    void playbackSliderSetsTheSystemVolume();
    void recordingSliderSetsTheBoxLevel();
    void opening_data();
    void opening();
    void chosenValuesComeBackAtTheNextOpening();
    void recordingMute();
    void muteFollowsEveryWayOfTicking_data();
    void muteFollowsEveryWayOfTicking();
    void playbackMutedAtOpening();
    void pressClosesAndReleaseOnTheButtonOpens();
};

void TestVolumeWindow::playbackSliderSetsTheSystemVolume()
{
    Volume volume;
    VolumeWindow* ui = volume.open();
    // The window opens at 44, and QSlider reports no change when it is set to the value it has.
    // Moving to 10 first makes the step to 44 a real one.
    control<QSlider>(ui, "滑块条1")->setValue(10);
    control<QSlider>(ui, "滑块条1")->setValue(44);
    // Position 44 means 100 - 44 = 56%, and 56% of 65535 is 36699.6, cut to 36699.
    QCOMPARE(volume.mixer.left, 36699);
    QCOMPARE(volume.mixer.right, 36699);
    QCOMPARE(control<QLabel>(ui, "状态条1分栏0")->text(), QStringLiteral("音量：56%"));
    // bfpz keeps the volume and wzpz the slider position.
    QCOMPARE(volume.key("bfpz"), QStringLiteral("36699"));
    QCOMPARE(volume.key("wzpz"), QStringLiteral("44"));

    // The scale is reversed, so position 0 is the loudest.
    control<QSlider>(ui, "滑块条1")->setValue(0);
    QCOMPARE(volume.mixer.left, SoundMixer::kMaxVolume);
}

void TestVolumeWindow::recordingSliderSetsTheBoxLevel()
{
    Volume volume;
    VolumeWindow* ui = volume.open();
    control<QSlider>(ui, "滑块条2")->setValue(4);
    // Position 2 gives level 7 - 2 = 5, and going back to 4 gives 3. The detour also makes sure
    // that the last step is a change.
    control<QSlider>(ui, "滑块条2")->setValue(2);
    QCOMPARE(volume.box.recordingLevel(), 5);
    control<QSlider>(ui, "滑块条2")->setValue(4);
    QCOMPARE(volume.box.recordingLevel(), 3);
    QCOMPARE(control<QLabel>(ui, "状态条1分栏1")->text(), QStringLiteral("录音量：3%"));
    // Unlike the playback pair, both recording keys hold the level; neither holds the position,
    // which is 4 here.
    QCOMPARE(volume.key("bfpz1"), QStringLiteral("3"));
    QCOMPARE(volume.key("wzpz1"), QStringLiteral("3"));
}

void TestVolumeWindow::opening_data()
{
    // The order must match the names array in the test, which pairs keys and values by index.
    QTest::addColumn<QStringList>("keys"); // bfpz, wzpz, bfpz1, wzpz1
    QTest::addColumn<int>("systemVolume");
    QTest::addColumn<int>("boxLevel");
    QTest::addColumn<int>("volumeSet"); // -1: left as it was
    QTest::addColumn<int>("playbackPosition");
    QTest::addColumn<int>("recordPosition");
    QTest::addColumn<int>("boxLevelAfter");
    QTest::addColumn<QString>("status");
    QTest::newRow("stored defaults") << QStringList{"36699", "44", "3", "3"} << 1000 << 6 << 36699 << 44 << 4
                                     << 3 << "播放音量：56%|录音音量：3%";
    // With no stored values the devices keep their settings and the sliders follow them: 16384 is
    // 25% of the range, so position 75, and level 5 is position 2.
    QTest::newRow("nothing stored: what is set now")
        << QStringList{"", "", "", ""} << 16384 << 5 << -1 << 75 << 2 << 5 << "播放音量：25%|录音音量：5%";
    // Volume and position are read from separate keys. Both become 0 here, so the mixer is set to
    // 0 while the slider at 0 makes the status say 100%.
    QTest::newRow("unreadable numbers count as 0") << QStringList{"abc", "x", "y", "z"} << 1000 << 6 << 0 << 0
                                                   << 7 << 0 << "播放音量：100%|录音音量：0%";
    // The negative level ends as 0 in the box, with the slider at position 7.
    QTest::newRow("a level the box does not know") << QStringList{"36699", "44", "-3", "-3"} << 1000 << 6
                                                   << 36699 << 44 << 7 << 0 << "播放音量：56%|录音音量：0%";
}

void TestVolumeWindow::opening()
{
    QFETCH(QStringList, keys);
    QFETCH(int, systemVolume);
    QFETCH(int, boxLevel);
    QFETCH(int, volumeSet);
    QFETCH(int, playbackPosition);
    QFETCH(int, recordPosition);
    QFETCH(int, boxLevelAfter);
    QFETCH(QString, status);
    Volume volume;
    const char* names[] = {"bfpz", "wzpz", "bfpz1", "wzpz1"};
    for (int i = 0; i < 4; ++i)
        volume.settings.write(QString::fromLatin1(names[i]), keys[i]);
    volume.mixer.left = volume.mixer.right = systemVolume;
    BoxLine(volume.box).setRecordingLevel(boxLevel);
    QCursor::setPos(400, 400);

    VolumeWindow* ui = volume.open();

    QCOMPARE(volume.mixer.left, volumeSet < 0 ? systemVolume : volumeSet);
    QCOMPARE(control<QSlider>(ui, "滑块条1")->value(), playbackPosition);
    QCOMPARE(control<QSlider>(ui, "滑块条2")->value(), recordPosition);
    QCOMPARE(volume.box.recordingLevel(), boxLevelAfter);
    QCOMPARE(volume.status(ui), status);
    QCOMPARE(volume.windows->volumeWindow()->pos(), QCursor::pos() - QPoint(0, 175));
    QVERIFY(volume.windows->volumeWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Opening writes nothing back.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(volume.key(names[i]), keys[i]);
}

void TestVolumeWindow::chosenValuesComeBackAtTheNextOpening()
{
    Volume volume;
    VolumeWindow* first = volume.open();
    control<QSlider>(first, "滑块条1")->setValue(30);
    control<QSlider>(first, "滑块条2")->setValue(2);
    volume.closeWindow();

    volume.mixer.left = volume.mixer.right = 100; // changed elsewhere meanwhile
    BoxLine(volume.box).setRecordingLevel(1);
    VolumeWindow* second = volume.open();
    QCOMPARE(control<QSlider>(second, "滑块条1")->value(), 30);
    QCOMPARE(volume.mixer.left, 45874);
    QCOMPARE(control<QSlider>(second, "滑块条2")->value(), 2);
    QCOMPARE(volume.box.recordingLevel(), 5);
}

void TestVolumeWindow::recordingMute()
{
    Volume volume;
    VolumeWindow* ui = volume.open();
    // Position 3 stands for level 4, the level that has to return when the mute is taken off.
    control<QSlider>(ui, "滑块条2")->setValue(3);
    QTest::mouseClick(control<QCheckBox>(ui, "选择框2"), Qt::LeftButton);
    QCOMPARE(volume.box.recordingLevel(), 0);
    QVERIFY(!control<QSlider>(ui, "滑块条2")->isEnabled());
    QCOMPARE(control<QLabel>(ui, "状态条1分栏1")->text(), QStringLiteral("录音量：静音"));
    // Because the key keeps 4 while the box is at 0, a window opened later would not take the mute
    // for a chosen level.
    QCOMPARE(volume.key("wzpz1"), QStringLiteral("4")); // the mute is not stored

    QTest::mouseClick(control<QCheckBox>(ui, "选择框2"), Qt::LeftButton);
    QCOMPARE(volume.box.recordingLevel(), 4);
    QVERIFY(control<QSlider>(ui, "滑块条2")->isEnabled());
    QCOMPARE(control<QLabel>(ui, "状态条1分栏1")->text(), QStringLiteral("录音音量：4%"));
}

void TestVolumeWindow::muteFollowsEveryWayOfTicking_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("space key") << "space";
    QTest::newRow("screen reader's toggle") << "reader";
}

void TestVolumeWindow::muteFollowsEveryWayOfTicking()
{
    QFETCH(QString, way);
    Volume volume;
    VolumeWindow* ui = volume.open();
    control<QSlider>(ui, "滑块条2")->setValue(3);
    // The reader branch calls the accessibility action, which involves neither a mouse nor a key
    // event. The mute therefore has to follow the state of the box, not a particular kind of
    // input.
    const auto tick = [&](QCheckBox* box) {
        if (way == "mouse") {
            QTest::mouseClick(box, Qt::LeftButton);
        } else if (way == "space") {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        } else {
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box);
            reader->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
    };
    tick(control<QCheckBox>(ui, "选择框2"));
    QCOMPARE(volume.box.recordingLevel(), 0);
    QCOMPARE(control<QLabel>(ui, "状态条1分栏1")->text(), QStringLiteral("录音量：静音"));
    tick(control<QCheckBox>(ui, "选择框1"));
    QVERIFY(volume.mixer.muted);
    QVERIFY(!control<QSlider>(ui, "滑块条1")->isEnabled());
    // Unticking has to work the same way as ticking, and the playback mute set in between must not
    // disturb the recording level.
    tick(control<QCheckBox>(ui, "选择框2"));
    QCOMPARE(volume.box.recordingLevel(), 4);
}

void TestVolumeWindow::playbackMutedAtOpening()
{
    Volume volume;
    volume.mixer.muted = true;
    VolumeWindow* ui = volume.open();
    QVERIFY(control<QCheckBox>(ui, "选择框1")->isChecked());
    QVERIFY(!control<QSlider>(ui, "滑块条1")->isEnabled());
    // At opening the status gives the stored 56% although the sound is muted; the tick and the
    // disabled slider show the mute. The mute text appears only after the box is ticked by hand.
    QCOMPARE(control<QLabel>(ui, "状态条1分栏0")->text(), QStringLiteral("播放音量：56%"));

    QTest::mouseClick(control<QCheckBox>(ui, "选择框1"), Qt::LeftButton);
    QVERIFY(!volume.mixer.muted);
    QVERIFY(control<QSlider>(ui, "滑块条1")->isEnabled());
    QTest::mouseClick(control<QCheckBox>(ui, "选择框1"), Qt::LeftButton);
    QVERIFY(volume.mixer.muted);
    QCOMPARE(control<QLabel>(ui, "状态条1分栏0")->text(), QStringLiteral("播音量：静音"));
}

void TestVolumeWindow::pressClosesAndReleaseOnTheButtonOpens()
{
    Volume volume;
    volume.windows->loadDialPanel();
    auto* button = control<QPushButton>(volume.windows->dialPanel(), "音量超级按钮1");
    volume.open();
    // A QPointer turns null when its window is destroyed, which tells the old window from the new
    // one opened by the same click.
    QPointer<VolumeWindow> first = volume.windows->volumeWindow();

    // One click does both: the press closes the open window and the release on the button opens a
    // fresh one.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!first);
    QVERIFY(volume.windows->volumeWindow());

    // Released away from the button: closed, and nothing opens.
    QTest::mousePress(button, Qt::LeftButton);
    // The release lands 40 pixels beyond the right edge, so the button reports no click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(button->width() + 40, 5));
    QTRY_VERIFY(!volume.windows->volumeWindow());
}

QTEST_MAIN(TestVolumeWindow)
#include "tst_volumewindow.moc"
