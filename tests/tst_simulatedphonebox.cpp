/*
 * Runs the simulated phone box through calls, recordings and playbacks, and checks its events,
 * replies and files. Some tests send command lines through DeskLikeDriver, which answers each
 * event with calls back into the box; others call the box directly. Events wait for the event
 * loop, so a command is followed by drain() before its events are compared. Where a ManualClock is
 * set, the test moves time itself and calls tick() as the box's timer would. One temporary
 * directory serves all tests, and the box refuses to record over an existing file, so recordings
 * need names of their own.
 */
#include "LineEvent.h"
#include "TestFiles.h"
#include "box/PcmWaveFile.h"
#include "box/SimulatedPhoneBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

using namespace BoxEvent;

// Answers the box's events as the desk does: a recording starts at an off-hook that follows a ring,
// at an unanswered call and when an outgoing call begins; the end of a recording finishes it (path,
// seconds, finish). With the dial panel open, every on-hook and idle event hangs the panel up (the
// hang-up, then the panel's line switch off).
class DeskLikeDriver : public QObject
{
public:
    // What the box said about a recording at its end event, kept so that a test can compare it
    // with the file on disk.
    struct Finished
    {
        QString path;
        int seconds = 0;
    };

    DeskLikeDriver(SimulatedPhoneBox& box, const QString& directory) : m_box(box)
    {
        // A folder of its own: the box never writes over a file a driver before this one left.
        static int drivers = 0;
        // The counter lives for the whole run, while startedRecordings begins at 0 in each driver;
        // without separate folders two drivers would both ask for "call 1".
        m_directory = directory + QStringLiteral("/driver %1").arg(++drivers);
        QDir().mkpath(m_directory);
        // Both objects live in one thread, so onEvent() runs directly inside the box's emit. That
        // is what lets m_depth show whether the emit came from within a call.
        connect(&box, &PhoneBox::deviceEvent, this, &DeskLikeDriver::onEvent);
    }

    bool startsRecordings = true;
    bool panelLoaded = false;
    LineEvents events; // with the results and texts that tell events apart
    QList<Finished> finished;
    int startedRecordings = 0;
    // Has to stay 0: the box must queue its events until the caller is back in the event loop.
    // roads() checks this after each script.
    int deliveriesInsideCalls = 0;

    // Every call into the box goes through here, so an event delivered from inside one is noticed.
    template <typename F> auto call(F&& f)
    {
        // A counter and not a flag: if an event did arrive inside a call, onEvent() would call the
        // box again, and the return of that inner call must not hide the outer one.
        ++m_depth;
        auto result = f();
        --m_depth;
        return result;
    }

    // Lines that begin with "panel" are handled here as a desk's dial panel would, and anything
    // but "panel dial" hangs up. Other lines go to the box, split at single spaces, so a newline
    // at the end stays part of the last word and reaches the box's checks.
    QString command(const QString& line)
    {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.first() == QLatin1String("panel")) {
            if (words.value(1) == QLatin1String("dial"))
                return panelDial(words.value(2));
            return panelHangUp();
        }
        return call([&] { return m_box.runCommand(words); });
    }

    void drain()
    {
        // Handling one event can queue others, such as the end of a recording, so it loops until
        // the box has none left.
        while (m_box.hasPendingEvents())
            QCoreApplication::processEvents();
    }

private:
    QString panelDial(const QString& number)
    {
        // Speaker on, dial, then the panel's line switch on. roads() expects soft-hook events and
        // a dial tone notice from this where lifting the handset gives OffHook and DialTone.
        call([&] { return m_box.setSwitch(kBoxChannel, BoxSwitch::Speaker, 1); });
        call([&] { return m_box.callControl(kBoxChannel, BoxCall::Dial, BoxCall::kDialMode, number); });
        call([&] { return m_box.setSwitch(kBoxChannel, BoxSwitch::PanelLine, 1); });
        // Made up here and not a reply of the box, which is dropped. It must not read as a
        // refusal, because roads() checks the reply to each command.
        return QStringLiteral("dialled from the panel");
    }

    QString panelHangUp()
    {
        call([&] { return m_box.callControl(kBoxChannel, BoxCall::HangUp, 0, QString()); });
        call([&] { return m_box.setSwitch(kBoxChannel, BoxSwitch::PanelLine, 0); });
        return QStringLiteral("hung up from the panel");
    }

    void startRecording()
    {
        if (!startsRecordings)
            return;
        // Counted before the box answers, so a recording that fails to start still makes the
        // totals in roads() differ.
        ++startedRecordings;
        const QString path = m_directory + QStringLiteral("/call %1 来电.wav").arg(startedRecordings);
        m_handle =
            call([&] {
                return m_box.recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0, path);
            }).toInt();
    }

    void onEvent(int type, int result, const QString& text)
    {
        if (m_depth > 0)
            ++deliveriesInsideCalls;
        // Result and text are left at their defaults for most event types, which lets the expected
        // lists write a plain {Ring}. They are filled in only where the type alone does not tell
        // events apart.
        LineEvent seen{type};
        if (type == SoftHook || type == DialToneNotice || type == OutgoingBegins)
            seen.result = result;
        if (type == CallerId)
            seen.text = text;
        events.append(seen);

        switch (type) {
        case Ring:
            m_ringSeen = true;
            break;
        case OffHook:
            // The ring tells an answered call from a handset lifted to dial. A lift without a ring
            // records nothing yet, because OutgoingBegins will start that recording; starting at
            // both would record one call twice.
            if (m_ringSeen)
                startRecording();
            // Cleared so that the next lift, perhaps to dial out, is not taken for another answer.
            m_ringSeen = false;
            break;
        case Unanswered:
            m_ringSeen = false;
            startRecording();
            break;
        case OutgoingBegins:
            startRecording();
            break;
        case OnHook:
        case Idle:
            // An answered call brings both OnHook and Idle, and so two hang-ups. The exchange
            // comes to an end only because a hang-up on an idle line raises no further event, as
            // the "panel hang-up on an idle line" row requires.
            if (panelLoaded)
                panelHangUp();
            break;
        case RecordingEnded: {
            // Path and seconds have to be read before the finish, since a finished handle answers
            // nothing any more.
            const QString path = call([&] {
                                     return m_box.recording(kBoxChannel, BoxRecording::Path, m_handle,
                                                            BoxRecording::kPathSize, QString());
                                 }).text();
            const int seconds =
                call([&] {
                    return m_box.recording(kBoxChannel, BoxRecording::Seconds, m_handle, 0, QString());
                }).toInt();
            call([&] { return m_box.recording(kBoxChannel, BoxRecording::Finish, m_handle, 0, QString()); });
            finished.append({path, seconds});
            break;
        }
        default:
            break;
        }
    }

    SimulatedPhoneBox& m_box;
    QString m_directory;
    int m_depth = 0;
    bool m_ringSeen = false;
    // Room for one handle only: a recording has to be finished before the next begins, or its
    // handle would be lost.
    int m_handle = 0;
};

