/*
 * Tests how a selected call's recording is played through the phone box and saved to a file.
 * load() selects the call and start() plays it; the box's reply to the start is the handle that
 * later operations carry. A row holding WAV data is played from a scratch file, which goes with
 * the next selection, and a row holding a path is played from that path. Most tests use a fake box
 * that logs its calls, and one uses the simulated box with a clock moved by hand.
 */
#include "CallTablesDatabase.h"
#include "FakePhoneBox.h"
#include "PromptRecorder.h"
#include "StoredCalls.h"
#include "TempProgramDir.h"
#include "TestFiles.h"

#include "box/PcmWaveFile.h"
#include "box/SimulatedPhoneBox.h"
#include "core/Selection.h"
#include "core/SettingsReader.h"
#include "core/StartupSettings.h"
#include "query/RecordingPlayback.h"

#include <QBuffer>
#include <QDir>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// Playback of a selected call's recording through the box, and saving it to a file.
class TestRecordingPlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void selectingAWavRowWritesTheScratchFile();
    void desksKeepTheirOwnScratchFiles();
    void scratchOfADeskGoneIsRemoved();
    void boxOperationsCarryTheHandle();
    void nothingToPlay_data();
    void nothingToPlay();
    void playsOnTheSimulatedBox_data();
    void playsOnTheSimulatedBox();
    void volumeStaysWithinItsLimits_data();
    void volumeStaysWithinItsLimits();
    void savesAPlayableWavFile_data();
    void savesAPlayableWavFile();
    void failedSaveLeavesNoFile();
};

namespace {

// The fixture stores rows for the first two calls. NoRowCall gets none, so it stands for a call
// without a recording.
const QString WavCall = QStringLiteral("2405010001");
const QString PathCall = QStringLiteral("2405010002");
const QString NoRowCall = QStringLiteral("2405010003");
const QString Time = QStringLiteral("2024-05-01 10:00:00");

// The member order matters. The database and the playback are built from paths in home, and the
// playback also takes settings and selection, so it is declared after them. Destruction runs the
// other way round: the playback goes while the directory and the database are still there.
struct Fixture
{
    explicit Fixture(PhoneBox& box, const QString& storeAudio = QStringLiteral("否"))
        : db(home.file(QStringLiteral("pkdrm.sj"))),
          playback(db.handle(), box, settings, selection, home.file(QStringLiteral("cache")))
    {
        // The playback already exists when this is set. It works with the fixture's own settings
        // object, so a change made later, even in the middle of a test, still counts.
        settings.recordingInDatabase = SettingsReader::recordingInDatabase(storeAudio);
        // The stored data lasts three seconds and the file below two, so a test can tell by the
        // length which of them was played or saved.
        wav = silentWav(3);
        storedFile = home.file(QStringLiteral("SIM0001 1号 2024-05-01  10-00-00 去电 888.wav"));
        writeFileBytes(storedFile, silentWav(2));
        storeRecording(db, WavCall, wav);
        // This row holds the path itself as UTF-8 bytes, not the audio.
        storeRecording(db, PathCall, storedFile.toUtf8());
    }

    PromptRecorder prompts;
    TempProgramDir home;
    CallTablesDatabase db;
    StartupSettings settings;
    Selection selection;
    RecordingPlayback playback;
    QByteArray wav;
    QString storedFile;
};

// Playing time is the size of the audio data divided by the bytes per second from the header:
// 48000 bytes at 16000 a second give 3.0. A header that cannot be read gives -1, which matches no
// expected length.
double secondsOf(const QByteArray& wav)
{
    QBuffer buffer;
    buffer.setData(wav);
    buffer.open(QIODevice::ReadOnly);
    const auto layout = PcmWaveFile::readLayout(buffer);
    return layout ? double(layout->dataBytes) / layout->format.bytesPerSecond() : -1;
}

} // namespace