// A clock the test moves by hand.
struct ManualClock
{
    qint64 now = 0;
    SimulatedPhoneBox::Clock clock()
    {
        // The function keeps a pointer to this object, so the clock must outlive the box and stay
        // where it is. The tests declare it before the box, which destroys it afterwards.
        return [this] { return now; };
    }
};

quint32 u32At(const QByteArray& bytes, int at)
{
    // Does not check the length; checkedWaveDataBytes() first makes sure that a whole header is
    // there.
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 u16At(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// A complete canonical 8 kHz 16-bit mono file whose sizes agree with its length; its data size.
qint64 checkedWaveDataBytes(const QString& path)
{
    // Negative results tell the kinds of failure apart: -1 for a short file or wrong chunk names,
    // -2 for a wrong format, -3 for sizes that disagree with the file.
    const QByteArray bytes = readFileBytes(path);
    if (bytes.size() < PcmWaveFile::kHeaderBytes || !bytes.startsWith("RIFF") ||
        bytes.mid(8, 8) != "WAVEfmt " || bytes.mid(36, 4) != "data")
        return -1;
    // In header order: PCM, one channel, 8000 samples a second, 8000 * 2 = 16000 bytes a second, 2
    // bytes a sample and 16 bits.
    if (u16At(bytes, 20) != 1 || u16At(bytes, 22) != 1 || u32At(bytes, 24) != 8000 ||
        u32At(bytes, 28) != 16000 || u16At(bytes, 32) != 2 || u16At(bytes, 34) != 16)
        return -2;
    // The RIFF size leaves out the first 8 bytes of the file, and the data size leaves out the
    // whole header. A recording that was never closed properly would typically fail here.
    if (u32At(bytes, 4) != static_cast<quint32>(bytes.size() - 8) ||
        u32At(bytes, 40) != static_cast<quint32>(bytes.size() - PcmWaveFile::kHeaderBytes))
        return -3;
    return u32At(bytes, 40);
}

void writeWave(const QString& path, const PcmWaveFile::Format& format, const QByteArray& data)
{
    QFile file(path);
    // A failed QVERIFY returns from this helper only; the test that called it is marked as failed
    // but runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(PcmWaveFile::header(format, static_cast<quint32>(data.size())) + data);
}

} // namespace

class TestSimulatedPhoneBox : public QObject
{
    Q_OBJECT

private slots:
    void roads_data();
    void roads();
    void refusedCommands_data();
    void refusedCommands();
    void callerNumberWithoutCallerIdEvent();
    void recordingSecondsMatchTheFile_data();
    void recordingSecondsMatchTheFile();
    void callRecordingEndsWithTheCall();
    void recordingPathComesBackExactly();
    void recordingThatCannotBeWritten();
    void recordingNeverWritesOverAFile();
    void recordingWhoseFolderVanishes();
    void handlesAndUnknownHandles();
    void recordingFromSampleFile();
    void playbackStart_data();
    void playbackStart();
    void playbackTiming_data();
    void playbackTiming();
    void channelInformation();
    void unpluggedBox();
    void diskTool();
    void environmentSettings();

private:
    // Lives as long as the test object, so files of earlier tests and rows are still there when
    // later ones run.
    QTemporaryDir m_dir;
};

void TestSimulatedPhoneBox::roads_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<bool>("panelLoaded");
    QTest::addColumn<bool>("startsRecordings");
    QTest::addColumn<LineEvents>("events");

    // Commas separate the commands, so no command in this table can contain one.
    const auto list = [](const char* text) { return QString::fromUtf8(text).split(QLatin1Char(',')); };
    const auto caller = [](const char* number) {
        return LineEvent{CallerId, Plain, QString::fromLatin1(number)};
    };
    // Taking the line and dialling from the panel share the type SoftHook and differ only in the
    // result, which is why the driver keeps results for this type.
    const LineEvent panelTakesLine{SoftHook, SoftOffHookResult};
    const LineEvent panelHearsDialTone{DialToneNotice, DialToneHeard};
    const LineEvent panelDials{SoftHook, SoftDialResult};

    // The off-hook after the ring starts a recording, the hang-up stops it, and its end event
    // falls between OnHook and Idle.
    QTest::newRow("answered with caller ID")
        << list("ring 13800138000,answer,hangup") << false << true
        << LineEvents{{Ring}, caller("13800138000"), {OffHook}, {OnHook}, {RecordingEnded}, {Idle}};
    QTest::newRow("answered without caller ID")
        << list("ring,answer,hangup") << false << true
        << LineEvents{{Ring}, {OffHook}, {OnHook}, {RecordingEnded}, {Idle}};
    // Only the first ring carries a number; the second gives a Ring without another CallerId.
    QTest::newRow("answered after two rings")
        << list("ring 555,ring,answer,hangup") << false << true
        << LineEvents{{Ring}, caller("555"), {Ring}, {OffHook}, {OnHook}, {RecordingEnded}, {Idle}};
    // The same events as without the panel, although the driver now hangs up twice more: those
    // calls must add nothing.
    QTest::newRow("answered, dial panel open")
        << list("ring 555,answer,hangup") << true << true
        << LineEvents{{Ring}, caller("555"), {OffHook}, {OnHook}, {RecordingEnded}, {Idle}};
    // The desk starts recording at Unanswered, when the line is already free, and the box ends
    // that recording without a further command. No Idle event follows.
    QTest::newRow("missed with caller ID")
        << list("ring 555,miss") << false << true
        << LineEvents{{Ring}, caller("555"), {Unanswered}, {RecordingEnded}};
    QTest::newRow("missed without caller ID event") << list("callerid off,ring 555,miss") << false << true
                                                    << LineEvents{{Ring}, {Unanswered}, {RecordingEnded}};
    // RecordingEnded belongs to a recording and not to the call, so it is missing when none was
    // started.
    QTest::newRow("missed, desk records nothing")
        << list("ring 555,miss") << false << false << LineEvents{{Ring}, caller("555"), {Unanswered}};
    QTest::newRow("outgoing from the handset")
        << list("dial 888,hangup") << false << true
        << LineEvents{{OffHook}, {DialTone}, {DialledDigits}, {OutgoingBegins}, {OnHook}, {RecordingEnded}};
    QTest::newRow("handset lifted, then dialled")
        << list("offhook,dial 888,hangup") << false << true
        << LineEvents{{OffHook}, {DialTone}, {DialledDigits}, {OutgoingBegins}, {OnHook}, {RecordingEnded}};
    // A dial tone alone is no call: without OutgoingBegins nothing is recorded, so no recording
    // ends either.
    QTest::newRow("handset lifted and put back")
        << list("offhook,hangup") << false << true << LineEvents{{OffHook}, {DialTone}, {OnHook}};
    // The handset was never lifted, so the call ends with Idle and there is no OnHook.
    QTest::newRow("dialled from the panel, panel hangs up")
        << list("panel dial 888,panel hangup") << true << true
        << LineEvents{panelTakesLine, panelHearsDialTone, panelDials, {OutgoingBegins},
                      {Idle},         {RecordingEnded}};
    QTest::newRow("dialled from the panel, far end hangs up")
        << list("panel dial 888,hangup") << true << true
        << LineEvents{panelTakesLine, panelHearsDialTone, panelDials, {OutgoingBegins},
                      {Idle},         {RecordingEnded}};
    // The line is already taken by the handset, so the panel gives only its dial event, with no
    // soft off-hook and no second dial tone. The handset also makes the call end with OnHook.
    QTest::newRow("handset lifted, dialled from the panel")
        << list("offhook,panel dial 888,hangup") << true << true
        << LineEvents{{OffHook}, {DialTone}, panelDials, {OutgoingBegins}, {OnHook}, {RecordingEnded}};
    QTest::newRow("panel hang-up on an idle line") << list("panel hangup") << true << true << LineEvents();
    // Shows that the first call leaves nothing behind: the lift that begins the second is not
    // treated as an answer, and one recording is made for each call.
    QTest::newRow("two calls in a row")
        << list("ring 1,answer,hangup,dial 2,hangup") << false << true
        << LineEvents{{Ring},           caller("1"),      {OffHook}, {OnHook},
                      {RecordingEnded}, {Idle},           {OffHook}, {DialTone},
                      {DialledDigits},  {OutgoingBegins}, {OnHook},  {RecordingEnded}};
}

void TestSimulatedPhoneBox::roads()
{
    QFETCH(QStringList, commands);
    QFETCH(bool, panelLoaded);
    QFETCH(bool, startsRecordings);
    QFETCH(LineEvents, events);

    SimulatedPhoneBox box;
    box.setAudioOutputEnabled(false);
    DeskLikeDriver desk(box, m_dir.path());
    desk.panelLoaded = panelLoaded;
    desk.startsRecordings = startsRecordings;

    for (const QString& command : commands) {
        const QString reply = desk.command(command);
        QVERIFY2(!SimulatedPhoneBox::isRefusal(reply), qPrintable(command + QStringLiteral(": ") + reply));
        // Events are handled before the next command, so a recording started at the answer exists
        // by the time the hang-up is sent.
        desk.drain();
    }

    QCOMPARE(desk.events, events);
    QCOMPARE(desk.deliveriesInsideCalls, 0);
    // Every recording the desk started was ended by the box and finished by the desk.
    QCOMPARE(desk.finished.size(), desk.startedRecordings);
    // The box keeps its own count; a handle that the driver overwrote and lost would show up here.
    QCOMPARE(box.unfinishedRecordingCount(), 0);
    QCOMPARE(box.line(), SimulatedPhoneBox::Line::Idle);
}

void TestSimulatedPhoneBox::refusedCommands_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("command");

    QTest::newRow("answer, nothing ringing") << QStringList() << "answer";
    QTest::newRow("miss, nothing ringing") << QStringList() << "miss";
    QTest::newRow("hangup, idle line") << QStringList() << "hangup";
    QTest::newRow("hangup while ringing") << QStringList{"ring 555"} << "hangup";
    // A bare "ring" is accepted as one more ring of the same call; giving a number again is what
    // gets refused.
    QTest::newRow("new caller while ringing") << QStringList{"ring 555"} << "ring 666";
    QTest::newRow("ring during a call") << QStringList{"dial 888"} << "ring 555";
    QTest::newRow("dial during a call") << QStringList{"ring 5", "answer"} << "dial 888";
    QTest::newRow("dial letters") << QStringList() << "dial 88a";
    QTest::newRow("caller number with a path") << QStringList() << "ring ../../etc";
    // Unplugging is refused only while the line is in use; on an idle line it is accepted, as the
    // next row needs.
    QTest::newRow("unplug during a call") << QStringList{"dial 888"} << "unplug";
    QTest::newRow("ring an unplugged box") << QStringList{"unplug"} << "ring 555";
    QTest::newRow("plug a plugged box") << QStringList() << "plug";
    QTest::newRow("serial with a separator") << QStringList() << "serial a/b";
    // A line's patterns match before a final newline unless anchored at the very end.
    QTest::newRow("caller number, newline") << QStringList() << "ring 13900000011\n";
    QTest::newRow("dialled digits, newline") << QStringList() << "dial 888\n";
    QTest::newRow("serial, newline") << QStringList() << "serial S12\n";
    QTest::newRow("module, newline") << QStringList() << "module 2\n";
    QTest::newRow("unknown command") << QStringList() << "explode";
    QTest::newRow("sample that is no WAVE file") << QStringList() << "sample /no/such/file.wav";
}