void TestRecordingPlayback::selectingAWavRowWritesTheScratchFile()
{
    FakePhoneBox box;
    Fixture f(box);
    // The returned text is the call's time followed by a mark for what the row holds: 【数据】 for
    // audio data, 【文件】 for a path.
    QCOMPARE(f.playback.load(WavCall, Time), Time + QStringLiteral("  【数据】"));
    QCOMPARE(f.selection.linkNumber, WavCall);
    const QString scratch = f.playback.scratchPath();
    QVERIFY(scratch.endsWith(QStringLiteral(".wav")));
    QVERIFY(scratch.startsWith(f.home.file(QStringLiteral("cache/"))));
    QCOMPARE(readFileBytes(scratch), f.wav);
    QCOMPARE(f.playback.playbackPath(), scratch);

    // A stored path is played where it points; the scratch file is no longer needed.
    QCOMPARE(f.playback.load(PathCall, Time), Time + QStringLiteral("  【文件】"));
    QCOMPARE(f.playback.playbackPath(), f.storedFile);
    QVERIFY(!QFile::exists(scratch));
    QCOMPARE(f.playback.scratchPath(), QString());

    // Without a directory of its own the scratch file lies in the user's cache directory.
    RecordingPlayback cached(f.db.handle(), box, f.settings, f.selection);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // The whole cache directory is deleted, so test mode must be on by now: it moves the standard
    // locations away from the user's real ones. Starting without the directory also shows that
    // load() creates it.
    QDir(cache).removeRecursively();
    cached.load(WavCall, Time);
    QCOMPARE(QFileInfo(cached.scratchPath()).absolutePath(), QFileInfo(cache).absoluteFilePath());
    QCOMPARE(readFileBytes(cached.scratchPath()), f.wav);
    QDir(cache).removeRecursively();
}

// Two desks of one user share the cache directory: each plays from a file of its own, which goes with
// the next selection or with the desk.
void TestRecordingPlayback::desksKeepTheirOwnScratchFiles()
{
    FakePhoneBox box;
    Fixture f(box);
    const QByteArray otherWav = silentWav(1);
    const QString otherCall = QStringLiteral("2405010004");
    QVERIFY(storeRecording(f.db, otherCall, otherWav));
    // Held by pointer so that the test can end this desk while the other one goes on.
    auto second = std::make_unique<RecordingPlayback>(f.db.handle(), box, f.settings, f.selection,
                                                      f.home.file(QStringLiteral("cache")));

    f.playback.load(WavCall, Time);
    const QString first = f.playback.scratchPath();
    second->load(otherCall, Time);
    const QString secondScratch = second->scratchPath();
    QVERIFY(first != secondScratch);
    QCOMPARE(readFileBytes(first), f.wav);
    QCOMPARE(readFileBytes(secondScratch), otherWav);

    // Selecting the same call again gives a new file and removes the old one.
    f.playback.load(WavCall, Time);
    QVERIFY(!QFile::exists(first));
    QCOMPARE(readFileBytes(f.playback.scratchPath()), f.wav);

    second.reset();
    QVERIFY(!QFile::exists(secondScratch));
    const QString last = f.playback.scratchPath();
    f.playback.discardScratch();
    QVERIFY(!QFile::exists(last));
    // With one desk destroyed and the other's scratch discarded, the shared directory is empty:
    // neither left a file behind.
    QCOMPARE(QDir(f.home.file(QStringLiteral("cache"))).entryList(QDir::Files), QStringList{});
}

// A desk that was killed leaves its scratch file behind; the next start removes it, and never the file
// that another desk of the user still plays from.
void TestRecordingPlayback::scratchOfADeskGoneIsRemoved()
{
    FakePhoneBox box;
    Fixture f(box);
    const QString cache = f.home.file(QStringLiteral("cache"));
    RecordingPlayback running(f.db.handle(), box, f.settings, f.selection, cache);
    running.load(WavCall, Time);
    const QString live = QFileInfo(running.scratchPath()).fileName();
    // What a killed desk leaves: its file, whose lock went with its process.
    QVERIFY(writeFileBytes(cache + QStringLiteral("/playback-k1LLed.wav"), f.wav));
    // Files of other names are not the desk's.
    QVERIFY(writeFileBytes(cache + QStringLiteral("/playback-notes.txt"), "x"));
    QVERIFY(writeFileBytes(cache + QStringLiteral("/recording.wav"), f.wav));

    // Four files lie in the directory and one may go, playback-k1LLed.wav. The live file is still
    // in use, playback-notes.txt has another ending, and recording.wav lacks the prefix.
    f.playback.removeScratchLeftBehind();
    QStringList kept{live, QStringLiteral("playback-notes.txt"), QStringLiteral("recording.wav")};
    // The live file's name is known only at run time, so the expected list is sorted to match the
    // directory listing.
    kept.sort();
    QCOMPARE(QDir(cache).entryList(QDir::Files, QDir::Name), kept);
    QCOMPARE(readFileBytes(running.scratchPath()), f.wav);

    // Once that desk is gone too, its file is gone with it, and a start finds nothing to remove.
    running.discardScratch();
    f.playback.removeScratchLeftBehind();
    QCOMPARE(QDir(cache).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("playback-notes.txt"), QStringLiteral("recording.wav")}));
}