void TestSimulatedPhoneBox::refusedCommands()
{
    QFETCH(QStringList, before);
    QFETCH(QString, command);

    SimulatedPhoneBox box;
    box.setAudioOutputEnabled(false);
    DeskLikeDriver desk(box, m_dir.path());
    for (const QString& line : before)
        QVERIFY(!SimulatedPhoneBox::isRefusal(desk.command(line)));
    desk.drain();
    // Taken after the events of the preparation are drained; otherwise they would arrive later and
    // look as if the refused command had caused them.
    const LineEvents eventsBefore = desk.events;
    const SimulatedPhoneBox::Line lineBefore = box.line();

    QVERIFY(SimulatedPhoneBox::isRefusal(desk.command(command)));
    desk.drain();
    QCOMPARE(desk.events, eventsBefore);
    QCOMPARE(box.line(), lineBefore);
}

void TestSimulatedPhoneBox::callerNumberWithoutCallerIdEvent()
{
    SimulatedPhoneBox box;
    DeskLikeDriver desk(box, m_dir.path());
    desk.command(QStringLiteral("callerid off"));
    desk.command(QStringLiteral("ring 13900139000"));
    desk.drain();
    // Switching caller ID off suppresses only the event; the number can still be asked for.
    QCOMPARE(box.callerNumber(kBoxChannel, 0, QString(), kBoxCallerNumberSize).text(),
             QStringLiteral("13900139000"));
    // The value is the number of rings so far: 1 here, 2 after the next "ring", and still 2 once
    // the call has been missed.
    QCOMPARE(box.channelValue(kBoxChannel, BoxValue::Ring).text(), QStringLiteral("1"));
    desk.command(QStringLiteral("ring"));
    desk.command(QStringLiteral("miss"));
    desk.drain();
    // Read at the unanswered event, after the line is idle again.
    QCOMPARE(box.callerNumber(kBoxChannel, 0, QString(), kBoxCallerNumberSize).text(),
             QStringLiteral("13900139000"));
    QCOMPARE(box.channelValue(kBoxChannel, BoxValue::Ring).text(), QStringLiteral("2"));

    desk.command(QStringLiteral("dial 888"));
    desk.drain();
    // Dialling does not go through the caller number: the dialled digits have a query of their
    // own.
    QCOMPARE(box.callControl(kBoxChannel, BoxCall::DialledDigits, 0, QString()).text(),
             QStringLiteral("888"));
}

void TestSimulatedPhoneBox::recordingSecondsMatchTheFile_data()
{
    // Steps of running (positive) and paused (negative) milliseconds, then the finish.
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<qint64>("dataBytes");

    // Audio takes 8000 * 2 = 16000 bytes a second, or 16 a millisecond.
    QTest::newRow("35 s running") << QList<int>{35000} << 35 << qint64(35 * 16000);
    QTest::newRow("paused in the middle") << QList<int>{10000, -5000, 3000} << 13 << qint64(13 * 16000);
    // The finish comes without a resume, and the 6000 paused milliseconds must be neither counted
    // nor written.
    QTest::newRow("paused at the finish") << QList<int>{4000, -6000} << 4 << qint64(4 * 16000);
    // The leading 0 lets no time pass, so the recording is paused before it holds any audio. The
    // 1500 ms after the resume make 1500 * 16 = 24000 bytes but only 1 whole second.
    QTest::newRow("paused from the start") << QList<int>{0, -2000, 1500} << 1 << qint64(1500 * 16);
    // Seconds are cut off and not rounded, so 2750 ms report 2, while the file keeps all 44000
    // bytes.
    QTest::newRow("not a whole second") << QList<int>{2750} << 2 << qint64(2750 * 16);
}

void TestSimulatedPhoneBox::recordingSecondsMatchTheFile()
{
    QFETCH(QList<int>, steps);
    QFETCH(int, seconds);
    QFETCH(qint64, dataBytes);

    ManualClock clock;
    SimulatedPhoneBox box;
    box.setClock(clock.clock());
    const QString path = m_dir.filePath(QStringLiteral("seconds %1.wav").arg(QTest::currentDataTag()));
    const int handle =
        box.recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0, path).toInt();

    bool paused = false;
    for (int step : steps) {
        // Pause or resume is sent only when the sign changes, so two running steps in a row would
        // send nothing between them.
        if ((step < 0) != paused) {
            box.recording(kBoxChannel, step < 0 ? BoxRecording::Pause : BoxRecording::Resume, handle, 0,
                          QString());
            paused = step < 0;
        }
        // Time passes in timer ticks, as it does for the box's own timer.
        for (int elapsed = 0; elapsed < std::abs(step); elapsed += 700) {
            // The last tick takes what is left: a step of 2750 goes 700, 700, 700, 650. The clock
            // therefore advances by exactly the step, which the byte counts depend on.
            clock.now += std::min(700, std::abs(step) - elapsed);
            box.tick();
        }
    }

    // Asked before the finish, because the handle is gone afterwards.
    QCOMPARE(box.recording(kBoxChannel, BoxRecording::Seconds, handle, 0, QString()).text(),
             QString::number(seconds));
    box.recording(kBoxChannel, BoxRecording::Finish, handle, 0, QString());
    QCOMPARE(checkedWaveDataBytes(path), dataBytes);
}

void TestSimulatedPhoneBox::callRecordingEndsWithTheCall()
{
    // The desk asks for the seconds after the end event; the file holds exactly that audio however
    // late it asks and finishes.
    ManualClock clock;
    SimulatedPhoneBox box;
    box.setClock(clock.clock());
    DeskLikeDriver desk(box, m_dir.path());
    desk.command(QStringLiteral("ring 888"));
    desk.command(QStringLiteral("answer"));
    desk.drain();
    // No tick() follows, so the hang-up itself has to bring the recording up to this moment.
    clock.now += 35000;
    desk.command(QStringLiteral("hangup"));
    // The end event is handled later than the hang-up: the box stopped the recording with the call.
    QCoreApplication::processEvents();
    // If the recording were still running, these 1800 ms would lift the total to 36.8 seconds and
    // the answer to 36.
    clock.now += 1800;
    desk.drain();

    QCOMPARE(desk.finished.size(), 1);
    QCOMPARE(desk.finished.first().seconds, 35);
    QCOMPARE(checkedWaveDataBytes(desk.finished.first().path), qint64(35 * 16000));
}

void TestSimulatedPhoneBox::recordingPathComesBackExactly()
{
    SimulatedPhoneBox box;
    QDir(m_dir.path()).mkpath(QStringLiteral("录音 盘/wave"));
    // The spaces, the double space and the Chinese characters would expose a reply that was
    // trimmed, shortened or converted on its way back.
    const QString path =
        m_dir.filePath(QStringLiteral("录音 盘/wave/SIM0001 1号 2015-11-20  09-05-07 来电 888 2.wav"));
    const int handle =
        box.recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0, path).toInt();
    QCOMPARE(
        box.recording(kBoxChannel, BoxRecording::Path, handle, BoxRecording::kPathSize, QString()).text(),
        path);
    box.recording(kBoxChannel, BoxRecording::Finish, handle, 0, QString());
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(checkedWaveDataBytes(path) >= 0, true);
}

void TestSimulatedPhoneBox::recordingThatCannotBeWritten()
{
    ManualClock clock;
    SimulatedPhoneBox box;
    box.setClock(clock.clock());
    const QString path = m_dir.filePath(QStringLiteral("no such folder/x.wav"));
    const BoxReply handle =
        box.recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0, path);
    // The start gives an ordinary handle although the folder is missing; the failure is reported
    // only at the finish.
    QVERIFY(handle.toInt() >= 1);
    clock.now += 5000;
    box.tick();
    QCOMPARE(
        box.recording(kBoxChannel, BoxRecording::Path, handle.toInt(), BoxRecording::kPathSize, QString())
            .text(),
        path);
    // Five seconds went by on the clock, yet the answer is 0: time without audio written does not
    // count.
    QCOMPARE(box.recording(kBoxChannel, BoxRecording::Seconds, handle.toInt(), 0, QString()).text(),
             QStringLiteral("0"));
    // The finish says the audio is not there, as a playback that cannot start does.
    QCOMPARE(box.recording(kBoxChannel, BoxRecording::Finish, handle.toInt(), 0, QString()).text(),
             QStringLiteral("-1"));
    QVERIFY(!QFileInfo::exists(path));
}

void TestSimulatedPhoneBox::recordingNeverWritesOverAFile()
{
    ManualClock clock;
    SimulatedPhoneBox box;
    box.setClock(clock.clock());
    const QString path = m_dir.filePath(QStringLiteral("taken.wav"));
    // One second of a recognisable byte, so even a partial overwrite would change the comparison
    // at the end.
    writeWave(path, PcmWaveFile::Format{}, QByteArray(16000, '\x11'));
    const QByteArray kept = readFileBytes(path);

    const int handle =
        box.recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0, path).toInt();
    // As with a missing folder, the start does not report the problem, and the caller learns of it
    // from the "-1" at the finish.
    QVERIFY(handle >= 1);
    clock.now += 3000;
    box.tick();
    QCOMPARE(box.recording(kBoxChannel, BoxRecording::Finish, handle, 0, QString()).text(),
             QStringLiteral("-1"));
    QCOMPARE(readFileBytes(path), kept);
}