void TestRecordingPlayback::boxOperationsCarryTheHandle()
{
    FakePhoneBox box;
    // The reply "7" becomes the handle. It shows up as the third number in each logged operation
    // after the start.
    box.answer(BoxPlayback::Start, "7");
    Fixture f(box);
    // Before any playback the operations address handle 0.
    f.playback.setLoop(true);
    f.playback.load(WavCall, Time);
    // Blanks around the volume text are dropped: " 1200 " is sent as 1200.
    QVERIFY(f.playback.start(QStringLiteral(" 1200 ")));
    f.playback.pause();
    f.playback.resume();
    f.playback.setLoop(false);
    f.playback.stop();
    const QString scratch = f.playback.scratchPath();
    // The order is part of the check. The loop request made early goes to handle 0. Ahead of the
    // new start come a stop for the old handle and the switch for the speaker. Volume and loop
    // follow the start, because they need the new handle: the loop wish from before is sent again
    // as "6(0,8,7,1,)". Pause, resume, loop off and stop then all carry 7.
    QCOMPARE(box.calls, (QStringList{"6(0,8,0,1,)", "6(0,24,0,0,)", "2(0,4,1)", "6(0,1,0,0," + scratch + ")",
                                     "6(0,3,7,1200,)", "6(0,8,7,1,)", "6(0,5,7,0,)", "6(0,6,7,0,)",
                                     "6(0,8,7,0,)", "6(0,24,7,0,)"}));
    QVERIFY(f.playback.speakerOn());
    QVERIFY(f.prompts.requests.isEmpty());

    // The speaker already on is not switched again; a stored path is played where it points.
    box.calls.clear();
    // The fixture began with 否, under which a path row does not play, so the setting is changed
    // for this part.
    f.settings.recordingInDatabase = StartupSettings::RecordingInDatabase::Path;
    f.playback.load(PathCall, Time);
    QVERIFY(f.playback.start(QStringLiteral("1000")));
    QCOMPARE(box.callsOf(2), QStringList{});
    // Entry 0 is again the stop that goes ahead of a start, so the start itself is entry 1.
    QCOMPARE(box.callsOf(6).at(1), "6(0,1,0,0," + f.storedFile + ")");
}

void TestRecordingPlayback::nothingToPlay_data()
{
    QTest::addColumn<QString>("storeAudio");
    QTest::addColumn<QString>("linkNumber");
    QTest::addColumn<QString>("startReply");
    QTest::addColumn<QString>("message");

    // The box would accept this start with "1", so the refusal comes from the playback itself:
    // under 否 a stored path does not count as data.
    QTest::newRow("data kept, row holds a path") << "否" << PathCall << "1"
                                                 << "没有播放数据！ID号：" + PathCall;
    QTest::newRow("data kept, no row") << "否" << NoRowCall << "1"
                                       << "没有播放数据！ID号：" + NoRowCall;
    QTest::newRow("paths kept, no row") << "是" << NoRowCall << "1"
                                        << "没有播放文件！ID号：" + NoRowCall;
    // Only exactly 否 asks for data: any other value plays whatever the row holds, as 是 does.
    QTest::newRow("setting empty, no row") << "" << NoRowCall << "1"
                                           << "没有播放文件！ID号：" + NoRowCall;
    QTest::newRow("setting 否 with a blank, row holds a path") << "否 " << PathCall << "-1"
                                                               << "没有找到播放的文件！";
    // Here the row does hold something to play and the box turns it down, which gives a message of
    // its own without the link number.
    QTest::newRow("box refuses") << "是" << PathCall << "-1"
                                 << "没有找到播放的文件！";
    // An empty reply holds no handle and is treated like a refusal.
    QTest::newRow("box answers nothing") << "是" << WavCall << ""
                                         << "没有找到播放的文件！";
}