void TestSimulatedPhoneBox::recordingWhoseFolderVanishes()
{
    ManualClock clock;
    SimulatedPhoneBox box;
    box.setClock(clock.clock());
    const QString folder = m_dir.filePath(QStringLiteral("vanishing"));
    QVERIFY(QDir().mkpath(folder));
    const int handle = box.recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0,
                                     folder + QStringLiteral("/x.wav"))
                           .toInt();
    clock.now += 2000;
    box.tick();
    // On Unix a file can be removed while it is open and writes to it still succeed, so a write
    // error alone would not reveal the loss.
    QVERIFY(QDir(folder).removeRecursively());
    clock.now += 2000;
    box.tick();
    QCOMPARE(box.recording(kBoxChannel, BoxRecording::Finish, handle, 0, QString()).text(),
             QStringLiteral("-1"));

    // A recording that kept its file finishes with "1".
    const int kept = box.recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0,
                                   m_dir.filePath(QStringLiteral("kept.wav")))
                         .toInt();
    clock.now += 1000;
    box.tick();
    QCOMPARE(box.recording(kBoxChannel, BoxRecording::Finish, kept, 0, QString()).text(),
             QStringLiteral("1"));
}

void TestSimulatedPhoneBox::handlesAndUnknownHandles()
{
    SimulatedPhoneBox box;
    const BoxReply first = box.recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0,
                                         m_dir.filePath(QStringLiteral("h1.wav")));
    const BoxReply second = box.recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0,
                                          m_dir.filePath(QStringLiteral("h2.wav")));
    // Handles count up from 1, which leaves 0 free to mean none.
    QCOMPARE(first.text(), QStringLiteral("1"));
    QCOMPARE(second.text(), QStringLiteral("2"));

    box.recording(kBoxChannel, BoxRecording::Finish, 1, 0, QString());
    // 0 is never handed out, 1 has just been finished and 99 was not reached. All of them must
    // answer with an empty reply, which differs from the "-1" of a known recording that failed.
    for (int handle : {0, 1, 99}) {
        for (int operation : {BoxRecording::Pause, BoxRecording::Resume, BoxRecording::Seconds,
                              BoxRecording::Path, BoxRecording::Finish})
            QVERIFY2(
                box.recording(kBoxChannel, operation, handle, BoxRecording::kPathSize, QString()).isEmpty(),
                qPrintable(QStringLiteral("handle %1, operation %2").arg(handle).arg(operation)));
    }
    // The other recording is untouched.
    QCOMPARE(box.recording(kBoxChannel, BoxRecording::Path, 2, BoxRecording::kPathSize, QString()).text(),
             m_dir.filePath(QStringLiteral("h2.wav")));
    // No playback was started, so playback handles must not be confused with the recording that is
    // still open.
    for (int operation :
         {BoxPlayback::Volume, BoxPlayback::Pause, BoxPlayback::Resume, BoxPlayback::Loop, BoxPlayback::Stop})
        QVERIFY(box.playback(kBoxChannel, operation, 0, 1, QString()).isEmpty());
}

void TestSimulatedPhoneBox::recordingFromSampleFile()
{
    // A stereo sample at 16 kHz: the box records it mixed to mono at 8 kHz, repeated.
    QByteArray data;
    // 16000 frames at 16 kHz last one second. Both channels hold the same value, so mixing them
    // does not change it, and i / 2 gives neighbouring frames equal values, so halving the rate
    // does not either. Frames 8642 and 8643 both hold 12963, which is the expected sample 4321 *
    // 3.
    for (int i = 0; i < 16000; ++i) {
        char frame[4];
        const qint16 value = static_cast<qint16>((i / 2) * 3 % 20000);
        qToLittleEndian(value, frame);
        qToLittleEndian(value, frame + 2);
        data.append(frame, 4);
    }
    const QString samplePath = m_dir.filePath(QStringLiteral("样本 sample.wav"));
    writeWave(samplePath, PcmWaveFile::Format{16000, 2, 16}, data);

    ManualClock clock;
    SimulatedPhoneBox box;
    box.setClock(clock.clock());
    QVERIFY(!SimulatedPhoneBox::isRefusal(box.runCommand({QStringLiteral("sample"), samplePath})));
    const QString path = m_dir.filePath(QStringLiteral("from sample.wav"));
    const int handle =
        box.recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0, path).toInt();
    // Without a tick() in between, the finish has to write the outstanding 2500 ms.
    clock.now += 2500;
    box.recording(kBoxChannel, BoxRecording::Finish, handle, 0, QString());

    QCOMPARE(checkedWaveDataBytes(path), qint64(2500 * 16));
    const QByteArray recorded = readFileBytes(path).mid(PcmWaveFile::kHeaderBytes);
    // The sample shrinks to 8000 values, so these indexes cover its end at 7999, the wrap to the
    // beginning at 8000 and the last one recorded: 2500 ms hold 20000 samples, and 19999 % 8000 =
    // 3999 gives 11997.
    for (int n : {0, 1, 4321, 7999, 8000, 19999}) {
        const qint16 expected = static_cast<qint16>((n % 8000) * 3 % 20000);
        QCOMPARE(qFromLittleEndian<qint16>(recorded.constData() + 2 * n), expected);
    }
}