void TestRecordingPlayback::nothingToPlay()
{
    QFETCH(QString, storeAudio);
    QFETCH(QString, linkNumber);
    QFETCH(QString, startReply);
    QFETCH(QString, message);
    FakePhoneBox box;
    box.answer(BoxPlayback::Start, startReply);
    Fixture f(box, storeAudio);
    f.playback.load(linkNumber, Time);
    QVERIFY(!f.playback.start(QStringLiteral("1000")));
    QCOMPARE(f.prompts.texts(), QStringList{message});
    QCOMPARE(f.prompts.requests[0].title, QString());
    QCOMPARE(box.callsOf(6).filter(QStringLiteral("6(0,3,")), QStringList{}); // no volume after a refusal
}

void TestRecordingPlayback::playsOnTheSimulatedBox_data()
{
    QTest::addColumn<QString>("linkNumber");
    QTest::addColumn<int>("seconds");
    QTest::newRow("data") << WavCall << 3;
    QTest::newRow("file") << PathCall << 2;
}

void TestRecordingPlayback::playsOnTheSimulatedBox()
{
    QFETCH(QString, linkNumber);
    QFETCH(int, seconds);
    // The box reads this variable through the clock below, so time passes only where the test adds
    // to it. It is declared before the box and therefore outlives it.
    qint64 nowMs = 0;
    SimulatedPhoneBox box;
    box.setClock([&nowMs] { return nowMs; });
    box.setAudioOutputEnabled(false);
    Fixture f(box, QStringLiteral("是"));

    f.playback.load(linkNumber, Time);
    QVERIFY(f.playback.start(QStringLiteral("1000")));
    QVERIFY2(box.statusText().contains(QStringLiteral("#1 playing 0/%1 s").arg(seconds)),
             qPrintable(box.statusText()));
    QCOMPARE(box.switchState(4), 1);
    nowMs += 1000;
    f.playback.pause();
    // Five seconds pass during the pause, yet the position stays at the one second played before
    // it.
    nowMs += 5000;
    QVERIFY2(box.statusText().contains(QStringLiteral("#1 paused 1/")), qPrintable(box.statusText()));
    f.playback.resume();
    f.playback.setLoop(true);
    // One second was already played, so this runs past the end: 1 + 3 of 3 seconds for the data
    // row, 1 + 2 of 2 for the file. Still being listed after the tick shows that the loop took
    // effect.
    nowMs += seconds * 1000;
    box.tick();
    QVERIFY2(box.statusText().contains(QStringLiteral(" looping")), qPrintable(box.statusText()));
    f.playback.stop();
    QVERIFY2(!box.statusText().contains(QStringLiteral("#1 ")), qPrintable(box.statusText()));

    // Without loop the playback ends by itself.
    f.playback.setLoop(false);
    // The loop has to be off before this start, since the wish is carried over to a new playback.
    // The box numbers playbacks on, so this one is #2.
    QVERIFY(f.playback.start(QStringLiteral("1000")));
    nowMs += seconds * 1000 + 100;
    box.tick();
    QVERIFY2(!box.statusText().contains(QStringLiteral("#2 ")), qPrintable(box.statusText()));
    QVERIFY(f.prompts.requests.isEmpty());
}

void TestRecordingPlayback::volumeStaysWithinItsLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("stepped");
    QTest::addColumn<int>("sent");
    // "stepped" is the text after one click up or down; "sent" is the volume a start sends for the
    // original text. Both stay within 500 to 10000.
    QTest::newRow("design value up") << "1000" << 1 << "1001" << 1000;
    QTest::newRow("design value down") << "1000" << -1 << "999" << 1000;
    QTest::newRow("top") << "10000" << 1 << "10000" << 10000;
    QTest::newRow("bottom") << "500" << -1 << "500" << 500;
    // The text is brought into range before the step: 20000 becomes 10000, and one down gives
    // 9999.
    QTest::newRow("typed above") << "20000" << -1 << "9999" << 10000;
    // Text that is no number counts as the lowest volume, 500, so one up gives 501.
    QTest::newRow("typed text") << "abc" << 1 << "501" << 500;
}