void TestSimulatedPhoneBox::playbackStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reply");

    const QByteArray wave = PcmWaveFile::header(PcmWaveFile::Format{}, 1600) + QByteArray(1600, '\0');
    // The content decides and not the extension: WAVE bytes play even from a file named .mp3.
    QTest::newRow("WAVE bytes under another name") << "qqq/main.mp3" << wave << "1";
    QTest::newRow("missing file") << "no such.wav" << QByteArray() << "-1";
    QTest::newRow("not a WAVE file") << "text.wav" << QByteArray("hello, this is no audio at all") << "-1";
    // Without a name the test leaves the path empty, so this row differs from a path to a file
    // that does not exist.
    QTest::newRow("empty path") << "" << QByteArray() << "-1";
}

void TestSimulatedPhoneBox::playbackStart()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reply);

    QString path;
    if (!name.isEmpty()) {
        path = m_dir.filePath(name);
        // Empty content means that no file is written at all, which is how the "missing file" row
        // gets its missing file.
        if (!content.isEmpty()) {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    SimulatedPhoneBox box;
    box.setAudioOutputEnabled(false);
    QCOMPARE(box.playback(kBoxChannel, BoxPlayback::Start, 0, 0, path).text(), reply);
}

void TestSimulatedPhoneBox::playbackTiming_data()
{
    // A 2-second file; steps as for recordings (negative: paused); whether it still plays after them.
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<bool>("stillPlaying");

    QTest::newRow("before its end") << false << QList<int>{1900} << true;
    // The end itself counts as ended: after exactly 2000 ms the handle is gone.
    QTest::newRow("at its end") << false << QList<int>{2000} << false;
    // 1000 + 900 = 1900 ms of playing is short of 2000, although 6900 ms have passed on the clock.
    QTest::newRow("paused time does not count") << false << QList<int>{1000, -5000, 900} << true;
    QTest::newRow("ends after the pause") << false << QList<int>{1000, -5000, 1000} << false;
    QTest::newRow("looping") << true << QList<int>{9000} << true;
}

void TestSimulatedPhoneBox::playbackTiming()
{
    QFETCH(bool, loop);
    QFETCH(QList<int>, steps);
    QFETCH(bool, stillPlaying);

    const QString path = m_dir.filePath(QStringLiteral("two seconds.wav"));
    // 32000 bytes at 16000 a second make the 2 seconds that the rows are counted against.
    writeWave(path, PcmWaveFile::Format{}, QByteArray(32000, '\0'));
    ManualClock clock;
    SimulatedPhoneBox box;
    box.setAudioOutputEnabled(false);
    box.setClock(clock.clock());
    const int handle = box.playback(kBoxChannel, BoxPlayback::Start, 0, 0, path).toInt();
    QCOMPARE(handle, 1);
    box.playback(kBoxChannel, BoxPlayback::Loop, handle, loop ? 1 : 0, QString());

    bool paused = false;
    for (int step : steps) {
        if ((step < 0) != paused) {
            box.playback(kBoxChannel, step < 0 ? BoxPlayback::Pause : BoxPlayback::Resume, handle, 0,
                         QString());
            paused = step < 0;
        }
        // One jump for the whole step: the state is worked out from the clock, however few ticks
        // there were.
        clock.now += std::abs(step);
        box.tick();
    }
    // A live handle takes a volume; an ended one answers nothing.
    QCOMPARE(!box.playback(kBoxChannel, BoxPlayback::Volume, handle, 1000, QString()).isEmpty(),
             stillPlaying);
    if (stillPlaying) {
        box.playback(kBoxChannel, BoxPlayback::Stop, handle, 0, QString());
        // A stopped playback answers like one that ran out, so a caller cannot tell the two apart
        // by the handle.
        QVERIFY(box.playback(kBoxChannel, BoxPlayback::Volume, handle, 1000, QString()).isEmpty());
    }
    // Handles are not reused after a playback ends, so a stale 1 cannot control the new one.
    QCOMPARE(box.playback(kBoxChannel, BoxPlayback::Start, 0, 0, path).text(), QStringLiteral("2"));
}

void TestSimulatedPhoneBox::channelInformation()
{
    SimulatedPhoneBox box;
    QCOMPARE(box.openDevice(kBoxDeviceType, 0, QStringLiteral("0")).text(), QStringLiteral("1"));
    // Asked several times over, because reading must neither use up nor change an answer.
    for (int ask = 0; ask < 3; ++ask) {
        QCOMPARE(box.channelInfo(kBoxChannel, BoxInfo::ChannelCount).text(), QStringLiteral("1"));
        QCOMPARE(box.channelInfo(kBoxChannel, BoxInfo::SerialNumber).text(), QStringLiteral("SIM0001"));
        QCOMPARE(box.channelInfo(kBoxChannel, BoxInfo::UsbModule).text(), QStringLiteral("1"));
        QVERIFY(!box.channelInfo(kBoxChannel, BoxInfo::ChannelType).isEmpty());
        QVERIFY(!box.channelInfo(kBoxChannel, BoxInfo::FunctionModules).isEmpty());
    }
    // These commands take effect at once, without opening the device again.
    box.runCommand({QStringLiteral("serial"), QStringLiteral("S12")});
    box.runCommand({QStringLiteral("channels"), QStringLiteral("0")});
    box.runCommand({QStringLiteral("module"), QStringLiteral("2")});
    QCOMPARE(box.channelInfo(kBoxChannel, BoxInfo::SerialNumber).text(), QStringLiteral("S12"));
    QCOMPARE(box.channelInfo(kBoxChannel, BoxInfo::ChannelCount).text(), QStringLiteral("0"));
    QCOMPARE(box.channelInfo(kBoxChannel, BoxInfo::UsbModule).text(), QStringLiteral("2"));

    box.setParameter(kBoxChannel, BoxParameter::RecordingLevel, 5);
    QCOMPARE(box.readParameter(kBoxChannel, BoxParameter::RecordingLevel).text(), QStringLiteral("5"));
    box.setParameter(kBoxChannel, BoxParameter::RecordingLevel, 12);
    // A level above the range is limited to 7 and not refused; 12 does not leave the earlier 5 in
    // place.
    QCOMPARE(box.readParameter(kBoxChannel, BoxParameter::RecordingLevel).text(), QStringLiteral("7"));
    box.setSwitch(kBoxChannel, BoxSwitch::Speaker, 1);
    box.setSwitch(kBoxChannel, BoxSwitch::PanelLine, 1);
    // Both switches are read back as on, so setting the second did not turn off the first.
    QCOMPARE(box.switchState(4), 1);
    QCOMPARE(box.switchState(2), 1);
}

void TestSimulatedPhoneBox::unpluggedBox()
{
    SimulatedPhoneBox box;
    box.setAudioOutputEnabled(false);
    const QString before = m_dir.filePath(QStringLiteral("before unplug.wav"));
    const int handle =
        box.recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0, before).toInt();
    // A recording alone does not prevent unplugging; what would is a call on the line.
    QVERIFY(!SimulatedPhoneBox::isRefusal(box.runCommand({QStringLiteral("unplug")})));

    // Only "1" means opened, so whatever else is answered counts as a failure.
    QVERIFY(box.openDevice(kBoxDeviceType, 0, QStringLiteral("0")).text() != QStringLiteral("1"));
    for (int kind : {BoxInfo::ChannelType, BoxInfo::FunctionModules, BoxInfo::SerialNumber,
                     BoxInfo::ChannelCount, BoxInfo::UsbModule})
        QVERIFY(box.channelInfo(kBoxChannel, kind).isEmpty());
    // An empty reply converts to 0 and an error such as "-1" is negative, so this condition covers
    // both.
    QVERIFY(box.recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0,
                          m_dir.filePath(QStringLiteral("after.wav")))
                .toInt() < 1);
    // What was started before can still be closed.
    QCOMPARE(
        box.recording(kBoxChannel, BoxRecording::Path, handle, BoxRecording::kPathSize, QString()).text(),
        before);
    // Even without the box the finish has to complete the header, so that the sizes agree with the
    // audio written so far.
    box.recording(kBoxChannel, BoxRecording::Finish, handle, 0, QString());
    QVERIFY(checkedWaveDataBytes(before) >= 0);

    QVERIFY(!SimulatedPhoneBox::isRefusal(box.runCommand({QStringLiteral("plug")})));
    QCOMPARE(box.openDevice(kBoxDeviceType, 0, QStringLiteral("0")).text(), QStringLiteral("1"));
}