void TestRecordingPlayback::volumeStaysWithinItsLimits()
{
    QFETCH(QString, text);
    QFETCH(int, direction);
    QFETCH(QString, stepped);
    QFETCH(int, sent);
    QCOMPARE(RecordingPlayback::steppedVolume(text, direction), stepped);

    FakePhoneBox box;
    box.answer(BoxPlayback::Start, "1");
    Fixture f(box);
    f.playback.load(WavCall, Time);
    QVERIFY(f.playback.start(text));
    // No loop was asked for in this test, so the volume is the last operation a start sends.
    QCOMPARE(box.callsOf(6).last(), QStringLiteral("6(0,3,1,%1,)").arg(sent));
}

void TestRecordingPlayback::savesAPlayableWavFile_data()
{
    QTest::addColumn<QString>("linkNumber");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<double>("seconds");
    QTest::newRow("data row") << WavCall << "out/a"
                              << "out/a.wav" << 3.0;
    // Saving does not depend on the setting: the fixture runs with 否, under which this row would
    // not play, and still the file behind the path is saved.
    QTest::newRow("path row") << PathCall << "out/b"
                              << "out/b.wav" << 2.0;
    QTest::newRow("name with the extension") << WavCall << "out/c.wav"
                                             << "out/c.wav" << 3.0;
    // A foreign extension is kept and ".wav" added after it; only a name that already ends in
    // ".wav" stays as typed.
    QTest::newRow("other extension") << WavCall << "out/d.mp3"
                                     << "out/d.mp3.wav" << 3.0;
}

void TestRecordingPlayback::savesAPlayableWavFile()
{
    QFETCH(QString, linkNumber);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(double, seconds);
    FakePhoneBox box;
    Fixture f(box);
    // The target folder has to exist beforehand, because saving does not create it.
    QDir(f.home.path()).mkdir(QStringLiteral("out"));
    f.playback.load(linkNumber, Time);
    QVERIFY(f.playback.saveTo(f.home.file(chosen)));
    QCOMPARE(f.prompts.texts(), QStringList{"保存成功！"});
    const QByteArray bytes = readFileBytes(f.home.file(written));
    QVERIFY(bytes.startsWith("RIFF"));
    // The length proves that audio was written: for the path row, two seconds from the stored file
    // and not the text of the path.
    QCOMPARE(secondsOf(bytes), seconds);
    // A single entry means that no helper file stays beside the saved one.
    QCOMPARE(QDir(f.home.file("out")).entryList(QDir::Files).size(), 1);
}

void TestRecordingPlayback::failedSaveLeavesNoFile()
{
    FakePhoneBox box;
    Fixture f(box);
    QDir(f.home.path()).mkdir(QStringLiteral("out"));

    // A folder that is not there.
    f.playback.load(WavCall, Time);
    QVERIFY(!f.playback.saveTo(f.home.file("missing/a")));
    // No recording row; a stored path whose file is gone.
    f.playback.load(NoRowCall, Time);
    QVERIFY(!f.playback.saveTo(f.home.file("out/b")));
    // The row was stored earlier and still names this file, so the save fails on reading the
    // source and not on the lookup.
    QVERIFY(QFile::remove(f.storedFile));
    f.playback.load(PathCall, Time);
    QVERIFY(!f.playback.saveTo(f.home.file("out/c")));

    // Each failed save prompts exactly once, whatever the cause.
    QCOMPARE(f.prompts.texts(), (QStringList{"保存失败！", "保存失败！", "保存失败！"}));
    QVERIFY(!QFileInfo::exists(f.home.file("missing")));
    // Hidden files are listed too, so a half-written file under a dot name would be noticed.
    QCOMPARE(QDir(f.home.file("out")).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// These tests open no window, so a QCoreApplication is enough and they run without a display.
QTEST_GUILESS_MAIN(TestRecordingPlayback)
#include "tst_recordingplayback.moc"