void TestSimulatedPhoneBox::diskTool()
{
    SimulatedPhoneBox box;
    const QString list = box.diskTool(6, 0, QString(), QString(), 0, 128).text();
    // Which drives exist depends on the machine, so without any the test is skipped and not
    // failed.
    if (list.isEmpty())
        QSKIP("no writable file system is mounted here");
    for (const QString& drive : list.split(QLatin1Char(','))) {
        QVERIFY2(QFileInfo(drive).isDir(), qPrintable(drive));
        // The desk names a drive followed by a separator, the root too.
        const QString named = drive + QLatin1Char('/');
        const qint64 total = box.diskTool(5, 0, named, QString(), 0, 0).text().toLongLong();
        const qint64 free = box.diskTool(4, 0, named, QString(), 0, 0).text().toLongLong();
        QVERIFY2(total >= free && free >= 0, qPrintable(drive));
        // A backslash after the drive is accepted as well and has to lead to the same total.
        QCOMPARE(box.diskTool(5, 0, drive + QLatin1Char('\\'), QString(), 0, 0).text().toLongLong(), total);
    }
    // An unknown drive answers "0" and not an empty reply, so a caller can convert it without a
    // special case.
    QCOMPARE(box.diskTool(5, 0, QStringLiteral("/no/such/drive/"), QString(), 0, 0).text(),
             QStringLiteral("0"));
}

void TestSimulatedPhoneBox::environmentSettings()
{
    qputenv("VOICEDESK_BOX_UNPLUGGED", "1");
    qputenv("VOICEDESK_BOX_CHANNELS", "2");
    qputenv("VOICEDESK_BOX_SERIAL", "../S12");
    SimulatedPhoneBox box;
    // The variables take effect at this call. It returns one text for each setting it refused,
    // starting with the variable's name.
    const QStringList refused = box.applyEnvironment();
    // Unset before the first check, because a failing check returns at once and would leave them
    // set for the rest of the process.
    qunsetenv("VOICEDESK_BOX_UNPLUGGED");
    qunsetenv("VOICEDESK_BOX_CHANNELS");
    qunsetenv("VOICEDESK_BOX_SERIAL");

    QCOMPARE(refused.size(), 1);
    QVERIFY(refused.first().startsWith(QStringLiteral("VOICEDESK_BOX_SERIAL")));
    // The refused serial leaves the default standing, and the other two settings are still
    // applied.
    QCOMPARE(box.facts().serialNumber, QStringLiteral("SIM0001"));
    QCOMPARE(box.facts().channelCount, QStringLiteral("2"));
    QVERIFY(!box.isPlugged());
}

QTEST_MAIN(TestSimulatedPhoneBox)
#include "tst_simulatedphonebox.moc"
